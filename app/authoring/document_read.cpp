#include "app/authoring/document_read.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "app/authoring/document_build.h"
#include "app/authoring/messages.h"
#include "app/authoring/url_parser.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

constexpr std::size_t kReadBufferBytes = LTC_READ_TEXT_BYTES;

// The loaded document through the table and the facts for tools; texts CP932.
class DocumentReader {
 public:
  explicit DocumentReader(const LibraryLink& library) : ops_(*library.ops), handle_(library.handle) {}

  std::string Text(int id, int property) const {
    // One byte longer than the size the library is told, and zero-filled, so the text is
    // terminated even when it fills the whole size.
    std::array<char, kReadBufferBytes + 1> buffer{};
    // A failed read gives an empty text, so callers cannot tell a missing property from an empty
    // one.
    if (ReadTextProperty(handle_, id, property, buffer.data(), static_cast<int>(kReadBufferBytes)) != 1) return {};
    return buffer.data();
  }
  // |absent| is returned when the property cannot be read; callers pass the value that an unset
  // property stands for, so that leaving it out does not count as a deviation.
  int Int(int id, int property, int absent = 0) const {
    int value = absent;
    return ReadIntProperty(handle_, id, property, &value) == 1 ? value : absent;
  }
  // A negative answer counts as no children, which also keeps it out of the task count shown to
  // the user.
  int Count(int id, int childKind) const { return std::max(0, ops_.GetChildCount(handle_, id, childKind)); }
  // Callers take a negative id to mean that there is no such child.
  int Child(int id, int childKind, int n) const { return ops_.GetChildId(handle_, id, childKind, n); }
  LTCHandle handle() const { return handle_; }

 private:
  const LTCOperationTable& ops_;
  LTCHandle handle_;
};

// What the document holds that the list cannot represent, each phrase once.
class Holds {
 public:
  // |out| is borrowed and not cleared: phrases already in it would make any() true and the
  // document refused.
  explicit Holds(std::vector<std::string>* out) : out_(out) {}
  void Add(std::string_view phrase) {
    if (std::find(out_->begin(), out_->end(), phrase) == out_->end()) out_->emplace_back(phrase);
  }
  void Add(const text::Shown& phrase) { Add(text::Tr(phrase)); }
  bool any() const { return !out_->empty(); }

 private:
  std::vector<std::string>* out_;
};

bool IsUpdateRuleSet(const DocumentReader& doc, int id) {
  return doc.Int(id, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_NONE) != LTC_CODE_UPDATE_NONE ||
         doc.Int(id, LTC_PROP_SYNCHRONIZE) != 0;
}

// The name, title and subtitle whose composed names are the document's display name
// and task folder, the name being the creator. All CP932.
std::optional<DocumentFields> FieldsOfNames(const std::string& creator, const std::string& displayName,
                                            const std::string& folder) {
  for (const bool temporary : {false, true}) {
    std::string prefix = (temporary ? std::string(kTemporaryFolderPrefix) : std::string()) + creator;
    std::string rest;
    if (folder.size() > prefix.size() && folder.starts_with(prefix + "\\")) {
      rest = folder.substr(prefix.size() + 1);
    } else if (folder != prefix) {
      continue;
    }
    // A title holds no backslash (the Save refuses one); a subtitle may. Title alone
    // first: with an empty title a subtitle composes the same names.
    std::vector<std::pair<std::string, std::optional<std::string>>> splits;
    const std::size_t slash = ltclib::FindCp932Char(rest, '\\');
    if (slash == std::string::npos) splits.emplace_back(rest, std::nullopt);
    else splits.emplace_back(rest.substr(0, slash), rest.substr(slash + 1));
    if (!rest.empty()) splits.emplace_back(std::string(), rest);
    for (const auto& [title, subtitle] : splits) {
      DocumentFields fields;
      fields.name = creator;
      fields.title = title;
      fields.useSubtitle = subtitle.has_value();
      fields.subtitle = subtitle.value_or(std::string());
      fields.temporaryFolder = temporary;
      if (DisplayName(fields) == displayName && FolderPath(fields) == folder) return fields;
    }
  }
  return std::nullopt;
}

DocumentFields Utf8Fields(const DocumentFields& cp932) {
  // The copy brings the flags along; FieldsOfNames sets no codes, so these three texts are all
  // there is to convert.
  DocumentFields fields = cp932;
  fields.name = ltclib::Cp932ToUtf8OrRaw(cp932.name);
  fields.title = ltclib::Cp932ToUtf8OrRaw(cp932.title);
  fields.subtitle = ltclib::Cp932ToUtf8OrRaw(cp932.subtitle);
  return fields;
}

// The remote path of a file: its list's remote folder, then its remote name, under one "/".
std::string RemotePath(const std::string& remoteFolder, const std::string& remote) {
  const bool rooted = remoteFolder.empty() ? remote.starts_with('/') : remoteFolder.starts_with('/');
  std::string path = rooted ? std::string() : std::string(1, '/');
  path += remoteFolder;
  if (!remoteFolder.empty() && !remoteFolder.ends_with('/') && !remote.starts_with('/')) path += '/';
  path += remote;
  return path;
}

