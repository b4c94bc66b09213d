// The Qt user interface's hand-offs to the desktop: xdg-email and the help viewer.
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "app/window/mail_hand_off.h"
#include "app/window/qt_user_interface.h"
#include "window_fixture.h"

namespace ltpk::test {
namespace {

using ltc::test::ReadFileBytes;
using ltc::test::ScopedEnv;
using ltc::test::ScopedTempDir;
using ltc::test::WriteFileBytes;

// An xdg-email of the test's own that notes its arguments and exits with |status|.
void FakeXdgEmail(const ScopedTempDir& bin, int status) {
  const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + bin.path() + "/arguments\"\nexit " +
                             std::to_string(status) + "\n";
  ASSERT_TRUE(WriteFileBytes(bin / "xdg-email", script));
  chmod((bin / "xdg-email").c_str(), 0700);
}

TEST(MailHandOffTest, PassesTheAttachmentAndReadsTheExitStatus) {
  const struct {
    int status;
    MailHandOffResult result;
  } cases[] = {
      {0, MailHandOffResult::kTaken},
      {3, MailHandOffResult::kNotStarted},  // no mail tool
      {4, MailHandOffResult::kRefused},
  };
  for (const auto& c : cases) {
    ScopedTempDir bin;
    FakeXdgEmail(bin, c.status);
    ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
    MailHandOff mail;
    EXPECT_EQ(mail.Send("/tmp/名前 - 題.cra"), c.result) << c.status;
    EXPECT_EQ(ReadFileBytes(bin / "arguments"), "--attach\n/tmp/名前 - 題.cra\n");
  }
}

TEST(MailHandOffTest, WithoutXdgEmailNoMailProgramStarts) {
  ScopedTempDir empty;
  ScopedEnv path("PATH", empty.path());
  MailHandOff mail;
  EXPECT_EQ(mail.Send("/tmp/x.cr"), MailHandOffResult::kNotStarted);
}

TEST(QtUserInterfaceTest, AMissingHelpPageIsNotShown) {
  TestApplication();
  QtUserInterface ui;
  ScopedTempDir dir;
  EXPECT_FALSE(ui.OpenPage(dir / "Help/LTpkPro/index.htm"));
}

}  // namespace
}  // namespace ltpk::test
