/*
 * Opens a session twice for one isolated user and checks that a stored name outlives the first
 * session.
 */
#include "app/authoring/library_session.h"

#include <gtest/gtest.h>

#include "test_env.h"

namespace ltpk::test {
namespace {

TEST(LibrarySessionTest, OpensAndKeepsTheNameBetweenRuns) {
  ltc::test::IsolatedUser user;
  std::string failure = "untouched";
  {
    auto session = LibrarySession::Open(&failure);
    ASSERT_TRUE(session);
    EXPECT_EQ(failure, "untouched");
    EXPECT_NE(session->handle(), nullptr);
    EXPECT_EQ(session->link().ops, &session->ops());
    session->StoreName("名前");
    session->StoreName("");  // an empty name leaves the setting
  }
  // The first session is already destroyed, so the name has to come from what was stored.
  auto next = LibrarySession::Open(&failure);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->StoredName(), "名前");
}

}  // namespace
}  // namespace ltpk::test
