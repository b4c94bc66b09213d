#pragma once
// A loaded document as the library lets it be read, handed part by part as plain
// values (UTF-8 texts) to a visitor, so that a document of many files is never
// held a second time.
#include <optional>
#include <string>
#include <vector>

#include "library/ltclib_tools.h"

namespace ltpk::cli {

struct FileView {
  std::string name, remote, browseId;
  std::string mode, update;  // empty when not set
  bool synchronize = false;
  std::optional<long long> time;  // seconds since 1970 when the file has one
  std::string uncompress;
};

struct FileListView {
  std::string name, remoteFolder, localFolder;
  std::string method, mode, update;
  bool synchronize = false;
};

struct SourceView {
  std::string name, protocol, server, account;
  std::optional<int> port;
  bool inputMail = false;
};

struct AttachmentView {
  std::string name;
  int size = 0, time = 0;  // as the document says
  // From the archive's record, when the document came from one.
  bool hasRecord = false;
  bool compressed = false, encrypted = false;
  long long stored = 0, gzip = 0;
  std::optional<long long> restored;
};

struct TaskView {
  std::string name, destination, folder, zipFileName, update;
  bool open = false, synchronize = false;
};

struct BrowseView {
  std::string title, target, description;
  bool remote = false, favorite = false;
};

// A record of the archive that no attachment of the document names: a load
// never writes it.
struct RecordView {
  std::string name;
  long long offset = 0, stored = 0;
  bool encrypted = false;
};

// The document's own fields, before its tasks.
struct DocumentView {
  bool archive = false;
  std::string name, description, location;
  bool encrypted = false;
  std::string creator, comment, version;
  std::optional<std::string> date;  // YYYY-MM-DD
  std::optional<std::pair<std::string, std::string>> digest;  // URL, name
  std::vector<BrowseView> browse;
};

// Takes the parts of a document in document order: the document, then each task
// with its sources (each with its file lists, each with its files) and then its
// attachments; last the records no attachment names.
class DocumentVisitor {
 public:
  virtual ~DocumentVisitor() = default;
  virtual void Document(const DocumentView& document) = 0;
  virtual void Task(const TaskView& task) = 0;
  virtual void Source(const SourceView& source) = 0;
  virtual void FileList(const FileListView& list) = 0;
  virtual void File(const FileView& file) = 0;
  virtual void Attachment(const AttachmentView& attachment) = 0;
  virtual void UnnamedRecord(const RecordView& record) = 0;
};

// Walks the document of |handle| as loaded (from an archive when |archive|), with
// |records| (from ReadArchiveRecords, named |names|, UTF-8) matched to its
// attachments by offset. Without a document only its empty fields are visited.
void WalkDocument(const LTCOperationTable& ops, LTCHandle handle, bool archive,
                  const std::vector<LTCArchiveRecord>& records, const std::vector<std::string>& names,
                  DocumentVisitor& visitor);

// The records (positions in |records|) that no attachment of the document of
// |handle| carries.
std::vector<std::size_t> UnnamedRecords(const LTCOperationTable& ops, LTCHandle handle,
                                        const std::vector<LTCArchiveRecord>& records);

}  // namespace ltpk::cli
