/*
 * Checks CBlowfish at three levels that build on each other: single blocks as pairs of 32-bit
 * words, buffers, and whole files. Published vectors anchor the block operations, and the block
 * operations then give the expected bytes for zero-padded buffers. Buffer encryption in turn gives
 * the expected contents of encrypted files. Inputs come from a repeatable byte pattern, so a test
 * can rebuild the plain bytes instead of storing them.
 */
#include "archive/blowfish.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "test_env.h"

namespace ltc {
namespace {

// Takes two digits per byte, so a last odd digit is dropped and an empty string gives an empty
// vector. A pair that does not start with a number makes std::stoul throw.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Reads four bytes, so the caller must have that many left: 4E F9 97 45 gives 0x4EF99745. Each
// byte is widened before its shift because a shift by 24 could overflow a signed int.
std::uint32_t BigEndianWord(const std::uint8_t* b) {
  return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// The published vectors give each half big-endian; this system's blocks hold them little-endian.
std::vector<std::uint8_t> SwapHalves(std::vector<std::uint8_t> block) {
  // Needs a block of at least 8 bytes. 4E F9 97 45 61 98 DD 78 becomes 45 97 F9 4E 78 DD 98 61,
  // and a second call restores the first order.
  std::swap(block[0], block[3]);
  std::swap(block[1], block[2]);
  std::swap(block[4], block[7]);
  std::swap(block[5], block[6]);
  return block;
}

struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Published Blowfish ECB test vectors (8-byte keys).
constexpr Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
};

class BlowfishVectors : public ::testing::TestWithParam<Vector> {};

TEST_P(BlowfishVectors, BlockOperationsMatchPublishedVector) {
  const auto key = FromHex(GetParam().key);
  const auto plain = FromHex(GetParam().plain);
  const auto cipher = FromHex(GetParam().cipher);
  CBlowfish bf;
  bf.SetKey(key.data(), static_cast<std::int32_t>(key.size()));

  std::uint32_t l = BigEndianWord(plain.data()), r = BigEndianWord(plain.data() + 4);
  // Both words are replaced in place, so the Decipher call below starts from the cipher text just
  // checked.
  bf.Encipher(l, r);
  EXPECT_EQ(l, BigEndianWord(cipher.data()));
  EXPECT_EQ(r, BigEndianWord(cipher.data() + 4));
  bf.Decipher(l, r);
  EXPECT_EQ(l, BigEndianWord(plain.data()));
  EXPECT_EQ(r, BigEndianWord(plain.data() + 4));

  std::vector<std::uint8_t> block = SwapHalves(plain);
  // Source and target are the same buffer. A whole block gets no padding, so the returned size
  // stays 8.
  EXPECT_EQ(bf.EncryptBuffer(block.data(), block.data(), 8), 8u);
  EXPECT_EQ(block, SwapHalves(cipher));
  bf.DecryptBuffer(block.data(), block.data(), 8);
  EXPECT_EQ(block, SwapHalves(plain));
}

INSTANTIATE_TEST_SUITE_P(Published, BlowfishVectors, ::testing::ValuesIn(kVectors));

// The product i * 131 alone repeats every 256 bytes; adding i >> 8 makes each following page
// differ. With seed 1, byte 0 is 7 and byte 256 is 8, so swapped or repeated chunks show up in a
// comparison.
std::vector<std::uint8_t> Pattern(std::size_t n, unsigned seed = 1) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>((i * 131 + seed * 7 + (i >> 8)) & 255);
  return v;
}

// A cipher keyed with |key|.
struct Keyed : CBlowfish {
  explicit Keyed(const std::string& key) { SetKey(key.data(), static_cast<std::int32_t>(key.size())); }
};

// The padded size is the length rounded up to a multiple of 8: 13 gives 16, 16 stays 16, and 0
// stays 0 with no block written.
struct PaddingCase {
  std::uint32_t length;
  std::uint32_t padded;
  bool inPlace;
};

class BlowfishPadding : public ::testing::TestWithParam<PaddingCase> {};

// The last block is the remaining bytes and zeros; nothing past |length| is read
// (the input buffer is exactly |length| bytes, so a sanitizer build catches a stray read).
TEST_P(BlowfishPadding, LastBlockIsZeroFilled) {
  const PaddingCase c = GetParam();
  const Keyed bf("pad key");
  const std::vector<std::uint8_t> plain = Pattern(c.length);

  std::vector<std::uint8_t> expected = plain;
  expected.resize(c.padded, 0);
  // Builds the expected bytes one block at a time through Encipher, so EncryptBuffer is not
  // compared with itself.
  for (std::size_t o = 0; o < expected.size(); o += 8) {
    std::uint32_t l, r;
    std::memcpy(&l, &expected[o], 4);  // little-endian host
    std::memcpy(&r, &expected[o + 4], 4);
    bf.Encipher(l, r);
    std::memcpy(&expected[o], &l, 4);
    std::memcpy(&expected[o + 4], &r, 4);
  }

  // Eight guard bytes follow the padded size; they must still be 0xEE after the call.
  std::vector<std::uint8_t> out(c.padded + 8, 0xEE);
  std::uint32_t n;
  if (c.inPlace) {
    // Only the plain bytes are copied, so with length 13 the bytes 13 to 15 still hold 0xEE. The
    // result matches only if the cipher puts zeros there before it encrypts the last block.
    std::memcpy(out.data(), plain.data(), plain.size());
    n = bf.EncryptBuffer(out.data(), out.data(), c.length);
  } else {
    std::vector<std::uint8_t> in = plain;
    n = bf.EncryptBuffer(in.data(), out.data(), c.length);
    EXPECT_EQ(in, plain);
  }
  EXPECT_EQ(n, c.padded);
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + c.padded), expected);
  for (std::size_t i = c.padded; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "byte " << i;

  // Decryption works on the padded size and cannot tell padding from data, so the zeros stay in
  // the result.
  bf.DecryptBuffer(out.data(), out.data(), n);
  std::vector<std::uint8_t> back(out.begin(), out.begin() + c.padded);
  std::vector<std::uint8_t> padded = plain;
  padded.resize(c.padded, 0);
  EXPECT_EQ(back, padded);
}

