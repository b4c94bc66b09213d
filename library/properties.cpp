/*
 * Reads and writes single fields of a library's objects, addressed by object id and property
 * number. Each accessor looks up the entry, passes stores, accounts and proxies on to the store
 * functions where it serves them, and otherwise selects the field by the entry's kind and then by
 * the property. Setters report a refusal by throwing CLTCException; getters return false for a
 * property they do not produce, though a bad id still raises. A document tree is built by creating
 * objects first and then setting list properties, which link an existing object to its parent by
 * id.
 */
#include "library/properties.h"

#include "library/ltclib.h"
#include "model/exceptions.h"
#include "model/file_time.h"
#include "model/folder_path.h"
#include "library/store_properties.h"
#include "library/value_codes.h"

namespace ltc {
namespace {


// Being noreturn, it lets Coded read the optional straight after its test.
[[noreturn]] void Raise(int index) { throw CLTCException(index); }

// The value that |code| stands for; raises when no value of |E| has that code.
template <class E>
E Coded(int code) {
  const std::optional<E> value = ValueOfCode<E>(code);
  if (!value) Raise(ltc_error::kBadValue);
  return *value;
}

// Only 0 and 1 pass; 2 raises and is not taken as true.
int Flag(int value) {
  if (value != 0 && value != 1) Raise(ltc_error::kBadValue);
  return value;
}

// The payload of |id| when it is an object of |kind|; otherwise raises |index|.
template <class T>
T* LinkTarget(CLibrary& library, int id, int kind, int index) {
  // The range is tested before Entry is called, so that a bad link raises the caller's own error
  // and not the one for an unknown object. With three objects in the table, ids 0 to 2 pass and 3
  // raises |index|.
  if (id < 0 || id >= library.ObjectCount()) Raise(index);
  ObjectEntry& entry = library.Entry(id);
  if (entry.kind != kind) Raise(index);
  // The cast checks nothing itself. It relies on the kind test above, so |T| and |kind| must
  // always be passed as a matching pair.
  return static_cast<T*>(entry.object);
}

// The entry of |id| for a property access; raises 1 for an id outside the table.
ObjectEntry& EntryFor(CLibrary& library, int id) { return library.Entry(id); }

// These kinds are handled by the store functions, so the accessors test for them before their own
// switch, which has no case for them.
bool IsStanding(int kind) { return kind == kKindStore || kind == kKindAccount || kind == kKindProxy; }

}  // namespace

void SetIntProperty(CLibrary& library, int id, int property, int value) {
  ObjectEntry& entry = EntryFor(library, id);
  if (IsStanding(entry.kind)) return SetStoreIntProperty(library, entry, property, value);
  switch (entry.kind) {
    case kKindDocument: {
      // The document's fields lie in the library itself, so this case uses library.document and
      // not entry.object as the other kinds do.
      CUAData& doc = library.document;
      switch (property) {
        case LTC_PROP_LOCATION: doc.localLocation = static_cast<int>(Coded<Location>(value)); return;
        case LTC_PROP_TASK_LIST:
          // Setting a list property appends and never replaces: the same id set twice is listed
          // twice. LinkTarget runs before push_back, so a refused id leaves the list unchanged.
          // The list holds a pointer to the object in the table, so later changes made through the
          // task's id show in the document too.
          doc.tasks.push_back(LinkTarget<Task>(library, value, kKindTask, ltc_error::kBadTask));
          return;
        case LTC_PROP_BROWSE_LIST:
          doc.browseList.push_back(LinkTarget<BrowseEntry>(library, value, kKindBrowse, ltc_error::kBadBrowse));
          return;
      }
      // An accepted property returns from inside its case; leaving the switch means that this kind
      // has no such property, and the last line raises.
      break;
    }
    case kKindTask: {
      auto& task = *static_cast<Task*>(entry.object);
      switch (property) {
        case LTC_PROP_DESTINATION_TYPE: task.destinationType = Coded<DestinationType>(value); return;
        case LTC_PROP_OPEN: task.open = Flag(value); return;
        case LTC_PROP_UPDATE_RULE: task.updateRule = Coded<UpdateRule>(value); return;
        case LTC_PROP_SYNCHRONIZE: task.synchronize = Flag(value); return;
        case LTC_PROP_SOURCES:
          task.sources.push_back(LinkTarget<Source>(library, value, kKindSource, ltc_error::kBadSource));
          return;
        case LTC_PROP_ATTACHMENTS:
          task.attachments.push_back(
              LinkTarget<Attachment>(library, value, kKindAttachment, ltc_error::kBadAttachment));
          return;
      }
      break;
    }
    case kKindSource: {
      auto& source = *static_cast<Source*>(entry.object);
      switch (property) {
        case LTC_PROP_PROTOCOL: source.protocol = Coded<Protocol>(value); return;
        // Only the low 16 bits are kept and nothing is refused: 65616 is stored as 80, and -1 as
        // 65535. The unsigned cast comes first so that a negative value has a defined bit pattern.
        case LTC_PROP_PORT: source.port = static_cast<int>(static_cast<unsigned>(value) & 0xFFFFu); return;
        case LTC_PROP_FILE_LISTS:
          source.fileLists.push_back(
              LinkTarget<FileList>(library, value, kKindFileList, ltc_error::kBadFileList));
          return;
      }
      break;
    }
    case kKindFileList: {
      auto& list = *static_cast<FileList*>(entry.object);
      switch (property) {
        case LTC_PROP_UPDATE_RULE: list.updateRule = Coded<UpdateRule>(value); return;
        case LTC_PROP_SYNCHRONIZE: list.synchronize = Flag(value); return;
        case LTC_PROP_METHOD: list.method = Coded<Method>(value); return;
        case LTC_PROP_TRANSFER_MODE: list.transferMode = Coded<TransferMode>(value); return;
        case LTC_PROP_FILES:
          list.files.push_back(LinkTarget<File>(library, value, kKindFile, ltc_error::kBadFile));
          return;
      }
      break;
    }
    case kKindFile: {
      auto& file = *static_cast<File*>(entry.object);
      switch (property) {
        // This case never raises: for -5, or when SetFileTime returns false, synchronize stays as
        // it was and the caller still sees success.
        case LTC_PROP_FILE_TIME:
          // A negative time is ignored; a stored one switches synchronizing on.
          if (value >= 0 && SetFileTime(file, value)) file.synchronize = 1;
          return;
        case LTC_PROP_UPDATE_RULE: file.updateRule = Coded<UpdateRule>(value); return;
        case LTC_PROP_SYNCHRONIZE: file.synchronize = Flag(value); return;
        case LTC_PROP_TRANSFER_MODE: file.transferMode = Coded<TransferMode>(value); return;
        case LTC_PROP_UNCOMPRESS: file.uncompressKind = Coded<UncompressKind>(value); return;
      }
      break;
    }
    case kKindAttachment: {
      auto& attachment = *static_cast<Attachment*>(entry.object);
      switch (property) {
        // Time and size are stored as given, with no range test; negative numbers are kept.
        case LTC_PROP_ATTACHMENT_TIME: attachment.time = value; return;
        case LTC_PROP_ATTACHMENT_SIZE: attachment.size = value; return;
      }
      break;
    }
    case kKindBrowse: {
      auto& browse = *static_cast<BrowseEntry*>(entry.object);
      switch (property) {
        // Unlike the synchronize flags, these two do not go through Flag, so values other than 0
        // and 1 are stored and read back as they are.
        case LTC_PROP_BROWSE_REMOTE: browse.remote = value; return;
        case LTC_PROP_BROWSE_FAVORITE: browse.favorite = value; return;
      }
      break;
    }
    // A kind without a case raises this error whatever the property is, which tells it apart from
    // a known kind with an unknown property.
    default:
      Raise(ltc_error::kNoProperties);
  }
  Raise(ltc_error::kBadProperty);
}

// Most cases only choose the field to write, and the single assignment at the end does the work.
// Properties that need more than a plain copy do it in their case and return.
void SetTextProperty(CLibrary& library, int id, int property, const char* text) {
  ObjectEntry& entry = EntryFor(library, id);
  // The store function gets the caller's pointer itself, before null is turned into an empty text.
  if (IsStanding(entry.kind)) return SetStoreTextProperty(library, entry, property, text);
  const std::string value = text ? text : "";
  // Stays null when no property matches, which is how the end of the function recognises an
  // unknown one.
  std::string* field = nullptr;
  switch (entry.kind) {
    case kKindDocument: {
      CUAData& doc = library.document;
      switch (property) {
        case LTC_PROP_NAME: field = &doc.name; break;
        case LTC_PROP_CREATOR: field = &doc.creator; break;
        case LTC_PROP_COMMENT: field = &doc.comment; break;
        case LTC_PROP_ENCRYPTION_CODE:
          // The raw pointer is passed, not |value|, so SetEncryptionCode can tell null from an
          // empty text. Its false result becomes an exception, because this function has no return
          // value to report it with.
          if (!library.SetEncryptionCode(text)) Raise(ltc_error::kBadCode);
          return;
      }
      break;
    }
    case kKindTask: {
      auto& task = *static_cast<Task*>(entry.object);
      switch (property) {
        case LTC_PROP_NAME: field = &task.name; break;
        case LTC_PROP_DESTINATION_FOLDER: field = &task.destinationFolder; break;
        case LTC_PROP_ZIP_FILE_NAME: field = &task.zipFileName; break;
      }
      break;
    }
    case kKindSource: {
      auto& source = *static_cast<Source*>(entry.object);
      switch (property) {
        case LTC_PROP_NAME: field = &source.name; break;
        case LTC_PROP_SERVER_NAME: field = &source.serverName; break;
        case LTC_PROP_ACCOUNT_NAME: field = &source.accountName; break;
      }
      break;
    }
    case kKindFileList: {
      auto& list = *static_cast<FileList*>(entry.object);
      switch (property) {
        case LTC_PROP_NAME: field = &list.name; break;
        case LTC_PROP_REMOTE_FOLDER: field = &list.remoteFolder; break;
        // The local folder is kept as a chain of folders and not as one text, so it is split here
        // and joined again by GetTextProperty.
        case LTC_PROP_LOCAL_FOLDER: list.localFolder = SplitFolderPath(value); return;
      }
      break;
    }
    case kKindFile: {
      auto& file = *static_cast<File*>(entry.object);
      switch (property) {
        case LTC_PROP_FILE_NAME: field = &file.name; break;
        case LTC_PROP_REMOTE_NAME: field = &file.remoteName; break;
        case LTC_PROP_BROWSE_ID: field = &file.browseId; break;
      }
      break;
    }
    case kKindAttachment: {
      auto& attachment = *static_cast<Attachment*>(entry.object);
      switch (property) {
        case LTC_PROP_NAME: field = &attachment.name; break;
        case LTC_PROP_DISPLAY_PATH: field = &attachment.displayPath; break;
        case LTC_PROP_SOURCE_PATH: field = &attachment.sourcePath; break;
      }
      break;
    }
    case kKindBrowse: {
      auto& browse = *static_cast<BrowseEntry*>(entry.object);
      switch (property) {
        case LTC_PROP_BROWSE_TARGET: field = &browse.target; break;
        case LTC_PROP_BROWSE_TITLE: field = &browse.title; break;
        case LTC_PROP_BROWSE_DESCRIPTION: field = &browse.description; break;
      }
      break;
    }
    default:
      Raise(ltc_error::kNoProperties);
  }
  // This test must come before the assignment, which would otherwise write through a null pointer.
  if (!field) Raise(ltc_error::kBadProperty);
  *field = value;
}

bool GetIntProperty(CLibrary& library, int id, int property, int* value) {
  const ObjectEntry& entry = EntryFor(library, id);
  if (IsStanding(entry.kind)) return GetStoreIntProperty(entry, property, value);
  // Stays empty until a property matches, so that a legitimate 0 differs from "not produced". The
  // tests in each case compare one property with different numbers, so at most one of them
  // applies.
  std::optional<int> result;
  switch (entry.kind) {
    case kKindDocument: {
      const CUAData& doc = library.document;
      // The stored number is reduced to two answers: 1 reads as local, and any other value, such
      // as 0 or 2, as remote.
      if (property == LTC_PROP_LOCATION)
        result = CodeOrValue(doc.localLocation == 1 ? Location::kLocal : Location::kRemote);
      if (property == LTC_PROP_HAS_DIGEST) result = doc.hasDigest;
      break;
    }
    case kKindTask: {
      const auto& task = *static_cast<const Task*>(entry.object);
      if (property == LTC_PROP_DESTINATION_TYPE) result = CodeOrValue(task.destinationType);
      if (property == LTC_PROP_OPEN) result = task.open;
      if (property == LTC_PROP_UPDATE_RULE) result = CodeOrValue(task.updateRule);
      if (property == LTC_PROP_SYNCHRONIZE) result = task.synchronize;
      break;
    }
    case kKindSource: {
      const auto& source = *static_cast<const Source*>(entry.object);
      // A source's update rule and synchronize flag can be read here, but SetIntProperty has no
      // case for them on a source.
      if (property == LTC_PROP_UPDATE_RULE) result = CodeOrValue(source.updateRule);
      if (property == LTC_PROP_SYNCHRONIZE) result = source.synchronize;
      if (property == LTC_PROP_PROTOCOL) result = CodeOrValue(source.protocol);
      if (property == LTC_PROP_PORT) result = source.port;
      if (property == LTC_PROP_INPUT_MAIL) result = source.inputMail;
      break;
    }
    case kKindFile: {
      const auto& file = *static_cast<const File*>(entry.object);
      // A year of 0 marks a file without a time. The property is then not produced and the caller
      // gets false instead of a made-up time; LTC_PROP_HAS_TIME still answers for such a file.
      if (property == LTC_PROP_FILE_TIME && file.year != 0) result = static_cast<int>(FileTimeOf(file));
      if (property == LTC_PROP_HAS_TIME) result = file.hasTime;
      if (property == LTC_PROP_UPDATE_RULE) result = CodeOrValue(file.updateRule);
      if (property == LTC_PROP_SYNCHRONIZE) result = file.synchronize;
      if (property == LTC_PROP_TRANSFER_MODE) result = CodeOrValue(file.transferMode);
      break;
    }
    // File lists, attachments and browse entries end here: their numbers can be set but are not
    // read back by this function, which returns false for them without raising.
    default:
      break;
  }
  if (!result) return false;
  // |value| may be null when the caller only wants to know whether the property is produced. On
  // false it is left untouched.
  if (value) *value = *result;
  return true;
}

bool GetTextProperty(CLibrary& library, int id, int property, std::string* text) {
  const ObjectEntry& entry = EntryFor(library, id);
  if (IsStanding(entry.kind)) return GetStoreTextProperty(entry, property, text);
  // An optional again, because an empty text is a valid result and must differ from a property
  // that is not produced.
  std::optional<std::string> result;
  switch (entry.kind) {
    case kKindDocument: {
      const CUAData& doc = library.document;
      if (property == LTC_PROP_NAME) result = doc.name;
      if (property == LTC_PROP_CREATOR) result = doc.creator;
      if (property == LTC_PROP_COMMENT) result = doc.comment;
      if (property == LTC_PROP_DIGEST_URL) result = doc.digestUrl;
      if (property == LTC_PROP_DIGEST_NAME) result = doc.digestName;
      break;
    }
    case kKindTask: {
      const auto& task = *static_cast<const Task*>(entry.object);
      if (property == LTC_PROP_NAME) result = task.name;
      if (property == LTC_PROP_DESTINATION_FOLDER) result = task.destinationFolder;
      if (property == LTC_PROP_ZIP_FILE_NAME) result = task.zipFileName;
      break;
    }
    case kKindSource: {
      const auto& source = *static_cast<const Source*>(entry.object);
      if (property == LTC_PROP_NAME) result = source.name;
      if (property == LTC_PROP_SERVER_NAME) result = source.serverName;
      if (property == LTC_PROP_ACCOUNT_NAME) result = source.accountName;
      break;
    }
    case kKindFileList: {
      const auto& list = *static_cast<const FileList*>(entry.object);
      if (property == LTC_PROP_NAME) result = list.name;
      if (property == LTC_PROP_REMOTE_FOLDER) result = list.remoteFolder;
      // The text is rebuilt from the chain that SetTextProperty split, so it is JoinFolderChain's
      // form that comes back, not a stored copy of the text once set.
      if (property == LTC_PROP_LOCAL_FOLDER) result = JoinFolderChain(list.localFolder);
      break;
    }
    case kKindFile: {
      const auto& file = *static_cast<const File*>(entry.object);
      if (property == LTC_PROP_FILE_NAME) result = file.name;
      if (property == LTC_PROP_REMOTE_NAME) result = file.remoteName;
      if (property == LTC_PROP_BROWSE_ID) result = file.browseId;
      break;
    }
    // Attachments and browse entries have no readable text here, although SetTextProperty accepts
    // several for them.
    default:
      break;
  }
  if (!result) return false;
  // |result| is a local copy, so moving from it leaves the document's own text unchanged.
  if (text) *text = std::move(*result);
  return true;
}

bool GetFolderText(CLibrary& library, int id, int property, int n, std::string* text) {
  const ObjectEntry& entry = EntryFor(library, id);
  // Any other kind or property gives false, stores, accounts and proxies included; only an id
  // outside the table raises.
  if (entry.kind != kKindTask || property != LTC_PROP_DESTINATION_FOLDER) return false;
  const auto& task = *static_cast<const Task*>(entry.object);
  // A negative |n| asks for the whole folder text, and 0 upwards for one part of the chain. Both
  // branches write through |text| without a null test, so the caller must supply a string, as the
  // C operation does with its local one.
  if (n < 0) {
    *text = task.destinationFolder;
    return true;
  }
  // |n| is not negative here, so the cast keeps its value. With a chain of two folders, 0 and 1
  // give names and 2 gives false, so a caller can count up until the first false. The chain is a
  // field apart from destinationFolder: setting that text through SetTextProperty does not change
  // it.
  if (static_cast<std::size_t>(n) >= task.folderChain.size()) return false;
  *text = task.folderChain[static_cast<std::size_t>(n)].name;
  return true;
}

}  // namespace ltc
