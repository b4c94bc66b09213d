#include "cli/document_print.h"

#include <ctime>

#include "cli/printable.h"

namespace ltpk::cli {
namespace {

// A file time as local date and time.
std::string LocalTime(long long seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // A time that cannot be broken down is shown as its plain number of seconds.
  if (!localtime_r(&time, &local)) return std::to_string(seconds);
  // A four-digit year makes 19 characters and the terminator; the rest leaves room for longer
  // years.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The text form leaves the default transfer mode out, and an attachment source's server.
std::string_view ShownMode(const std::string& mode) {
  return mode == ltclib::ValueName(LTC_PROP_TRANSFER_MODE, LTC_CODE_AUTO) ? std::string_view() : mode;
}

// The depths of the tree's nodes.
constexpr int kTaskDepth = 0, kSourceDepth = 1, kFileListDepth = 2, kFileDepth = 3, kAttachmentDepth = 1;

}  // namespace

void DocumentPrinter::Field(int depth, std::string_view key, std::string_view value) {
  if (value.empty()) return;
  Line(depth, key, value);
}

void DocumentPrinter::Flag(int depth, std::string_view key, bool set) {
  if (set) Line(depth, key, "yes");
}

void DocumentPrinter::Node(int depth, std::string_view key, std::string_view label) {
  Line(depth, key, Printable(label));
}

void DocumentPrinter::Line(int depth, std::string_view key, std::string_view value) {
  std::string& text = out_.text();
  text.append(static_cast<std::size_t>(depth) * 2, ' ');
  text += key;
  text += ':';
  // Texts of several lines (a comment) go on below their key.
  std::size_t start = 0;
  bool first = true;
  while (start <= value.size()) {
    std::size_t end = value.find('\n', start);
    if (end == std::string_view::npos) end = value.size();
    std::string_view line = value.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!first) text.append(static_cast<std::size_t>(depth + 1) * 2, ' ');
    else if (!line.empty() || end < value.size()) text += ' ';
    AppendPrintable(text, line);
    text += '\n';
    first = false;
    if (end == value.size()) break;
    start = end + 1;
  }
}

void DocumentPrinter::Document(const DocumentView& v) {
  Field(0, "format", v.archive ? "archive" : "cairn");
  Field(0, "name", v.name);
  Field(0, "description", v.description);
  Field(0, "location", v.location);
  Flag(0, "encrypt", v.encrypted);
  if (!v.creator.empty() || !v.comment.empty() || v.date || !v.version.empty() || v.digest) {
    Node(0, "information", "");
    Field(1, "creator", v.creator);
    Field(1, "comment", v.comment);
    if (v.date) Field(1, "date", *v.date);
    Field(1, "version", v.version);
    if (v.digest) {
      Node(1, "digest", "");
      Field(2, "url", v.digest->first);
      Field(2, "name", v.digest->second);
    }
  }
  for (const BrowseView& b : v.browse) {
    Node(0, "browse", b.title);
    Field(1, "target", b.target);
    Field(1, "description", b.description);
    Flag(1, "remote", b.remote);
    Flag(1, "favorite", b.favorite);
  }
  Gathered();
}

void DocumentPrinter::Task(const TaskView& k) {
  constexpr int depth = kTaskDepth;
  Node(depth, "task", k.name);
  Field(depth + 1, "destination", k.destination);
  Field(depth + 1, "folder", k.folder);
  Field(depth + 1, "zip file", k.zipFileName);
  Flag(depth + 1, "open", k.open);
  Flag(depth + 1, "synchronize", k.synchronize);
  Field(depth + 1, "update", k.update);
  Gathered();
}

void DocumentPrinter::Source(const SourceView& s) {
  constexpr int depth = kSourceDepth;
  Node(depth, "source", s.name);
  Field(depth + 1, "protocol", s.protocol);
  if (s.protocol != ltclib::ValueName(LTC_PROP_PROTOCOL, LTC_CODE_ATTACHMENT)) {
    Field(depth + 1, "server", s.server);
    if (s.port) Field(depth + 1, "port", std::to_string(*s.port));
    Field(depth + 1, "account", s.account);
    Flag(depth + 1, "input mail", s.inputMail);
  }
  Gathered();
}

void DocumentPrinter::FileList(const FileListView& l) {
  constexpr int depth = kFileListDepth;
  Node(depth, "file list", l.name);
  Field(depth + 1, "method", l.method);
  Field(depth + 1, "mode", ShownMode(l.mode));
  Field(depth + 1, "remote folder", l.remoteFolder);
  Field(depth + 1, "local folder", l.localFolder);
  Flag(depth + 1, "synchronize", l.synchronize);
  Field(depth + 1, "update", l.update);
  Gathered();
}

void DocumentPrinter::File(const FileView& f) {
  constexpr int depth = kFileDepth;
  Node(depth, "file", f.name);
  Field(depth + 1, "remote", f.remote);
  Field(depth + 1, "browse id", f.browseId);
  Field(depth + 1, "mode", ShownMode(f.mode));
  Flag(depth + 1, "synchronize", f.synchronize);
  if (f.time) Field(depth + 1, "time", LocalTime(*f.time));
  Field(depth + 1, "update", f.update);
  Field(depth + 1, "uncompress", f.uncompress);
  Gathered();
}

void DocumentPrinter::Attachment(const AttachmentView& a) {
  constexpr int depth = kAttachmentDepth;
  Node(depth, "attachment", a.name);
  if (a.restored) Field(depth + 1, "size", std::to_string(*a.restored));
  if (a.hasRecord) {
    Field(depth + 1, "stored", std::to_string(a.stored));
    if (a.compressed) Field(depth + 1, "gzip", std::to_string(a.gzip));
    Flag(depth + 1, "encrypted", a.encrypted);
  }
  if (a.size != 0) Field(depth + 1, "document size", std::to_string(a.size));
  if (a.time != 0) Field(depth + 1, "document time", std::to_string(a.time));
  Gathered();
}

void DocumentPrinter::UnnamedRecord(const RecordView& r) {
  Node(0, "record not named by the document", r.name);
  Field(1, "offset", std::to_string(r.offset));
  Field(1, "stored", std::to_string(r.stored));
  Flag(1, "encrypted", r.encrypted);
  Gathered();
}

}  // namespace ltpk::cli
