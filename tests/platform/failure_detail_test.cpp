// The failure detail: the first note of each kind in one operation is kept.
#include "platform/failure_detail.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace ltc {
namespace {

TEST(FailureDetail, KeepsTheFirstNoteOfEachKind) {
  // Path and error code are kept apart. The first note has no path, so ENOSPC is stored and the
  // path stays open; the second fills in "/b", but its EIO comes too late, as does "/a" after it.
  // An offset belongs to its reason, so 4711 stays and 9 is dropped with "later".
  const int result = WithFailureDetail(1, [] {
    NoteFileFailure({}, ENOSPC);  // a writer that knows only its stream
    NoteFileFailure("/b", EIO);
    NoteFailedFile("/a");
    NoteFailureReason("record 2 at offset 4711: stored length exceeds the file", 4711);
    NoteFailureReason("later", 9);
    NoteItemFailure("x:y", ItemProblem::kNameNotCarried, "why");
    NoteItemFailure("z", ItemProblem::kTextTooLong, "other");
    return 0;
  });
  EXPECT_EQ(result, 0);
  const FailureDetail& d = LastFailureDetail();
  EXPECT_EQ(d.path, "/b");
  EXPECT_EQ(d.systemError, ENOSPC);
  EXPECT_EQ(d.reason, "record 2 at offset 4711: stored length exceeds the file");
  EXPECT_EQ(d.offset, 4711);
  EXPECT_EQ(d.item, "x:y");
  EXPECT_EQ(d.itemProblem, ItemProblem::kNameNotCarried);
}

TEST(FailureDetail, EachOperationBeginsEmptyAndSuccessLeavesNothing) {
  WithFailureDetail(1, [] {
    NoteFileFailure("/old", EACCES);
    return 0;
  });
  ASSERT_FALSE(LastFailureDetail().empty());
  // The first argument is the result that counts as success. Returning 1 here clears the note made
  // inside, while the 0 returned above kept its note. Offset -1 means that none was noted.
  WithFailureDetail(1, [] {
    EXPECT_TRUE(LastFailureDetail().empty());
    NoteFailureReason("passing trouble");
    return 1;
  });
  EXPECT_TRUE(LastFailureDetail().empty());
  EXPECT_EQ(LastFailureDetail().offset, -1);
}

}  // namespace
}  // namespace ltc
