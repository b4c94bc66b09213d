/*
 * Checks CompressFile and UncompressFile through real files in a temporary folder, where 1 means
 * success and 0 failure. Helpers write the input, run one direction and read the target back. The
 * tests cover round trips, the gzip header, input that is not gzip, targets that cannot be
 * written, and damaged or cut streams.
 */
#include "archive/compression.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "test_env.h"

namespace ltc {
namespace {

// Alternates 4096-byte runs of repeated text and generated noise, starting with text, so the data
// holds both well and poorly compressible parts. The generator has a fixed start, so equal sizes
// give equal bytes.
std::string Mixed(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = (i / 4096) % 2 ? static_cast<char>(x >> 24) : "cairn archive text "[i % 19];
  }
  return s;
}

class Compression : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ / name;
    EXPECT_TRUE(test::WriteFileBytes(path, bytes));
    return path;
  }
  std::string Compressed(const std::string& plain) {
    const std::string source = Put("plain", plain), target = dir_ / "packed.gz";
    EXPECT_EQ(CompressFile(target.c_str(), source.c_str()), 1);
    return test::ReadFileBytes(target).value_or("");
  }
  // uncompfile of |gz|, and the bytes it left in the target.
  std::pair<int, std::string> Restore(const std::string& gz) {
    const std::string source = Put("in.gz", gz), target = dir_ / "restored";
    const int result = UncompressFile(target.c_str(), source.c_str());
    return {result, test::ReadFileBytes(target).value_or("<none>")};
  }
  test::ScopedTempDir dir_;
};

TEST_F(Compression, RoundTripGivesTheSourceBack) {
  for (const std::size_t size : {0u, 1u, 8191u, 8192u, 8193u, 300000u}) {
    SCOPED_TRACE(size);
    const std::string plain = Mixed(size);
    const std::string gz = Compressed(plain);
    // A gzip header takes 10 bytes and the trailer 8, so even an empty source gives at least 18.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz.substr(0, 3), std::string("\x1f\x8b\x08", 3));
    // These are the flag byte and the four time bytes, so equal sources do not differ by name or
    // time.
    EXPECT_EQ(gz.substr(3, 5), std::string(5, '\0')) << "no name, no time";
    EXPECT_EQ(Restore(gz), std::make_pair(1, plain));
  }
}

TEST_F(Compression, MissingSourceCreatesNoTarget) {
  const std::string missing = dir_ / "missing", target = dir_ / "target.gz";
  EXPECT_EQ(CompressFile(target.c_str(), missing.c_str()), 0);
  EXPECT_FALSE(test::ReadFileBytes(target));
  EXPECT_EQ(UncompressFile(target.c_str(), missing.c_str()), 0);
  EXPECT_FALSE(test::ReadFileBytes(target));
}

TEST_F(Compression, DataWithoutSignatureIsCopied) {
  const std::string plain = "plain text, not gzip\n" + Mixed(20000);
  EXPECT_EQ(Restore(plain), std::make_pair(1, plain));
}

TEST_F(Compression, TargetInMissingFolderFails) {
  const std::string source = Put("plain", "abc"), target = dir_ / "none/target";
  EXPECT_EQ(CompressFile(target.c_str(), source.c_str()), 0);
  const std::string gz = Put("ok.gz", Compressed("abc"));
  EXPECT_EQ(UncompressFile(target.c_str(), gz.c_str()), 0);
}

TEST_F(Compression, FailedWritesFail) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::string source = Put("plain", Mixed(100000));
  EXPECT_EQ(CompressFile("/dev/full", source.c_str()), 0);
  const std::string gz = Put("ok.gz", Compressed(Mixed(100000)));
  EXPECT_EQ(UncompressFile("/dev/full", gz.c_str()), 0);
}

// Damage that zlib finds only late: in the data, in the check value, in the length, or a cut.
TEST_F(Compression, DamagedStreamsAreReportedAsFailures) {
  const std::string plain = Mixed(50000);
  const std::string gz = Compressed(plain);
  struct Damage {
    const char* label;
    std::size_t at;
  };
  // A gzip stream ends with a 4-byte CRC and a 4-byte length, so size - 8 hits the first CRC byte
  // and size - 2 the third length byte.
  const Damage damages[] = {{"deflate data", gz.size() / 2}, {"crc", gz.size() - 8}, {"length", gz.size() - 2}};
  for (const Damage& d : damages) {
    std::string bad = gz;
    bad[d.at] = static_cast<char>(bad[d.at] ^ 0x55);
    EXPECT_EQ(Restore(bad).first, 0) << d.label;
  }
  // Starts at 2 because the signature is then still whole; a shorter piece would count as plain
  // data and be copied. Steps of 997 keep the number of runs small.
  for (std::size_t cut = 2; cut < gz.size(); cut += (cut < 64 || cut > gz.size() - 64) ? 1 : 997)
    EXPECT_EQ(Restore(gz.substr(0, cut)).first, 0) << "cut at " << cut;
}

}  // namespace
}  // namespace ltc
