#pragma once
// One item of the authoring list: a local file or an FTP or HTTP resource.
// Its texts are code page 932 byte strings, as the library takes them.
#include <cstdint>
#include <string>

namespace ltpk {

// Service types reported by the URL parser (url_parser.h).
inline constexpr std::uint32_t kServiceFtp = 1;
inline constexpr std::uint32_t kServiceHttp = 3;
inline constexpr std::uint32_t kServiceFile = 0x1001;  // a local file (4097)

struct ItemEntry {
  std::string source;          // the path or URL as given or last edited
  std::uint32_t serviceType = 0;
  std::string server;          // host; empty for a local file
  std::string object;          // path part of the URL; for a local file its path
  std::uint16_t port = 0;
  std::string saveName;        // the name the client saves the item under
  int isFolder = 0;            // kept for the record; AddItem expands folders into their files

  // The two texts a list view shows, as UTF-8.
  std::string SaveNameUtf8() const;
  std::string SourceUtf8() const;
};

}  // namespace ltpk
