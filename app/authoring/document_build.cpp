#include "app/authoring/document_build.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "app/authoring/carried_code.h"
#include "app/authoring/messages.h"
#include "app/authoring/url_parser.h"
#include "app/authoring/writable_text.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

bool SubtitleCounts(const DocumentFields& fields) { return fields.useSubtitle && !fields.subtitle.empty(); }

void Caution(UserInterface& ui, std::string_view message) {
  ui.ShowMessage(std::string(message), text::Tr(text::kCaptionCaution), MessageIcon::kExclamation);
}

// The fields the build uses, in code page 932; nothing when one cannot be represented.
std::optional<DocumentFields> LibraryFields(const DocumentFields& fields) {
  DocumentFields out = fields;
  const auto convert = [](const std::string& utf8, std::string* cp932) {
    std::optional<std::string> converted = ltclib::Utf8ToCp932(utf8);
    if (!converted) return false;
    *cp932 = std::move(*converted);
    return true;
  };
  const auto convertSecret = [](const ltclib::SecretText& utf8, ltclib::SecretText* cp932) {
    std::optional<ltclib::SecretText> converted = ltclib::Utf8ToCp932Secret(utf8);
    if (!converted) return false;
    *cp932 = std::move(*converted);
    return true;
  };
  bool ok = convert(fields.name, &out.name) && convert(fields.title, &out.title);
  if (ok && SubtitleCounts(fields)) ok = convert(fields.subtitle, &out.subtitle);
  if (ok && fields.encrypt)
    ok = convertSecret(fields.code, &out.code) && convertSecret(fields.confirmation, &out.confirmation);
  if (ok) ok = convertSecret(fields.openedCode, &out.openedCode);
  if (!ok) return std::nullopt;
  return out;
}

// "\", ":", ".." or "/" as characters of a CP932 text.
bool HasPathCharacters(std::string_view text) {
  return ltclib::FindCp932Char(text, '\\') != std::string_view::npos || ltclib::FindCp932Char(text, ':') != std::string_view::npos ||
         ltclib::FindDoubleDot(text) != std::string_view::npos || ltclib::FindCp932Char(text, '/') != std::string_view::npos;
}

// |path| without a ".cr" or ".cra" at its end.
std::string WithoutCairnExtension(const std::string& path) {
  for (const std::string_view extension : {".cra", ".cr"})
    if (path.ends_with(extension)) return path.substr(0, path.size() - extension.size());
  return path;
}

// A document built in the library, ready to be saved.
struct BuiltDocument {
  int id = 0;
  bool archive = false;
  std::string proposedName;  // what the file chooser proposes for it (UTF-8), or empty
};

// The chooser proposes the opened file's name with the save's extension, else the
// display name (its first 259 bytes) when there is a title; |fields| in code page 932.
std::string ProposedName(const DocumentFields& fields, bool archive) {
  if (!fields.openedPath.empty())
    return WithoutCairnExtension(fields.openedPath) + "." + std::string(CairnExtension(archive));
  if (fields.title.empty()) return {};
  return ltclib::Cp932ToUtf8OrRaw(ltclib::Cp932Prefix(DisplayName(fields), LTC_MAX_TEXT_BYTES - 1));
}

// The library calls of one build, on one handle.
class Builder {
 public:
  explicit Builder(const LibraryLink& library) : ops_(*library.ops), handle_(library.handle) {}

  // The document of |fields| (code page 932) and |items|, built afresh; the
  // attachments go under |code| when the encryption box is ticked.
  BuiltDocument Build(const DocumentFields& fields, const std::vector<ItemEntry>& items,
                      const ltclib::SecretText& code) {
    ops_.ClearDocument(handle_);
    const int document = AddDocument(fields, code);
    const int task = AddTask(document, fields);
    AddServerSources(task, items, kServiceFtp, LTC_CODE_FTP, DefaultPort(kServiceFtp));
    AddServerSources(task, items, kServiceHttp, LTC_CODE_HTTP, DefaultPort(kServiceHttp));
    const bool archive = HasAttachments(items);
    if (archive) AddAttachments(task, items);
    return {document, archive, ProposedName(fields, archive)};
  }

 private:
  int Create(int kind) { return ops_.CreateObject(handle_, kind); }
  void SetInt(int id, int property, int value) { ops_.SetIntProperty(handle_, id, property, value); }
  void SetText(int id, int property, const std::string& value) {
    ops_.SetTextProperty(handle_, id, property, value.c_str());
  }

  int AddDocument(const DocumentFields& fields, const ltclib::SecretText& code) {
    const int document = Create(LTC_KIND_DOCUMENT);
    SetText(document, LTC_PROP_NAME, DisplayName(fields));
    SetInt(document, LTC_PROP_LOCATION, LTC_CODE_LOCAL);
    SetText(document, LTC_PROP_CREATOR, fields.name);
    SetText(document, LTC_PROP_COMMENT, text::LibraryText(text::kDocumentComment));
    if (fields.encrypt && !code.empty()) SetText(document, LTC_PROP_ENCRYPTION_CODE, code);
    return document;
  }

