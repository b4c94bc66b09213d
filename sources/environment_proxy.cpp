// Finding and trying the environment's proxies.
#include "sources/environment_proxy.h"

#include <cstdlib>

#include "sources/curl_handles.h"
#include "sources/probe_runner.h"
#include "sources/source_messages.h"

namespace ltc {
namespace {

constexpr int kDefaultProxyPort = 1080;  // libcurl's, for a proxy URL without a port

std::optional<EnvironmentProxy> Variable(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so an empty http_proxy falls through to all_proxy.
  if (!value || !*value) return std::nullopt;
  return EnvironmentProxy{name, value};
}

std::optional<EnvironmentProxy> ProxyFor(const char* lower, const char* upper) {
  if (auto found = Variable(lower)) return found;
  if (upper)
    if (auto found = Variable(upper)) return found;
  if (auto found = Variable("all_proxy")) return found;
  return Variable("ALL_PROXY");
}

// A part the URL lacks comes back empty. The text is libcurl's allocation, so it is copied and
// then released with curl_free, which accepts null.
std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  std::string out;
  if (curl_url_get(url, part, &text, 0) == CURLUE_OK && text) out = text;
  curl_free(text);
  return out;
}

}  // namespace

std::vector<EnvironmentProxy> EnvironmentProxies(bool http, bool ftp) {
  std::vector<EnvironmentProxy> proxies;
  if (Variable("no_proxy") || Variable("NO_PROXY")) return proxies;
  const auto add = [&](std::optional<EnvironmentProxy> proxy) {
    if (!proxy) return;
    // When all_proxy serves both schemes, the second find has the same URL and is dropped; the
    // first variable's name is kept.
    for (const EnvironmentProxy& known : proxies)
      if (known.url == proxy->url) return;
    proxies.push_back(std::move(*proxy));
  };
  // libcurl never reads HTTP_PROXY in capitals (a CGI program's environment may set it).
  if (http) add(ProxyFor("http_proxy", nullptr));
  if (ftp) add(ProxyFor("ftp_proxy", "FTP_PROXY"));
  return proxies;
}

std::optional<ProbeFailure> ProxyUrlUnreachable(const std::string& url, int timeoutSeconds) {
  if (!CurlReady()) return ProbeFailure{source_message::kNoSetUp};
  const UrlHandle parsed(curl_url());
  // Guessing the scheme lets a bare "host:3128" parse, normally as http.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
    return std::nullopt;  // libcurl tells each request what is wrong with it
  const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  ProxyServer proxy;
  proxy.host = Part(parsed.get(), CURLUPART_HOST);
  const std::string port = Part(parsed.get(), CURLUPART_PORT);
  proxy.port = static_cast<std::uint16_t>(port.empty() ? kDefaultProxyPort : std::atoi(port.c_str()));
  // libcurl returns an IPv6 host in brackets; "[::1]" is stored as "::1".
  if (!proxy.host.empty() && proxy.host.front() == '[' && proxy.host.back() == ']')
    proxy.host = proxy.host.substr(1, proxy.host.size() - 2);
  return ProxyUnreachable(proxy, timeoutSeconds);
}

}  // namespace ltc
