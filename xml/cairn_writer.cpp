/*
 * Writes a document as XML in one pass, top down: its own fields, information and browse list,
 * then each task with its sources, their file lists and files, and last the task's attachments.
 * The functions share one Writer, which converts texts and passes them to a MarkupStream, so they
 * depend on call order: attributes come straight after an element's start, and each start needs
 * its end. A text that cannot be converted or an empty required list raises in mid-output; the
 * overload taking a path therefore writes through a ReplacingFile and commits it only at the end.
 */
#include "xml/cairn_writer.h"

#include <ctime>
#include <string_view>

#include "model/exceptions.h"
#include "model/folder_path.h"
#include "xml/cairn_values.h"
#include "model/file_time.h"
#include "platform/failure_detail.h"
#include "platform/temp_file.h"
#include "xml/document_kinds.h"
#include "xml/dom_text.h"
#include "xml/hlxml.h"
#include "xml/markup_stream.h"

namespace ltc {
namespace {

[[noreturn]] void Raise(int row) { throw CUAException(row); }

// Elements, text elements and attributes of the Cairn namespace, their texts
// given in code page 932 and checked as the DOM checks them.
class Writer {
 public:
  explicit Writer(std::FILE* out) : out_(out) {}

  void Element(std::string_view name) { out_.Start(name); }
  void End() { out_.End(); }
  // The conversion runs while the argument is built, before the element starts, so a text that
  // raises leaves no element opened for it.
  void Text(std::string_view name, std::string_view text) { Converted(name, ToDomText(text)); }
  // A text element whose text is already converted.
  void Converted(std::string_view name, const std::string& domText) {
    out_.Start(name);
    Content(domText);
  }
  // The converted text of the element just started, which it ends.
  void Content(const std::string& domText) {
    out_.Text(domText);
    out_.End();
  }
  void TextIfSet(std::string_view name, const std::string& text) {
    if (!text.empty()) Text(name, text);
  }
  void Attribute(std::string_view name, std::string_view value) { out_.Attribute(name, ToDomText(value)); }
  void Flag(std::string_view name, bool set) {
    if (set) Attribute(name, kYes);
  }
  // The attribute for a value the format names; none for another.
  template <class E>
  void Coded(std::string_view name, E value) {
    if (const char* text = NameOf(value)) Attribute(name, text);
  }
  void Finish() { out_.Finish(); }

