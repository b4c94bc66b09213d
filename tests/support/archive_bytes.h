/*
 * Turns a description of an archive into its bytes. Counts, lengths and offsets follow from the
 * contents unless a field alters them, so a case can make one value disagree with the rest.
 * BuildArchive writes header, task table, index, document and records in that order, with position
 * checks between them and 32-bit numbers in little-endian order.
 */
#pragma once
// Archives built byte by byte, to feed the reader exactly what a case needs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ltc::test {

struct RecordLayout {
  std::string name;
  std::string data;  // the stored bytes
  std::uint8_t compressed = 1;
  std::uint8_t encrypted = 0;
  std::optional<std::uint32_t> plain;       // default: the data's length
  std::optional<std::uint32_t> nameLength;  // default: the name's length
};

inline RecordLayout Record(std::string name, std::string data, std::uint8_t compressed = 1, std::uint8_t encrypted = 0,
                         std::optional<std::uint32_t> plain = std::nullopt) {
  RecordLayout r;
  r.name = std::move(name);
  r.data = std::move(data);
  r.compressed = compressed;
  r.encrypted = encrypted;
  r.plain = plain;
  return r;
}

struct ArchiveLayout {
  std::string magic = "CRAR";
  std::uint32_t version = 1;
  std::uint32_t seed = 1000;
  std::vector<std::uint32_t> taskTable = {0};
  std::optional<std::uint32_t> count;  // default: the number of records
  std::string document = "<Lattice/>";
  std::optional<std::uint32_t> documentLength;
  std::vector<RecordLayout> records;
  int badCheck = -1;            // the position check (from 0) stored off by one
  std::int64_t offsetShift = 0;  // added to every index offset
};

inline void PutU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

inline std::uint32_t GetU32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // Without the unsigned char cast, bytes from 0x80 up could sign-extend and spoil the higher
  // bits.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

inline void SetU32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

inline std::string BuildArchive(const ArchiveLayout& layout) {
  std::string s = layout.magic;
  PutU32(s, layout.version);
  PutU32(s, 0);
  PutU32(s, layout.seed);
  std::uint32_t running = layout.seed;
  int checks = 0;
  // Adds the current size, taken before the check's own four bytes, to a running sum: by default
  // 1000 + 16 = 1016, then, with no records, 1016 + 32 = 1048. badCheck changes just the stored
  // value, so later checks stay right.
  auto check = [&] {
    running += static_cast<std::uint32_t>(s.size());
    PutU32(s, running + (checks++ == layout.badCheck ? 1 : 0));
  };
  check();
  PutU32(s, static_cast<std::uint32_t>(layout.taskTable.size()));
  for (const std::uint32_t v : layout.taskTable) PutU32(s, v);
  PutU32(s, layout.count.value_or(static_cast<std::uint32_t>(layout.records.size())));
  const std::size_t indexAt = s.size();
  // Reserves eight bytes per actual record, whatever count says; the loop below fills them in once
  // each position is known.
  s.append(8 * layout.records.size(), '\0');
  check();
  PutU32(s, layout.documentLength.value_or(static_cast<std::uint32_t>(layout.document.size())));
  s += layout.document;
  for (std::size_t k = 0; k < layout.records.size(); ++k) {
    const RecordLayout& r = layout.records[k];
    check();
    PutU32(s, r.nameLength.value_or(static_cast<std::uint32_t>(r.name.size())));
    s += r.name;
    // The offset points past the name, at the compressed byte.
    SetU32(s, indexAt + 8 * k, static_cast<std::uint32_t>(s.size() + layout.offsetShift));
    // The 14 covers the compressed byte, plain length, encrypted byte, data length and the check
    // before the data: 1 + 4 + 1 + 4 + 4.
    SetU32(s, indexAt + 8 * k + 4, static_cast<std::uint32_t>(14 + r.data.size()));
    s.push_back(static_cast<char>(r.compressed));
    PutU32(s, r.plain.value_or(static_cast<std::uint32_t>(r.data.size())));
    s.push_back(static_cast<char>(r.encrypted));
    PutU32(s, static_cast<std::uint32_t>(r.data.size()));
    check();
    s += r.data;
  }
  check();
  return s;
}

}  // namespace ltc::test
