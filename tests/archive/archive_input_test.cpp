// A handle on an archive kept from its load serves a later read only while the
// path still names that file; otherwise the path is opened, as without one.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "archive/archive_file.h"
#include "test_env.h"

namespace ltc {
namespace {

TEST(ArchiveInput, AKeptHandleServesWhileThePathNamesTheSameFile) {
  test::ScopedTempDir dir;
  const std::string path = dir / "archive", other = dir / "other";
  ASSERT_TRUE(test::WriteFileBytes(path, "the loaded archive"));
  ASSERT_TRUE(test::WriteFileBytes(other, "another file"));
  std::optional<ArchiveInput> loaded = ArchiveInput::Open(path);
  ASSERT_TRUE(loaded);
  const UniqueFile kept = loaded->Keep();
  ASSERT_TRUE(kept);
  const auto readAll = [](std::optional<ArchiveInput> in) {
    std::string text(in ? in->size() : 0, '\0');
    return in && in->Read(text.data(), text.size()) ? text : std::string("(none)");
  };
  EXPECT_EQ(readAll(ArchiveInput::OpenKept(kept, path)), "the loaded archive");
  // Replaced by another file: the path is opened, as without a kept handle.
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  EXPECT_EQ(readAll(ArchiveInput::OpenKept(kept, path)), "another file");
  // Gone: nothing, as an open of the path gives.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_EQ(readAll(ArchiveInput::OpenKept(kept, path)), "(none)");
  EXPECT_EQ(readAll(ArchiveInput::OpenKept(nullptr, path)), "(none)");
}

}  // namespace
}  // namespace ltc
