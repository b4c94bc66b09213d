// Planning a document's files into probes, one per distinct question, and
// handing each file its answer.
#include "sources/source_check.h"

#include <fnmatch.h>

#include <map>
#include <tuple>

#include "sources/source_url.h"

namespace ltc {
namespace {

constexpr std::string_view kAnonymous = "anonymous";

std::string LastPart(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

int Matches(const std::vector<std::string>& names, const std::string& pattern) {
  int count = 0;
  for (const std::string& name : names)
    if (pattern.empty() || fnmatch(pattern.c_str(), LastPart(name).c_str(), 0) == 0) ++count;
  return count;
}

}  // namespace

std::vector<FileCheck> PlanFileChecks(const CUAData& document) {
  std::vector<FileCheck> checks;
  for (const Task* task : document.tasks)
    for (const Source* source : task->sources) {
      if (source->protocol != Protocol::kHttp && source->protocol != Protocol::kFtp) continue;
      for (const FileList* list : source->fileLists)
        for (const File* file : list->files) {
          FileCheck check;
          check.source = source;
          check.list = list;
          check.file = file;
          if (const std::optional<FileAddress> address = AddressOf(*source, *list, *file)) {
            check.url = address->url;
            check.pattern = address->pattern;
          } else {
            check.problem = FileProblem::kNoServer;
          }
          checks.push_back(std::move(check));
        }
    }
  return checks;
}

void RunFileChecks(std::vector<FileCheck>& checks, const LoginLookup& lookup, const ProbeSettings& settings) {
  std::map<std::string, std::optional<ServerLogin>> logins;  // by account name; nothing: not stored
  std::map<std::tuple<ProbeKind, std::string, std::string>, std::size_t> asked;  // kind, URL, account
  std::vector<Probe> probes;
  std::vector<std::size_t> probeOf(checks.size(), 0);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    FileCheck& check = checks[i];
    if (check.problem != FileProblem::kNone) continue;
    const std::string& account = check.source->accountName;
    auto found = logins.find(account);
    if (found == logins.end()) found = logins.emplace(account, account.empty() ? std::nullopt : lookup(account)).first;
    const bool anonymous = account.empty() || (!found->second && account == kAnonymous);
    if (!anonymous && !found->second) {
      check.problem = FileProblem::kNoAccount;
      continue;
    }
    const ProbeKind kind = check.source->protocol == Protocol::kHttp ? ProbeKind::kHttp
                           : check.list->method == Method::kMget     ? ProbeKind::kFtpList
                                                                     : ProbeKind::kFtp;
    const auto key = std::make_tuple(kind, check.url, anonymous ? std::string() : account);
    const auto [at, added] = asked.try_emplace(key, probes.size());
    if (added) probes.push_back(Probe{kind, check.url, anonymous ? std::nullopt : found->second});
    probeOf[i] = at->second;
  }

  const std::vector<ProbeResult> results = RunProbes(probes, settings);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    FileCheck& check = checks[i];
    if (check.problem != FileProblem::kNone) continue;
    const ProbeResult& result = results[probeOf[i]];
    check.result = result;
    check.result.names.clear();
    if (probes[probeOf[i]].kind == ProbeKind::kFtpList && result.outcome == ProbeOutcome::kOk) {
      check.matches = Matches(result.names, check.pattern);
      if (check.matches == 0) check.problem = FileProblem::kNotListed;
    }
  }
}

}  // namespace ltc
