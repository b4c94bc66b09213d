#pragma once
// A loaded document as the library lets it be read, collected into plain values
// (UTF-8 texts) for printing.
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
  std::vector<FileView> files;
};

struct SourceView {
  std::string name, protocol, server, account;
  std::optional<int> port;
  bool inputMail = false;
  std::vector<FileListView> fileLists;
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
  std::vector<AttachmentView> attachments;
  std::vector<SourceView> sources;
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

struct DocumentView {
  bool archive = false;
  std::string name, description, location;
  bool encrypted = false;
  std::string creator, comment, version;
  std::optional<std::string> date;  // YYYY-MM-DD
  std::optional<std::pair<std::string, std::string>> digest;  // URL, name
  std::vector<BrowseView> browse;
  std::vector<TaskView> tasks;
  std::vector<RecordView> unnamedRecords;
};

// The document of |handle| as loaded, with |records| (from ReadArchiveRecords,
// named |names|, UTF-8) matched to its attachments by offset.
DocumentView ViewDocument(const LTCOperationTable& ops, LTCHandle handle, const std::vector<LTCArchiveRecord>& records,
                          const std::vector<std::string>& names);

// The records (positions in |records|) that no attachment of the document of
// |handle| carries.
std::vector<std::size_t> UnnamedRecords(const LTCOperationTable& ops, LTCHandle handle,
                                        const std::vector<LTCArchiveRecord>& records);

}  // namespace ltpk::cli
