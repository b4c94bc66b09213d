#pragma once
// The report of cairn check --sources: one line per file, or a JSON array.
#include <string>
#include <vector>

#include "library/ltclib_tools.h"

namespace ltpk::cli {

// One file's answer as the library reported it, texts in UTF-8.
struct SourceAnswer {
  std::string source;
  std::string remoteName;
  std::string url;      // the file's, or for an mget list the folder's and the pattern
  bool ftp = false;
  std::string account;
  int result = LTC_SOURCE_FAILED;
  int status = 0;
  std::string statusLine;
  long long size = -1;
  long long time = -1;
  std::vector<std::string> redirects;
  int matches = -1;
  std::string detail;    // the library's English text of a failure without a status
  int systemError = 0;   // errno beneath it, 0 when none
};

SourceAnswer AnswerOf(const LTCSourceReport& report);

// "ok, 12 bytes, 2027-01-01 12:00:00 UTC" or the reason, in the user's language.
std::string AnswerText(const SourceAnswer& answer, int timeoutSeconds);
// "URL: answer" for the terminal.
std::string AnswerLine(const SourceAnswer& answer, int timeoutSeconds);
// The answers as a JSON array of objects.
std::string AnswersJson(const std::vector<SourceAnswer>& answers, int timeoutSeconds);

// The file's time as "YYYY-MM-DD HH:MM:SS UTC".
std::string UtcTimeText(long long seconds);

}  // namespace ltpk::cli
