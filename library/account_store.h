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
// The file is rewritten whole after every add and remove, under a lock that
// other processes take too (library/store_path.h): the change is applied to
// the records the file holds at that moment, read again under the lock, so that
// parallel changes never drop one another's records. A change whose file
// cannot be written raises its row (the tables then stay as they were), and so
// does one whose file exists but cannot be read or was written under another
// store key: such a file is never overwritten.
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
  // 1014: raise CLTCException 15 when the name is already stored, 15 (account)
  // or 18 (proxy) when the file cannot be read or written. An account's password
  // is encoded; after the file has been written the tables are read again from it.
  void AddAccount(const AccountRecord& account);
  void AddProxy(const ProxyRecord& proxy);
  // 1015: raise 16 (account) or 19 (proxy) when the name is not stored or the
  // file cannot be read or written.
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
  // The record named exactly |name|, an account's password in clear; nothing when
  // none is stored.
  std::optional<AccountRecord> FindAccount(const std::string& name);
  std::optional<ProxyRecord> FindProxy(const std::string& name) const;

  // The state of a new process: empty tables, the key read again from the
  // settings at its next use.
  void Restart();

 private:
  AccountStore() = default;
  const StoreKey& Key();
  // Under the store's lock: reads the file, lets |change| alter its records,
  // writes them back and makes them the tables. Raises |failureRow| when the
  // file cannot be read (or is another key's) or written; |change| may raise its own.
  template <class Change>
  void ChangeFile(int failureRow, Change&& change);

  StoreTables tables_;
  std::optional<StoreKey> key_;
};

}  // namespace ltc
