// The document's JSON text form for tools: written from the model and read into it.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "archive/entry_name.h"
#include "json/document_json_reader.h"
#include "json/document_json_writer.h"
#include "json/json_keys.h"
#include "json/json_messages.h"
#include "library/library_handle.h"
#include "library/ltclib_tools.h"
#include "platform/cp932.h"

namespace ltc {
namespace {

namespace message = json_message;

// The fields a load sets, back at their values of construction; the archive
// loaded last stays, for the attachments to be carried from it.
void ResetDocument(CLibrary& library) {
  library.ClearDocument();
  CUAData& d = library.document;
  const CUAData fresh;
  d.name = d.description = d.creator = d.comment = d.informationVersion = d.digestUrl = d.digestName = "";
  d.hasDate = fresh.hasDate;
  d.date = fresh.date;
  d.hasDigest = fresh.hasDigest;
  d.archive = fresh.archive;
  d.encryption = fresh.encryption;
  d.localLocation = fresh.localLocation;
}

// |path| (UTF-8) from the folder of the text when it is relative.
std::string FromFolder(const std::string& folder, const std::string& path) {
  if (path.empty() || path.front() == '/' || folder.empty()) return path;
  return folder.back() == '/' ? folder + path : folder + "/" + path;
}

// Finds the data of each attachment: a readable local file, or a record of the
// archive loaded last. The first that has none is refused.
std::optional<JsonRefusal> ResolveAttachments(const JsonDocument& read, const std::string& folder, CUAData& d) {
  for (const JsonAttachment& item : read.attachments) {
    Attachment& a = *item.attachment;
    const std::string namePointer = item.pointer + "/" + PointerStep(json_key::kName);
    if (!IsCarriableEntryName(a.name))
      return JsonRefusal(namePointer, message::kNotCarriable, {Cp932ToUtf8OrRaw(a.name)});
    if (item.path) {
      const std::string pathPointer = item.pointer + "/" + PointerStep(json_key::kPath);
      const std::string path = FromFolder(folder, *item.path);
      struct stat status {};
      int error = 0;
      if (stat(path.c_str(), &status) != 0) error = errno;
      else if (S_ISDIR(status.st_mode)) error = EISDIR;
      if (error != 0) return JsonRefusal(pathPointer, message::kNoSuchFile, {path, std::strerror(error)});
      const std::optional<std::string> cp932 = Utf8ToCp932(path);
      if (!cp932) return JsonRefusal(pathPointer, message::kNotCp932, {path});
      a.sourcePath = a.displayPath = *cp932;
      continue;
    }
    if (d.sourceArchivePath.empty() || d.archiveEntries.empty())
      return JsonRefusal(item.pointer, message::kNoArchive);
    const auto found = d.archiveEntryByName.find(a.name);
    if (found == d.archiveEntryByName.end() || found->second >= d.archiveEntries.size())
      return JsonRefusal(namePointer, message::kNoSuchRecord, {Cp932ToUtf8OrRaw(d.sourceArchivePath),
                                                                               Cp932ToUtf8OrRaw(a.name)});
    a.carried = 1;
    a.entry = d.archiveEntries[found->second];
  }
  return std::nullopt;
}

}  // namespace
}  // namespace ltc

namespace ltclib {

std::string DocumentText(LTCHandle handle, bool archive, const std::vector<LTCArchiveRecord>& records,
                         const std::vector<std::string>& names) {
  if (!handle) return {};
  std::vector<ltc::RecordFacts> facts;
  facts.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const LTCArchiveRecord& r = records[i];
    ltc::RecordFacts f;
    f.name = i < names.size() ? names[i] : std::string();
    f.offset = r.offset;
    f.stored = r.storedLength;
    f.gzip = r.plainLength;
    f.compressed = r.compressed == 1;
    f.encrypted = r.encrypted == 1;
    if (r.restoredLength >= 0) f.restored = r.restoredLength;
    facts.push_back(std::move(f));
  }
  return ltc::WriteDocumentJson(handle->library.document, archive, facts);
}

DocumentTextLoad LoadDocumentText(LTCHandle handle, std::string_view text, const std::string& folder) {
  DocumentTextLoad load;
  if (!handle) return load;
  ltc::CLibrary& library = handle->library;
  ltc::ResetDocument(library);
  ltc::JsonDocument read;
  std::optional<ltc::JsonRefusal> refusal = ltc::ReadDocumentJson(text, library.document, &read);
  if (!refusal) refusal = ltc::ResolveAttachments(read, folder, library.document);
  if (refusal) {
    ltc::ResetDocument(library);
    load.refusal = TextRefusal{std::move(refusal->pointer), std::move(refusal->message), std::string(refusal->pattern),
                               std::move(refusal->values)};
    return load;
  }
  library.RebuildIds();
  load.archive = read.archive;
  return load;
}

}  // namespace ltclib
