/*
 * Restores gzip data for InflateSink, which forwards its calls to an Engine chosen at build time.
 * With ISA-L, Write splits the input into members, Inflate runs one member's bytes through
 * isal_inflate and passes the output to the next sink, and HeaderAllowed first applies zlib's
 * stricter header rule. Without it, the Engine merely wraps a GunzipSink. A failed Write is final
 * in both.
 */
#include "archive/inflate_engine.h"

#include <vector>

#include "archive/gzip_stream.h"
#include "platform/limits.h"

#ifdef LTPK_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace ltc {

#ifdef LTPK_HAVE_ISAL

namespace {
constexpr std::uint8_t kMagic[2] = {0x1f, 0x8b};
constexpr std::size_t kFlagsAt = 3;           // the header's flag byte
constexpr std::uint8_t kReservedFlags = 0xe0; // zlib refuses a header that sets them; ISA-L does not look
}  // namespace

// isal_inflate over one member at a time, in GunzipSink's member loop.
struct InflateSink::Engine {
  explicit Engine(ByteSink& sink) : next(sink), out(kStageBufferBytes) { StartMember(); }

  void StartMember() {
    // The init call clears crc_flag, so the gzip mode, in which the header is parsed and the
    // trailer checked, must be set after it.
    isal_inflate_init(&state);
    state.crc_flag = ISAL_GZIP;
    memberBytes = 0;
  }

  // The header bytes that isal_inflate accepts and zlib does not.
  bool HeaderAllowed(const std::uint8_t* data, std::size_t size) {
    // The flag byte may come in any write. After the two replayed signature bytes memberBytes is
    // 2, so a write of 10 bytes holds the flags at data[1].
    if (memberBytes <= kFlagsAt && memberBytes + size > kFlagsAt && (data[kFlagsAt - memberBytes] & kReservedFlags))
      return false;
    // Once past the flag byte the count stops growing, and later data of the member goes
    // unchecked.
    if (memberBytes <= kFlagsAt) memberBytes += size;
    return true;
  }

  bool Inflate(const std::uint8_t* data, std::size_t size, std::size_t& consumed) {
    if (!HeaderAllowed(data, size)) return false;
    state.next_in = const_cast<std::uint8_t*>(data);
    state.avail_in = static_cast<std::uint32_t>(size);
    for (;;) {
      state.next_out = out.data();
      state.avail_out = static_cast<std::uint32_t>(out.size());
      if (isal_inflate(&state) != ISAL_DECOMP_OK) return false;
      const std::size_t produced = out.size() - state.avail_out;
      if (produced > 0 && !next.Write(out.data(), produced)) return false;
      // The member's end shows in block_state, as the return code is also OK when input or room
      // runs out.
      if (state.block_state == ISAL_BLOCK_FINISH) {
        inMember = false;
        ended = true;
        break;
      }
      // With the buffer full, output may still be waiting inside the state, so another round runs
      // even when the input is used up.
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
      if (*data != kMagic[magicSeen]) {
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
        // Both signature bytes were consumed while matching, so they are replayed; this also
        // counts them in memberBytes, which keeps the flag byte's position right.
        if (!Inflate(kMagic, sizeof kMagic, consumed)) return ok = false;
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
// Defaulted here, where Engine is complete, as unique_ptr must be able to delete it.
InflateSink::~InflateSink() = default;
bool InflateSink::ok() const { return engine_->Ok(); }
bool InflateSink::Write(const std::uint8_t* data, std::size_t size) { return engine_->Write(data, size); }
bool InflateSink::Finish() const { return engine_->Finish(); }

}  // namespace ltc
