#pragma once
// The account and proxy store file: a header line and one line per record,
// every field an encoded field (library/field_codec.h), lines ending in CR LF.
//
//   header   the encoded "LatticeAcnt1.0"
//   account  marker, name, user name, password, 2002, server name, protocol, port, 2003, 2004
//   proxy    marker, name, server name, port, user name, password
//
// The marker is the encoded form of 1 to 5 random letters, "A" to "Y" for an
// account, "a" to "y" for a proxy; it fits one block and is always 18 letters.
// Numbers are written as decimal text.
//
// Empty fields. An encoded empty text has no letters, so it would let the
// fields after it move up when the line is read. Every empty text field is
// therefore written as an encoded zero block (FieldCodec::EncodeEmpty), which
// holds the field's place and decodes to the empty text again. The one
// exception is the account password, which the format fills with 1 to 5 random
// capitals when it is empty; that filler reads back as such a password.
#include <map>
#include <string>
#include <string_view>

#include "library/account_record.h"
#include "library/field_codec.h"

namespace ltc {

// Tables keyed by the record's name, iterated in byte order of the names.
using AccountTable = std::map<std::string, AccountRecord>;
using ProxyTable = std::map<std::string, ProxyRecord>;

struct StoreTables {
  AccountTable accounts;  // passwords held in their encoded form
  ProxyTable proxies;     // passwords held in clear
};

inline constexpr std::string_view kStoreHeader = "LatticeAcnt1.0";

// kForeignKey: the header line does not decode to kStoreHeader under the key in
// use, so the file is some other key's store (or no store at all).
enum class StoreRead { kRead, kMissing, kUnreadable, kForeignKey };

// Reads the store file at |path| (UTF-8) into |tables|, each record in place of
// one of the same name. Lines that are too short, too long or whose marker is
// neither an account's nor a proxy's are skipped; an empty file holds no
// records. kMissing when there is no file, kUnreadable when it exists but
// cannot be read (also when it is not a regular file, which is not waited on, or
// is larger than kSmallFileBytes; errno and |reason| say why), kForeignKey as
// above; |tables| is then unchanged.
StoreRead ReadStoreFile(const std::string& path, const FieldCodec& codec, StoreTables& tables,
                        std::string* reason = nullptr);

// Replaces the store file at |path| (or the file it links to) with |tables|,
// accounts first, through a temporary file in the same folder; the file is left owner-only (0600). False
// when it could not be written whole: the old file then stays as it was.
bool WriteStoreFile(const std::string& path, const FieldCodec& codec, const StoreTables& tables);

// One line without its CR LF, and the reading of one such line.
std::string AccountLine(const AccountRecord& account, const FieldCodec& codec);
std::string ProxyLine(const ProxyRecord& proxy, const FieldCodec& codec);
void ReadStoreLine(std::string_view line, const FieldCodec& codec, StoreTables& tables);

}  // namespace ltc
