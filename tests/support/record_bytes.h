#pragma once
// The data of hand-built archive records: gzip streams and Blowfish encryption
// made in memory with the library's own stages (link ltc_archive).
#include <cstdint>
#include <random>
#include <string>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/gzip_stream.h"

namespace ltc::test {

// The bytes a stream stage passes on, gathered; it refuses writes past |limit| bytes.
class StringSink : public ByteSink {
 public:
  explicit StringSink(std::size_t limit = SIZE_MAX) : limit_(limit) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    if (bytes.size() + size > limit_) return false;
    bytes.append(reinterpret_cast<const char*>(data), size);
    return true;
  }
  std::string bytes;

 private:
  std::size_t limit_;
};

// |n| bytes that do not compress, the same for the same |seed|.
inline std::string Noise(std::size_t n, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(random());
  return s;
}

// |plain| as one gzip member, as the archive writer makes it.
inline std::string GzipBytes(const std::string& plain) {
  StringSink out;
  GzipSink gzip(out);
  gzip.Write(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
  gzip.Finish();
  return out.bytes;
}

// |data| encrypted under |code|, its last block completed with zeros.
inline std::string EncryptBytes(std::string data, const std::string& code) {
  CBlowfish bf;
  bf.SetKey(code.data(), static_cast<std::int32_t>(code.size()));
  const std::size_t n = data.size();
  data.resize((n + 7) / 8 * 8, '\0');
  bf.EncryptBuffer(data.data(), data.data(), static_cast<std::uint32_t>(n));
  return data;
}

}  // namespace ltc::test
