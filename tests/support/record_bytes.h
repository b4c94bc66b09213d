#pragma once
// The data of hand-built archive records: gzip streams and Blowfish encryption
// made in memory with the library's own stages (link ltc_archive).
#include <cstdint>
#include <string>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"
#include "archive/gzip_stream.h"

namespace ltc::test {

// The bytes a stream stage passes on, gathered.
class StringSink : public ByteSink {
 public:
  bool Write(const std::uint8_t* data, std::size_t size) override {
    bytes.append(reinterpret_cast<const char*>(data), size);
    return true;
  }
  std::string bytes;
};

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