// An FTP or HTTP file as the item AddItem makes of its URL; nothing when its URL does
// not parse back to the same server and path.
std::optional<ItemEntry> UrlItem(int protocol, const std::string& server, int port, std::string path,
                                 std::string_view saveName) {
  const bool ftp = protocol == LTC_CODE_FTP;
  const std::uint32_t type = ftp ? kServiceFtp : kServiceHttp;
  std::string url = ftp ? "ftp://" : "http://";
  url += server;
  if (port > 0) {
    url += ':';
    url += std::to_string(port);
  }
  url += path;
  std::optional<ParsedUrl> parsed = ParseUrl(url);
  if (!parsed || parsed->serviceType != type || parsed->server != server || parsed->object != path ||
      parsed->port != (port > 0 ? port : DefaultPort(type)))
    return std::nullopt;
  ItemEntry entry;
  entry.source = std::move(url);
  entry.serviceType = parsed->serviceType;
  entry.server = std::move(parsed->server);
  entry.object = std::move(path);
  entry.port = parsed->port;
  entry.saveName = saveName;
  return entry;
}

// Room in |items| for |more| besides those it holds, growing at least twice over:
// many short lists grow it as often as one long list.
template <class T>
void MakeRoom(std::vector<T>& items, int more) {
  const std::size_t wanted = items.size() + static_cast<std::size_t>(std::max(more, 0));
  if (wanted > items.capacity()) items.reserve(std::max(wanted, 2 * items.capacity()));
}

// Kept in document order, because ReadAttachments matches these to the task's attachments by
// position.
struct AttachmentFile {
  std::string name, remote;
};

// The files of one source: URL items of an FTP or HTTP source, names of an attachment one.
void ReadSource(const DocumentReader& doc, int source, std::vector<ItemEntry>& ftp, std::vector<ItemEntry>& http,
                std::vector<AttachmentFile>& attached, Holds& holds) {
  const int protocol = doc.Int(source, LTC_PROP_PROTOCOL);
  const bool attachment = protocol == LTC_CODE_ATTACHMENT;
  const std::string server = doc.Text(source, LTC_PROP_SERVER_NAME);
  const int port = doc.Int(source, LTC_PROP_PORT, -1);
  const std::string name = doc.Text(source, LTC_PROP_NAME);
  if (name != (attachment ? text::LibraryText(text::kAttachmentSourceName) : server)) holds.Add(text::kHoldsNames);
  if (!doc.Text(source, LTC_PROP_ACCOUNT_NAME).empty()) holds.Add(text::kHoldsAccount);
  const std::string listName =
      text::LibraryText(attachment ? text::kAttachmentFileListName : text::kFileListName);
  for (int l = 0; l < doc.Count(source, LTC_KIND_FILE_LIST); ++l) {
    const int list = doc.Child(source, LTC_KIND_FILE_LIST, l);
    if (doc.Text(list, LTC_PROP_NAME) != listName) holds.Add(text::kHoldsNames);
    if (doc.Int(list, LTC_PROP_METHOD, LTC_CODE_GET) != LTC_CODE_GET ||
        doc.Int(list, LTC_PROP_TRANSFER_MODE, LTC_CODE_AUTO) != LTC_CODE_AUTO ||
        !doc.Text(list, LTC_PROP_LOCAL_FOLDER).empty() || (attachment && !doc.Text(list, LTC_PROP_REMOTE_FOLDER).empty()))
      holds.Add(text::kHoldsFileListSettings);
    if (IsUpdateRuleSet(doc, list)) holds.Add(text::kHoldsRules);
    const std::string remoteFolder = doc.Text(list, LTC_PROP_REMOTE_FOLDER);
    const int files = doc.Count(list, LTC_KIND_FILE);
    if (attachment) MakeRoom(attached, files);
    else MakeRoom(protocol == LTC_CODE_FTP ? ftp : http, files);
    LTCFileFacts file{};
    for (int f = 0; f < files && GetFileFacts(doc.handle(), list, f, &file) == 1; ++f) {
      if (file.transferMode != LTC_CODE_AUTO || file.hasTime != 0 || file.uncompress != 0 || *file.browseId)
        holds.Add(text::kHoldsFileSettings);
      if (file.updateRule != LTC_CODE_UPDATE_NONE || file.synchronize != 0) holds.Add(text::kHoldsRules);
      if (attachment) {
        attached.push_back({file.name, file.remoteName});
        continue;
      }
      std::optional<ItemEntry> item = UrlItem(protocol, server, port, RemotePath(remoteFolder, file.remoteName), file.name);
      if (!item) {
        holds.Add(text::kHoldsBadUrl);
        continue;
      }
      (protocol == LTC_CODE_FTP ? ftp : http).push_back(std::move(*item));
    }
  }
}

