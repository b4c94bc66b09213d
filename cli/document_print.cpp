#include "cli/document_print.h"

#include <ctime>

#include "cli/printable.h"

namespace ltpk::cli {
namespace {

// A file time as local date and time.
std::string LocalTime(long long seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return std::to_string(seconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

class Tree {
 public:
  void Field(int depth, std::string_view key, std::string_view value) {
    if (value.empty()) return;
    Line(depth, key, value);
  }
  void Flag(int depth, std::string_view key, bool set) {
    if (set) Line(depth, key, "yes");
  }
  // A node with children: its key and label (on one line), the children at depth + 1.
  void Node(int depth, std::string_view key, std::string_view label) { Line(depth, key, Printable(label)); }
  std::string Take() { return std::move(out_); }

 private:
  void Line(int depth, std::string_view key, std::string_view value) {
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    out_ += key;
    out_ += ':';
    // Texts of several lines (a comment) go on below their key.
    std::size_t start = 0;
    bool first = true;
    while (start <= value.size()) {
      std::size_t end = value.find('\n', start);
      if (end == std::string_view::npos) end = value.size();
      std::string_view line = value.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!first) out_.append(static_cast<std::size_t>(depth + 1) * 2, ' ');
      else if (!line.empty() || end < value.size()) out_ += ' ';
      AppendPrintable(out_, line);
      out_ += '\n';
      first = false;
      if (end == value.size()) break;
      start = end + 1;
    }
  }
  std::string out_;
};

void AttachmentText(Tree& t, int depth, const AttachmentView& a) {
  t.Node(depth, "attachment", a.name);
  if (a.restored) t.Field(depth + 1, "size", std::to_string(*a.restored));
  if (a.hasRecord) {
    t.Field(depth + 1, "stored", std::to_string(a.stored));
    if (a.compressed) t.Field(depth + 1, "gzip", std::to_string(a.gzip));
    t.Flag(depth + 1, "encrypted", a.encrypted);
  }
  if (a.size != 0) t.Field(depth + 1, "document size", std::to_string(a.size));
  if (a.time != 0) t.Field(depth + 1, "document time", std::to_string(a.time));
}

// The text form leaves the default transfer mode out, and an attachment source's server.
std::string ShownMode(const std::string& mode) {
  return mode == ltclib::ValueName(LTC_PROP_TRANSFER_MODE, LTC_CODE_AUTO) ? std::string() : mode;
}

void FileText(Tree& t, int depth, const FileView& f) {
  t.Node(depth, "file", f.name);
  t.Field(depth + 1, "remote", f.remote);
  t.Field(depth + 1, "browse id", f.browseId);
  t.Field(depth + 1, "mode", ShownMode(f.mode));
  t.Flag(depth + 1, "synchronize", f.synchronize);
  if (f.time) t.Field(depth + 1, "time", LocalTime(*f.time));
  t.Field(depth + 1, "update", f.update);
  t.Field(depth + 1, "uncompress", f.uncompress);
}

void FileListText(Tree& t, int depth, const FileListView& l) {
  t.Node(depth, "file list", l.name);
  t.Field(depth + 1, "method", l.method);
  t.Field(depth + 1, "mode", ShownMode(l.mode));
  t.Field(depth + 1, "remote folder", l.remoteFolder);
  t.Field(depth + 1, "local folder", l.localFolder);
  t.Flag(depth + 1, "synchronize", l.synchronize);
  t.Field(depth + 1, "update", l.update);
  for (const FileView& f : l.files) FileText(t, depth + 1, f);
}

void SourceText(Tree& t, int depth, const SourceView& s) {
  t.Node(depth, "source", s.name);
  t.Field(depth + 1, "protocol", s.protocol);
  if (s.protocol != ltclib::ValueName(LTC_PROP_PROTOCOL, LTC_CODE_ATTACHMENT)) {
    t.Field(depth + 1, "server", s.server);
    if (s.port) t.Field(depth + 1, "port", std::to_string(*s.port));
    t.Field(depth + 1, "account", s.account);
    t.Flag(depth + 1, "input mail", s.inputMail);
  }
  for (const FileListView& l : s.fileLists) FileListText(t, depth + 1, l);
}

void TaskText(Tree& t, int depth, const TaskView& k) {
  t.Node(depth, "task", k.name);
  t.Field(depth + 1, "destination", k.destination);
  t.Field(depth + 1, "folder", k.folder);
  t.Field(depth + 1, "zip file", k.zipFileName);
  t.Flag(depth + 1, "open", k.open);
  t.Flag(depth + 1, "synchronize", k.synchronize);
  t.Field(depth + 1, "update", k.update);
  for (const SourceView& s : k.sources) SourceText(t, depth + 1, s);
  for (const AttachmentView& a : k.attachments) AttachmentText(t, depth + 1, a);
}

}  // namespace

std::string DocumentText(const DocumentView& v) {
  Tree t;
  t.Field(0, "format", v.archive ? "archive" : "cairn");
  t.Field(0, "name", v.name);
  t.Field(0, "description", v.description);
  t.Field(0, "location", v.location);
  t.Flag(0, "encrypt", v.encrypted);
  if (!v.creator.empty() || !v.comment.empty() || v.date || !v.version.empty() || v.digest) {
    t.Node(0, "information", "");
    t.Field(1, "creator", v.creator);
    t.Field(1, "comment", v.comment);
    if (v.date) t.Field(1, "date", *v.date);
    t.Field(1, "version", v.version);
    if (v.digest) {
      t.Node(1, "digest", "");
      t.Field(2, "url", v.digest->first);
      t.Field(2, "name", v.digest->second);
    }
  }
  for (const BrowseView& b : v.browse) {
    t.Node(0, "browse", b.title);
    t.Field(1, "target", b.target);
    t.Field(1, "description", b.description);
    t.Flag(1, "remote", b.remote);
    t.Flag(1, "favorite", b.favorite);
  }
  for (const TaskView& k : v.tasks) TaskText(t, 0, k);
  for (const RecordView& r : v.unnamedRecords) {
    t.Node(0, "record not named by the document", r.name);
    t.Field(1, "offset", std::to_string(r.offset));
    t.Field(1, "stored", std::to_string(r.stored));
    t.Flag(1, "encrypted", r.encrypted);
  }
  return t.Take();
}

}  // namespace ltpk::cli
