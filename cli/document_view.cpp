#include "cli/document_view.h"

#include <cstdio>
#include <string_view>
#include <algorithm>
#include <numeric>
#include <vector>

#include "cli/library_reader.h"

namespace ltpk::cli {
namespace {

// The document's name for a value of |property| as read back; empty for none.
std::string NameOf(int property, std::optional<int> value) {
  // An unset value is looked up as 0, so an empty answer depends on 0 naming nothing for the
  // property.
  return std::string(ltclib::ValueName(property, value.value_or(0)));
}

// |out| made the UTF-8 of the library text |cp932|, keeping its buffer.
void AssignUtf8(std::string& out, std::string_view cp932) {
  bool ascii = true;
  for (const char c : cp932) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) out.assign(cp932);
  else out = Utf8(cp932);
}

// Reads through the operations, and through the facts for what they do not read.
class Walker {
 public:
  // The reader keeps a reference to |ops|, so the table must outlive the Walker.
  Walker(const LTCOperationTable& ops, LTCHandle handle) : reader_(ops, handle) {}

  std::string Text(int id, int property) const { return reader_.Text(id, property).value_or(""); }
  std::optional<int> Int(int id, int property) const { return reader_.Int(id, property); }
  std::string FactText(int id, int property) const { return reader_.FactText(id, property).value_or(""); }
  std::optional<int> FactInt(int id, int property) const { return reader_.FactInt(id, property); }
  // The ids of the children of |kind|, in order: as many as there are ids for.
  std::vector<int> Children(int parent, int kind) const {
    std::vector<int> ids;
    // No count is asked for: the first id that is not positive ends the list, so the answers 5, 9,
    // 0 give {5, 9}.
    for (int n = 0;; ++n) {
      const int id = reader_.ChildId(parent, kind, n);
      if (id <= 0) return ids;
      ids.push_back(id);
    }
  }
  LTCHandle handle() const { return reader_.handle(); }

 private:
  LibraryReader reader_;
};

// The archive's records found by the offsets carried attachments point at, each
// marked once one does. They come in the archive's order, each further into the
// file than the one before, and are searched as they are; a list in another
// order is searched through its positions sorted by offset.
class RecordOffsets {
 public:
  explicit RecordOffsets(const std::vector<LTCArchiveRecord>& records)
      : records_(records), order_(records.size()), carried_(records.size(), false) {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    if (!std::is_sorted(order_.begin(), order_.end(), ByOffset{records_}))
      std::stable_sort(order_.begin(), order_.end(), ByOffset{records_});
  }

  // The record an attachment at |offset| carries (the last one listed there),
  // marking every record there as carried; null when none lies there.
  const LTCArchiveRecord* Carry(long long offset) {
    const auto [first, last] = std::equal_range(order_.begin(), order_.end(), offset, ByOffset{records_});
    if (first == last) return nullptr;
    for (auto at = first; at != last; ++at) carried_[*at] = true;
    return &records_[*(last - 1)];
  }
  // The positions of the records no attachment carried.
  std::vector<std::size_t> NotCarried() const {
    std::vector<std::size_t> unnamed;
    for (std::size_t i = 0; i < records_.size(); ++i)
      if (!carried_[i]) unnamed.push_back(i);
    return unnamed;
  }

 private:
  struct ByOffset {
    const std::vector<LTCArchiveRecord>& records;
    long long Of(std::size_t i) const { return records[i].offset; }
    bool operator()(std::size_t a, std::size_t b) const { return Of(a) < Of(b); }
    bool operator()(std::size_t a, long long offset) const { return Of(a) < offset; }
    bool operator()(long long offset, std::size_t b) const { return offset < Of(b); }
  };

  const std::vector<LTCArchiveRecord>& records_;
  std::vector<std::size_t> order_;
  std::vector<bool> carried_;
};

// One walk: the parts of one document handed to one visitor. The views of the
// many parts (files, attachments) are filled again for each, keeping their buffers.
class DocumentWalk {
 public:
  DocumentWalk(const LTCOperationTable& ops, LTCHandle handle, const std::vector<LTCArchiveRecord>& records,
               DocumentVisitor& visitor)
      : w_(ops, handle), records_(records), visitor_(visitor) {}

  void Task(int id);
  // The records that no attachment walked so far carries.
  std::vector<std::size_t> Unnamed() const { return records_.NotCarried(); }

 private:
  void Source(int id);
  void FileList(int id, int protocol);
  void Files(int list);
  void Attachments(int task);

