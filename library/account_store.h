#pragma once
// The process-wide account and proxy store: two tables shared by every library
// handle, mirrored in the store file (library/store_path.h, library/store_file.h).
//
// Names. The name is the key of its table and is compared as exact bytes. An
// empty name is a name like any other: one nameless account and one nameless
// proxy can be stored, and they read back nameless (the file holds their place,
// see library/store_file.h).
//
// Passwords. An account's password is held in the table in its encoded form, a
// proxy's in clear; neither is ever logged, printed or readable through a
// property. The key is a setting (library/store_key.h), so the store protects
// passwords from casual reading only.
//
// The file is rewritten whole after every add and remove. Before a change the
// tables are made to hold every record of the file (it is read in first when
// they have not been loaded since the start or the last discard), so that a
// change made without a load never drops the stored records; and a file that
// exists but cannot be read is never overwritten.
#include <optional>
#include <string>

#include "library/account_record.h"
#include "library/store_file.h"
#include "library/store_key.h"

namespace ltc {

class AccountStore {
 public:
  static AccountStore& Instance();

  // 1901: reads the store file into the tables, each record in place of one of
  // the same name. A file that cannot be read changes nothing.
  void Load();
  // 1902: empties both tables; the file is not touched.
  void Discard();
  // 1014: raise CLTCException 15 when the name is already stored. An account's
  // password is encoded; after the file has been written the tables are read
  // again from it. A file that cannot be written leaves the change in memory.
  void AddAccount(const AccountRecord& account);
  void AddProxy(const ProxyRecord& proxy);
  // 1015: raise 16 (account) or 19 (proxy) when the name is not stored.
  void RemoveAccount(const std::string& name);
  void RemoveProxy(const std::string& name);

  int AccountCount() const { return static_cast<int>(tables_.accounts.size()); }
  int ProxyCount() const { return static_cast<int>(tables_.proxies.size()); }
  const StoreTables& tables() const { return tables_; }

  // Copies the n-th record in table order into |out|, an account with its
  // password in clear (so that adding the copy again keeps the password). True
  // when it exists; for any other n the last record is copied and the result is
  // false; an empty table copies nothing.
  bool CopyAccount(int n, AccountRecord& out);
  bool CopyProxy(int n, ProxyRecord& out) const;

  // The state of a new process: empty tables, the key read again from the
  // settings at its next use.
  void Restart();

 private:
  AccountStore() = default;
  const StoreKey& Key();
  // Loads the file unless the tables already mirror it; false when they cannot.
  bool MirrorFile();
  // Writes the tables to the file; false when it was not written.
  bool Save();

  // True when the tables hold every record of the file at StoreFilePath().
  bool MirrorsFile() const;

  StoreTables tables_;
  std::optional<std::string> mirroredPath_;  // the file the tables were last loaded from
  std::optional<StoreKey> key_;
};

}  // namespace ltc
