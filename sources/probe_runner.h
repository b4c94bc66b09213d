#pragma once
// Asking servers many questions at once over libcurl's multi interface: at most
// |jobs| requests in flight and kProbesPerHost to one server, connections kept and
// used again, one timeout per request, redirects followed and counted.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/source_limits.h"
#include "sources/source_probe.h"

namespace ltc {

struct ProbeSettings {
  int jobs = kDefaultProbeJobs;
  int timeoutSeconds = kDefaultProbeTimeoutSeconds;
  std::string userAgent;             // HTTP's User-Agent
  std::optional<ProxyServer> proxy;  // every request through it; none: libcurl's environment
  // Each line of the requests' trace, its probe's number first, passwords masked.
  std::function<void(std::string_view)> trace;
  // Told as probes finish, and while waiting; false stops the run.
  std::function<bool(std::size_t done, std::size_t total)> progress;
};

// The answer to each of |probes|, in their order. A run stopped by |progress|
// gives kStopped to those not finished.
std::vector<ProbeResult> RunProbes(const std::vector<Probe>& probes, const ProbeSettings& settings);

// Why no connection to |proxy| can be opened within |timeoutSeconds|; nothing
// when one can.
std::optional<ProbeFailure> ProxyUnreachable(const ProxyServer& proxy, int timeoutSeconds);

}  // namespace ltc
