#pragma once
// Archives assembled byte by byte, with the offsets of the fields a hostile
// variant changes. Records are stored as they are (neither compressed nor
// encrypted), so that a sound image loads and unpacks its bytes unchanged.
#include <cstdint>
#include <string>
#include <vector>

namespace ltc::test {

struct RecordImage {
  std::string name;
  std::string data;
};

struct ArchiveImage {
  std::string bytes;
  std::size_t taskCountAt = 20;
  std::size_t taskTableAt = 24;
  std::size_t countAt = 0;           // N
  std::size_t documentLengthAt = 0;  // L
  std::size_t documentAt = 0;
  std::vector<std::size_t> nameLengthAt;  // per record
  std::vector<std::size_t> flagAt;        // per record: the compressed flag
  std::vector<std::size_t> storedAt;      // per record: S
  std::vector<std::size_t> dataAt;        // per record
};

inline void PutWord(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

inline void SetWord(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// One task holding every record; |xml| is the document section.
inline ArchiveImage MakeArchiveImage(const std::string& xml, const std::vector<RecordImage>& records) {
  ArchiveImage image;
  std::string& s = image.bytes;
  std::uint32_t check = 1000;
  const auto putCheck = [&] {
    check += static_cast<std::uint32_t>(s.size());
    PutWord(s, check);
  };
  s = "CRAR";
  PutWord(s, 1);
  PutWord(s, 0);
  PutWord(s, check);
  putCheck();
  PutWord(s, 1);
  PutWord(s, 0);
  image.countAt = s.size();
  PutWord(s, static_cast<std::uint32_t>(records.size()));
  const std::size_t indexAt = s.size();
  s.append(8 * records.size(), '\0');
  putCheck();
  image.documentLengthAt = s.size();
  PutWord(s, static_cast<std::uint32_t>(xml.size()));
  image.documentAt = s.size();
  s += xml;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const RecordImage& r = records[k];
    putCheck();
    image.nameLengthAt.push_back(s.size());
    PutWord(s, static_cast<std::uint32_t>(r.name.size()));
    s += r.name;
    SetWord(s, indexAt + 8 * k, static_cast<std::uint32_t>(s.size()));
    SetWord(s, indexAt + 8 * k + 4, static_cast<std::uint32_t>(14 + r.data.size()));
    image.flagAt.push_back(s.size());
    s.push_back('\0');  // not compressed
    PutWord(s, static_cast<std::uint32_t>(r.data.size()));
    s.push_back('\0');  // not encrypted
    image.storedAt.push_back(s.size());
    PutWord(s, static_cast<std::uint32_t>(r.data.size()));
    putCheck();
    image.dataAt.push_back(s.size());
    s += r.data;
  }
  putCheck();
  return image;
}

}  // namespace ltc::test