  // The one task of |document|: everything saved into the folder the fields name.
  int AddTask(int document, const DocumentFields& fields) {
    const int task = Create(LTC_KIND_TASK);
    SetText(task, LTC_PROP_NAME, text::LibraryText(text::kTaskName));
    SetInt(task, LTC_PROP_DESTINATION_TYPE, LTC_CODE_SAVE);
    SetText(task, LTC_PROP_DESTINATION_FOLDER, FolderPath(fields));
    SetInt(task, LTC_PROP_OPEN, 1);
    SetInt(document, LTC_PROP_TASK_LIST, task);
    return task;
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
      if (entry.serviceType != kServiceFile && !entry.IsCarried()) continue;
      const int file = Create(LTC_KIND_FILE);
      SetText(file, LTC_PROP_FILE_NAME, entry.saveName);
      SetText(file, LTC_PROP_REMOTE_NAME, entry.saveName);
      SetInt(list, LTC_PROP_FILES, file);
      const int attachment = Create(LTC_KIND_ATTACHMENT);
      SetText(attachment, LTC_PROP_NAME, entry.saveName);
      if (entry.IsCarried()) {
        // A record of the opened archive, copied as it is; the document keeps what it said of it.
        CarryAttachment(handle_, attachment, entry.carried->name.c_str());
        SetInt(attachment, LTC_PROP_ATTACHMENT_TIME, entry.carried->time);
        SetInt(attachment, LTC_PROP_ATTACHMENT_SIZE, entry.carried->documentSize);
      } else {
        // The local path is the parsed object: the text itself for "/...", the decoded path of a file URL.
        SetText(attachment, LTC_PROP_DISPLAY_PATH, entry.object);
        SetText(attachment, LTC_PROP_SOURCE_PATH, entry.object);
      }
      SetInt(task, LTC_PROP_ATTACHMENTS, attachment);
    }
  }

  const LTCOperationTable& ops_;
  LTCHandle handle_;
};

// The attachments' save names that an archive cannot carry apart: the first one it
// cannot carry at all, else every name that two attachments share. Told; false when any.
bool AttachmentNamesCarried(const std::vector<ItemEntry>& items, UserInterface& ui) {
  std::vector<std::string> shared;
  std::unordered_map<std::string, int> seen;
  for (const ItemEntry& entry : items) {
    if (entry.serviceType != kServiceFile) continue;
    if (!ltclib::IsCarriableEntryName(entry.saveName)) {
      Caution(ui, text::Format(text::kSaveNameNotCarried, entry.SaveNameUtf8(), std::to_string(LTC_FILE_NAME_BYTES)));
      return false;
    }
    if (++seen[entry.saveName] == 2) shared.push_back(entry.SaveNameUtf8());
  }
  if (shared.empty()) return true;
  std::string names;
  for (const std::string& name : shared) names += (names.empty() ? "" : "、") + name;
  Caution(ui, text::Format(text::kDuplicateAttachmentNames, names));
  return false;
}

// |path| with ".<extension>" unless its last component already ends so (in any letter case).
std::string WithFilterExtension(const std::string& path, std::string_view extension) {
  std::string suffix(1, '.');
  suffix += extension;
  const std::size_t slash = path.rfind('/');
  const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (name.size() > suffix.size() &&
      std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                 [&](char a, char b) { return lower(a) == lower(b); }))
    return path;
  return path + suffix;
}

bool Saved(SaveOutcome outcome) { return outcome == SaveOutcome::kSaved; }

// Saved, with the written |target| handed to |report| when it was written.
bool SavedTo(SaveOutcome outcome, const std::string& target, SaveReport* report) {
  if (report && outcome == SaveOutcome::kSaved) report->savedTo = target;
  return Saved(outcome);
}

// The fields in code page 932 when the checks made before the library is touched
// pass; nothing, each refusal told, otherwise.
std::optional<DocumentFields> CheckedFields(const DocumentFields& input, const std::vector<ItemEntry>& items,
                                            UserInterface& ui) {
  if (input.name.empty()) {
    Caution(ui, text::Tr(text::kNameRequired));
    return std::nullopt;
  }
  if (items.empty()) return std::nullopt;
  std::optional<DocumentFields> fields = LibraryFields(input);
  if (!fields) {
    Caution(ui, text::Tr(text::kFieldsNotCp932));
    return std::nullopt;
  }
  if (fields->encrypt && (!fields->code.empty() || !fields->confirmation.empty()) &&
      fields->code != fields->confirmation) {
    Caution(ui, text::Tr(text::kCodesDiffer));
    return std::nullopt;
  }
  // A longer code would be refused by the library and the attachments saved in clear.
  if (fields->encrypt && fields->code.size() > LTC_CODE_BYTES) {
    Caution(ui, text::Tr(text::kCodeTooLong));
    return std::nullopt;
  }
  if (HasPathCharacters(fields->name) || HasPathCharacters(fields->title)) {
    Caution(ui, text::Tr(text::kBadNameCharacters));
    return std::nullopt;
  }
  if (!AttachmentNamesCarried(items, ui)) return std::nullopt;
  return fields;
}

