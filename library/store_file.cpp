#include "library/store_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/limits.h"
#include "platform/small_file.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

constexpr std::size_t kMarkerLetters = EncodedFieldLength(1);  // 18
constexpr std::size_t kShortestLine = 16;                      // lines this short or shorter are skipped
constexpr std::size_t kMostFields = 9;
constexpr unsigned kStoreFileMode = 0600;
constexpr std::string_view kLineEnd = "\r\n";

std::string TextField(std::string_view text, const FieldCodec& codec) {
  return text.empty() ? codec.EncodeEmpty() : codec.Encode(text);
}

std::string NumberField(long long value, const FieldCodec& codec) { return codec.Encode(std::to_string(value)); }

// The fields after the marker: each runs from its first letter c up to and
// including the next letter after c, or to the end of the line.
std::vector<std::string_view> CutFields(std::string_view rest) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < rest.size() && fields.size() < kMostFields) {
    const std::size_t end = rest.find(NextLetter(rest[start]), start + 1);
    const std::size_t stop = end == std::string_view::npos ? rest.size() : end + 1;
    fields.push_back(rest.substr(start, stop - start));
    start = stop;
  }
  fields.resize(kMostFields);
  return fields;
}

// atoi on a decoded number, defined for every text: digits past the range of
// int wrap instead of overflowing.
int DecodedNumber(std::string_view field, const FieldCodec& codec) {
  const std::string text = codec.Decode(field);
  return static_cast<int>(std::strtoll(text.c_str(), nullptr, 10));
}

bool InRange(const std::string& marker, std::string_view low, std::string_view high) {
  return marker >= low && marker <= high;
}

// One line without its end, or nothing at the end of the file. |tooLong| marks
// a line longer than kStoreLineBytes, whose rest has been read and dropped.
bool NextLine(std::FILE* file, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  int c = std::getc(file);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(file)) {
    if (line.size() < kStoreLineBytes) line += static_cast<char>(c);
    else tooLong = true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool WriteLine(std::FILE* file, const std::string& line) {
  return std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
         std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), file) == kLineEnd.size();
}

}  // namespace

std::string AccountLine(const AccountRecord& account, const FieldCodec& codec) {
  std::string password = codec.Decode(account.password);
  if (password.empty()) password = RandomLetters('A');
  return codec.Encode(RandomLetters('A')) + TextField(account.name, codec) + TextField(account.userName, codec) +
         codec.Encode(password) + NumberField(account.number2002, codec) + TextField(account.serverName, codec) +
         NumberField(static_cast<int>(account.protocol), codec) + NumberField(account.port, codec) +
         NumberField(account.number2003, codec) + TextField(account.text2004, codec);
}

std::string ProxyLine(const ProxyRecord& proxy, const FieldCodec& codec) {
  return codec.Encode(RandomLetters('a')) + TextField(proxy.name, codec) + TextField(proxy.serverName, codec) +
         NumberField(proxy.port, codec) + TextField(proxy.userName, codec) + TextField(proxy.password, codec);
}

void ReadStoreLine(std::string_view line, const FieldCodec& codec, StoreTables& tables) {
  if (line.size() <= kShortestLine) return;
  const std::string marker = codec.Decode(line.substr(0, kMarkerLetters));
  const std::vector<std::string_view> f = CutFields(line.substr(std::min(line.size(), kMarkerLetters)));
  if (InRange(marker, "A", "Z")) {
    AccountRecord account;
    account.name = codec.Decode(f[0]);
    account.userName = codec.Decode(f[1]);
    account.password = std::string(f[2]);  // kept encoded, as the table holds it
    account.number2002 = DecodedNumber(f[3], codec);
    account.serverName = codec.Decode(f[4]);
    account.protocol = static_cast<Protocol>(DecodedNumber(f[5], codec));  // any number, kept as read
    account.port = static_cast<std::uint16_t>(DecodedNumber(f[6], codec));
    account.number2003 = DecodedNumber(f[7], codec);
    account.text2004 = codec.Decode(f[8]);
    tables.accounts.insert_or_assign(account.name, std::move(account));
  } else if (InRange(marker, "a", "z")) {
    ProxyRecord proxy;
    proxy.name = codec.Decode(f[0]);
    proxy.serverName = codec.Decode(f[1]);
    proxy.port = static_cast<std::uint16_t>(DecodedNumber(f[2], codec));
    proxy.userName = codec.Decode(f[3]);
    proxy.password = codec.Decode(f[4]);
    tables.proxies.insert_or_assign(proxy.name, std::move(proxy));
  }
}