// The task's attachments as carried items; each must be the file of the attachment
// list at the same place, under the same name.
void ReadAttachments(const DocumentReader& doc, int task, const std::vector<AttachmentFile>& files,
                     const std::string& archivePath, const std::vector<RecordFacts>& records,
                     std::vector<ItemEntry>& items, Holds& holds) {
  std::unordered_map<long long, const RecordFacts*> byOffset;
  byOffset.reserve(records.size());
  for (const RecordFacts& record : records) byOffset.try_emplace(record.offset, &record);
  std::size_t n = 0;
  for (LTCAttachmentFacts facts{}; GetAttachmentFacts(doc.handle(), task, static_cast<int>(n), &facts) == 1; ++n) {
    const std::string name = facts.name;
    if (!facts.carried || n >= files.size() || files[n].name != name || files[n].remote != name) {
      holds.Add(text::kHoldsAttachmentMismatch);
      continue;
    }
    ItemEntry entry;
    entry.serviceType = kServiceCarried;
    entry.saveName = name;
    CarriedRecord record;
    record.name = name;
    record.archive = archivePath;
    record.offset = facts.offset;
    record.time = facts.time;
    record.documentSize = facts.size;
    if (const auto found = byOffset.find(facts.offset); found != byOffset.end()) {
      record.encrypted = found->second->encrypted;
      record.size = found->second->restoredSize;
    }
    entry.source = text::LibraryText(CarriedSourceText(record.size));
    entry.carried = std::make_shared<const CarriedRecord>(std::move(record));
    items.push_back(std::move(entry));
  }
  if (n != files.size()) holds.Add(text::kHoldsAttachmentMismatch);
}

}  // namespace

std::optional<ListedDocument> ReadListedDocument(const LibraryLink& library, const std::string& archivePath,
                                                 const std::vector<RecordFacts>& records,
                                                 std::vector<std::string>* holdsOut) {
  std::vector<std::string> ignored;
  Holds holds(holdsOut ? holdsOut : &ignored);
  const DocumentReader doc(library);
  const int document = doc.Child(-1, LTC_KIND_DOCUMENT, 0);

  // The document's own parts: the Save writes only a name, the creator and its comment.
  LTCDocumentFacts facts{};
  if (document < 0 || GetDocumentFacts(library.handle, document, &facts) != 1) {
    holds.Add(text::Format(text::kHoldsTasks, "0"));
    return std::nullopt;
  }
  if (doc.Child(document, LTC_KIND_BROWSE, 0) >= 0) holds.Add(text::kHoldsBrowseEntries);
  if (*facts.description || *facts.informationVersion || facts.hasDate || doc.Int(document, LTC_PROP_HAS_DIGEST) != 0)
    holds.Add(text::kHoldsInformation);
  if (doc.Text(document, LTC_PROP_COMMENT) != text::LibraryText(text::kDocumentComment)) holds.Add(text::kHoldsComment);
  if (doc.Int(document, LTC_PROP_LOCATION) != LTC_CODE_LOCAL) holds.Add(text::kHoldsRemoteLocation);
  const int taskCount = doc.Count(document, LTC_KIND_TASK);
  if (taskCount != 1) {
    holds.Add(text::Format(text::kHoldsTasks, std::to_string(taskCount)));
    return std::nullopt;
  }

  // The one task: its name, folder and flags as the Save sets them.
  const int task = doc.Child(document, LTC_KIND_TASK, 0);
  if (doc.Int(task, LTC_PROP_DESTINATION_TYPE) != LTC_CODE_SAVE) holds.Add(text::kHoldsZipDestination);
  if (IsUpdateRuleSet(doc, task)) holds.Add(text::kHoldsRules);
  const std::optional<DocumentFields> names = FieldsOfNames(
      doc.Text(document, LTC_PROP_CREATOR), doc.Text(document, LTC_PROP_NAME), doc.Text(task, LTC_PROP_DESTINATION_FOLDER));
  if (!names || doc.Text(task, LTC_PROP_NAME) != text::LibraryText(text::kTaskName) || doc.Int(task, LTC_PROP_OPEN) != 1)
    holds.Add(text::kHoldsNames);

  // Items in the Save's order: FTP files, HTTP files, attachments.
  std::vector<ItemEntry> ftp, http, carried;
  std::vector<AttachmentFile> attached;
  for (int s = 0; s < doc.Count(task, LTC_KIND_SOURCE); ++s)
    ReadSource(doc, doc.Child(task, LTC_KIND_SOURCE, s), ftp, http, attached, holds);
  ReadAttachments(doc, task, attached, archivePath, records, carried, holds);
  if (holds.any() || !names) return std::nullopt;

  ListedDocument listed;
  listed.fields = Utf8Fields(*names);
  listed.fields.encrypt = facts.encrypted != 0 && !carried.empty();
  // One group alone is taken as it is; several are moved into one of their size.
  const auto groups = {&ftp, &http, &carried};
  const auto filled = std::count_if(groups.begin(), groups.end(), [](const auto* g) { return !g->empty(); });
  if (filled <= 1) {
    for (auto* group : groups)
      if (!group->empty()) listed.items = std::move(*group);
  } else {
    listed.items.reserve(ftp.size() + http.size() + carried.size());
    for (auto* group : groups) std::move(group->begin(), group->end(), std::back_inserter(listed.items));
  }
  return listed;
}

}  // namespace ltpk
