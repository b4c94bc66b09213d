#pragma once
// The proxies libcurl takes from the environment when no proxy is given, found
// the way libcurl finds them, so that one that does not answer is told once
// instead of once per file.
#include <optional>
#include <string>
#include <vector>

#include "sources/source_probe.h"

namespace ltc {

struct EnvironmentProxy {
  std::string variable;  // "http_proxy", "ALL_PROXY", ...
  std::string url;       // its value
};

// The proxy each of the schemes (|http|, |ftp|) would go through: "<scheme>_proxy"
// (also in capitals, but not HTTP_PROXY), else all_proxy or ALL_PROXY; each once.
// Nothing at all when no_proxy or NO_PROXY is set: which server it spares is
// libcurl's to decide, request by request.
std::vector<EnvironmentProxy> EnvironmentProxies(bool http, bool ftp);

// Why no connection to the HTTP proxy |url| ("host:port", "http://host:port";
// libcurl's default port 1080 when none) can be opened within |timeoutSeconds|;
// nothing when one can. Proxies of other schemes (SOCKS) count as reachable:
// their requests tell.
std::optional<ProbeFailure> ProxyUrlUnreachable(const std::string& url, int timeoutSeconds);

}  // namespace ltc
