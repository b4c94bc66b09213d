// Lines and JSON of the sources check.
#include "cli/source_report.h"

#include <cstring>
#include <ctime>

#include "cli/cli_text.h"
#include "cli/json_writer.h"
#include "cli/library_reader.h"
#include "cli/library_text.h"
#include "cli/printable.h"

namespace ltpk::cli {
namespace {

// The names the JSON report gives the results.
const char* ResultName(int result) {
  switch (result) {
    case LTC_SOURCE_OK: return "ok";
    case LTC_SOURCE_REFUSED: return "refused";
    case LTC_SOURCE_LOGIN_REFUSED: return "login-refused";
    case LTC_SOURCE_NO_ACCOUNT: return "no-account";
    case LTC_SOURCE_TIMED_OUT: return "timed-out";
    case LTC_SOURCE_NO_HOST: return "no-host";
    case LTC_SOURCE_NO_CONNECTION: return "no-connection";
    case LTC_SOURCE_TOO_MANY_REDIRECTS: return "too-many-redirects";
    case LTC_SOURCE_NOT_LISTED: return "not-listed";
    case LTC_SOURCE_NO_SERVER: return "no-server";
    case LTC_SOURCE_PROXY_FAILED: return "proxy-failed";
    case LTC_SOURCE_STOPPED: return "stopped";
    default: return "failed";
  }
}

// Why it failed without the server's answer: the system's reason where there is one.
std::string Failure(const SourceAnswer& a) {
  return a.systemError != 0 ? std::string(std::strerror(a.systemError)) : LibraryMessage(a.detail);
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += between;
    out += part;
  }
  return out;
}

}  // namespace

SourceAnswer AnswerOf(const LTCSourceReport& report) {
  SourceAnswer a;
  a.source = Utf8(report.source);
  a.remoteName = Utf8(report.remoteName);
  a.ftp = report.protocol == LTC_CODE_FTP;
  a.url = report.url;
  if (report.matches >= 0 || report.result == LTC_SOURCE_NOT_LISTED) {
    const std::string name = a.remoteName;
    a.url += name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
  }
  a.account = Utf8(report.account);
  a.result = report.result;
  a.status = report.status;
  a.statusLine = report.statusLine;
  a.size = report.size;
  a.time = report.time;
  for (int i = 0; i < report.redirectCount; ++i) a.redirects.emplace_back(report.redirects[i]);
  a.matches = report.matches;
  a.detail = report.detail;
  a.systemError = report.systemError;
  return a;
}

std::string UtcTimeText(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  char text[32] = "";
  if (!gmtime_r(&t, &utc) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc) == 0) return "";
  return text;
}

std::string AnswerText(const SourceAnswer& a, int timeoutSeconds) {
  std::string text;
  switch (a.result) {
    case LTC_SOURCE_OK:
      if (a.matches >= 0) text = msg::Format(msg::kSourceOkMatches, std::to_string(a.matches));
      else if (a.size >= 0 && a.time >= 0) text = msg::Format(msg::kSourceOkSizeTime, std::to_string(a.size), UtcTimeText(a.time));
      else if (a.size >= 0) text = msg::Format(msg::kSourceOkSize, std::to_string(a.size));
      else text = msg::kSourceOk;
      break;
    case LTC_SOURCE_REFUSED: text = a.statusLine.empty() ? std::to_string(a.status) : a.statusLine; break;
    case LTC_SOURCE_LOGIN_REFUSED:
      text = a.account.empty() || a.account == "anonymous" ? std::string(msg::kSourceAnonymousRefused)
                                                          : msg::Format(msg::kSourceLoginRefused, a.account);
      break;
    case LTC_SOURCE_NO_ACCOUNT: text = msg::Format(msg::kSourceNoAccount, a.account); break;
    case LTC_SOURCE_TIMED_OUT: text = msg::Format(msg::kSourceTimedOut, std::to_string(timeoutSeconds)); break;
    case LTC_SOURCE_NO_HOST: text = msg::kSourceNoHost; break;
    case LTC_SOURCE_NO_CONNECTION: text = msg::Format(msg::kSourceNoConnection, Failure(a)); break;
    case LTC_SOURCE_TOO_MANY_REDIRECTS:
      text = msg::Format(msg::kSourceTooManyRedirects, std::to_string(a.redirects.size()));
      break;
    case LTC_SOURCE_NOT_LISTED:
      text = msg::Format(msg::kSourceNotListed, a.remoteName.substr(a.remoteName.find_last_of('/') + 1));
      break;
    case LTC_SOURCE_NO_SERVER: text = msg::kSourceNoServer; break;
    case LTC_SOURCE_PROXY_FAILED: text = msg::Format(msg::kSourceProxyFailed, Failure(a)); break;
    case LTC_SOURCE_STOPPED: text = msg::kSourceStopped; break;
    default: text = msg::Format(msg::kSourceFailed, Failure(a)); break;
  }
  if (!a.redirects.empty() && a.result != LTC_SOURCE_TOO_MANY_REDIRECTS)
    text = msg::Format(msg::kSourceRedirected, text, std::to_string(a.redirects.size()), Joined(a.redirects, " -> "));
  return Printable(text);
}

std::string AnswerLine(const SourceAnswer& a, int timeoutSeconds) {
  const std::string where = a.url.empty() ? a.source + ": " + a.remoteName : a.url;
  return msg::Format(msg::kSourceLine, Printable(where), AnswerText(a, timeoutSeconds));
}

std::string AnswersJson(const std::vector<SourceAnswer>& answers, int timeoutSeconds) {
  JsonWriter out;
  out.BeginArray();
  for (const SourceAnswer& a : answers) {
    out.BeginObject();
    out.Field("url", ValidUtf8(a.url));
    out.Field("source", ValidUtf8(a.source));
    out.Field("remoteName", ValidUtf8(a.remoteName));
    out.Field("protocol", a.ftp ? "ftp" : "http");
    out.Field("account", ValidUtf8(a.account));
    out.Field("ok", a.result == LTC_SOURCE_OK);
    out.Field("result", ResultName(a.result));
    out.Field("status", a.status);
    out.Field("statusLine", ValidUtf8(a.statusLine));
    out.Field("size", a.size);
    out.Field("time", a.time);
    if (a.time >= 0) out.Field("timeText", UtcTimeText(a.time));
    out.Key("redirects");
    out.BeginArray();
    for (const std::string& url : a.redirects) out.String(ValidUtf8(url));
    out.EndArray();
    if (a.matches >= 0) out.Field("matches", a.matches);
    out.Field("reason", a.result == LTC_SOURCE_OK ? std::string() : ValidUtf8(AnswerText(a, timeoutSeconds)));
    out.EndObject();
  }
  out.EndArray();
  return out.Text();
}

}  // namespace ltpk::cli
