#include "app/authoring/document_build.h"

#include <optional>
#include <map>
#include <utility>

#include "app/authoring/cp932_scan.h"
#include "app/authoring/messages.h"
#include "app/authoring/url_parser.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

bool SubtitleCounts(const DocumentFields& fields) { return fields.useSubtitle && !fields.subtitle.empty(); }

void Caution(UserInterface& ui, std::string_view message) {
  ui.ShowMessage(std::string(message), std::string(text::kCaptionCaution), MessageIcon::kExclamation);
}

// The fields the build uses, in code page 932; nothing when one cannot be represented.
std::optional<DocumentFields> LibraryFields(const DocumentFields& fields) {
  DocumentFields out = fields;
  const auto convert = [](const std::string& utf8, std::string* cp932) {
    const auto converted = ltclib::Utf8ToCp932(utf8);
    if (converted) *cp932 = *converted;
    return converted.has_value();
  };
  bool ok = convert(fields.name, &out.name) && convert(fields.title, &out.title);
  if (ok && SubtitleCounts(fields)) ok = convert(fields.subtitle, &out.subtitle);
  if (ok && fields.encrypt)
    ok = convert(fields.code, &out.code) && convert(fields.confirmation, &out.confirmation);
  if (!ok) return std::nullopt;
  return out;
}

// "\", ":", ".." or "/" as characters of a CP932 text.
bool HasPathCharacters(std::string_view text) {
  return FindCp932Char(text, '\\') != std::string_view::npos || FindCp932Char(text, ':') != std::string_view::npos ||
         FindDoubleDot(text) != std::string_view::npos || FindCp932Char(text, '/') != std::string_view::npos;
}

// The library calls of one build, on one handle.
class Builder {
 public:
  explicit Builder(const LibraryLink& library) : ops_(*library.ops), handle_(library.handle) {}

  int Create(int kind) { return ops_.CreateObject(handle_, kind); }
  void SetInt(int id, int property, int value) { ops_.SetIntProperty(handle_, id, property, value); }
  void SetText(int id, int property, const std::string& value) {
    ops_.SetTextProperty(handle_, id, property, value.c_str());
  }

  // One source of |protocol| for |server| with one file list holding |entries|;
  // its port is set when it is not the protocol's default (0: none).
  void AddServerSource(int task, int protocol, const std::string& server, std::uint16_t port,
                       const std::vector<const ItemEntry*>& entries) {
    const int source = Create(LTC_KIND_SOURCE);
    SetText(source, LTC_PROP_NAME, server);
    SetText(source, LTC_PROP_SERVER_NAME, server);
    SetInt(source, LTC_PROP_PROTOCOL, protocol);
    if (port != 0) SetInt(source, LTC_PROP_PORT, port);
    SetInt(task, LTC_PROP_SOURCES, source);
    const int list = Create(LTC_KIND_FILE_LIST);
    SetText(list, LTC_PROP_NAME, text::LibraryText(text::kFileListName));
    SetInt(list, LTC_PROP_METHOD, LTC_CODE_GET);
    SetInt(source, LTC_PROP_FILE_LISTS, list);
    for (const ItemEntry* entry : entries) {
      std::string name = entry->saveName;
      if (name.empty() && !FileNameFromUrl(entry->object, &name)) name.clear();
      const int file = Create(LTC_KIND_FILE);
      SetText(file, LTC_PROP_FILE_NAME, name);
      SetText(file, LTC_PROP_REMOTE_NAME, entry->object);
      SetInt(list, LTC_PROP_FILES, file);
    }
  }

  // One source per distinct server text and port of the entries of |serviceType|,
  // in order of first appearance; |defaultPort| is the protocol's own.
  void AddServerSources(int task, const std::vector<ItemEntry>& items, std::uint32_t serviceType, int protocol,
                        std::uint16_t defaultPort) {
    using Server = std::pair<std::string, std::uint16_t>;
    std::vector<std::pair<Server, std::vector<const ItemEntry*>>> servers;
    std::map<Server, std::size_t> byServer;
    for (const ItemEntry& entry : items) {
      if (entry.serviceType != serviceType) continue;
      const Server server{entry.server, entry.port == defaultPort ? std::uint16_t{0} : entry.port};
      const auto [it, added] = byServer.try_emplace(server, servers.size());
      if (added) servers.emplace_back(server, std::vector<const ItemEntry*>{});
      servers[it->second].second.push_back(&entry);
    }
    for (const auto& [server, entries] : servers) AddServerSource(task, protocol, server.first, server.second, entries);
  }

