/*
 * Builds documents for the XML tests, either as objects or as text, and passes them through the
 * writer or the reader. Written bytes are caught in memory and can be turned into UTF-8; text for
 * the reader goes the other way, from UTF-8 to CP932 and through a real file.
 */
#include "xml_test_util.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/cp932.h"
#include "platform/temp_file.h"
#include "xml/cairn_reader.h"
#include "xml/cairn_writer.h"

namespace ltc::test {

// The stream's buffer belongs to the caller, so |memory| is declared outside the block: the stream
// closes first and the buffer is freed afterwards, also when the writer throws.
std::string WriteToBytes(const CUAData& document) {
  struct Memory {
    char* data = nullptr;
    std::size_t size = 0;
    ~Memory() { std::free(data); }
  } memory;
  {
    const UniqueFile out(open_memstream(&memory.data, &memory.size));
    if (!out) throw std::runtime_error("open_memstream failed");
    WriteDocument(document, out.get());
  }  // closing the stream completes the buffer
  return std::string(memory.data, memory.size);
}

std::string WriteToUtf8(const CUAData& document) { return Utf8(WriteToBytes(document)); }

std::string Utf8(const std::string& cp932) {
  auto utf8 = Cp932ToUtf8(cp932);
  if (!utf8) throw std::runtime_error("bytes without a UTF-8 form");
  return *utf8;
}

// The pointers are made from |document|, which works because it is declared before them and so is
// built first.
MinimalDocument::MinimalDocument()
    : task(document.Make<Task>()), source(document.Make<Source>()), fileList(document.Make<FileList>()) {
  document.tasks.push_back(task);
  task->sources.push_back(source);
  source->fileLists.push_back(fileList);
}

std::string CairnText(const std::string& extra, const std::string& tasks) {
  return std::string(kDeclaration) + kRootStart + "<version>1</version><location>local</location>" + extra +
         "<tasklist>" + tasks + "</tasklist></Lattice>";
}

std::string TaskText(const std::string& destination, const std::string& fileLists, const std::string& attributes) {
  return "<task" + attributes + "><name>t</name><destination>" + destination +
         "</destination><sourcelist><source><name>s</name><protocol>http</protocol><server><name>h</name></server>" +
         fileLists + "</source></sourcelist></task>";
}

// Uses the same file name on every call, so a second text replaces the first.
int ReadText(const ScopedTempDir& dir, const std::string& utf8Text, CUAData& document) {
  const std::string path = dir / "in.cr";
  if (!WriteFileBytes(path, Sjis(utf8Text))) throw std::runtime_error("cannot write " + path);
  return ReadDocumentFile(path, document);
}

}  // namespace ltc::test
