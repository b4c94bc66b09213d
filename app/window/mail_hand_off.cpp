/*
 * Starts a desktop tool as a child process and polls it for a limited time to learn whether it
 * took the file. A child still running after that counts as a success and is remembered; the next
 * run and the destructor collect those that have ended, so they do not stay as zombies.
 */
#include "app/window/mail_hand_off.h"
#include "app/window/window_limits.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>


extern char** environ;

namespace ltpk {
namespace {

constexpr int kExitToolMissing = 3;  // xdg-email, xdg-open: a required tool could not be found
constexpr int kPollMs = 10;

}  // namespace

MailHandOff::~MailHandOff() { ReapEnded(); }

void MailHandOff::ReapEnded() {
  // waitpid gives 0 only while the child runs. Its pid means it was collected now, and -1 that
  // there is nothing to wait for; both drop the entry.
  std::erase_if(running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

MailHandOffResult MailHandOff::Send(const std::string& attachmentPath) {
  return Run({"xdg-email", "--attach", attachmentPath});
}

MailHandOffResult MailHandOff::Open(const std::string& path) { return Run({"xdg-open", path}); }

MailHandOffResult MailHandOff::Run(std::vector<std::string> arguments) {
  ReapEnded();
  std::vector<char*> argv;
  // The pointers lead into the strings of arguments, which must stay unchanged until the spawn. A
  // path with spaces remains one argument.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv.front(), nullptr, nullptr, argv.data(), environ) != 0)
    return MailHandOffResult::kNotStarted;

  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kMailHandOffWaitMs) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return MailHandOffResult::kTaken;
      // posix_spawnp reports a missing program as exit code 127 of the child.
      if (WIFEXITED(status) && (WEXITSTATUS(status) == 127 || WEXITSTATUS(status) == kExitToolMissing))
        return MailHandOffResult::kNotStarted;
      return MailHandOffResult::kRefused;
    }
    if (ended < 0) return MailHandOffResult::kTaken;  // reaped elsewhere: nothing to learn
    // Keeps the window painted during the wait; clicks and keys stay queued, so they cannot start
    // another command inside this loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(kPollMs);
  }
  running_.push_back(pid);
  return MailHandOffResult::kTaken;
}

}  // namespace ltpk
