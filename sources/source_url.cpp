// Forming a file's URL from the fields of its source, file list and file.
#include "sources/source_url.h"

#include "platform/cp932.h"
#include "sources/curl_handles.h"

namespace ltc {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Characters a URL path carries as they are: unreserved, sub-delimiters, ":",
// "@", "/", and "?" and "#" that begin a query or fragment of an HTTP object.
bool Plain(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  constexpr std::string_view kPlain = "-._~!$&'()*+,;=:@/?#";
  return kPlain.find(c) != std::string_view::npos;
}

std::string Utf8Of(const std::string& cp932) { return Cp932ToUtf8(cp932).value_or(cp932); }

// The folder and the name joined by one "/", beginning with "/".
std::string JoinedPath(std::string folder, std::string name) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  std::size_t start = 0;
  while (start < name.size() && (name[start] == '/' || name[start] == '\\')) ++start;
  std::string path = folder;
  if (path.empty() || (path.front() != '/' && path.front() != '\\')) path.insert(path.begin(), '/');
  if (path.size() > 1) path += '/';
  path += name.substr(start);
  return path;
}

}  // namespace

std::string UrlPath(std::string_view path) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\') {
      out += '/';
    } else if (Plain(c) || (c == '%' && i + 2 < path.size() && IsHex(path[i + 1]) && IsHex(path[i + 2]))) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0xF];
    }
  }
  return out;
}

std::optional<FileAddress> AddressOf(const Source& source, const FileList& list, const File& file) {
  if (source.protocol != Protocol::kHttp && source.protocol != Protocol::kFtp) return std::nullopt;
  const std::string server = Utf8Of(source.serverName);
  if (server.empty() || server.find_first_of("/?#@ \t\r\n") != std::string::npos) return std::nullopt;
  std::string origin = source.protocol == Protocol::kHttp ? "http://" : "ftp://";
  origin += server.find(':') != std::string::npos && server.front() != '[' ? "[" + server + "]" : server;
  if (source.port > 0) {
    origin += ':';
    origin += std::to_string(source.port);
  }

  const std::string folder = list.hasRemoteFolder ? Utf8Of(list.remoteFolder) : std::string();
  const std::string path = JoinedPath(folder, Utf8Of(file.remoteName));
  if (source.protocol == Protocol::kFtp && list.method == Method::kMget) {
    const std::size_t slash = path.find_last_of("/\\");
    return FileAddress{origin + UrlPath(path.substr(0, slash + 1)), path.substr(slash + 1)};
  }
  return FileAddress{origin + UrlPath(path), {}};
}

std::string ServerOf(const std::string& url) {
  const UrlHandle handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return url;
  char* host = nullptr;
  char* port = nullptr;
  std::string server = url;
  if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(handle.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    server = std::string(host) + ":" + port;
  curl_free(host);
  curl_free(port);
  return server;
}

std::string ProxyUrl(const ProxyServer& proxy) {
  const bool literal6 = proxy.host.find(':') != std::string::npos && proxy.host.front() != '[';
  return "http://" + (literal6 ? "[" + proxy.host + "]" : proxy.host) + ":" + std::to_string(proxy.port);
}

}  // namespace ltc