  // The attachment source: a file and an attachment for every local file.
  void AddAttachments(int task, const std::vector<ItemEntry>& items) {
    const int source = Create(LTC_KIND_SOURCE);
    SetText(source, LTC_PROP_NAME, text::LibraryText(text::kAttachmentSourceName));
    SetInt(source, LTC_PROP_PROTOCOL, LTC_CODE_ATTACHMENT);
    SetInt(task, LTC_PROP_SOURCES, source);
    const int list = Create(LTC_KIND_FILE_LIST);
    SetText(list, LTC_PROP_NAME, text::LibraryText(text::kAttachmentFileListName));
    SetInt(list, LTC_PROP_METHOD, LTC_CODE_GET);
    SetInt(source, LTC_PROP_FILE_LISTS, list);
    for (const ItemEntry& entry : items) {
      if (entry.serviceType != kServiceFile) continue;
      const int file = Create(LTC_KIND_FILE);
      SetText(file, LTC_PROP_FILE_NAME, entry.saveName);
      SetText(file, LTC_PROP_REMOTE_NAME, entry.saveName);
      SetInt(list, LTC_PROP_FILES, file);
      // The local path is the parsed object: the text itself for "/...", the decoded path of a file URL.
      const int attachment = Create(LTC_KIND_ATTACHMENT);
      SetText(attachment, LTC_PROP_NAME, entry.saveName);
      SetText(attachment, LTC_PROP_DISPLAY_PATH, entry.object);
      SetText(attachment, LTC_PROP_SOURCE_PATH, entry.object);
      SetInt(task, LTC_PROP_ATTACHMENTS, attachment);
    }
  }

  int Save(int document, const std::string& path, int kind) {
    return ops_.SaveDocument(handle_, document, path.c_str(), kind);
  }

 private:
  const LTCOperationTable& ops_;
  LTCHandle handle_;
};

// While it lives, what the library shows goes to the user as an error box, and is
// noted; the hook that was installed before comes back afterwards.
class LibraryMessages {
 public:
  explicit LibraryMessages(UserInterface& ui) : ui_(ui) {
    GetMessageHook(&previousHook_, &previousContext_);
    SetMessageHook(&LibraryMessages::Show, this);
  }
  ~LibraryMessages() { SetMessageHook(previousHook_, previousContext_); }
  LibraryMessages(const LibraryMessages&) = delete;
  LibraryMessages& operator=(const LibraryMessages&) = delete;

  bool told() const { return told_; }

 private:
  static void Show(const char* cp932, void* context) {
    auto* self = static_cast<LibraryMessages*>(context);
    self->told_ = true;
    self->ui_.ShowMessage(ltclib::Cp932ToUtf8OrRaw(cp932 ? cp932 : ""), std::string(text::kCaptionError),
                          MessageIcon::kStop);
  }

  UserInterface& ui_;
  bool told_ = false;
  LTCMessageHook previousHook_ = nullptr;
  void* previousContext_ = nullptr;
};

// Operation 17 on |utf8Path|; a failure that the library did not tell is told here.
bool SaveTo(Builder& builder, int document, const std::string& utf8Path, int kind, UserInterface& ui) {
  const auto path = ltclib::Utf8ToCp932(utf8Path);
  if (!path) {
    ui.ShowMessage(text::Format(text::kPathNotCp932, utf8Path), std::string(text::kCaptionError), MessageIcon::kStop);
    return false;
  }
  LibraryMessages messages(ui);
  if (builder.Save(document, *path, kind) == 1) return true;
  if (!messages.told())
    ui.ShowMessage(std::string(text::kSaveFailed), std::string(text::kCaptionError), MessageIcon::kStop);
  return false;
}

}  // namespace

std::string DisplayName(const DocumentFields& fields) {
  std::string name = fields.name;
  if (!fields.title.empty()) name += " - " + fields.title;
  if (SubtitleCounts(fields)) name += " - " + fields.subtitle;
  return name;
}

