#pragma once
// The library object behind a handle: one document and the object table that
// names its parts by id.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "library/account_record.h"
#include "model/uadata.h"
#include "platform/limits.h"

namespace ltc {

enum ObjectKind : int {
  kKindDocument = 1,
  kKindTask = 2,
  kKindSource = 3,
  kKindFileList = 4,
  kKindFile = 5,
  kKindAttachment = 6,
  kKindBrowse = 7,
  kKindFolder = 8,
  kKindStore = 9,
  kKindAccount = 10,
  kKindProxy = 11,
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
  int SetEncryptionCode(const char* text);

  CUAData document;
  int encryption = 0;
  std::array<char, kCodeBytes> code{};
  int codeLength = 0;

 private:
  void CutToStanding();

  std::vector<ObjectEntry> objects_;
  ChildMap tasks_, sources_, fileLists_, files_, browseEntries_;
};

}  // namespace ltc
