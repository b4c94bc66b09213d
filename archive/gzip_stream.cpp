/*
 * Packs and unpacks gzip through zlib, handing each piece of output to the next sink as soon as a
 * round produces it. GzipSink needs Finish after the last Write, since zlib holds data back until
 * then and the trailer follows it. GunzipSink walks through the members one by one; once a Write
 * has failed, later ones and Finish fail too.
 */
#include "archive/gzip_stream.h"

#include "archive/gzip_format.h"
#include "platform/limits.h"

namespace ltc {

GzipSink::GzipSink(ByteSink& next) : next_(next), out_(kCipherChunkBytes) {
  ok_ = deflateInit2(&strm_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kGzipMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
}

GzipSink::~GzipSink() {
  if (ok_) deflateEnd(&strm_);
}

bool GzipSink::Deflate(int flush) {
  int ret;
  // A full buffer may mean more output is pending, so the loop goes on until a round leaves space.
  // If the last round filled it exactly, the next yields nothing and returns Z_BUF_ERROR, which is
  // no failure here.
  do {
    strm_.next_out = out_.data();
    strm_.avail_out = static_cast<uInt>(out_.size());
    ret = deflate(&strm_, flush);
    if (ret == Z_STREAM_ERROR) return false;
    const std::size_t produced = out_.size() - strm_.avail_out;
    streamBytes_ += produced;
    if (produced > 0 && !next_.Write(out_.data(), produced)) return false;
  } while (strm_.avail_out == 0 || strm_.avail_in > 0);
  // Only Z_STREAM_END shows that the trailer has gone out.
  return flush != Z_FINISH || ret == Z_STREAM_END;
}

bool GzipSink::Write(const std::uint8_t* data, std::size_t size) {
  if (!ok_) return false;
  strm_.next_in = const_cast<Bytef*>(data);
  strm_.avail_in = static_cast<uInt>(size);
  return Deflate(Z_NO_FLUSH);
}

bool GzipSink::Finish() {
  if (!ok_) return false;
  strm_.next_in = nullptr;
  strm_.avail_in = 0;
  return Deflate(Z_FINISH);
}

GunzipSink::GunzipSink(ByteSink& next) : next_(next), out_(kGzipChunkBytes) {
  ok_ = inflateInit2(&strm_, kGzipWindowBits) == Z_OK;
}

GunzipSink::~GunzipSink() { inflateEnd(&strm_); }

bool GunzipSink::Inflate(const std::uint8_t* data, std::size_t size, std::size_t& consumed) {
  strm_.next_in = const_cast<Bytef*>(data);
  strm_.avail_in = static_cast<uInt>(size);
  for (;;) {
    strm_.next_out = out_.data();
    strm_.avail_out = static_cast<uInt>(out_.size());
    const int ret = inflate(&strm_, Z_NO_FLUSH);
    if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) return false;
    const std::size_t produced = out_.size() - strm_.avail_out;
    if (produced > 0 && !next_.Write(out_.data(), produced)) return false;
    if (ret == Z_STREAM_END) {
      inMember_ = false;
      ended_ = true;
      break;
    }
    if (ret == Z_BUF_ERROR || (strm_.avail_in == 0 && strm_.avail_out != 0)) break;
  }
  // Input beyond the member's end is left to Write: of 100 bytes with 8 unread, consumed is 92.
  consumed = size - strm_.avail_in;
  return true;
}

bool GunzipSink::Write(const std::uint8_t* data, std::size_t size) {
  while (ok_ && size > 0 && !trailing_) {
    if (inMember_) {
      std::size_t consumed = 0;
      if (!Inflate(data, size, consumed)) return ok_ = false;
      data += consumed;
      size -= consumed;
      continue;
    }
    // After a member: another one, or bytes to ignore.
    if (*data != kGzipMagic[magicSeen_]) {
      trailing_ = true;
      break;
    }
    ++data;
    --size;
    if (++magicSeen_ == 2) {
      magicSeen_ = 0;
      inMember_ = true;
      std::size_t consumed = 0;
      // The signature was matched byte by byte, perhaps across two writes, so the reset inflater
      // is given both bytes here before the data that follows them.
      if (inflateReset(&strm_) != Z_OK || !Inflate(kGzipMagic, sizeof kGzipMagic, consumed)) return ok_ = false;
    }
  }
  return ok_;
}

}  // namespace ltc
