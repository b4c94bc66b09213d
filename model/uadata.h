#pragma once
// The in-memory Cairn document. Texts are CP932 byte strings.
//
// The document keeps every object it was ever handed in one store of its own
// (CUAData::Make); the tree lists hold plain pointers into that store. So an
// object created but never linked, or linked twice, is still freed exactly once,
// when the document is cleared or destroyed.
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/field_values.h"
#include "platform/temp_file.h"
#include "platform/secret_memory.h"

namespace ltc {

// One folder of a chain; a chain joined with backslashes gives the path back.
struct FolderEntry {
  std::string name;
};
using FolderChain = std::vector<FolderEntry>;

struct ModelObject {
  virtual ~ModelObject() = default;
};

struct File : ModelObject {
  std::string name;
  std::string folder;
  std::string remoteName;
  TransferMode transferMode = TransferMode::kAuto;
  std::string browseId;
  int synchronize = 0;
  UpdateRule updateRule = UpdateRule::kNone;
  UncompressKind uncompressKind = UncompressKind::kNone;
  int hasTime = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // local time
};

struct FileList : ModelObject {
  std::string name;
  int hasRemoteFolder = 0;
  std::string remoteFolder;
  FolderChain localFolder;
  Method method = Method::kGet;
  TransferMode transferMode = TransferMode::kAuto;
  int synchronize = 0;
  UpdateRule updateRule = UpdateRule::kNone;
  std::vector<File*> files;
};

struct Source : ModelObject {
  std::string name;
  Protocol protocol = Protocol::kHttp;
  std::string serverName;
  int port = -1;  // -1: none
  std::string accountName;
  int inputMail = 0;
  int synchronize = 0;
  UpdateRule updateRule = UpdateRule::kNone;
  std::vector<FileList*> fileLists;
};

// One attachment record of a loaded archive.
struct ArchiveEntry {
  std::string name;
  std::int64_t offset = 0;      // of the record in the archive
  std::int64_t recordSize = 0;  // bytes of the record
  std::int64_t restoredSize = -1;  // what it restored to in the latest check or extraction; -1: not restored
};

struct Attachment : ModelObject {
  std::string name;         // also its file name inside an archive
  std::string displayPath;  // 1601
  std::string sourcePath;   // 1602: the local file an archive save packs
  int carried = 0;          // comes from a loaded archive
  int time = 0;
  int size = 0;
  ArchiveEntry entry;  // where a carried attachment lies in the source archive
};

struct Task : ModelObject {
  std::string name;
  DestinationType destinationType = DestinationType::kSave;
  std::string destinationFolder;
  FolderChain folderChain;
  std::string zipFileName;
  int open = 0;
  int synchronize = 0;
  UpdateRule updateRule = UpdateRule::kNone;
  int hasDigest = 0;
  std::string digest;
  std::vector<Attachment*> attachments;
  std::vector<Source*> sources;
};

struct BrowseEntry : ModelObject {
  std::string target;
  std::string title;
  std::string description;
  int remote = 0;
  int favorite = 0;
};

class CUAData {
 public:
  CUAData();
  ~CUAData();
  CUAData(const CUAData&) = delete;
  CUAData& operator=(const CUAData&) = delete;
  // Moving keeps every object where it is: pointers into the document stay valid.
  CUAData(CUAData&&) = default;
  CUAData& operator=(CUAData&&) = default;

  // Creates an object owned by the document until ClearContent or destruction.
  template <class T>
  T* Make() {
    auto object = std::make_unique<T>();
    T* raw = object.get();
    store_.push_back(std::move(object));
    return raw;
  }

  // Destroys the tasks and browse entries with everything they own, and every
  // object made and never linked; empties the browse-id map. The name,
  // description, information fields and flags stay.
  void ClearContent();

  std::string name;
  std::vector<BrowseEntry*> browseList;
  std::map<std::string, File*> browseIds;  // browse id -> the file that names it
  std::string description;
  std::string creator;
  std::string comment;
  int hasDate = 0;
  std::time_t date;  // the time of construction until a reader sets it
  std::string informationVersion;
  int hasDigest = 0;
  std::string digestUrl;
  std::string digestName;
  int archive = 0;
  int encryption = 0;
  std::string sourceArchivePath;
  // The source archive as its load opened it, kept open so that a save reads the
  // records from the very file loaded while its path still names it.
  UniqueFile sourceArchiveFile;
  HeldCode sourceArchiveCode;  // the code its encrypted records are under; empty when not known
  int attachmentTotal = 0;
  std::vector<ArchiveEntry> archiveEntries;
  std::unordered_map<std::string, std::size_t> archiveEntryByName;  // name -> index
  int localLocation = 1;
  std::vector<Task*> tasks;

 private:
  std::vector<std::unique_ptr<ModelObject>> store_;
};

}  // namespace ltc