INSTANTIATE_TEST_SUITE_P(Lengths, BlowfishPadding,
                         ::testing::Values(PaddingCase{0, 0, false}, PaddingCase{5, 8, false},
                                           PaddingCase{13, 16, false}, PaddingCase{13, 16, true},
                                           PaddingCase{16, 16, false}, PaddingCase{16, 16, true},
                                           PaddingCase{1001, 1008, true}, PaddingCase{4096, 4096, false}));

// Blocks are encrypted independently, with no chaining. The third block differs from the first two
// in its last byte only.
TEST(Blowfish, EqualPlainBlocksGiveEqualCipherBlocks) {
  const Keyed bf("ecb");
  std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 9};
  bf.EncryptBuffer(data.data(), data.data(), static_cast<std::uint32_t>(data.size()));
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, data.begin() + 8));
  EXPECT_FALSE(std::equal(data.begin(), data.begin() + 8, data.begin() + 16));
}

// The Blowfish key schedule mixes 18 words, 72 bytes, from the repeated key. "abc" and "abcab"
// part at the sixth byte, c against a, while the 73rd byte of the two long keys is never reached.
TEST(Blowfish, KeyBytesAreReusedCyclically) {
  struct Pair {
    std::string a, b;
    bool same;
  };
  const Pair pairs[] = {{"x", "xxxx", true}, {"ab", "abab", true}, {"abc", "abcabc", true}, {"abc", "abcab", false},
                        {"x", "y", false}, {std::string(72, 'k') + "A", std::string(72, 'k') + "B", true}};
  for (const Pair& p : pairs) {
    std::uint32_t l1 = 0x01234567, r1 = 0x89ABCDEF, l2 = l1, r2 = r1;
    Keyed(p.a).Encipher(l1, r1);
    Keyed(p.b).Encipher(l2, r2);
    EXPECT_EQ(l1 == l2 && r1 == r2, p.same) << p.a << " / " << p.b;
  }
}

class BlowfishFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, std::size_t size) {
    const auto bytes = Pattern(size, 3);
    const std::string path = dir_ / name;
    EXPECT_TRUE(test::WriteFileBytes(path, std::string(bytes.begin(), bytes.end())));
    return path;
  }
  std::size_t SizeOf(const std::string& path) {
    const auto bytes = test::ReadFileBytes(path);
    // The largest size_t stands for a file that cannot be read, which keeps it apart from an empty
    // file of size 0.
    return bytes ? bytes->size() : static_cast<std::size_t>(-1);
  }
  test::ScopedTempDir dir_;
  const Keyed bf_{"file key"};
};