  const Walker w_;
  RecordOffsets records_;
  DocumentVisitor& visitor_;
  FileView file_;
  AttachmentView attachment_;
};

void DocumentWalk::Files(int list) {
  LTCFileFacts facts{};
  for (int n = 0; GetFileFacts(w_.handle(), list, n, &facts); ++n) {
    FileView& file = file_;
    AssignUtf8(file.name, facts.name);
    AssignUtf8(file.remote, facts.remoteName);
    AssignUtf8(file.browseId, facts.browseId);
    file.mode = NameOf(LTC_PROP_TRANSFER_MODE, facts.transferMode);
    file.update = NameOf(LTC_PROP_UPDATE_RULE, facts.updateRule);
    file.synchronize = facts.synchronize == 1;
    file.time.reset();
    if (facts.hasTime != 0 && facts.timeSet) file.time = facts.time;
    file.uncompress = NameOf(LTC_PROP_UNCOMPRESS, facts.uncompress);
    visitor_.File(file);
  }
}

void DocumentWalk::FileList(int id, int protocol) {
  FileListView list;
  list.name = w_.Text(id, LTC_PROP_NAME);
  list.remoteFolder = w_.Text(id, LTC_PROP_REMOTE_FOLDER);
  list.localFolder = w_.Text(id, LTC_PROP_LOCAL_FOLDER);
  const bool mget = w_.FactInt(id, LTC_PROP_METHOD).value_or(0) == LTC_CODE_MGET;
  list.method = NameOf(LTC_PROP_METHOD, mget ? LTC_CODE_MGET : LTC_CODE_GET);
  list.mode = NameOf(LTC_PROP_TRANSFER_MODE, w_.FactInt(id, LTC_PROP_TRANSFER_MODE));
  list.update = NameOf(LTC_PROP_UPDATE_RULE, w_.FactInt(id, LTC_PROP_UPDATE_RULE));
  list.synchronize = w_.FactInt(id, LTC_PROP_SYNCHRONIZE).value_or(0) == 1;
  // The format gives an HTTP file list no method or mode, any other no synchronize or update.
  if (protocol == LTC_CODE_HTTP) {
    list.method.clear();
    list.mode.clear();
  } else {
    list.synchronize = false;
    list.update.clear();
  }
  visitor_.FileList(list);
  Files(id);
}

void DocumentWalk::Source(int id) {
  SourceView source;
  source.name = w_.Text(id, LTC_PROP_NAME);
  // A protocol without a name shows as an attachment source, as the writer writes it.
  const int protocol = w_.Int(id, LTC_PROP_PROTOCOL).value_or(0);
  source.protocol = NameOf(LTC_PROP_PROTOCOL, protocol);
  if (source.protocol.empty()) source.protocol = NameOf(LTC_PROP_PROTOCOL, LTC_CODE_ATTACHMENT);
  source.server = w_.Text(id, LTC_PROP_SERVER_NAME);
  source.account = w_.Text(id, LTC_PROP_ACCOUNT_NAME);
  if (const auto port = w_.Int(id, LTC_PROP_PORT); port && *port > 0) source.port = *port;
  source.inputMail = w_.Int(id, LTC_PROP_INPUT_MAIL).value_or(0) == 1;
  visitor_.Source(source);
  for (const int list : w_.Children(id, LTC_KIND_FILE_LIST)) FileList(list, protocol);
}

void DocumentWalk::Attachments(int task) {
  LTCAttachmentFacts facts{};
  for (int n = 0; GetAttachmentFacts(w_.handle(), task, n, &facts); ++n) {
    AttachmentView& attachment = attachment_;
    AssignUtf8(attachment.name, facts.name);
    attachment.size = facts.size;
    attachment.time = facts.time;
    attachment.hasRecord = attachment.compressed = attachment.encrypted = false;
    attachment.stored = attachment.gzip = 0;
    attachment.restored.reset();
    if (const LTCArchiveRecord* found = facts.carried ? records_.Carry(facts.offset) : nullptr) {
      const LTCArchiveRecord& record = *found;
      attachment.hasRecord = true;
      attachment.compressed = record.compressed == 1;
      attachment.encrypted = record.encrypted == 1;
      attachment.stored = record.storedLength;
      attachment.gzip = record.plainLength;
      if (record.restoredLength >= 0) attachment.restored = record.restoredLength;
    }
    visitor_.Attachment(attachment);
  }
}

void DocumentWalk::Task(int id) {
  TaskView task;
  task.name = w_.Text(id, LTC_PROP_NAME);
  const bool zip = w_.Int(id, LTC_PROP_DESTINATION_TYPE).value_or(LTC_CODE_SAVE) == LTC_CODE_ZIP;
  task.destination = NameOf(LTC_PROP_DESTINATION_TYPE, zip ? LTC_CODE_ZIP : LTC_CODE_SAVE);
  task.folder = w_.Text(id, LTC_PROP_DESTINATION_FOLDER);
  if (zip) task.zipFileName = w_.Text(id, LTC_PROP_ZIP_FILE_NAME);
  task.open = w_.Int(id, LTC_PROP_OPEN).value_or(0) == 1;
  task.synchronize = w_.Int(id, LTC_PROP_SYNCHRONIZE).value_or(0) == 1;
  task.update = NameOf(LTC_PROP_UPDATE_RULE, w_.Int(id, LTC_PROP_UPDATE_RULE));
  visitor_.Task(task);
  for (const int source : w_.Children(id, LTC_KIND_SOURCE)) Source(source);
  Attachments(id);
}

DocumentView ViewOfDocument(const Walker& w, int document) {
  DocumentView view;
  view.name = w.Text(document, LTC_PROP_NAME);
  const bool local = w.Int(document, LTC_PROP_LOCATION).value_or(LTC_CODE_LOCAL) == LTC_CODE_LOCAL;
  view.location = NameOf(LTC_PROP_LOCATION, local ? LTC_CODE_LOCAL : LTC_CODE_REMOTE);
  view.creator = w.Text(document, LTC_PROP_CREATOR);
  view.comment = w.Text(document, LTC_PROP_COMMENT);
  if (w.Int(document, LTC_PROP_HAS_DIGEST).value_or(0) != 0)
    view.digest = {w.Text(document, LTC_PROP_DIGEST_URL), w.Text(document, LTC_PROP_DIGEST_NAME)};
  LTCDocumentFacts facts{};
  if (GetDocumentFacts(w.handle(), document, &facts)) {
    view.description = Utf8(facts.description);
    view.version = Utf8(facts.informationVersion);
    view.encrypted = facts.encrypted != 0;
    if (facts.hasDate) {
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", facts.year, facts.month, facts.day);
      view.date = date;
    }
  }
  for (const int id : w.Children(document, LTC_KIND_BROWSE)) {
    BrowseView browse;
    browse.title = w.FactText(id, LTC_PROP_BROWSE_TITLE);
    browse.target = w.FactText(id, LTC_PROP_BROWSE_TARGET);
    browse.description = w.FactText(id, LTC_PROP_BROWSE_DESCRIPTION);
    browse.remote = w.FactInt(id, LTC_PROP_BROWSE_REMOTE).value_or(0) != 0;
    browse.favorite = w.FactInt(id, LTC_PROP_BROWSE_FAVORITE).value_or(0) != 0;
    view.browse.push_back(std::move(browse));
  }
  return view;
}

}  // namespace