 private:
  MarkupStream out_;
};

// Update rules, transfer modes and uncompress kinds are written only for the
// values that the format names; "auto" and the reader-only kinds never are.
void WriteUpdateRule(Writer& w, UpdateRule rule) { w.Coded("update", rule); }
void WriteTransferMode(Writer& w, TransferMode mode) {
  if (mode != TransferMode::kAuto) w.Coded("mode", mode);
}

void WriteFile(Writer& w, const File& file) {
  // The remote name is checked before the attributes, as it comes first in the file's parts.
  const std::string remote = ToDomText(file.remoteName);
  w.Element("file");
  if (!file.name.empty()) w.Attribute("name", file.name);
  if (!file.folder.empty()) w.Attribute("folder", file.folder);
  if (!file.browseId.empty()) w.Attribute("browseid", file.browseId);
  WriteTransferMode(w, file.transferMode);
  if (file.synchronize == 1) w.Attribute("synchronize", kYes);
  WriteUpdateRule(w, file.updateRule);
  if (file.uncompressKind == UncompressKind::kZip) w.Coded("uncompress", file.uncompressKind);
  w.Converted("remote", remote);
  // ReadFileTime takes this count of seconds back; it is written only for a synchronized file that
  // has a time.
  if (file.synchronize == 1 && file.hasTime != 0) w.Text("time", std::to_string(FileTimeOf(file)));
  w.End();
}

// The comment with its CR LF line ends as line feeds, which the file gets as
// CR LF again and the reader turns back into CR LF.
std::string CommentText(const std::string& comment) {
  std::string text;
  // Only a CR directly before an LF is dropped: a, CR, LF, b becomes a, LF, b, while a lone CR
  // stays.
  for (std::size_t i = 0; i < comment.size(); ++i)
    if (!(comment[i] == '\r' && i + 1 < comment.size() && comment[i + 1] == '\n')) text += comment[i];
  return text;
}

void WriteAttachments(Writer& w, const Task& task) {
  if (task.attachments.empty()) return;
  w.Element("attachlist");
  for (const Attachment* attachment : task.attachments) {
    w.Element("attach");
    w.Text("name", attachment->name);
    w.Text("time", std::to_string(attachment->time));
    w.Text("size", std::to_string(attachment->size));
    w.Text("type", "attach");
    w.End();
  }
  w.End();
}

void WriteInformation(Writer& w, const CUAData& document) {
  // Creator and comment decide for the whole block: when both are empty, the date, version and
  // digest are left out with them.
  if (document.creator.empty() && document.comment.empty()) return;
  w.Element("information");
  w.TextIfSet("creator", document.creator);
  w.TextIfSet("comment", CommentText(document.comment));
  if (document.hasDate == 1) {
    std::tm local{};
    // The reverse of ReadDate: the stored time becomes a local calendar day, with tm_year 124
    // written as 2024 and tm_mon 2 as 3.
    if (!localtime_r(&document.date, &local)) Raise(ua_error::kSaveFailed);
    w.Element("date");
    w.Text("year", std::to_string(local.tm_year + 1900));
    w.Text("month", std::to_string(local.tm_mon + 1));
    w.Text("day", std::to_string(local.tm_mday));
    w.End();
  }
  w.TextIfSet("version", document.informationVersion);
  if (document.hasDigest != 0) {
    w.Element("digest");
    w.Text("url", document.digestUrl);
    w.Text("name", document.digestName);
    w.End();
  }
  w.End();
}

void WriteBrowseList(Writer& w, const CUAData& document) {
  if (document.browseList.empty()) return;
  w.Element("browselist");
  for (const BrowseEntry* entry : document.browseList) {
    w.Element("browse");
    w.Flag("remote", entry->remote != 0);
    w.Flag("favorite", entry->favorite != 0);
    w.Text("title", entry->title);
    w.Text("target", entry->target);
    w.Text("description", entry->description);
    w.End();
  }
  w.End();
}

void WriteFileList(Writer& w, const FileList& fileList, Protocol protocol) {
  w.Element("filelist");
  if (!fileList.localFolder.empty()) w.Attribute("localfolder", JoinFolderChain(fileList.localFolder));
  // HTTP lists and the others carry different attributes: HTTP has synchronize and update, the
  // others method and mode.
  const bool http = protocol == Protocol::kHttp;
  if (!http) {
    // A method other than kGet goes out under kMget's name, so a list that is not HTTP always
    // states one.
    w.Attribute("method", NameOf(fileList.method == Method::kGet ? Method::kGet : Method::kMget));
    WriteTransferMode(w, fileList.transferMode);
  }
  if (fileList.hasRemoteFolder != 0) w.Attribute("remotefolder", fileList.remoteFolder);
  if (http) {
    w.Flag("synchronize", fileList.synchronize == 1);
    WriteUpdateRule(w, fileList.updateRule);
  }
  w.Text("name", fileList.name);
  for (const File* file : fileList.files) WriteFile(w, *file);
  w.End();
}

void WriteSource(Writer& w, const Source& source) {
  w.Element("source");
  w.Text("name", source.name);
  // A protocol without a name is written as an attachment source, and keeps its server.
  const char* protocol = NameOf(source.protocol);
  w.Text("protocol", protocol ? protocol : NameOf(Protocol::kAttachment));
  if (source.protocol != Protocol::kAttachment) {
    w.Element("server");
    w.Text("name", source.serverName);
    w.End();
    // A port of 0 counts as none: the element is left out, and the reader then leaves source.port
    // alone.
    if (source.port > 0) w.Text("port", std::to_string(source.port));
    if (!source.accountName.empty()) {
      // Text cannot be used here, as the flag has to go between the element's start and its text;
      // converting first still lets a bad text raise before the element starts.
      const std::string account = ToDomText(source.accountName);
      w.Element("account");
      // The flag goes out only for the account name "anonymous"; with another name it is dropped
      // even when set.
      w.Flag("inputmail", source.accountName == "anonymous" && source.inputMail == 1);
      w.Content(account);
    }
  }
  // Part of the source is already out when this raises, so a caller writing to its own stream is
  // left with an incomplete document.
  if (source.fileLists.empty()) Raise(ua_error::kNoFileList);
  for (const FileList* list : source.fileLists) WriteFileList(w, *list, source.protocol);
  w.End();
}

void WriteTask(Writer& w, const Task& task) {
  w.Element("task");
  w.Flag("synchronize", task.synchronize == 1);
  WriteUpdateRule(w, task.updateRule);
  w.Text("name", task.name);
  w.Element("destination");
  const bool zip = task.destinationType != DestinationType::kSave;
  w.Text("type", NameOf(zip ? DestinationType::kZip : DestinationType::kSave));
  const std::string folder = ToDomText(task.destinationFolder);
  w.Element("folder");
  w.Flag("open", task.open != 0);
  w.Content(folder);
  // The reader refuses a zip destination without this element, so it is written even when the name
  // is empty.
  if (task.destinationType == DestinationType::kZip) w.Text("filename", task.zipFileName);
  w.End();
  w.Element("sourcelist");
  if (task.sources.empty()) Raise(ua_error::kNoSource);
  for (const Source* source : task.sources) WriteSource(w, *source);
  w.End();
  WriteAttachments(w, task);
  w.End();
}

}  // namespace

void WriteDocument(const CUAData& document, std::FILE* out) {
  const char* nameSpace = KindNamespace(kCairnDocumentKind);
  if (!nameSpace) Raise(ua_error::kSaveFailed);
  // localtime_r, unlike localtime, need not read the time zone setting itself.
  tzset();  // local times below follow the zone as it is now
  Writer w(out);
  w.Element("Lattice");
  w.Attribute("xmlns", nameSpace);
  w.Text("version", "1");
  w.Text("location", NameOf(document.localLocation != 0 ? Location::kLocal : Location::kRemote));
  // The element is written only when the archive and encryption fields are both set; the reader
  // takes its absence as no encryption.
  if (document.archive != 0 && document.encryption != 0) w.Text("encrypt", kYes);
  w.TextIfSet("name", document.name);
  w.TextIfSet("description", document.description);
  WriteInformation(w, document);
  WriteBrowseList(w, document);
  w.Element("tasklist");
  if (document.tasks.empty()) Raise(ua_error::kNoTask);
  for (const Task* task : document.tasks) WriteTask(w, *task);
  w.End();
  w.End();
  w.Finish();
}

void WriteDocument(const CUAData& document, const std::string& fileSystemPath) {
  auto file = ReplacingFile::Open(fileSystemPath);
  if (!file) Raise(ua_error::kSaveFailed);
  try {
    WriteDocument(document, file->file());
  } catch (const CUAException& e) {
    // The path is noted only for a save failure, since the other rows concern the document's
    // content; the bare throw passes on the same exception with its row.
    if (e.index() == ua_error::kSaveFailed) NoteFailedFile(fileSystemPath);
    throw;
  }
  // Reached only when the whole document was written; an exception skips it, and a file already at
  // the path stays as it was.
  if (!file->Commit()) Raise(ua_error::kSaveFailed);
}

}  // namespace ltc