// The file the user chooses for |built|, with the filter's extension; nothing when
// the user cancels the chooser or declines to replace a file.
std::optional<std::string> ChosenTarget(const BuiltDocument& built, UserInterface& ui) {
  const std::string_view extension = CairnExtension(built.archive);
  SaveFileRequest request;
  request.filterName = built.archive ? text::Tr(text::kArchiveFilter) : std::string(text::kCairnFilter);
  request.extension = std::string(extension);
  request.proposedName = built.proposedName;
  const std::string chosen = ui.ChooseSaveFile(request);
  if (chosen.empty()) return std::nullopt;
  // A name such as "v1.0" seems to have an extension to a chooser: the filter's is added
  // here, and a file of the longer name is not replaced without asking.
  std::string target = WithFilterExtension(chosen, extension);
  if (target != chosen && ui.StatusOf(target) != FileStatus::kMissing &&
      !ui.AskOkCancel(text::Format(text::kReplaceQuestion, target), std::string(text::kProgramTitle)))
    return std::nullopt;
  return target;
}

// |built| saved to the file |request| names, or to the one the user chooses (true
// when the user cancels).
bool SaveBuilt(const BuiltDocument& built, const LibraryLink& library, UserInterface& ui, const SaveRequest& request) {
  std::string target;
  if (!request.path.empty()) {
    target = request.rule == SavePath::kAddExtension ? WithCairnExtension(request.path, built.archive)
                                                     : std::string(request.path);
  } else if (std::optional<std::string> chosen = ChosenTarget(built, ui)) {
    target = std::move(*chosen);
  } else {
    return true;
  }
  const int kind = built.archive ? kSaveKindArchive : kSaveKindCairn;
  return SavedTo(SaveWithLibrary(library, built.id, target, kind, ui, request.progress), target, request.report);
}

}  // namespace

std::string_view CairnExtension(bool archive) { return archive ? "cra" : "cr"; }

std::string WithCairnExtension(std::string_view path, bool archive) {
  const std::size_t slash = path.rfind('/');
  std::string target(path);
  if (path.find('.', slash == std::string_view::npos ? 0 : slash + 1) == std::string_view::npos) {
    target += '.';
    target += CairnExtension(archive);
  }
  return target;
}

std::string DisplayName(const DocumentFields& fields) {
  std::string name = fields.name;
  if (!fields.title.empty()) name += " - " + fields.title;
  if (SubtitleCounts(fields)) name += " - " + fields.subtitle;
  return name;
}

std::string FolderPath(const DocumentFields& fields) {
  std::string path = fields.temporaryFolder ? std::string(kTemporaryFolderPrefix) : "";
  path += fields.name;
  if (!fields.title.empty()) path += "\\" + fields.title;
  if (SubtitleCounts(fields)) path += "\\" + fields.subtitle;
  return path;
}

std::string MailName(const DocumentFields& fields, bool hasAttachments) {
  std::string name = fields.name + " - " + fields.title;
  if (!fields.subtitle.empty()) name += " - " + fields.subtitle;
  return name + "." + std::string(CairnExtension(hasAttachments));
}

bool HasAttachments(const std::vector<ItemEntry>& items) {
  for (const ItemEntry& entry : items)
    if (entry.serviceType != kServiceFtp && entry.serviceType != kServiceHttp) return true;
  return false;
}

bool BuildAndSave(const DocumentFields& input, const std::vector<ItemEntry>& items, const LibraryLink& library,
                  UserInterface& ui, const SaveRequest& request) {
  if (request.report) request.report->savedTo.clear();
  const std::optional<DocumentFields> fields = CheckedFields(input, items, ui);
  if (!fields) return false;
  // Unticked, the opened archive's encrypted attachments would be deciphered: asked once.
  if (!fields->encrypt && CarriesEncrypted(items) &&
      !ui.AskOkCancel(text::Tr(text::kSaveInClearQuestion), std::string(text::kProgramTitle)))
    return false;
  ltclib::SecretText carriedCode;
  if (!SettleCarriedCode(*fields, items, library, ui, &carriedCode)) return false;
  if (request.report)
    request.report->carriedCode = ltclib::Cp932ToUtf8Secret(carriedCode).value_or(ltclib::SecretText());
  // Ticked with both fields empty: no code for a new document, the carried one for an opened archive.
  const ltclib::SecretText& code = fields->code.empty() ? carriedCode : fields->code;
  const BuiltDocument built = Builder(library).Build(*fields, items, code);
  return SaveBuilt(built, library, ui, request);
}

}  // namespace ltpk
