#include "library/account_store.h"

#include "model/exceptions.h"
#include "library/store_path.h"

namespace ltc {
namespace {

template <class Table, class Record>
bool CopyNth(const Table& table, int n, Record& out) {
  if (table.empty()) return false;
  const bool exists = n >= 0 && n < static_cast<int>(table.size());
  auto it = exists ? std::next(table.begin(), n) : std::prev(table.end());
  out = it->second;
  return exists;
}

}  // namespace

AccountStore& AccountStore::Instance() {
  static AccountStore store;
  return store;
}

const StoreKey& AccountStore::Key() {
  if (!key_) key_ = StoreKeyFromSettings();
  return *key_;
}

void AccountStore::Load() {
  const FieldCodec codec(Key());
  const StoreRead result = ReadStoreFile(StoreFilePath(), codec, tables_);
  if (result != StoreRead::kUnreadable) mirroredPath_ = StoreFilePath();
}

bool AccountStore::MirrorsFile() const { return mirroredPath_ && *mirroredPath_ == StoreFilePath(); }

void AccountStore::Discard() {
  tables_ = StoreTables();
  mirroredPath_.reset();
}

bool AccountStore::MirrorFile() {
  if (!MirrorsFile()) Load();
  return MirrorsFile();
}

bool AccountStore::Save() {
  if (!MirrorsFile()) return false;
  const FieldCodec codec(Key());
  return WriteStoreFile(StoreFilePath(), codec, tables_);
}

void AccountStore::AddAccount(const AccountRecord& account) {
  MirrorFile();
  if (tables_.accounts.contains(account.name)) throw CLTCException(ltc_error::kAccountAdd);
  AccountRecord stored = account;
  stored.password = FieldCodec(Key()).Encode(account.password);
  tables_.accounts.insert_or_assign(stored.name, std::move(stored));
  if (!Save()) return;
  // The tables become what the file holds; should the file not read back, they stay as they are.
  StoreTables reread;
  if (ReadStoreFile(StoreFilePath(), FieldCodec(Key()), reread) == StoreRead::kRead) tables_ = std::move(reread);
}

void AccountStore::AddProxy(const ProxyRecord& proxy) {
  MirrorFile();
  if (tables_.proxies.contains(proxy.name)) throw CLTCException(ltc_error::kAccountAdd);
  tables_.proxies.insert_or_assign(proxy.name, proxy);
  Save();
}

void AccountStore::RemoveAccount(const std::string& name) {
  MirrorFile();
  if (tables_.accounts.erase(name) == 0) throw CLTCException(ltc_error::kAccountRemove);
  Save();
}

void AccountStore::RemoveProxy(const std::string& name) {
  MirrorFile();
  if (tables_.proxies.erase(name) == 0) throw CLTCException(ltc_error::kProxyRemove);
  Save();
}

bool AccountStore::CopyAccount(int n, AccountRecord& out) {
  const bool exists = CopyNth(tables_.accounts, n, out);
  if (!tables_.accounts.empty()) out.password = FieldCodec(Key()).Decode(out.password);
  return exists;
}

bool AccountStore::CopyProxy(int n, ProxyRecord& out) const { return CopyNth(tables_.proxies, n, out); }

void AccountStore::Restart() {
  Discard();
  key_.reset();
}

}  // namespace ltc
