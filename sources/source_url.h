#pragma once
// The URLs a downloading client forms from a source's fields: protocol, server,
// port (the protocol's default when none), remote folder and remote name.
#include <optional>
#include <string>
#include <string_view>

#include "model/uadata.h"
#include "sources/source_probe.h"

namespace ltc {

// Where one file of a file list is asked for. For an mget list the client lists
// the remote folder and takes the names that match: |url| is then the folder's
// URL (ending in "/") and |pattern| the remote name's last part.
struct FileAddress {
  std::string url;
  std::string pattern;  // mget only; UTF-8
};

// Nothing when the source names no server, or its protocol is neither HTTP nor FTP.
std::optional<FileAddress> AddressOf(const Source& source, const FileList& list, const File& file);

// |path| (UTF-8) as a URL's path: bytes outside a URL's characters, and a "%"
// that begins no escape, percent-encoded; "\" read as "/".
std::string UrlPath(std::string_view path);

// The server part of |url| ("host:port"), by which requests are counted per
// server; |url| itself when libcurl cannot read it.
std::string ServerOf(const std::string& url);

// The URL by which libcurl reaches |proxy|: "http://host:port".
std::string ProxyUrl(const ProxyServer& proxy);

}  // namespace ltc
