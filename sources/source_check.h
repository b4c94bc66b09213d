#pragma once
// The check of a document's sources: every file of every HTTP and FTP source
// asked for on its server, with the source's account and as the client forms
// its URL. An mget list is asked once for its folder's listing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/uadata.h"
#include "sources/probe_runner.h"
#include "sources/source_probe.h"

namespace ltc {

enum class FileProblem {
  kNone,
  kNoServer,   // the source names no server that a URL can hold
  kNoAccount,  // the source's account is not in the store
  kNotListed,  // mget: no name of the folder's listing matches
};

struct FileCheck {
  const Source* source = nullptr;
  const FileList* list = nullptr;
  const File* file = nullptr;
  std::string url;      // UTF-8; an mget list's folder
  std::string pattern;  // mget: the names sought in the listing
  FileProblem problem = FileProblem::kNone;
  ProbeResult result;   // what the server said (a listing's names are not kept)
  int matches = -1;     // mget: names of the listing that match
};

// Every file of every HTTP and FTP source of |document|, in document order.
std::vector<FileCheck> PlanFileChecks(const CUAData& document);

// The login stored for an account name, or nothing when the store has no such account.
using LoginLookup = std::function<std::optional<ServerLogin>(const std::string& accountName)>;

// Asks the servers for every planned file. A source without an account, or
// with "anonymous" that is not stored, logs in anonymously.
void RunFileChecks(std::vector<FileCheck>& checks, const LoginLookup& lookup, const ProbeSettings& settings);

}  // namespace ltc
