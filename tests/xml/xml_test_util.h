#pragma once
// Helpers of the XML tests: documents in memory, texts in and out of CP932.
#include <string>

#include "model/uadata.h"
#include "test_env.h"

namespace ltc::test {

inline constexpr char kDeclaration[] = "<?xml version='1.0' encoding=\"Shift-JIS\"?>\n";
inline constexpr char kRootStart[] = "<Lattice xmlns=\"x-schema:lattice\">";

// The writer's bytes for |document| (raises what the writer raises).
std::string WriteToBytes(const CUAData& document);
// The same, as UTF-8 for readable expectations.
std::string WriteToUtf8(const CUAData& document);
// CP932 bytes as UTF-8 (fails the test run when they have no UTF-8 form).
std::string Utf8(const std::string& cp932);

// A document with one task, one source and one file list, all at their defaults.
struct MinimalDocument {
  MinimalDocument();
  CUAData document;
  Task* task;
  Source* source;
  FileList* fileList;
};

// A Cairn document around |tasks| (the content of tasklist) and |extra|
// (elements before tasklist), as UTF-8 text.
std::string CairnText(const std::string& extra, const std::string& tasks);
// A task holding |destination| content and one http source with |fileLists|.
std::string TaskText(const std::string& destination, const std::string& fileLists = "<filelist/>",
                     const std::string& attributes = "");

// Reads |utf8Text|, saved as Shift-JIS into a file of |dir|, into |document|.
int ReadText(const ScopedTempDir& dir, const std::string& utf8Text, CUAData& document);

}  // namespace ltc::test
