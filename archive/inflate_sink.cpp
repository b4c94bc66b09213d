#include "archive/inflate_sink.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "archive/gzip_format.h"
#include "archive/gzip_stream.h"
#include "platform/limits.h"

#ifdef LTPK_HAVE_ISAL
#include <isa-l/igzip_lib.h>

#include "archive/vector_state.h"
#endif

namespace ltc {

#ifdef LTPK_HAVE_ISAL

namespace {
constexpr std::size_t kFlagsAt = 3;           // the header's flag byte
constexpr std::uint8_t kReservedFlags = 0xe0; // zlib refuses a header that sets them; ISA-L does not look
constexpr std::uint8_t kHeaderCheckFlag = 0x02;
constexpr std::uint8_t kExtraFlag = 0x04;
constexpr std::uint8_t kNameFlag = 0x08;
constexpr std::uint8_t kCommentFlag = 0x10;
constexpr std::size_t kExtraLengthBytes = 2;
constexpr std::size_t kHeaderCheckBytes = 2;
}  // namespace

// isal_inflate over one member at a time, in GunzipSink's member loop.
struct InflateSink::Engine {
  explicit Engine(ByteSink& sink) : next(sink), out(kStageBufferBytes), head(kLongestGzipHeaderBytes) { StartMember(); }

  void StartMember() {
    isal_inflate_init(&state);
    state.crc_flag = ISAL_GZIP;
    memberBytes = 0;
    headBytes = 0;
    headPassed = false;
  }

  // The length of the member's header (fixed part, extra field, name, comment,
  // header check) once it is all in |head|, else 0.
  std::size_t HeadNeeded() const {
    if (headBytes < kGzipFixedHeaderBytes) return 0;
    const std::uint8_t flags = head[kFlagsAt];
    std::size_t pos = kGzipFixedHeaderBytes;
    if (flags & kExtraFlag) {
      if (headBytes < pos + kExtraLengthBytes) return 0;
      pos += kExtraLengthBytes + (head[pos] | static_cast<std::size_t>(head[pos + 1]) << 8);
      if (headBytes < pos) return 0;
    }
    for (const std::uint8_t field : {kNameFlag, kCommentFlag}) {
      if (!(flags & field)) continue;
      const void* end = std::memchr(head.data() + pos, 0, headBytes - pos);
      if (!end) return 0;
      pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - head.data()) + 1;
    }
    if (flags & kHeaderCheckFlag) pos += kHeaderCheckBytes;
    return headBytes < pos ? 0 : pos;
  }

  // Gathers the member's header from |data| and hands it to isal_inflate in
  // one call (it misreads optional header fields that arrive in pieces).
  // True once it has; |data| and |size| then stand after the header.
  bool GatherHead(const std::uint8_t*& data, std::size_t& size, bool& sound) {
    if (headPassed) return true;
    const std::size_t n = std::min(size, head.size() - headBytes);
    std::memcpy(head.data() + headBytes, data, n);
    headBytes += n;
    const std::size_t needed = HeadNeeded();
    if (needed == 0) {
      data += n;
      size -= n;
      if (headBytes == head.size()) sound = false;  // longer than any header this reads
      return false;
    }
    const std::size_t beyond = headBytes - needed;
    data += n - beyond;
    size -= n - beyond;
    headBytes = needed;
    headPassed = true;
    std::size_t taken = 0;
    sound = Feed(head.data(), headBytes, taken) && taken == headBytes;
    return true;
  }

  // The header bytes that isal_inflate accepts and zlib does not.
  bool HeaderAllowed(const std::uint8_t* data, std::size_t size) {
    if (memberBytes <= kFlagsAt && memberBytes + size > kFlagsAt && (data[kFlagsAt - memberBytes] & kReservedFlags))
      return false;
    if (memberBytes <= kFlagsAt) memberBytes += size;
    return true;
  }

  bool Inflate(const std::uint8_t* data, std::size_t size, std::size_t& consumed) {
    if (!HeaderAllowed(data, size)) return false;
    const std::size_t given = size;
    bool sound = true;
    if (!GatherHead(data, size, sound) || !sound || size == 0 || !inMember) {
      consumed = given - size;
      return sound;
    }
    std::size_t fed = 0;
    sound = Feed(data, size, fed);
    consumed = given - size + fed;
    return sound;
  }

  bool Feed(const std::uint8_t* data, std::size_t size, std::size_t& consumed) {
    state.next_in = const_cast<std::uint8_t*>(data);
    state.avail_in = static_cast<std::uint32_t>(size);
    for (;;) {
      // Straight into the next stage's buffer when it lends one.
      const std::span<std::uint8_t> lent = next.Room();
      const std::span<std::uint8_t> room = lent.empty() ? std::span<std::uint8_t>(out) : lent;
      state.next_out = room.data();
      state.avail_out = static_cast<std::uint32_t>(room.size());
      const int inflated = isal_inflate(&state);
      ClearWideVectorState();
      if (inflated != ISAL_DECOMP_OK) return false;
      const std::size_t produced = room.size() - state.avail_out;
      if (produced > 0 && !(lent.empty() ? next.Write(out.data(), produced) : next.Wrote(produced))) return false;
      if (state.block_state == ISAL_BLOCK_FINISH) {
        inMember = false;
        ended = true;
        break;
      }
      if (state.avail_in == 0 && state.avail_out != 0) break;
    }
    consumed = size - state.avail_in;
    return true;
  }

  bool Write(const std::uint8_t* data, std::size_t size) {
    while (ok && size > 0 && !trailing) {
      if (inMember) {
        std::size_t consumed = 0;
        if (!Inflate(data, size, consumed)) return ok = false;
        data += consumed;
        size -= consumed;
        continue;
      }
      // After a member: another one, or bytes to ignore.
      if (*data != kGzipMagic[magicSeen]) {
        trailing = true;
        break;
      }
      ++data;
      --size;
      if (++magicSeen == 2) {
        magicSeen = 0;
        inMember = true;
        StartMember();
        std::size_t consumed = 0;
        if (!Inflate(kGzipMagic, sizeof kGzipMagic, consumed)) return ok = false;
      }
    }
    return ok;
  }

  bool Finish() const { return ok && ended && !inMember; }
  bool Ok() const { return ok; }

  ByteSink& next;
  inflate_state state{};
  std::vector<std::uint8_t> out;
  bool ok = true;
  bool inMember = true;
  bool ended = false;
  bool trailing = false;
  int magicSeen = 0;
  std::size_t memberBytes = 0;  // of the current member's header, while it is short
  std::vector<std::uint8_t> head;  // the member's head while it is gathered
  std::size_t headBytes = 0;
  bool headPassed = false;
};

#else

struct InflateSink::Engine {
  explicit Engine(ByteSink& sink) : gunzip(sink) {}
  bool Write(const std::uint8_t* data, std::size_t size) { return gunzip.Write(data, size); }
  bool Finish() const { return gunzip.Finish(); }
  bool Ok() const { return gunzip.ok(); }
  GunzipSink gunzip;
};

#endif

InflateSink::InflateSink(ByteSink& next) : engine_(std::make_unique<Engine>(next)) {}
InflateSink::~InflateSink() = default;
bool InflateSink::ok() const { return engine_->Ok(); }
bool InflateSink::Write(const std::uint8_t* data, std::size_t size) { return engine_->Write(data, size); }
bool InflateSink::Finish() const { return engine_->Finish(); }

}  // namespace ltc
