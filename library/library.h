#pragma once
// The library object behind a handle: one document and the object table that
// names its parts by id.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "library/account_record.h"
#include "library/ltclib.h"
#include "model/uadata.h"
#include "platform/limits.h"
#include "platform/secret_memory.h"

namespace ltc {

// The object kinds of the public header, by their names inside the library.
enum ObjectKind : int {
  kKindDocument = LTC_KIND_DOCUMENT,
  kKindTask = LTC_KIND_TASK,
  kKindSource = LTC_KIND_SOURCE,
  kKindFileList = LTC_KIND_FILE_LIST,
  kKindFile = LTC_KIND_FILE,
  kKindAttachment = LTC_KIND_ATTACHMENT,
  kKindBrowse = LTC_KIND_BROWSE,
  kKindFolder = LTC_KIND_FOLDER,
  kKindStore = LTC_KIND_STORE,
  kKindAccount = LTC_KIND_ACCOUNT,
  kKindProxy = LTC_KIND_PROXY,
};

inline constexpr int kStoreId = 0;
inline constexpr int kAccountId = 1;
inline constexpr int kProxyId = 2;
inline constexpr int kStandingEntries = 3;

// Every entry has an account and a proxy record of its own; only the account and
// the proxy object use theirs, so a record is made on first use.
class ObjectEntry {
 public:
  explicit ObjectEntry(int k, ModelObject* o = nullptr) : kind(k), object(o) {}

  AccountRecord& account();
  ProxyRecord& proxy();
  const AccountRecord& account() const;
  const ProxyRecord& proxy() const;

  int kind;
  ModelObject* object;  // the payload; null for the document and the standing objects

 private:
  std::unique_ptr<AccountRecord> account_;
  std::unique_ptr<ProxyRecord> proxy_;
};

// Object to id; ids are ints, as a document may hold more than 65,535 objects.
using ChildMap = std::unordered_map<const void*, int>;

class CLibrary {
 public:
  CLibrary();
  ~CLibrary() = default;
  CLibrary(const CLibrary&) = delete;
  CLibrary& operator=(const CLibrary&) = delete;

  // Discards every object but the standing ones and empties the document's lists.
  // |keepCode| leaves the encryption code in place (the start of an archive load).
  void ClearDocument(bool keepCode = false);
  // Re-creates the object table from the document after a load.
  void RebuildIds();

  // Kinds 1 to 7: a new object and its id; 9 to 11: the standing ids; else -1.
  int CreateObject(int kind);
  // The entry of |id|; raises CLTCException 1 outside the table.
  ObjectEntry& Entry(int id);
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

  int GetChildCount(int id, int childKind);
  int GetChildId(int parentId, int childKind, int n);

  // Property 1104: 1 on success, 0 when the text is longer than 16 bytes.
  // While a code is set the process is not dumpable; a code that goes is wiped.
  int SetEncryptionCode(const char* text);

  // Operation 19 replaces files of the records' names in the folder; false: it
  // refuses the whole load when one is there at the commit.
  bool unpackReplaces = true;
  CUAData document;
  int encryption = 0;
  HeldCode code;

 private:
  void CutToStanding();

  std::vector<ObjectEntry> objects_;
  ChildMap tasks_, sources_, fileLists_, files_, browseEntries_;
};

}  // namespace ltc
