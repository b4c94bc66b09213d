// The Cairn reader: the file, the document element, its information and browse list.
#include "xml/cairn_reader.h"

#include <ctime>
#include <exception>

#include "model/exceptions.h"
#include "platform/notify.h"
#include "platform/temp_file.h"
#include "xml/cairn_event_reader.h"
#include "xml/cairn_read_parts.h"
#include "xml/cairn_read_support.h"
#include "xml/stream_parse.h"
#include "xml/xml_input.h"

namespace ltc {
namespace {

// Every line feed of a comment becomes CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void ReadDate(const CapturedElement& date, CUAData& document) {
  // A missing or non-numeric part comes back as 0, which is outside each range tested below, so an
  // incomplete date leaves the document's date fields untouched.
  const int year = IntOf(ChildTextOr(date, "year"));
  const int month = IntOf(ChildTextOr(date, "month"));
  const int day = IntOf(ChildTextOr(date, "day"));
  if (year < 1970 || year > 2038 || month < 1 || month > 12 || day < 1 || day > 31) return;
  std::tm local{};
  // tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2. With the time of
  // day left at zero and tm_isdst at -1, mktime takes local midnight and works out daylight saving
  // itself.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_isdst = -1;
  document.date = std::mktime(&local);
  document.hasDate = 1;
}

// Reads |stream| into |document|; raises nothing.
int ReadStreamed(const XmlStream& stream, CUAData& document) {
  try {
    CairnEventReader reader(document);
    // The reader stores parts while the parse is still running, so a document that turns out
    // invalid near its end has already changed |document|.
    if (!ParseValidated(stream, kCairnDocumentKind, reader)) return 0;
    NoteDocumentLoaded();  // the XML is sound, whatever its parts hold
    return reader.succeeded() ? 1 : 0;
  } catch (const CException&) {
    return 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

int ReadDocumentFile(const std::string& fileSystemPath, CUAData& document) {
  if (!AcceptedPath(fileSystemPath)) return 0;
  const UniqueFile in(std::fopen(fileSystemPath.c_str(), "rb"));
  if (!in) return 0;
  return ReadStreamed(FileStream(in.get(), fileSystemPath), document);
}

int ReadDocumentStream(const XmlStream& stream, CUAData& document) { return ReadStreamed(stream, document); }

// Version and location are required and tested before a field is stored; what follows them is
// optional.
int ReadDocumentFields(const CapturedElement& root, CUAData& document) {
  std::string text;
  if (!GetChildText(root, "version", text)) return 0;
  int version = 0;
  if (!LookupVersion(text, version, kCairnDocumentKind)) return 0;
  const CapturedElement location = FindChild(root, "location");
  if (location.empty()) return 0;
  // No element means not encrypted and "yes" means encrypted; another text leaves the field as it
  // was.
  if (!GetChildText(root, "encrypt", text)) document.encryption = 0;
  else if (text == kYes) document.encryption = 1;
  location.GetText(text);
  // A text other than the local one, even an unknown one, counts as remote rather than as a
  // failure.
  document.localLocation = ValueNamed<Location>(text) == Location::kLocal ? 1 : 0;
  if (const CapturedElement information = FindChild(root, "information"); !information.empty())
    ReadInformation(information, document);
  if (const CapturedElement browseList = FindChild(root, "browselist"); !browseList.empty())
    ReadBrowseList(browseList, document);
  if (GetChildText(root, "name", text)) document.name = text;
  if (GetChildText(root, "description", text)) document.description = text;
  return 1;
}

int ReadInformation(const CapturedElement& information, CUAData& document) {
  std::string text;
  if (GetChildText(information, "creator", text)) document.creator = text;
  // An XML parser hands over line ends as single line feeds, while the document keeps CR LF;
  // CommentText in the writer does the reverse.
  if (GetChildText(information, "comment", text)) document.comment = WithCrLf(text);
  if (const CapturedElement date = FindChild(information, "date"); !date.empty()) ReadDate(date, document);
  if (GetChildText(information, "version", text)) document.informationVersion = text;
  if (const CapturedElement digest = FindChild(information, "digest"); !digest.empty()) {
    // Both texts go into locals first, so a digest with only one of its two children changes
    // nothing.
    std::string url, name;
    if (GetChildText(digest, "url", url) && GetChildText(digest, "name", name)) {
      document.hasDigest = 1;
      document.digestUrl = url;
      document.digestName = name;
    }
  }
  return 1;
}

int ReadBrowseList(const CapturedElement& browseList, CUAData& document) {
  // The list is emptied before it is filled, so entries from an earlier read do not pile up.
  document.browseList.clear();
  for (CapturedElement browse = FindChild(browseList, "browse"); !browse.empty();
       browse = FindNextSibling(browse, "browse")) {
    auto* entry = document.Make<BrowseEntry>();
    // Missing children become empty texts here; they do not make the entry fail.
    entry->target = ChildTextOr(browse, "target");
    entry->title = ChildTextOr(browse, "title");
    entry->description = ChildTextOr(browse, "description");
    entry->remote = YesFlag(browse, "remote");
    entry->favorite = YesFlag(browse, "favorite");
    document.browseList.push_back(entry);
  }
  return 1;
}

}  // namespace ltc
