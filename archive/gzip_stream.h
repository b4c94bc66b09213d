#pragma once
// gzip (RFC 1952) as stream stages, byte for byte what compfile writes and what
// uncompfile accepts from a compressed record.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "archive/byte_sink.h"

namespace ltc {

inline constexpr int kGzipWindowBits = 15 + 16;  // deflate window 2^15, gzip wrapper
inline constexpr int kGzipMemLevel = 8;          // zlib's default, as its gzip file interface uses

// Deflates everything written into one gzip member (default level, no name or
// time) and passes the stream on.
class GzipSink : public ByteSink {
 public:
  explicit GzipSink(ByteSink& next);
  ~GzipSink() override;
  GzipSink(const GzipSink&) = delete;
  GzipSink& operator=(const GzipSink&) = delete;

  bool ok() const { return ok_; }
  bool Write(const std::uint8_t* data, std::size_t size) override;
  // Ends the member (the trailer holds the check value and the length).
  bool Finish();
  std::uint64_t streamBytes() const { return streamBytes_; }

 private:
  bool Deflate(int flush);
  ByteSink& next_;
  z_stream strm_{};
  bool ok_ = false;
  std::vector<std::uint8_t> out_;
  std::uint64_t streamBytes_ = 0;
};

// Inflates a gzip stream written to it and passes the data on. Members that
// follow the first are restored too; other bytes after a member are ignored.
// Anything that is not gzip data, or whose check value or length does not
// match, makes Write fail.
class GunzipSink : public ByteSink {
 public:
  explicit GunzipSink(ByteSink& next);
  ~GunzipSink() override;
  GunzipSink(const GunzipSink&) = delete;
  GunzipSink& operator=(const GunzipSink&) = delete;

  bool ok() const { return ok_; }
  bool Write(const std::uint8_t* data, std::size_t size) override;
  // True when the stream ended cleanly: at least one whole member, none cut short.
  bool Finish() const { return ok_ && ended_ && !inMember_; }

 private:
  bool Inflate(const std::uint8_t* data, std::size_t size, std::size_t& consumed);
  ByteSink& next_;
  z_stream strm_{};
  bool ok_ = false;
  bool inMember_ = true;
  bool ended_ = false;
  bool trailing_ = false;  // bytes after a member that start no new member
  int magicSeen_ = 0;      // bytes of the next member's signature seen so far
  std::vector<std::uint8_t> out_;
};

}  // namespace ltc
