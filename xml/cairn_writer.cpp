/*
 * Turns the in-memory document into a DOM tree and saves that tree to a path or an open stream.
 * BuildDocument makes the root and hands the work down, from WriteTask through WriteSource and
 * WriteFileList to WriteFile; each appends its own element before those of its children, so the
 * order of the calls is the order in the saved text. They append through a Builder, which raises
 * on failure, so they check no results. The tree is complete before saving starts, so a document
 * without tasks, sources or file lists raises before any output is written.
 */
#include "xml/cairn_writer.h"

#include <ctime>
#include <string_view>

#include "model/exceptions.h"
#include "model/folder_path.h"
#include "xml/cairn_values.h"
#include "model/file_time.h"

namespace ltc {
namespace {

[[noreturn]] void Raise(int row) { throw CUAException(row); }

// Appends elements, text elements and attributes of the Cairn namespace; a
// node that cannot be made raises row 1 (a text that does not fit, row 0).
class Builder {
 public:
  // Keeps only a reference, so the DOM must outlive the Builder; each writing function makes its
  // own for the length of the call.
  explicit Builder(const HLXMLDoc& dom) : dom_(dom) {}

  HLXMLNode Element(const HLXMLNode& parent, std::string_view name) const {
    HLXMLNode node;
    // Besides running out of memory, a parent that is empty or belongs to another DOM document
    // makes this fail.
    if (!AppendElement(parent, name, dom_, node, kCairnDocumentKind)) Raise(ua_error::kSaveFailed);
    return node;
  }
  HLXMLNode Text(const HLXMLNode& parent, std::string_view name, std::string_view text) const {
    HLXMLNode node;
    if (!AppendTextElement(parent, name, text, dom_, node, kCairnDocumentKind)) Raise(ua_error::kSaveFailed);
    return node;
  }
  void TextIfSet(const HLXMLNode& parent, std::string_view name, const std::string& text) const {
    // An empty text gives no element at all. On reading, a missing element leaves the field of a
    // cleared document as it is.
    if (!text.empty()) Text(parent, name, text);
  }
  void Attribute(const HLXMLNode& element, std::string_view name, std::string_view value) const {
    if (!SetAttribute(element, name, value, dom_)) Raise(ua_error::kSaveFailed);
  }
  void Flag(const HLXMLNode& element, std::string_view name, bool set) const {
    if (set) Attribute(element, name, kYes);
  }
  // The attribute for a value the format names; none for another.
  template <class E>
  void Coded(const HLXMLNode& element, std::string_view name, E value) const {
    // NameOf gives null for a value that has no text in the format.
    if (const char* text = NameOf(value)) Attribute(element, name, text);
  }

