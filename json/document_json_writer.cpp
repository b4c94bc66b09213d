/*
 * Turns the document model into JSON text that mirrors its tree. One function for each kind of
 * object builds its JSON from the bottom up, and the parent moves the finished arrays in. Texts of
 * the model are converted to UTF-8 on the way, and coded values are written by name. For an
 * archive, attachments are matched to records by offset, and the records left over get a list of
 * their own. A key is left out where the reader tells absent from empty, as with a time, port,
 * date or digest.
 */
#include "json/document_json_writer.h"

#include <cstdio>
#include <ctime>
#include <set>
#include <string_view>

#include "json/json_keys.h"
#include "json/json_text.h"
#include "model/field_values.h"
#include "model/file_time.h"
#include "model/folder_path.h"
#include "platform/cp932.h"

namespace ltc {
namespace {

namespace key = json_key;
using Json = OrderedJson;

std::string Text(const std::string& cp932) { return Cp932ToUtf8OrRaw(cp932); }

// The name of a coded value; "" for a value the format names none of.
template <class E>
std::string Name(E value) {
  // NameOf gives null for a value without a name, and a std::string must not be built from null.
  const char* name = NameOf(value);
  return name ? name : "";
}

// Takes the value by value, so a finished array can be moved in without a copy. A second Put under
// the same name replaces the first.
void Put(Json& object, std::string_view name, Json value) { object[std::string(name)] = std::move(value); }

Json FileJson(const File& f) {
  Json j = Json::object();
  Put(j, key::kName, Text(f.name));
  Put(j, key::kRemote, Text(f.remoteName));
  Put(j, key::kBrowseId, Text(f.browseId));
  Put(j, key::kMode, Name(f.transferMode));
  Put(j, key::kSynchronize, f.synchronize == 1);
  // Leaving the key out is how a file without a time is told apart: the reader would hand a 0 to
  // SetFileTime as a real time.
  if (f.hasTime != 0 && f.year != 0) Put(j, key::kTime, FileTimeOf(f));
  Put(j, key::kUpdate, Name(f.updateRule));
  Put(j, key::kUncompress, Name(f.uncompressKind));
  return j;
}

// The format gives an HTTP file list no method or mode, any other no synchronize or update.
Json FileListJson(const FileList& l, bool http) {
  Json j = Json::object();
  Put(j, key::kName, Text(l.name));
  // A method other than mget is written as get. The "" of an HTTP list is read back as the
  // default, so a method or mode set on such a list is not carried over.
  Put(j, key::kMethod, http ? "" : Name(l.method == Method::kMget ? Method::kMget : Method::kGet));
  Put(j, key::kMode, http ? "" : Name(l.transferMode));
  Put(j, key::kRemoteFolder, Text(l.remoteFolder));
  Put(j, key::kLocalFolder, Text(JoinFolderChain(l.localFolder)));
  Put(j, key::kSynchronize, http && l.synchronize == 1);
  Put(j, key::kUpdate, http ? Name(l.updateRule) : "");
  Json files = Json::array();
  for (const File* f : l.files) files.push_back(FileJson(*f));
  Put(j, key::kFiles, std::move(files));
  return j;
}

Json SourceJson(const Source& s) {
  Json j = Json::object();
  Put(j, key::kName, Text(s.name));
  // A protocol without a name shows as an attachment source, as the Cairn writer writes it.
  const char* protocol = NameOf(s.protocol);
  // The fallback keeps the text readable, since the reader requires a protocol and checks its
  // name. Whether the lists count as HTTP is still judged by the real value below, so a source
  // without a named protocol shows method and mode.
  Put(j, key::kProtocol, protocol ? protocol : NameOf(Protocol::kAttachment));
  Put(j, key::kServer, Text(s.serverName));
  // The reader refuses port 0, so a source without a port has to omit the key.
  if (s.port > 0) Put(j, key::kPort, s.port);
  Put(j, key::kAccount, Text(s.accountName));
  Put(j, key::kInputMail, s.inputMail == 1);
  Json lists = Json::array();
  for (const FileList* l : s.fileLists) lists.push_back(FileListJson(*l, s.protocol == Protocol::kHttp));
  Put(j, key::kFileLists, std::move(lists));
  return j;
}

Json AttachmentJson(const Attachment& a, const std::vector<RecordFacts>& records) {
  Json j = Json::object();
  Put(j, key::kName, Text(a.name));
  Put(j, key::kDocumentSize, a.size);
  Put(j, key::kDocumentTime, a.time);
  // Stays null for an attachment that is not carried or whose offset matches no record; then just
  // the name, size and time are written. If two records had the same offset, the later one would
  // be taken.
  const RecordFacts* record = nullptr;
  if (a.carried)
    for (const RecordFacts& r : records)
      if (r.offset == a.entry.offset) record = &r;
  if (record) {
    Put(j, key::kStored, record->stored);
    Put(j, key::kCompressed, record->compressed);
    Put(j, key::kGzip, record->gzip);
    Put(j, key::kEncrypted, record->encrypted);
    // Omitted when the length could not be read, so that an unknown size does not show as 0.
    if (record->restored) Put(j, key::kSize, *record->restored);
  }
  return j;
}

Json TaskJson(const Task& k, const std::vector<RecordFacts>& records) {
  Json j = Json::object();
  // A destination other than zip is written as save, and the zip file name is then shown as ""
  // even if the model holds one.
  const bool zip = k.destinationType == DestinationType::kZip;
  Put(j, key::kName, Text(k.name));
  Put(j, key::kDestination, Name(zip ? DestinationType::kZip : DestinationType::kSave));
  Put(j, key::kFolder, Text(k.destinationFolder));
  Put(j, key::kZipFile, zip ? Text(k.zipFileName) : "");
  Put(j, key::kOpen, k.open == 1);
  Put(j, key::kSynchronize, k.synchronize == 1);
  Put(j, key::kUpdate, Name(k.updateRule));
  Json sources = Json::array();
  for (const Source* s : k.sources) sources.push_back(SourceJson(*s));
  Put(j, key::kSources, std::move(sources));
  Json attachments = Json::array();
  for (const Attachment* a : k.attachments) attachments.push_back(AttachmentJson(*a, records));
  Put(j, key::kAttachments, std::move(attachments));
  return j;
}

Json InformationJson(const CUAData& d) {
  Json j = Json::object();
  Put(j, key::kCreator, Text(d.creator));
  Put(j, key::kComment, Text(d.comment));
  std::tm local{};
  // Broken down in local time to match the reader, which takes the date as local midnight; reading
  // it back in another time zone gives another moment. Without a date, or if the conversion fails,
  // the key is left out.
  if (d.hasDate == 1 && localtime_r(&d.date, &local)) {
    char date[48];
    // tm counts years from 1900 and months from 0, so 124, 1 and 29 give "2024-02-29". The buffer
    // holds even three ints of 11 characters, two dashes and the terminator, 36 bytes.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    Put(j, key::kDate, date);
  }
  Put(j, key::kVersion, Text(d.informationVersion));
  if (d.hasDigest != 0) {
    Json digest = Json::object();
    Put(digest, key::kUrl, Text(d.digestUrl));
    Put(digest, key::kName, Text(d.digestName));
    Put(j, key::kDigest, std::move(digest));
  }
  return j;
}

// The records that no attachment of |d| carries.
Json UnnamedRecordsJson(const CUAData& d, const std::vector<RecordFacts>& records) {
  // The offsets of all tasks are gathered before the first record is judged, since a record may be
  // carried by an attachment of any task.
  std::set<std::int64_t> carried;
  for (const Task* task : d.tasks)
    for (const Attachment* a : task->attachments)
      if (a->carried) carried.insert(a->entry.offset);
  Json j = Json::array();
  for (const RecordFacts& r : records) {
    if (carried.contains(r.offset)) continue;
    Json record = Json::object();
    // Put in without Text(), because a record's name is already UTF-8, unlike the texts of the
    // model.
    Put(record, key::kName, r.name);
    Put(record, key::kOffset, r.offset);
    Put(record, key::kStored, r.stored);
    Put(record, key::kEncrypted, r.encrypted);
    j.push_back(std::move(record));
  }
  return j;
}

}  // namespace

std::string WriteDocumentJson(const CUAData& d, bool archive, const std::vector<RecordFacts>& records) {
  Json j = Json::object();
  Put(j, key::kFormat, archive ? key::kFormatArchive : key::kFormatCairn);
  Put(j, key::kName, Text(d.name));
  Put(j, key::kDescription, Text(d.description));
  // Only 1 means local; other values are written as remote.
  Put(j, key::kLocation, Name(d.localLocation == 1 ? Location::kLocal : Location::kRemote));
  Put(j, key::kEncrypt, d.encryption != 0);
  Put(j, key::kInformation, InformationJson(d));
  Json browse = Json::array();
  for (const BrowseEntry* b : d.browseList) {
    Json entry = Json::object();
    Put(entry, key::kTitle, Text(b->title));
    Put(entry, key::kTarget, Text(b->target));
    Put(entry, key::kDescription, Text(b->description));
    Put(entry, key::kRemote, b->remote != 0);
    Put(entry, key::kFavorite, b->favorite != 0);
    browse.push_back(std::move(entry));
  }
  Put(j, key::kBrowse, std::move(browse));
  Json tasks = Json::array();
  for (const Task* k : d.tasks) tasks.push_back(TaskJson(*k, records));
  Put(j, key::kTasks, std::move(tasks));
  // Written for an archive even when empty. The reader takes the key but only checks that its
  // elements are objects, so these records do not come back from the text.
  if (archive) Put(j, key::kUnnamedRecords, UnnamedRecordsJson(d, records));
  return DumpJson(j);
}

}  // namespace ltc
