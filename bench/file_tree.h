#pragma once
// The tree of many small files that the small-file benchmarks time: 70 % text
// files of 1-16 KiB and 30 % random ones of 1-64 KiB, kFilesPerFolder to a
// folder (d0, d1, ...), each name unique in the whole tree (f<n>.txt, f<n>.bin).
#include <sys/stat.h>

#include <cstdio>
#include <random>
#include <string>

namespace bench {

inline constexpr std::size_t kFilesPerFolder = 50;

// Writes |bytes| to a new file at |path|.
inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// |files| files in the new folder |tree|, the same ones for the same count.
inline bool WriteTree(const std::string& tree, std::size_t files) {
  constexpr std::size_t kKiB = 1024;
  // Words for the text files: compressible as prose is, not as a repeated block.
  static constexpr const char* kWords[] = {"archive", "record", "folder", "stream",  "the",   "of",     "and",
                                           "data",    "file",   "name",   "session", "block", "window", "a",
                                           "server",  "list",   "source", "item",    "to",    "value",  "in"};
  std::mt19937_64 random(files);
  if (mkdir(tree.c_str(), 0755) != 0) return false;
  std::string folder, bytes;
  for (std::size_t i = 0; i < files; ++i) {
    if (i % kFilesPerFolder == 0) {
      folder = tree + "/d" + std::to_string(i / kFilesPerFolder);
      if (mkdir(folder.c_str(), 0755) != 0) return false;
    }
    const bool text = random() % 10 < 7;
    const std::size_t size = kKiB + random() % ((text ? 15 : 63) * kKiB + 1);
    bytes.clear();
    if (text) {
      while (bytes.size() < size) {
        bytes += kWords[random() % std::size(kWords)];
        bytes += random() % 12 == 0 ? '\n' : ' ';
      }
      bytes.resize(size);
    } else {
      bytes.resize(size);
      for (char& c : bytes) c = static_cast<char>(random());
    }
    if (!WriteFileBytes(folder + "/f" + std::to_string(i) + (text ? ".txt" : ".bin"), bytes)) return false;
  }
  return true;
}

}  // namespace bench
