// The account store's file loader on arbitrary bytes. What it reads is written
// out as store lines again, and those lines must read back to the same tables.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "library/field_codec.h"
#include "library/store_file.h"
#include "library/store_key.h"

namespace {

// Built on the first call and kept for the life of the process, so every input is read, rewritten
// and compared under one key.
const ltc::FieldCodec& Codec() {
  static const ltc::FieldCodec codec(ltc::StoreKeyFromText(ltc::kDefaultStoreKey));
  return codec;
}

// Passwords are compared after decoding, because the account table holds them encoded. The test is
// one-sided: when the password of |a| is empty, whatever |b| holds is accepted, so |a| has to be
// the record read first.
bool SameAccount(const ltc::AccountRecord& a, const ltc::AccountRecord& b, const ltc::FieldCodec& codec) {
  // An empty password is written as a random filler, which reads back as a password.
  const std::string password = codec.Decode(a.password);
  return a.name == b.name && a.userName == b.userName && a.number2002 == b.number2002 &&
         a.serverName == b.serverName && a.protocol == b.protocol && a.port == b.port &&
         a.number2003 == b.number2003 && a.text2004 == b.text2004 &&
         (password.empty() || password == codec.Decode(b.password));
}

// A proxy's password is held in clear and needs no codec. The record's |number| is not compared.
bool SameProxy(const ltc::ProxyRecord& a, const ltc::ProxyRecord& b) {
  return a.name == b.name && a.serverName == b.serverName && a.port == b.port && a.userName == b.userName &&
         a.password == b.password;
}

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ltc::fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = ltc::fuzz::Scratch() + "/ant";
  // The loader takes a path, not bytes, so each input passes through a file, under the same name
  // every time.
  ltc::fuzz::WriteInput(path, data, size);
  const ltc::FieldCodec& codec = Codec();
  ltc::StoreTables tables;
  // Refusing the bytes is a valid outcome; only a file that was read has tables to compare.
  if (ltc::ReadStoreFile(path, codec, tables) != ltc::StoreRead::kRead) return 0;

  ltc::StoreTables again;
  // The lines go straight to the line reader, without a second file. Accounts and proxies share
  // |again|, as they share one store file.
  for (const auto& [name, account] : tables.accounts) ltc::ReadStoreLine(ltc::AccountLine(account, codec), codec, again);
  for (const auto& [name, proxy] : tables.proxies) ltc::ReadStoreLine(ltc::ProxyLine(proxy, codec), codec, again);
  // Equal sizes, together with every name being found below, mean that both tables have the same
  // keys, so an added record is noticed as well as a lost one.
  ltc::fuzz::Check(again.accounts.size() == tables.accounts.size(), "accounts lost in a rewrite");
  ltc::fuzz::Check(again.proxies.size() == tables.proxies.size(), "proxies lost in a rewrite");
  for (const auto& [name, account] : tables.accounts) {
    const auto it = again.accounts.find(name);
    ltc::fuzz::Check(it != again.accounts.end() && SameAccount(account, it->second, codec),
                     "an account changes in a rewrite");
  }
  for (const auto& [name, proxy] : tables.proxies) {
    const auto it = again.proxies.find(name);
    ltc::fuzz::Check(it != again.proxies.end() && SameProxy(proxy, it->second), "a proxy changes in a rewrite");
  }
  return 0;
}
