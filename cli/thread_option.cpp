/*
 * Parses the --threads text as a whole number and either sets the library's thread count or
 * reports a usage error.
 */
#include "cli/thread_option.h"

#include <charconv>
#include <string>

#include "cli/cli_text.h"
#include "cli/commands.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {

bool ApplyThreadsOption(const Arguments& args, std::string_view command, int* exitStatus) {
  const std::optional<std::string> text = args.Value(kThreadsOption.name);
  if (!text) return true;
  int threads = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, threads);
  // from_chars stops at the first character it cannot use, so "4x" leaves ptr before end; "" and
  // "+4" fail through ec.
  if (ec != std::errc() || ptr != end || threads < 1 || threads > LTC_MAX_ARCHIVE_THREADS) {
    *exitStatus = UsageError(command, msg::Format(msg::kBadThreads, *text, std::to_string(LTC_MAX_ARCHIVE_THREADS)));
    return false;
  }
  SetArchiveThreads(threads);
  return true;
}

}  // namespace ltpk::cli
