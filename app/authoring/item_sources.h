#pragma once
// The HTTP and FTP items of the list asked for on their servers (CheckSources),
// in a library handle of their own, so that the window's document and the
// archive it was opened from stay as they are.
#include <string>
#include <vector>

#include "app/authoring/item_entry.h"
#include "app/authoring/library_save.h"
#include "library/ltclib.h"
#include "library/ltclib_tools.h"

namespace ltpk {

// One item's answer, texts in UTF-8.
struct SourceAnswer {
  std::string url;
  int result = LTC_SOURCE_FAILED;  // LTC_SOURCE_...
  int status = 0;
  std::string statusLine;
  long long size = -1;
  long long time = -1;  // seconds since 1970 (UTC)
  int redirects = 0;
  std::string detail;   // why it failed without the server's answer: one of the library's English texts
  int systemError = 0;  // errno beneath it, 0 when none
};

enum class SourceCheckRun { kChecked, kNone, kStopped, kFailed };

// Asks the servers of the FTP and HTTP entries of |items|; |answers| gets one row
// per entry, failing rows first, list order kept within each part. |progress|, when
// given, is told files done of the total and may stop the check.
SourceCheckRun CheckItemSources(const LTCOperationTable& ops, const std::vector<ItemEntry>& items,
                                SaveProgressSink* progress, std::vector<SourceAnswer>* answers);

}  // namespace ltpk
