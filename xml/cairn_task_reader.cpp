// The Cairn reader: tasks with their destinations and attachments, sources,
// file lists and files.
#include <ctime>

#include "model/file_time.h"
#include "model/folder_path.h"
#include "platform/cp932.h"
#include "xml/cairn_read_parts.h"
#include "xml/cairn_read_support.h"

namespace ltc {
namespace {

// The display path of every attachment carried by a loaded archive.
const std::string& CarriedDisplayPath() {
  static const std::string text = Utf8ToCp932("添付ファイル").value_or(std::string());
  return text;
}

// The destination of |task|: 1, or 0 when a required part is missing or wrong.
int ReadDestination(const CapturedElement& destination, Task& task) {
  std::string text;
  // Fields are stored as they are met, so a later failure here leaves the task partly filled.
  if (GetChildText(destination, "digest", text)) {
    task.digest = text;
    task.hasDigest = 1;
  }
  if (!GetChildText(destination, "type", text)) return 0;
  const auto type = ValueNamed<DestinationType>(text);
  if (!type) return 0;
  task.destinationType = *type;
  // Only the zip type requires a file name; for another type the element is not read.
  if (*type == DestinationType::kZip && !GetChildText(destination, "filename", task.zipFileName)) return 0;
  const CapturedElement folder = FindChild(destination, "folder");
  if (folder.empty()) return 0;
  folder.GetText(task.destinationFolder);
  if (task.destinationFolder.empty()) return 0;
  // The folder is kept twice: destinationFolder has the text as read, which the writer puts out
  // again, and folderChain the trimmed path split into its parts.
  const auto trimmed = TrimFolderText(task.destinationFolder);
  if (!trimmed) return 0;
  task.folderChain = SplitFolderPath(*trimmed);
  task.open = YesFlag(folder, "open");
  return 1;
}

// A file's time: seconds since 1970 UTC, kept as local calendar time. A count
// that is negative or has no local time leaves the file without one.
void ReadFileTime(const std::string& text, File& file) {
  const long long seconds = DecimalOf(text);
  if (seconds < 0) return;
  SetFileTime(file, static_cast<std::time_t>(seconds));
}

constexpr long long kMaxPort = 65535;

}  // namespace

// The task's name is optional, since the result of its lookup is ignored. The destination is not,
// and without a good one neither synchronize nor update is read.
int ReadTaskFields(const CapturedElement& element, Task& task) {
  GetChildText(element, "name", task.name);
  const CapturedElement destination = FindChild(element, "destination");
  if (destination.empty() || !ReadDestination(destination, task)) return 0;
  task.synchronize = YesFlag(element, "synchronize");
  task.updateRule = CodedAttribute<UpdateRule>(element, "update");
  return 1;
}

int ReadAttachment(const CapturedElement& attach, Task& task, CUAData& document) {
  std::string name;
  if (!GetChildText(attach, "name", name)) return 0;
  // The map gives an index into archiveEntries, which is checked against the list's size before
  // use, so a stale or unknown name fails the attachment.
  const auto entry = document.archiveEntryByName.find(name);
  if (entry == document.archiveEntryByName.end() || entry->second >= document.archiveEntries.size()) return 0;
  auto* attachment = document.Make<Attachment>();
  attachment->name = name;
  attachment->displayPath = CarriedDisplayPath();
  attachment->carried = 1;
  attachment->entry = document.archiveEntries[entry->second];
  std::string size, time;
  // The attachment joins the task only once size and time are both present, so a failure here
  // leaves no half-read one in task.attachments.
  if (!GetChildText(attach, "size", size) || !GetChildText(attach, "time", time)) return 0;
  attachment->size = IntOf(size);
  attachment->time = IntOf(time);
  task.attachments.push_back(attachment);
  return 1;
}

int ReadSourceFields(const CapturedElement& element, Source& source) {
  GetChildText(element, "name", source.name);
  std::string text;
  if (!GetChildText(element, "protocol", text)) return 0;
  const auto protocol = ValueNamed<Protocol>(text);
  if (!protocol) return 0;
  source.protocol = *protocol;
  // An attachment source takes no server, port or account; another protocol requires a server with
  // a name.
  if (*protocol != Protocol::kAttachment) {
    const CapturedElement server = FindChild(element, "server");
    if (server.empty() || !GetChildText(server, "name", source.serverName)) return 0;
    // The port the writer writes; a text that is no port leaves the source without one.
    if (std::string port; GetChildText(element, "port", port)) {
      // The range is checked in long long before narrowing to int: "21" is stored, while "0",
      // "70000" and "abc", which reads as 0, leave source.port as it was.
      const long long number = DecimalOf(port);
      if (number >= 1 && number <= kMaxPort) source.port = static_cast<int>(number);
    }
    if (const CapturedElement account = FindChild(element, "account"); !account.empty()) {
      account.GetText(source.accountName);
      source.inputMail = YesFlag(account, "inputmail");
    }
  }
  return 1;
}

int ReadFileListFields(const CapturedElement& element, FileList& list) {
  list.method = CodedAttribute<Method>(element, "method");
  list.transferMode = CodedAttribute<TransferMode>(element, "mode");
  list.remoteFolder = AttributeOf(element, "remotefolder");
  list.hasRemoteFolder = list.remoteFolder.empty() ? 0 : 1;
  // A missing local folder is accepted and leaves the chain alone; one that cannot be trimmed
  // fails the file list.
  if (const std::string local = AttributeOf(element, "localfolder"); !local.empty()) {
    const auto trimmed = TrimFolderText(local);
    if (!trimmed) return 0;
    list.localFolder = SplitFolderPath(*trimmed);
  }
  GetChildText(element, "name", list.name);
  list.synchronize = YesFlag(element, "synchronize");
  list.updateRule = CodedAttribute<UpdateRule>(element, "update");
  return 1;
}

int ReadFile(const CapturedElement& element, FileList& fileList, CUAData& document) {
  auto* file = document.Make<File>();
  // Without a remote child, the file element's own text is the remote name.
  if (!GetChildText(element, "remote", file->remoteName)) element.GetText(file->remoteName);
  std::string text;
  if (GetChildText(element, "time", text)) ReadFileTime(text, *file);
  file->name = AttributeOf(element, "name");
  // Without the attribute the file keeps the mode it was made with; a text that names no mode
  // becomes kAuto.
  if (const std::string mode = AttributeOf(element, "mode"); !mode.empty())
    file->transferMode = ValueNamed<TransferMode>(mode).value_or(TransferMode::kAuto);
  file->browseId = AttributeOf(element, "browseid");
  // A later file with the same id takes the earlier one's place in this map, though both stay in
  // their lists.
  document.browseIds[file->browseId] = file;
  file->synchronize = YesFlag(element, "synchronize");
  file->updateRule = CodedAttribute<UpdateRule>(element, "update");
  file->uncompressKind = CodedAttribute<UncompressKind>(element, "uncompress");
  fileList.files.push_back(file);
  return 1;
}

}  // namespace ltc