std::vector<std::size_t> UnnamedRecords(const LTCOperationTable& ops, LTCHandle handle,
                                        const std::vector<LTCArchiveRecord>& records) {
  const Walker w(ops, handle);
  RecordOffsets offsets(records);
  const int document = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  if (document > 0) {
    LTCAttachmentFacts facts{};
    for (const int task : w.Children(document, LTC_KIND_TASK))
      for (int n = 0; GetAttachmentFacts(handle, task, n, &facts); ++n)
        if (facts.carried) offsets.Carry(facts.offset);
  }
  return offsets.NotCarried();
}

void WalkDocument(const LTCOperationTable& ops, LTCHandle handle, bool archive,
                  const std::vector<LTCArchiveRecord>& records, const std::vector<std::string>& names,
                  DocumentVisitor& visitor) {
  const Walker w(ops, handle);
  const int document = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  DocumentView view = document > 0 ? ViewOfDocument(w, document) : DocumentView{};
  view.archive = archive;
  visitor.Document(view);
  if (document <= 0) return;

  DocumentWalk walk(ops, handle, records, visitor);
  for (const int task : w.Children(document, LTC_KIND_TASK)) walk.Task(task);
  for (const std::size_t i : walk.Unnamed())
    visitor.UnnamedRecord(RecordView{i < names.size() ? names[i] : std::string(), records[i].offset,
                                     records[i].storedLength, records[i].encrypted == 1});
}

}  // namespace ltpk::cli
