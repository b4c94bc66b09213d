// The progress bar's hold on SIGWINCH: its handler only while a drawn bar lives,
// the one before it back afterwards.
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <csignal>

namespace ltpk::cli {
namespace {

void OwnHandler(int) {}

using Handler = void (*)(int);

Handler ResizeHandler() {
  struct sigaction current {};
  sigaction(SIGWINCH, nullptr, &current);
  return current.sa_handler;
}

TEST(ProgressBarTest, ResizeHandlerOnlyWhileADrawnBarLives) {
  struct sigaction own {}, before {};
  own.sa_handler = OwnHandler;
  sigemptyset(&own.sa_mask);
  ASSERT_EQ(sigaction(SIGWINCH, &own, &before), 0);
  {
    const ProgressBar quiet(false);
    EXPECT_EQ(ResizeHandler(), &OwnHandler);
  }
  {
    const ProgressBar drawn(true);
    EXPECT_NE(ResizeHandler(), &OwnHandler);
    EXPECT_NE(ResizeHandler(), SIG_DFL);
  }
  EXPECT_EQ(ResizeHandler(), &OwnHandler);
  sigaction(SIGWINCH, &before, nullptr);
}

}  // namespace
}  // namespace ltpk::cli