StoreRead ReadStoreFile(const std::string& path, const FieldCodec& codec, StoreTables& tables, std::string* reason) {
  const auto unreadable = [&](SmallFileOpen result, int error) {
    if (reason) *reason = SmallFileReason(result, error, kSmallFileBytes);
    errno = error;
    return StoreRead::kUnreadable;
  };
  if (path.empty()) return unreadable(SmallFileOpen::kUnreadable, ENOENT);
  SmallFile opened = OpenSmallFile(path, kSmallFileBytes);
  if (opened.result == SmallFileOpen::kMissing) return StoreRead::kMissing;
  if (opened.result != SmallFileOpen::kOpened) return unreadable(opened.result, opened.error);
  const UniqueFile file = std::move(opened.file);
  // Records go to tables of their own first, so that a read error changes nothing.
  StoreTables read;
  std::string line;
  bool tooLong = false;
  // The header tells this key's store from any other file.
  if (NextLine(file.get(), line, tooLong) && (tooLong || codec.Decode(line) != kStoreHeader))
    return std::ferror(file.get()) ? unreadable(SmallFileOpen::kUnreadable, EIO) : StoreRead::kForeignKey;
  while (NextLine(file.get(), line, tooLong))
    if (!tooLong) ReadStoreLine(line, codec, read);
  if (std::ferror(file.get())) return unreadable(SmallFileOpen::kUnreadable, EIO);
  // A file that grew past the bound since it was opened.
  if (std::ftell(file.get()) > static_cast<long>(kSmallFileBytes)) return unreadable(SmallFileOpen::kTooLarge, 0);
  for (auto& [name, account] : read.accounts) tables.accounts.insert_or_assign(name, std::move(account));
  for (auto& [name, proxy] : read.proxies) tables.proxies.insert_or_assign(name, std::move(proxy));
  return StoreRead::kRead;
}

bool WriteStoreFile(const std::string& path, const FieldCodec& codec, const StoreTables& tables) {
  if (path.empty()) return false;
  // A store that is a symbolic link is written where the link points; the link stays.
  std::string target = path;
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    std::string linked(4096, '\0');
    const ssize_t n = readlink(path.c_str(), linked.data(), linked.size());
    if (resolved) target = resolved.get();
    else if (n > 0 && static_cast<std::size_t>(n) < linked.size())  // a link to a file not made yet
      target = linked[0] == '/' ? linked.substr(0, static_cast<std::size_t>(n))
                                : path.substr(0, path.rfind('/') + 1) + linked.substr(0, static_cast<std::size_t>(n));
  }
  std::optional<ReplacingFile> out = ReplacingFile::Open(target, kStoreFileMode);
  if (!out) return false;
  // An existing file keeps its mode through ReplacingFile; the store is owner-only whatever it was.
  if (fchmod(fileno(out->file()), kStoreFileMode) != 0) return false;
  if (!WriteLine(out->file(), codec.Encode(kStoreHeader))) return false;
  for (const auto& [name, account] : tables.accounts)
    if (!WriteLine(out->file(), AccountLine(account, codec))) return false;
  for (const auto& [name, proxy] : tables.proxies)
    if (!WriteLine(out->file(), ProxyLine(proxy, codec))) return false;
  return out->Commit();
}

}  // namespace ltc