std::string FolderPath(const DocumentFields& fields) {
  std::string path = fields.temporaryFolder ? "__tmp___\\" : "";
  path += fields.name;
  if (!fields.title.empty()) path += "\\" + fields.title;
  if (SubtitleCounts(fields)) path += "\\" + fields.subtitle;
  return path;
}

std::string MailName(const DocumentFields& fields, bool hasAttachments) {
  std::string name = fields.name + " - " + fields.title;
  if (!fields.subtitle.empty()) name += " - " + fields.subtitle;
  return name + (hasAttachments ? ".cra" : ".cr");
}

bool HasAttachments(const std::vector<ItemEntry>& items) {
  for (const ItemEntry& entry : items)
    if (entry.serviceType != kServiceFtp && entry.serviceType != kServiceHttp) return true;
  return false;
}

bool BuildAndSave(const DocumentFields& input, const std::vector<ItemEntry>& items, const LibraryLink& library,
                  UserInterface& ui, std::string_view path) {
  // Checks, before the library is touched.
  if (input.name.empty()) {
    Caution(ui, text::kNameRequired);
    return false;
  }
  if (items.empty()) return false;
  const std::optional<DocumentFields> fields = LibraryFields(input);
  if (!fields) {
    Caution(ui, text::kFieldsNotCp932);
    return false;
  }
  if (fields->encrypt && (!fields->code.empty() || !fields->confirmation.empty()) &&
      fields->code != fields->confirmation) {
    Caution(ui, text::kCodesDiffer);
    return false;
  }
  // A longer code would be refused by the library and the attachments saved in clear.
  if (fields->encrypt && fields->code.size() > LTC_CODE_BYTES) {
    Caution(ui, text::kCodeTooLong);
    return false;
  }
  if (HasPathCharacters(fields->name) || HasPathCharacters(fields->title)) {
    Caution(ui, text::kBadNameCharacters);
    return false;
  }

  Builder builder(library);
  library.ops->ClearDocument(library.handle);

  const std::string displayName = DisplayName(*fields);
  const int document = builder.Create(LTC_KIND_DOCUMENT);
  builder.SetText(document, LTC_PROP_NAME, displayName);
  builder.SetInt(document, LTC_PROP_LOCATION, LTC_CODE_LOCAL);
  builder.SetText(document, LTC_PROP_CREATOR, fields->name);
  builder.SetText(document, LTC_PROP_COMMENT, text::LibraryText(text::kDocumentComment));
  if (fields->encrypt && !fields->code.empty()) builder.SetText(document, LTC_PROP_ENCRYPTION_CODE, fields->code);

  const int task = builder.Create(LTC_KIND_TASK);
  builder.SetText(task, LTC_PROP_NAME, text::LibraryText(text::kTaskName));
  builder.SetInt(task, LTC_PROP_DESTINATION_TYPE, LTC_CODE_SAVE);
  builder.SetText(task, LTC_PROP_DESTINATION_FOLDER, FolderPath(*fields));
  builder.SetInt(task, LTC_PROP_OPEN, 1);
  builder.SetInt(document, LTC_PROP_TASK_LIST, task);

  builder.AddServerSources(task, items, kServiceFtp, LTC_CODE_FTP, DefaultPort(kServiceFtp));
  builder.AddServerSources(task, items, kServiceHttp, LTC_CODE_HTTP, DefaultPort(kServiceHttp));
  const bool archive = HasAttachments(items);
  if (archive) builder.AddAttachments(task, items);
  const int kind = archive ? kSaveKindArchive : kSaveKindCairn;
  const std::string_view extension = archive ? "cra" : "cr";

  if (!path.empty()) {
    std::string target(path);
    const std::size_t slash = target.rfind('/');
    if (target.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
      target += "." + std::string(extension);
    return SaveTo(builder, document, target, kind, ui);
  }

  // The chooser proposes the display name (its first 259 bytes) only when there is a title.
  SaveFileRequest request;
  request.filterName = std::string(archive ? text::kArchiveFilter : text::kCairnFilter);
  request.extension = std::string(extension);
  if (!fields->title.empty())
    request.proposedName = ltclib::Cp932ToUtf8OrRaw(Cp932Prefix(displayName, LTC_MAX_TEXT_BYTES - 1));
  const std::string chosen = ui.ChooseSaveFile(request);
  if (chosen.empty()) return true;
  return SaveTo(builder, document, chosen, kind, ui);
}

}  // namespace ltpk
