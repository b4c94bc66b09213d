#pragma once
// One item of the authoring list: a local file or an FTP or HTTP resource.
// Its texts are code page 932 byte strings, as the library takes them.
#include <cstdint>
#include <memory>
#include <string>

namespace ltpk {

// Service types reported by the URL parser (url_parser.h).
inline constexpr std::uint32_t kServiceFtp = 1;
inline constexpr std::uint32_t kServiceHttp = 3;
inline constexpr std::uint32_t kServiceFile = 0x1001;  // a local file (4097)
// An attachment of the opened archive, carried into the next save as it is. No
// URL parser reports it.
inline constexpr std::uint32_t kServiceCarried = 0x2001;

// Where a carried item lies: one record of the opened archive.
struct CarriedRecord {
  std::string name;        // the record's name in that archive
  std::string archive;     // the archive's path
  long long offset = 0;    // of the record
  long long size = -1;     // the restored bytes; -1 when not known (encrypted)
  bool encrypted = false;  // the record is under the archive's code
  int time = 0;            // as the document says, written back unchanged
  int documentSize = 0;
};

struct ItemEntry {
  std::string source;          // the path or URL as given or last edited
  std::uint32_t serviceType = 0;
  std::string server;          // host; empty for a local file
  std::string object;          // path part of the URL; for a local file its path
  std::uint16_t port = 0;
  std::string saveName;        // the name the client saves the item under
  int isFolder = 0;            // kept for the record; AddItem expands folders into their files
  // For kServiceCarried only (null otherwise): held apart, as few entries have one,
  // and shared by the copies of the entry, as it never changes.
  std::shared_ptr<const CarriedRecord> carried;

  bool IsCarried() const { return serviceType == kServiceCarried && carried; }

  // The two texts a list view shows, as UTF-8.
  std::string SaveNameUtf8() const;
  std::string SourceUtf8() const;
};

// What the list shows for a carried item in place of a path (UTF-8): "(アーカイブ内)"
// and its size, when known.
std::string CarriedSourceText(long long size);

}  // namespace ltpk
