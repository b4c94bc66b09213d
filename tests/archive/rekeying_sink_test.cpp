// Re-keying on several threads gives the bytes of the single-thread stages
// (DecryptingSink, then EncryptingSink) at every job boundary, with the plain
// bytes handed on in order beside them; a refused write stops it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "archive/blowfish.h"
#include "archive/cipher_stream.h"
#include "archive/rekeying_sink.h"
#include "platform/limits.h"
#include "record_bytes.h"

namespace ltc {
namespace {

using test::Noise;
using test::StringSink;

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// What the single-thread stages make of |stored|: the plain bytes, and the bytes under |to|.
std::pair<std::string, std::string> OneThread(const CBlowfish* from, const CBlowfish* to, std::uint32_t keep,
                                              const std::string& stored) {
  StringSink plain, out;
  if (from) {
    DecryptingSink decrypting(*from, plain, keep);
    EXPECT_TRUE(decrypting.Write(Bytes(stored), stored.size()) && decrypting.Finish());
  } else {
    plain.bytes = stored;
  }
  if (to) {
    EncryptingSink encrypting(*to, out);
    EXPECT_TRUE(encrypting.Write(Bytes(plain.bytes), plain.bytes.size()) && encrypting.Finish());
  } else {
    out.bytes = plain.bytes;
  }
  return {plain.bytes, out.bytes};
}

TEST(RekeyingSink, GivesTheSingleThreadBytesAtEveryJobBoundary) {
  CBlowfish a, b;
  a.SetKey("old code", 8);
  b.SetKey("new", 3);
  struct Keys {
    const char* label;
    const CBlowfish* from;
    const CBlowfish* to;
  };
  const Keys keys[] = {{"re-keyed", &a, &b}, {"deciphered", &a, nullptr}, {"enciphered", nullptr, &b}};
  constexpr std::size_t kJob = kCipherBlockBytes;
  const std::size_t lengths[] = {0, 1, 7, 8, 9, kJob - 1, kJob, kJob + 1, 9 * kJob + 13};
  for (const Keys& k : keys) {
    for (const std::size_t length : lengths) {
      const std::string stored = Noise(length, static_cast<std::uint32_t>(length));
      // All of it counts, or (when deciphered) only a plain length a few bytes short.
      std::vector<std::uint32_t> keeps = {0};
      if (k.from && length > 3) keeps.push_back(static_cast<std::uint32_t>(length - 3));
      for (const std::uint32_t keep : keeps) {
        const auto [plain, expected] = OneThread(k.from, k.to, keep, stored);
        for (const unsigned threads : {1u, 2u, 8u}) {
          SCOPED_TRACE(std::string(k.label) + ", " + std::to_string(length) + " bytes, keep " +
                       std::to_string(keep) + ", " + std::to_string(threads) + " threads");
          StringSink out, tap;
          RekeyingSink rekey(k.from, k.to, keep, out, &tap, threads);
          // Written in pieces that straddle the jobs, as a pump writes.
          for (std::size_t at = 0; at < stored.size(); at += 70001)
            ASSERT_TRUE(rekey.Write(Bytes(stored) + at, std::min<std::size_t>(70001, stored.size() - at)));
          ASSERT_TRUE(rekey.Finish());
          EXPECT_EQ(out.bytes, expected);
          EXPECT_EQ(tap.bytes, plain);
        }
      }
    }
  }
}

TEST(RekeyingSink, ARefusedWriteStopsIt) {
  CBlowfish a, b;
  a.SetKey("one", 3);
  b.SetKey("two", 3);
  const std::string stored = Noise(12 * kCipherBlockBytes, 3);
  struct Case {
    const char* label;
    std::size_t outLimit, tapLimit;
  };
  const Case cases[] = {{"the output", 3 * kCipherBlockBytes, SIZE_MAX}, {"the plain bytes' stage", SIZE_MAX, 100}};
  for (const Case& c : cases) {
    for (const unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.label) + ", " + std::to_string(threads) + " threads");
      StringSink out(c.outLimit), tap(c.tapLimit);
      RekeyingSink rekey(&a, &b, 0, out, &tap, threads);
      bool written = true;
      for (std::size_t at = 0; written && at < stored.size(); at += 65536)
        written = rekey.Write(Bytes(stored) + at, 65536);
      EXPECT_FALSE(written && rekey.Finish());
      EXPECT_LE(out.bytes.size(), c.outLimit);
    }
  }
}

}  // namespace
}  // namespace ltc
