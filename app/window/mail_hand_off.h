#pragma once
// Hands a file to the desktop: to its mail program with xdg-email, to its viewer with
// xdg-open. The program started may stay in the foreground of the tool for its whole
// run, so the answer is awaited only for a while (kMailHandOffWaitMs) and a program
// still running counts as taken.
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
  // Runs "xdg-open <path>" the same way: the desktop's viewer for the file's type.
  MailHandOffResult Open(const std::string& path);

 private:
  MailHandOffResult Run(std::vector<std::string> arguments);
  void ReapEnded();
  std::vector<pid_t> running_;
};

}  // namespace ltpk
