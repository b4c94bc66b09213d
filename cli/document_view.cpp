#include "cli/document_view.h"

#include <cstdio>
#include <set>
#include <unordered_map>
#include <vector>

#include "cli/library_reader.h"

namespace ltpk::cli {
namespace {

// The document's name for a value of |property| as read back; empty for none.
std::string NameOf(int property, std::optional<int> value) {
  return std::string(ltclib::ValueName(property, value.value_or(0)));
}

// Reads through the operations, and through the facts for what they do not read.
class Walker {
 public:
  Walker(const LTCOperationTable& ops, LTCHandle handle) : reader_(ops, handle) {}

  std::string Text(int id, int property) const { return reader_.Text(id, property).value_or(""); }
  std::optional<int> Int(int id, int property) const { return reader_.Int(id, property); }
  std::string FactText(int id, int property) const { return reader_.FactText(id, property).value_or(""); }
  std::optional<int> FactInt(int id, int property) const { return reader_.FactInt(id, property); }
  // The ids of the children of |kind|, in order: as many as there are ids for.
  std::vector<int> Children(int parent, int kind) const {
    std::vector<int> ids;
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

FileView ViewFile(const Walker& w, int id) {
  FileView file;
  file.name = w.Text(id, LTC_PROP_FILE_NAME);
  file.remote = w.Text(id, LTC_PROP_REMOTE_NAME);
  file.browseId = w.Text(id, LTC_PROP_BROWSE_ID);
  file.mode = NameOf(LTC_PROP_TRANSFER_MODE, w.Int(id, LTC_PROP_TRANSFER_MODE));
  file.update = NameOf(LTC_PROP_UPDATE_RULE, w.Int(id, LTC_PROP_UPDATE_RULE));
  file.synchronize = w.Int(id, LTC_PROP_SYNCHRONIZE).value_or(0) == 1;
  if (w.Int(id, LTC_PROP_HAS_TIME).value_or(0) != 0)
    if (const auto time = w.Int(id, LTC_PROP_FILE_TIME)) file.time = *time;
  file.uncompress = NameOf(LTC_PROP_UNCOMPRESS, w.FactInt(id, LTC_PROP_UNCOMPRESS));
  return file;
}

FileListView ViewFileList(const Walker& w, int id) {
  FileListView list;
  list.name = w.Text(id, LTC_PROP_NAME);
  list.remoteFolder = w.Text(id, LTC_PROP_REMOTE_FOLDER);
  list.localFolder = w.Text(id, LTC_PROP_LOCAL_FOLDER);
  const bool mget = w.FactInt(id, LTC_PROP_METHOD).value_or(0) == LTC_CODE_MGET;
  list.method = NameOf(LTC_PROP_METHOD, mget ? LTC_CODE_MGET : LTC_CODE_GET);
  list.mode = NameOf(LTC_PROP_TRANSFER_MODE, w.FactInt(id, LTC_PROP_TRANSFER_MODE));
  list.update = NameOf(LTC_PROP_UPDATE_RULE, w.FactInt(id, LTC_PROP_UPDATE_RULE));
  list.synchronize = w.FactInt(id, LTC_PROP_SYNCHRONIZE).value_or(0) == 1;
  for (const int file : w.Children(id, LTC_KIND_FILE)) list.files.push_back(ViewFile(w, file));
  return list;
}

SourceView ViewSource(const Walker& w, int id) {
  SourceView source;
  source.name = w.Text(id, LTC_PROP_NAME);
  // A protocol without a name shows as an attachment source, as the writer writes it.
  const int protocol = w.Int(id, LTC_PROP_PROTOCOL).value_or(0);
  source.protocol = NameOf(LTC_PROP_PROTOCOL, protocol);
  if (source.protocol.empty()) source.protocol = NameOf(LTC_PROP_PROTOCOL, LTC_CODE_ATTACHMENT);
  source.server = w.Text(id, LTC_PROP_SERVER_NAME);
  source.account = w.Text(id, LTC_PROP_ACCOUNT_NAME);
  if (const auto port = w.Int(id, LTC_PROP_PORT); port && *port > 0) source.port = *port;
  source.inputMail = w.Int(id, LTC_PROP_INPUT_MAIL).value_or(0) == 1;
  for (const int list : w.Children(id, LTC_KIND_FILE_LIST)) {
    FileListView view = ViewFileList(w, list);
    // The format gives an HTTP file list no method or mode, any other no synchronize or update.
    if (protocol == LTC_CODE_HTTP) {
      view.method.clear();
      view.mode.clear();
    } else {
      view.synchronize = false;
      view.update.clear();
    }
    source.fileLists.push_back(std::move(view));
  }
  return source;
}

// The archive's records by the offset that a carried attachment points at.
using RecordsByOffset = std::unordered_map<long long, const LTCArchiveRecord*>;

RecordsByOffset IndexByOffset(const std::vector<LTCArchiveRecord>& records) {
  RecordsByOffset index;
  index.reserve(records.size());
  for (const LTCArchiveRecord& record : records) index[record.offset] = &record;
  return index;
}

TaskView ViewTask(const Walker& w, int id, const RecordsByOffset& records) {
  TaskView task;
  task.name = w.Text(id, LTC_PROP_NAME);
  const bool zip = w.Int(id, LTC_PROP_DESTINATION_TYPE).value_or(LTC_CODE_SAVE) == LTC_CODE_ZIP;
  task.destination = NameOf(LTC_PROP_DESTINATION_TYPE, zip ? LTC_CODE_ZIP : LTC_CODE_SAVE);
  task.folder = w.Text(id, LTC_PROP_DESTINATION_FOLDER);
  if (zip) task.zipFileName = w.Text(id, LTC_PROP_ZIP_FILE_NAME);
  task.open = w.Int(id, LTC_PROP_OPEN).value_or(0) == 1;
  task.synchronize = w.Int(id, LTC_PROP_SYNCHRONIZE).value_or(0) == 1;
  task.update = NameOf(LTC_PROP_UPDATE_RULE, w.Int(id, LTC_PROP_UPDATE_RULE));

  LTCAttachmentFacts facts{};
  for (int n = 0; GetAttachmentFacts(w.handle(), id, n, &facts); ++n) {
    AttachmentView attachment;
    attachment.name = Utf8(facts.name);
    attachment.size = facts.size;
    attachment.time = facts.time;
    if (const auto found = records.find(facts.offset); facts.carried && found != records.end()) {
      const LTCArchiveRecord& record = *found->second;
      attachment.hasRecord = true;
      attachment.compressed = record.compressed == 1;
      attachment.encrypted = record.encrypted == 1;
      attachment.stored = record.storedLength;
      attachment.gzip = record.plainLength;
      if (record.restoredLength >= 0) attachment.restored = record.restoredLength;
    }
    task.attachments.push_back(std::move(attachment));
  }
  for (const int source : w.Children(id, LTC_KIND_SOURCE)) task.sources.push_back(ViewSource(w, source));
  return task;
}

}  // namespace

std::vector<std::size_t> UnnamedRecords(const LTCOperationTable& ops, LTCHandle handle,
                                        const std::vector<LTCArchiveRecord>& records) {
  const Walker w(ops, handle);
  std::set<long long> carried;
  const int document = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  if (document > 0) {
    LTCAttachmentFacts facts{};
    for (const int task : w.Children(document, LTC_KIND_TASK))
      for (int n = 0; GetAttachmentFacts(handle, task, n, &facts); ++n)
        if (facts.carried) carried.insert(facts.offset);
  }
  std::vector<std::size_t> unnamed;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!carried.contains(records[i].offset)) unnamed.push_back(i);
  return unnamed;
}

DocumentView ViewDocument(const LTCOperationTable& ops, LTCHandle handle, const std::vector<LTCArchiveRecord>& records,
                          const std::vector<std::string>& names) {
  const Walker w(ops, handle);
  DocumentView view;
  const int document = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  if (document <= 0) return view;

  view.name = w.Text(document, LTC_PROP_NAME);
  const bool local = w.Int(document, LTC_PROP_LOCATION).value_or(LTC_CODE_LOCAL) == LTC_CODE_LOCAL;
  view.location = NameOf(LTC_PROP_LOCATION, local ? LTC_CODE_LOCAL : LTC_CODE_REMOTE);
  view.creator = w.Text(document, LTC_PROP_CREATOR);
  view.comment = w.Text(document, LTC_PROP_COMMENT);
  if (w.Int(document, LTC_PROP_HAS_DIGEST).value_or(0) != 0)
    view.digest = {w.Text(document, LTC_PROP_DIGEST_URL), w.Text(document, LTC_PROP_DIGEST_NAME)};
  LTCDocumentFacts facts{};
  if (GetDocumentFacts(handle, document, &facts)) {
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
  const RecordsByOffset byOffset = IndexByOffset(records);
  for (const int task : w.Children(document, LTC_KIND_TASK)) view.tasks.push_back(ViewTask(w, task, byOffset));
  for (const std::size_t i : UnnamedRecords(ops, handle, records))
    view.unnamedRecords.push_back(RecordView{i < names.size() ? names[i] : std::string(), records[i].offset,
                                             records[i].storedLength, records[i].encrypted == 1});
  return view;
}

}  // namespace ltpk::cli
