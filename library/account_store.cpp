#include "library/account_store.h"

#include "library/store_path.h"
#include "model/exceptions.h"
#include "platform/failure_detail.h"
#include "platform/file_lock.h"
#include "platform/folders.h"

namespace ltc {
namespace {

constexpr std::string_view kForeignKeyReason =
    "the store file does not open under the store key now set ([store] StoreKey); it is left as it is";

// With three records, n = 1 copies the second and gives true, while n = 3 or n = -1 copies the
// third and gives false. The empty test comes first because std::prev(end()) needs an element.
template <class Table, class Record>
bool CopyNth(const Table& table, int n, Record& out) {
  if (table.empty()) return false;
  const bool exists = n >= 0 && n < static_cast<int>(table.size());
  auto it = exists ? std::next(table.begin(), n) : std::prev(table.end());
  out = it->second;
  return exists;
}

// Notes in the failure detail why the store file at |path| was not read.
// |error|: the errno of a failed system call, 0 when the reason is the file's kind or size.
void NoteStoreProblem(const std::string& path, StoreRead read, const std::string& reason, int error) {
  if (read == StoreRead::kForeignKey) {
    NoteFileFailure(path, 0);
    NoteFileReason(path, kForeignKeyReason);
  } else if (read == StoreRead::kUnreadable) {
    if (error != 0) NoteFileFailure(path, error);
    else NoteFileReason(path, reason);
  }
}

}  // namespace

AccountStore& AccountStore::Instance() {
  static AccountStore store;
  return store;
}

// The key is cached, so a changed setting has no effect until Restart clears |key_|.
const StoreKey& AccountStore::Key() {
  if (!key_) key_ = StoreKeyFromSettings();
  return *key_;
}

// An unreadable file loads nothing, as before; the failure detail says why.
void AccountStore::Load() {
  ResetFailureDetail();
  std::string reason;
  const std::string& path = StoreFilePath();
  const StoreRead read = ReadStoreFile(path, FieldCodec(Key()), tables_, &reason);
  NoteStoreProblem(path, read, reason, errno);
}

void AccountStore::Discard() { tables_ = StoreTables(); }

template <class Change>
void AccountStore::ChangeFile(int failureRow, Change&& change) {
  const std::string& path = StoreFilePath();
  if (path.empty() || !MakeFolders(StoreFolder(), kStoreFolderMode)) throw CLTCException(failureRow);
  const std::optional<FileLock> lock = FileLock::Acquire(StoreLockPath());
  if (!lock) throw CLTCException(failureRow);
  const FieldCodec codec(Key());
  StoreTables current;
  std::string reason;
  const StoreRead read = ReadStoreFile(path, codec, current, &reason);
  if (read == StoreRead::kUnreadable || read == StoreRead::kForeignKey) {
    NoteStoreProblem(path, read, reason, errno);
    throw CLTCException(failureRow);
  }
  change(current);
  if (!WriteStoreFile(path, codec, current)) throw CLTCException(failureRow);
  tables_ = std::move(current);
}

void AccountStore::AddAccount(const AccountRecord& account) {
  ChangeFile(ltc_error::kAccountAdd, [&](StoreTables& tables) {
    if (tables.accounts.contains(account.name)) throw CLTCException(ltc_error::kAccountAdd);
    AccountRecord stored = account;
    stored.password = FieldCodec(Key()).Encode(account.password);
    tables.accounts.insert_or_assign(stored.name, std::move(stored));
  });
  // The tables become what the file holds; should the file not read back, they stay as written.
  StoreTables reread;
  // This read happens after ChangeFile has released the lock, so it may already include another
  // process's later change.
  if (ReadStoreFile(StoreFilePath(), FieldCodec(Key()), reread) == StoreRead::kRead) tables_ = std::move(reread);
}

void AccountStore::AddProxy(const ProxyRecord& proxy) {
  ChangeFile(ltc_error::kProxyAdd, [&](StoreTables& tables) {
    if (tables.proxies.contains(proxy.name)) throw CLTCException(ltc_error::kAccountAdd);
    tables.proxies.insert_or_assign(proxy.name, proxy);
  });
}

void AccountStore::RemoveAccount(const std::string& name) {
  ChangeFile(ltc_error::kAccountRemove, [&](StoreTables& tables) {
    // erase() gives the number of records removed; 0 means that the name was not in the file, even
    // if the tables in memory had it.
    if (tables.accounts.erase(name) == 0) throw CLTCException(ltc_error::kAccountRemove);
  });
}

void AccountStore::RemoveProxy(const std::string& name) {
  ChangeFile(ltc_error::kProxyRemove, [&](StoreTables& tables) {
    if (tables.proxies.erase(name) == 0) throw CLTCException(ltc_error::kProxyRemove);
  });
}

bool AccountStore::CopyAccount(int n, AccountRecord& out) {
  const bool exists = CopyNth(tables_.accounts, n, out);
  // The test is for an empty table, not for |exists|, because an index out of range still copies
  // the last record, whose password needs decoding. With an empty table |out| is still the
  // caller's own and must not be decoded.
  if (!tables_.accounts.empty()) out.password = FieldCodec(Key()).Decode(out.password);
  return exists;
}

bool AccountStore::CopyProxy(int n, ProxyRecord& out) const { return CopyNth(tables_.proxies, n, out); }

std::optional<AccountRecord> AccountStore::FindAccount(const std::string& name) {
  const auto at = tables_.accounts.find(name);
  if (at == tables_.accounts.end()) return std::nullopt;
  AccountRecord account = at->second;
  account.password = FieldCodec(Key()).Decode(account.password);
  return account;
}

std::optional<ProxyRecord> AccountStore::FindProxy(const std::string& name) const {
  const auto at = tables_.proxies.find(name);
  if (at == tables_.proxies.end()) return std::nullopt;
  return at->second;
}

void AccountStore::Restart() {
  Discard();
  key_.reset();
}

}  // namespace ltc
