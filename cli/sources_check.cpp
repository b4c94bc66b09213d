// cairn check --sources: the library asks the servers, the report is printed
// once every file has answered, failing or not.
#include "cli/sources_check.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "app/authoring/version.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/library_reader.h"
#include "cli/library_text.h"
#include "cli/printable.h"
#include "cli/progress_bar.h"
#include "cli/source_report.h"
#include "cli/terminal.h"

namespace ltpk::cli {
namespace {

// The whole number |text| from 1 to |most|, or nothing.
std::optional<int> Count(const std::string& text, int most) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "8x" leaves ptr short of end, and "", "+8" and " 8" fail to
  // parse. A value too large for int is reported in ec, so it is refused like one above |most|.
  if (ec != std::errc() || ptr != end || value < 1 || value > most) return std::nullopt;
  return value;
}

struct Collected {
  std::vector<SourceAnswer> answers;
};

// The context is the Collected on CheckDocumentSources' stack. AnswerOf gives an answer with
// strings of its own, kept in order of arrival. The vector has no lock, so calls must not overlap.
void Collect(const LTCSourceReport* report, void* context) {
  static_cast<Collected*>(context)->answers.push_back(AnswerOf(*report));
}

// Progress is hidden first, as in PrintError, so that the trace line does not run into it.
void TraceLine(const char* line, void*) {
  HideProgress();
  std::fprintf(stderr, "%s\n", Printable(line).c_str());
}

}  // namespace

// Call this before CheckDocumentSources, which dereferences the results of Count without testing
// them.
std::optional<int> SourcesUsageError(const Arguments& args, std::string_view command) {
  if (!args.Has("sources")) {
    // The table also lists "sources" itself, which cannot match here since its absence was just
    // tested.
    for (const CommandOption& option : kSourcesOptions)
      if (args.Has(option.name))
        return UsageError(command, msg::Format(msg::kNeedsSources, "--" + std::string(option.name)));
    return std::nullopt;
  }
  if (const auto jobs = args.Value("jobs"); jobs && !Count(*jobs, LTC_MAX_SOURCE_JOBS))
    return UsageError(command, msg::Format(msg::kBadJobs, *jobs, std::to_string(LTC_MAX_SOURCE_JOBS)));
  if (const auto timeout = args.Value("timeout"); timeout && !Count(*timeout, LTC_MAX_SOURCE_TIMEOUT))
    return UsageError(command, msg::Format(msg::kBadTimeout, *timeout, std::to_string(LTC_MAX_SOURCE_TIMEOUT)));
  // With an unconvertible proxy refused here, an empty conversion later can only mean that no
  // --proxy was given.
  if (const auto proxy = args.Value("proxy"); proxy && !Cp932(*proxy))
    return UsageError(command, msg::Format(msg::kNotUtf8, *proxy));
  return std::nullopt;
}

int CheckDocumentSources(LibrarySession& session, const CairnFile& file, const Arguments& args) {
  const int timeout = args.Value("timeout") ? *Count(*args.Value("timeout"), LTC_MAX_SOURCE_TIMEOUT)
                                            : LTC_DEFAULT_SOURCE_TIMEOUT;
  const std::optional<std::string> proxy = args.Value("proxy") ? Cp932(*args.Value("proxy")) : std::nullopt;
  // A named local, like the proxy and the answers: |check| holds bare pointers to them, so they
  // must live until CheckSources returns.
  const std::string userAgent = std::string(msg::kProgram) + "/" + std::string(text::kVersion);
  Collected collected;
  LTCSourceCheck check{};
  check.jobs = args.Value("jobs") ? *Count(*args.Value("jobs"), LTC_MAX_SOURCE_JOBS) : LTC_DEFAULT_SOURCE_JOBS;
  check.timeoutSeconds = timeout;
  check.proxy = proxy ? proxy->c_str() : nullptr;
  check.userAgent = userAgent.c_str();
  check.visitor = Collect;
  check.trace = args.Has("verbose") ? TraceLine : nullptr;
  check.context = &collected;
  int result = LTC_SOURCES_FAILED;
  {
    // The inner scope ends the bar's life before any result or error is printed.
    const ProgressBar progress(ShouldDrawProgress(args.Has("quiet")), ProgressUnit::kCount);
    result = CheckSources(session.handle(), &check);
  }
  switch (result) {
    case LTC_SOURCES_NONE:
      std::printf("%s\n", msg::Format(msg::kNoSources, PrintablePath(file.path)).c_str());
      return kExitOk;
    case LTC_SOURCES_NO_PROXY:
      PrintError(msg::Format(msg::kNoSuchProxy, *args.Value("proxy")));
      return kExitFailure;
    case LTC_SOURCES_PROXY_UNREACHABLE: {
      LTCFailureDetail detail{};
      GetFailureDetail(&detail);
      // Without --proxy the name comes from the library's detail. The system's reason is
      // preferred; a systemError of 0 falls back to the library's message.
      const std::string named = args.Value("proxy") ? *args.Value("proxy") : Utf8(detail.item);
      const std::string why = detail.systemError != 0 ? Utf8(detail.systemReason) : LibraryMessage(detail.reason);
      PrintError(msg::Format(msg::kProxyUnreachable, Printable(named), Printable(why)));
      return kExitFailure;
    }
    case LTC_SOURCES_CHECKED:
    // A stopped check is reported like a finished one, from the answers collected until then.
    case LTC_SOURCES_STOPPED: break;
    default:
      PrintError(msg::Format(msg::kSourceFailed, PrintablePath(file.path)));
      return kExitFailure;
  }
  std::size_t failed = 0;
  // Every result but LTC_SOURCE_OK counts: of three answers with one failure, the message gets 1
  // and 3, and the exit status is kExitFailure.
  for (const SourceAnswer& answer : collected.answers) failed += answer.result == LTC_SOURCE_OK ? 0 : 1;
  if (args.Has("json")) {
    const std::string json = AnswersJson(collected.answers, timeout);
    std::fwrite(json.data(), 1, json.size(), stdout);
  } else {
    for (const SourceAnswer& answer : collected.answers) std::printf("%s\n", AnswerLine(answer, timeout).c_str());
  }
  std::fflush(stdout);
  if (failed > 0)
    PrintError(msg::Format(msg::kSourcesFailed, std::to_string(failed), std::to_string(collected.answers.size())));
  return failed == 0 ? kExitOk : kExitFailure;
}

}  // namespace ltpk::cli
