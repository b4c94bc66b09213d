#pragma once
// Hands a file to the desktop's mail program with xdg-email. The mail program may
// stay in the foreground of xdg-email for its whole run, so the answer is awaited
// only for a while (kMailHandOffWaitMs) and a program still running counts as taken.
#include <sys/types.h>

#include <string>
#include <vector>

namespace ltpk {

enum class MailHandOffResult { kTaken, kNotStarted, kRefused };

class MailHandOff {
 public:
  MailHandOff() = default;
  MailHandOff(const MailHandOff&) = delete;
  MailHandOff& operator=(const MailHandOff&) = delete;
  ~MailHandOff();  // reaps what has ended; running mail programs are left running

  // Runs "xdg-email --attach <path>" (no shell). While it waits, the window repaints
  // but takes no input.
  MailHandOffResult Send(const std::string& attachmentPath);

 private:
  void ReapEnded();
  std::vector<pid_t> running_;
};

}  // namespace ltpk
