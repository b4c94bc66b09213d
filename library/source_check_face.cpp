// CheckSources: the document's HTTP and FTP files asked for on their servers,
// with the accounts and proxies of the store handed down as plain values.
#include <string>
#include <vector>

#include "library/account_store.h"
#include "library/c_boundary.h"
#include "library/library_handle.h"
#include "library/ltclib_tools.h"
#include "library/value_codes.h"
#include "platform/cp932.h"
#include "platform/failure_detail.h"
#include "platform/notify.h"
#include "sources/environment_proxy.h"
#include "sources/source_check.h"
#include "sources/source_limits.h"

static_assert(ltc::kDefaultProbeJobs == LTC_DEFAULT_SOURCE_JOBS);
static_assert(ltc::kMaxProbeJobs == LTC_MAX_SOURCE_JOBS);
static_assert(ltc::kDefaultProbeTimeoutSeconds == LTC_DEFAULT_SOURCE_TIMEOUT);
static_assert(ltc::kMaxProbeTimeoutSeconds == LTC_MAX_SOURCE_TIMEOUT);

namespace ltc {
namespace {

int ResultOf(const FileCheck& check) {
  switch (check.problem) {
    case FileProblem::kNoServer: return LTC_SOURCE_NO_SERVER;
    case FileProblem::kNoAccount: return LTC_SOURCE_NO_ACCOUNT;
    case FileProblem::kNotListed: return LTC_SOURCE_NOT_LISTED;
    case FileProblem::kNone: break;
  }
  switch (check.result.outcome) {
    case ProbeOutcome::kOk: return LTC_SOURCE_OK;
    case ProbeOutcome::kRefused: return LTC_SOURCE_REFUSED;
    case ProbeOutcome::kLoginRefused: return LTC_SOURCE_LOGIN_REFUSED;
    case ProbeOutcome::kTimedOut: return LTC_SOURCE_TIMED_OUT;
    case ProbeOutcome::kNoHost: return LTC_SOURCE_NO_HOST;
    case ProbeOutcome::kNoConnection: return LTC_SOURCE_NO_CONNECTION;
    case ProbeOutcome::kTooManyRedirects: return LTC_SOURCE_TOO_MANY_REDIRECTS;
    case ProbeOutcome::kProxyFailed: return LTC_SOURCE_PROXY_FAILED;
    case ProbeOutcome::kStopped: return LTC_SOURCE_STOPPED;
    case ProbeOutcome::kFailed: break;
  }
  return LTC_SOURCE_FAILED;
}

std::optional<ServerLogin> StoredLogin(const std::string& accountName) {
  const std::optional<AccountRecord> account = AccountStore::Instance().FindAccount(accountName);
  if (!account) return std::nullopt;
  return ServerLogin(account->userName, account->password);
}

// The proxy record named |name| as libcurl takes it; nothing when none is stored.
std::optional<ProxyServer> StoredProxy(const std::string& name) {
  const std::optional<ProxyRecord> record = AccountStore::Instance().FindProxy(name);
  if (!record) return std::nullopt;
  ProxyServer proxy;
  proxy.host = Cp932ToUtf8OrRaw(record->serverName);
  proxy.port = record->port;
  if (!record->userName.empty()) proxy.login = ServerLogin(record->userName, record->password);
  return proxy;
}

// Why a proxy cannot be reached, in the failure detail: the reason, and the
// system's where there is one.
void NoteProxyFailure(const ProbeFailure& failure, std::string_view variable = {}) {
  if (failure.systemError != 0) NoteFileFailure("", failure.systemError);
  if (variable.empty()) NoteFailureReason(failure.text);
  else NoteItemFailure(variable, ItemProblem::kNone, failure.text);
}

void Report(const FileCheck& check, const LTCSourceCheck& options) {
  std::vector<const char*> redirects;
  for (const std::string& url : check.result.redirects) redirects.push_back(url.c_str());
  LTCSourceReport report{};
  report.source = check.source->name.c_str();
  report.remoteName = check.file->remoteName.c_str();
  report.protocol = check.source->protocol == Protocol::kHttp ? LTC_CODE_HTTP : LTC_CODE_FTP;
  report.url = check.url.c_str();
  report.account = check.source->accountName.c_str();
  report.result = ResultOf(check);
  report.status = check.result.status;
  report.statusLine = check.result.statusLine.c_str();
  report.size = check.result.size;
  report.time = check.result.time;
  report.redirectCount = static_cast<int>(redirects.size());
  report.redirects = redirects.data();
  report.matches = check.matches;
  const std::string detail(check.result.failure.text);
  report.detail = detail.c_str();
  report.systemError = check.result.failure.systemError;
  options.visitor(&report, options.context);
}

int Check(LTCHandle handle, const LTCSourceCheck& options) {
  std::vector<FileCheck> checks = PlanFileChecks(handle->library.document);
  if (checks.empty()) return LTC_SOURCES_NONE;
  AccountStore& store = AccountStore::Instance();
  store.Load();

  ProbeSettings settings;
  settings.jobs = options.jobs > 0 ? std::min(options.jobs, kMaxProbeJobs) : kDefaultProbeJobs;
  settings.timeoutSeconds =
      options.timeoutSeconds > 0 ? std::min(options.timeoutSeconds, kMaxProbeTimeoutSeconds) : kDefaultProbeTimeoutSeconds;
  if (options.userAgent) settings.userAgent = options.userAgent;
  if (options.trace) settings.trace = [&](std::string_view line) { options.trace(std::string(line).c_str(), options.context); };
  if (options.proxy) {
    settings.proxy = StoredProxy(options.proxy);
    if (!settings.proxy) return LTC_SOURCES_NO_PROXY;
    // An unreachable proxy is one failure, not one per file.
    if (const std::optional<ProbeFailure> why = ProxyUnreachable(*settings.proxy, settings.timeoutSeconds)) {
      NoteProxyFailure(*why);
      return LTC_SOURCES_PROXY_UNREACHABLE;
    }
  } else {
    bool http = false, ftp = false;
    for (const FileCheck& check : checks) (check.source->protocol == Protocol::kHttp ? http : ftp) = true;
    for (const EnvironmentProxy& proxy : EnvironmentProxies(http, ftp)) {
      if (const std::optional<ProbeFailure> why = ProxyUrlUnreachable(proxy.url, settings.timeoutSeconds)) {
        NoteProxyFailure(*why, proxy.variable + "=" + proxy.url);
        return LTC_SOURCES_PROXY_UNREACHABLE;
      }
    }
  }
  bool stopped = false;
  settings.progress = [&](std::size_t done, std::size_t total) {
    stopped = !ReportProgress(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total));
    return !stopped;
  };
  RunFileChecks(checks, StoredLogin, settings);
  if (options.visitor)
    for (const FileCheck& check : checks) Report(check, options);
  return stopped ? LTC_SOURCES_STOPPED : LTC_SOURCES_CHECKED;
}

}  // namespace
}  // namespace ltc

extern "C" int CheckSources(LTCHandle handle, const LTCSourceCheck* check) {
  return ltc::AtCBoundary(ltc::LastError::kLeave, static_cast<int>(LTC_SOURCES_FAILED), [=] {
    if (!handle || !check) return static_cast<int>(LTC_SOURCES_FAILED);
    ltc::ResetFailureDetail();
    return ltc::Check(handle, *check);
  });
}
