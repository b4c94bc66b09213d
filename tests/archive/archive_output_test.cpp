// The archive's output file: gathered writes, long writes, lent room and patches
// come out as the bytes written in order, with the buffers written by the
// caller, by a thread of their own, or by the caller when the system refuses
// that thread; a write the file refuses fails, naming the file.
#include "archive/archive_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "platform/failure_detail.h"
#include "platform/limits.h"
#include "test_env.h"
#include "thread_start_limit.h"

namespace ltc {
namespace {

using test::ScopedTempDir;
using test::ThreadStartLimit;

std::string FileBytes(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    std::fclose(f);
  }
  return bytes;
}

TEST(ArchiveOutput, WritesPatchesAndRoomComeOutInOrder) {
  struct Case {
    const char* label;
    bool background;
    int threadStarts;  // -1: as many as asked
  };
  for (const Case& c : {Case{"written by the caller", false, -1}, Case{"by a thread of their own", true, -1},
                        Case{"the thread refused", true, 0}}) {
    SCOPED_TRACE(c.label);
    const ThreadStartLimit limit(c.threadStarts);
    ScopedTempDir dir;
    const std::string path = dir / "out.cra";
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(file, nullptr);
    std::string expected;
    {
      ArchiveOutput out(file, path, c.background);
      ASSERT_TRUE(out.U32(0));  // a length patched at the end of each step
      expected.assign(4, '\0');
      std::mt19937 random(7);
      // Sizes around the buffer's: small, just below, exactly, and beyond it.
      const std::size_t sizes[] = {1, 13, 4096, kArchiveWriteBytes - 5, kArchiveWriteBytes, kArchiveWriteBytes + 3,
                                   700, 3 * kArchiveWriteBytes};
      for (int round = 0; round < 3; ++round) {
        for (const std::size_t size : sizes) {
          std::string bytes(size, '\0');
          for (char& b : bytes) b = static_cast<char>(random());
          ASSERT_TRUE(out.Bytes(bytes));
          expected += bytes;
          // A patch of the newest bytes, gathered or not, and of the first ones, long written.
          const std::uint8_t mark[3] = {0xA5, static_cast<std::uint8_t>(round), static_cast<std::uint8_t>(size)};
          const std::uint64_t at = out.position() - std::min<std::uint64_t>(out.position(), 2);
          ASSERT_TRUE(out.Patch(at, mark, std::min<std::size_t>(3, out.position() - at)));
          expected.replace(at, std::min<std::size_t>(3, out.position() - at),
                           reinterpret_cast<const char*>(mark), std::min<std::size_t>(3, out.position() - at));
          ASSERT_TRUE(out.PatchU32(0, static_cast<std::uint32_t>(expected.size())));
          const std::uint32_t word = static_cast<std::uint32_t>(expected.size());
          for (int k = 0; k < 4; ++k) expected[static_cast<std::size_t>(k)] = static_cast<char>(word >> (8 * k));
        }
        // Bytes written straight into the lent room.
        const std::span<std::uint8_t> room = out.Room();
        ASSERT_FALSE(room.empty());
        const std::size_t n = std::min<std::size_t>(room.size(), 999);
        for (std::size_t k = 0; k < n; ++k) room[k] = static_cast<std::uint8_t>(k);
        ASSERT_TRUE(out.Wrote(n));
        for (std::size_t k = 0; k < n; ++k) expected += static_cast<char>(static_cast<std::uint8_t>(k));
      }
      EXPECT_FALSE(out.Patch(out.position() - 1, reinterpret_cast<const std::uint8_t*>("xy"), 2))
          << "no patch beyond the end";
      EXPECT_EQ(out.position(), expected.size());
      ASSERT_TRUE(out.Flush());
    }
    std::fclose(file);
    EXPECT_EQ(FileBytes(path), expected);
  }
}

TEST(ArchiveOutput, ARefusedWriteFailsAndNamesTheFile) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "by a thread of their own" : "written by the caller");
    ScopedTempDir dir;
    const std::string path = dir / "out.cra";
    ASSERT_TRUE(std::fclose(std::fopen(path.c_str(), "wb")) == 0);
    std::FILE* file = std::fopen(path.c_str(), "rb");  // a descriptor that cannot be written
    ASSERT_NE(file, nullptr);
    ResetFailureDetail();
    {
      ArchiveOutput out(file, path, background);
      const std::string bytes(kArchiveWriteBytes / 3, 'w');
      bool ok = true;
      for (int i = 0; ok && i < 8; ++i) ok = out.Bytes(bytes);
      ok = ok && out.Flush();
      EXPECT_FALSE(ok);
    }
    std::fclose(file);
    EXPECT_EQ(LastFailureDetail().path, path);
    EXPECT_EQ(LastFailureDetail().systemError, EBADF);
  }
}

}  // namespace
}  // namespace ltc