 private:
  const HLXMLDoc& dom_;
};

// Update rules, transfer modes and uncompress kinds are written only for the
// values that the format names; "auto" and the reader-only kinds never are.
void WriteUpdateRule(const Builder& b, const HLXMLNode& element, UpdateRule rule) {
  b.Coded(element, "update", rule);
}
void WriteTransferMode(const Builder& b, const HLXMLNode& element, TransferMode mode) {
  if (mode != TransferMode::kAuto) b.Coded(element, "mode", mode);
}

void WriteFile(const Builder& b, const File& file, const HLXMLNode& fileList) {
  const HLXMLNode element = b.Element(fileList, "file");
  // Written even when empty, since ReadFile would otherwise take the name from the element's own
  // text.
  b.Text(element, "remote", file.remoteName);
  if (!file.name.empty()) b.Attribute(element, "name", file.name);
  if (!file.folder.empty()) b.Attribute(element, "folder", file.folder);
  if (!file.browseId.empty()) b.Attribute(element, "browseid", file.browseId);
  WriteTransferMode(b, element, file.transferMode);
  if (file.synchronize == 1) {
    b.Attribute(element, "synchronize", kYes);
    // The time is saved only for a file that is synchronized and has one; otherwise it is dropped.
    if (file.hasTime != 0) b.Text(element, "time", std::to_string(FileTimeOf(file)));
  }
  WriteUpdateRule(b, element, file.updateRule);
  if (file.uncompressKind == UncompressKind::kZip) b.Coded(element, "uncompress", file.uncompressKind);
}

// The comment with its CR LF line ends as line feeds, which the file gets as
// CR LF again and the reader turns back into CR LF.
std::string CommentText(const std::string& comment) {
  std::string text;
  // Drops a CR only when an LF follows, so "a", CR, LF, "b" becomes "a", LF, "b", and WithCrLf in
  // the reader restores it. A lone CR stays, also as the last byte, where the length test keeps
  // the look-ahead inside the text.
  for (std::size_t i = 0; i < comment.size(); ++i)
    if (!(comment[i] == '\r' && i + 1 < comment.size() && comment[i + 1] == '\n')) text += comment[i];
  return text;
}

void WriteAttachments(const Builder& b, const Task& task, const HLXMLNode& element) {
  if (task.attachments.empty()) return;
  const HLXMLNode list = b.Element(element, "attachlist");
  for (const Attachment* attachment : task.attachments) {
    const HLXMLNode attach = b.Element(list, "attach");
    b.Text(attach, "name", attachment->name);
    b.Text(attach, "time", std::to_string(attachment->time));
    b.Text(attach, "size", std::to_string(attachment->size));
    b.Text(attach, "type", "attach");
  }
}

}  // namespace

void WriteInformation(const CUAData& document, const HLXMLDoc& dom, const HLXMLNode& root) {
  // The creator or the comment decides whether the element is written; a date, version or digest
  // alone does not bring it about.
  if (document.creator.empty() && document.comment.empty()) return;
  const Builder b(dom);
  const HLXMLNode information = b.Element(root, "information");
  b.TextIfSet(information, "creator", document.creator);
  b.TextIfSet(information, "comment", CommentText(document.comment));
  if (document.hasDate == 1) {
    std::tm local{};
    // localtime_r need not look at the zone setting itself, so this relies on the tzset call in
    // BuildDocument. It gives null when the year does not fit.
    if (!localtime_r(&document.date, &local)) Raise(ua_error::kSaveFailed);
    const HLXMLNode date = b.Element(information, "date");
    // Undoes the offsets of std::tm, as ReadDate applies them: 124 and 2 become year 2024 and
    // month 3.
    b.Text(date, "year", std::to_string(local.tm_year + 1900));
    b.Text(date, "month", std::to_string(local.tm_mon + 1));
    b.Text(date, "day", std::to_string(local.tm_mday));
  }
  b.TextIfSet(information, "version", document.informationVersion);
  if (document.hasDigest != 0) {
    const HLXMLNode digest = b.Element(information, "digest");
    b.Text(digest, "url", document.digestUrl);
    b.Text(digest, "name", document.digestName);
  }
}

void WriteBrowseList(const CUAData& document, const HLXMLDoc& dom, const HLXMLNode& root) {
  if (document.browseList.empty()) return;
  const Builder b(dom);
  const HLXMLNode list = b.Element(root, "browselist");
  for (const BrowseEntry* entry : document.browseList) {
    const HLXMLNode browse = b.Element(list, "browse");
    // A flag is written only when set, because YesFlag reads a missing attribute as 0.
    b.Flag(browse, "remote", entry->remote != 0);
    b.Text(browse, "title", entry->title);
    b.Text(browse, "target", entry->target);
    b.Text(browse, "description", entry->description);
    b.Flag(browse, "favorite", entry->favorite != 0);
  }
}

void WriteTask(const Task& task, const HLXMLDoc& dom, const HLXMLNode& taskList) {
  const Builder b(dom);
  const HLXMLNode element = b.Element(taskList, "task");
  b.Text(element, "name", task.name);
  const HLXMLNode destination = b.Element(element, "destination");
  const bool zip = task.destinationType != DestinationType::kSave;
  b.Text(destination, "type", NameOf(zip ? DestinationType::kZip : DestinationType::kSave));
  // The folder text goes out as stored, with any leading backslashes; folderChain is not used
  // here. The open flag belongs on this element, where ReadDestination looks for it.
  const HLXMLNode folder = b.Text(destination, "folder", task.destinationFolder);
  b.Flag(folder, "open", task.open != 0);
  if (task.destinationType == DestinationType::kZip) b.Text(destination, "filename", task.zipFileName);
  b.Flag(element, "synchronize", task.synchronize == 1);
  WriteUpdateRule(b, element, task.updateRule);
  const HLXMLNode sources = b.Element(element, "sourcelist");
  // The DOM already holds part of the task by now. That does no harm in BuildDocument, where the
  // exception discards the unsaved tree.
  if (task.sources.empty()) Raise(ua_error::kNoSource);
  for (const Source* source : task.sources) WriteSource(*source, dom, sources);
  WriteAttachments(b, task, element);
}

void WriteSource(const Source& source, const HLXMLDoc& dom, const HLXMLNode& sourceList) {
  const Builder b(dom);
  const HLXMLNode element = b.Element(sourceList, "source");
  b.Text(element, "name", source.name);
  // A protocol without a name is written as an attachment source, and keeps its server.
  const char* protocol = NameOf(source.protocol);
  b.Text(element, "protocol", protocol ? protocol : NameOf(Protocol::kAttachment));
  // Goes by the stored value, not by the name written above, which is how a protocol without a
  // name keeps its server.
  if (source.protocol != Protocol::kAttachment) {
    const HLXMLNode server = b.Element(element, "server");
    b.Text(server, "name", source.serverName);
    // Port 0 or less means none is set. Port and account go under the source, beside the server
    // element, where ReadSource expects them.
    if (source.port > 0) b.Text(element, "port", std::to_string(source.port));
    if (!source.accountName.empty()) {
      const HLXMLNode account = b.Text(element, "account", source.accountName);
      // The flag is kept only for the account "anonymous"; under another account name it is not
      // written.
      b.Flag(account, "inputmail", source.accountName == "anonymous" && source.inputMail == 1);
    }
  }
  if (source.fileLists.empty()) Raise(ua_error::kNoFileList);
  // The list gets the protocol because its set of attributes depends on it.
  for (const FileList* list : source.fileLists) WriteFileList(*list, dom, element, source.protocol);
}

void WriteFileList(const FileList& fileList, const HLXMLDoc& dom, const HLXMLNode& source, Protocol protocol) {
  const Builder b(dom);
  const HLXMLNode element = b.Element(source, "filelist");
  // The chain is joined into one text, which ReadFileList trims and splits again.
  if (!fileList.localFolder.empty()) b.Attribute(element, "localfolder", JoinFolderChain(fileList.localFolder));
  const bool http = protocol == Protocol::kHttp;
  if (!http) {
    // Anything but kGet is written as kMget, so an attribute is written for values outside these
    // two as well. HTTP lists carry no method or mode, and in exchange they alone carry
    // synchronize and the update rule at list level; the files' own settings are written for
    // either kind.
    b.Attribute(element, "method", NameOf(fileList.method == Method::kGet ? Method::kGet : Method::kMget));
    WriteTransferMode(b, element, fileList.transferMode);
  }
  if (fileList.hasRemoteFolder != 0) b.Attribute(element, "remotefolder", fileList.remoteFolder);
  if (http) {
    b.Flag(element, "synchronize", fileList.synchronize == 1);
    WriteUpdateRule(b, element, fileList.updateRule);
  }
  b.Text(element, "name", fileList.name);
  for (const File* file : fileList.files) WriteFile(b, *file, element);
}

HLXMLDoc BuildDocument(const CUAData& document) {
  HLXML xml;
  HLXMLDoc dom;
  HLXMLNode top;
  if (!xml.Create(dom, top)) Raise(ua_error::kSaveFailed);
  tzset();  // local times below follow the zone as it is now
  const Builder b(dom);
  // The first element has the document node as its parent, so the namespace is declared on it;
  // elements below find that declaration in scope and reuse it.
  const HLXMLNode root = b.Element(top, "Lattice");
  // Must be a text that LookupVersion accepts for this kind, or ReadDocument refuses the saved
  // file.
  b.Text(root, "version", "1");
  b.Text(root, "location", NameOf(document.localLocation != 0 ? Location::kLocal : Location::kRemote));
  // Encryption is noted only for a document that is an archive; without the element, the reader
  // sets the field to 0.
  if (document.archive != 0 && document.encryption != 0) b.Text(root, "encrypt", kYes);
  b.TextIfSet(root, "name", document.name);
  b.TextIfSet(root, "description", document.description);
  WriteInformation(document, dom, root);
  WriteBrowseList(document, dom, root);
  const HLXMLNode tasks = b.Element(root, "tasklist");
  if (document.tasks.empty()) Raise(ua_error::kNoTask);
  for (const Task* task : document.tasks) WriteTask(*task, dom, tasks);
  return dom;
}

void WriteDocument(const CUAData& document, const std::string& fileSystemPath) {
  // The build finishes or raises before Save is called, so a document that can't be built never
  // touches the file.
  if (!BuildDocument(document).Save(fileSystemPath)) Raise(ua_error::kSaveFailed);
}

void WriteDocument(const CUAData& document, std::FILE* out) {
  // Here too a failed build writes nothing; only a failing Save can leave part of the text in the
  // stream.
  if (!BuildDocument(document).Save(out)) Raise(ua_error::kSaveFailed);
}

}  // namespace ltc