// The 32768-byte buffer is a whole number of blocks, so chunk borders leave no trace and only the
// end of the file is padded.
TEST_F(BlowfishFiles, EncryptedFileIsTheBufferEncryptionOfTheWholeFile) {
  struct Case {
    std::size_t size;
    std::uint32_t stored;
  };
  // The sizes cover a partly filled last chunk, exactly one and two full buffers, and less than
  // one block.
  for (const Case c : {Case{40000, 40000}, Case{40001, 40008}, Case{32768, 32768}, Case{65536, 65536}, Case{1, 8}}) {
    SCOPED_TRACE(c.size);
    const std::string plain = Write("plain", c.size);
    const std::string enc = dir_ / "enc";
    // The return value is the source size, not the stored one: 40001 for a file of 40008 bytes.
    EXPECT_EQ(bf_.EncryptFile(plain.c_str(), enc.c_str(), 32768), c.size);
    auto expected = Pattern(c.size, 3);
    expected.resize(c.stored, 0);
    bf_.EncryptBuffer(expected.data(), expected.data(), static_cast<std::uint32_t>(c.size));
    EXPECT_EQ(test::ReadFileBytes(enc), std::string(expected.begin(), expected.end()));

    const std::string dec = dir_ / "dec";
    // Passing the plain size cuts the padding off. Passing 0, as below, keeps all stored bytes, so
    // 40001 comes back as 40008.
    EXPECT_NE(bf_.DecryptFile(enc.c_str(), dec.c_str(), static_cast<std::uint32_t>(c.size), 32768), 0);
    EXPECT_EQ(test::ReadFileBytes(dec), test::ReadFileBytes(plain));
    EXPECT_NE(bf_.DecryptFile(enc.c_str(), dec.c_str(), 0, 32768), 0);
    EXPECT_EQ(SizeOf(dec), c.stored);
  }
}

TEST_F(BlowfishFiles, RefusesSmallBuffersMissingSourcesAndEmptyFiles) {
  const std::string plain = Write("plain", 1000);
  const std::string target = dir_ / "target";
  EXPECT_EQ(bf_.EncryptFile(plain.c_str(), target.c_str(), 255), 0u);
  EXPECT_EQ(bf_.DecryptFile(plain.c_str(), target.c_str(), 1000, 255), 0);
  // The target must stay absent through these refusals, so the empty source, which does create it,
  // comes last.
  EXPECT_FALSE(test::ReadFileBytes(target));

  const std::string missing = dir_ / "missing";
  EXPECT_EQ(bf_.EncryptFile(missing.c_str(), target.c_str(), 256), 0u);
  EXPECT_EQ(bf_.DecryptFile(missing.c_str(), target.c_str(), 0, 256), 0);
  EXPECT_FALSE(test::ReadFileBytes(target));

  const std::string noFolder = dir_ / "none/target";
  EXPECT_EQ(bf_.EncryptFile(plain.c_str(), noFolder.c_str(), 256), 0u);

  const std::string empty = Write("empty", 0);
  // The result 0 is the same as for a failure, yet an empty target is left behind.
  EXPECT_EQ(bf_.EncryptFile(empty.c_str(), target.c_str(), 256), 0u);
  EXPECT_EQ(SizeOf(target), 0u);
}

// A buffer of part of a block would pad every chunk inside the file: such sizes
// are refused before any file is touched, whole-block sizes round-trip.
TEST_F(BlowfishFiles, BufferSizesOfPartBlocksAreRefused) {
  const std::string plain = Write("plain", 1001);
  for (const std::uint32_t size : {257u, 260u, 1001u, 32769u, 32772u}) {
    SCOPED_TRACE(size);
    const std::string target = dir_ / ("enc" + std::to_string(size));
    EXPECT_EQ(bf_.EncryptFile(plain.c_str(), target.c_str(), size), 0u);
    EXPECT_EQ(bf_.DecryptFile(plain.c_str(), target.c_str(), 1001, size), 0);
    EXPECT_FALSE(test::ReadFileBytes(target));
  }
  // With 1000 the last chunk is a single byte, padded to 8, which gives 1008 stored bytes; with
  // 1008 the whole file fits in one chunk.
  for (const std::uint32_t size : {256u, 264u, 1000u, 1008u}) {
    SCOPED_TRACE(size);
    const std::string enc = dir_ / "enc", dec = dir_ / "dec";
    EXPECT_EQ(bf_.EncryptFile(plain.c_str(), enc.c_str(), size), 1001u);
    auto whole = Pattern(1001, 3);
    whole.resize(1008, 0);
    bf_.EncryptBuffer(whole.data(), whole.data(), 1001);
    EXPECT_EQ(test::ReadFileBytes(enc), std::string(whole.begin(), whole.end()));
    EXPECT_NE(bf_.DecryptFile(enc.c_str(), dec.c_str(), 1001, size), 0);
    EXPECT_EQ(test::ReadFileBytes(dec), test::ReadFileBytes(plain));
  }
}

TEST_F(BlowfishFiles, FailedWriteIsAFailure) {
  // Linux's /dev/full can be opened, but writes to it fail with ENOSPC, so the failure comes after
  // the open.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::string plain = Write("plain", 40000);
  EXPECT_EQ(bf_.EncryptFile(plain.c_str(), "/dev/full", 32768), 0u);
  EXPECT_EQ(bf_.DecryptFile(plain.c_str(), "/dev/full", 0, 32768), 0);
}

}  // namespace
}  // namespace ltc
