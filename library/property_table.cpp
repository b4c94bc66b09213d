#include "library/property_table.h"

#include <type_traits>

#include "library/ltclib.h"
#include "library/property_codecs.h"
#include "model/exceptions.h"

namespace ltc {
namespace {

constexpr unsigned kSet = kReachSet;
constexpr unsigned kGet = kReachGet;
constexpr unsigned kSetGet = kReachSet | kReachGet;
constexpr unsigned kSetToolRead = kReachSet | kReachToolRead;

// The object of class |T| behind |entry|: the library's document, or the entry's payload.
template <class T>
T& ObjectOf(CLibrary& library, ObjectEntry& entry) {
  if constexpr (std::is_same_v<T, CUAData>)
    return library.document;
  else
    return *static_cast<T*>(entry.object);
}
template <class T>
const T& ObjectOf(const CLibrary& library, const ObjectEntry& entry) {
  if constexpr (std::is_same_v<T, CUAData>)
    return library.document;
  else
    return *static_cast<const T*>(entry.object);
}

// A field of an object: the member |Member| of its class.
template <auto Member>
struct MemberField;
template <class T, class F, F T::*Member>
struct MemberField<Member> {
  using Object = T;
  static F& Of(T& object) { return object.*Member; }
  static const F& Of(const T& object) { return object.*Member; }
};

// The whole object as the field, for codecs that read several members.
template <class T>
struct WholeObject {
  using Object = T;
  static T& Of(T& object) { return object; }
  static const T& Of(const T& object) { return object; }
};

template <class Codec, class Field>
concept Readable = requires(const typename Field::Object& object) { Codec::Get(Field::Of(object)); };

// The row of |property| on |Field| under |Codec|.
template <class Field, class Codec>
constexpr PropertyRow MakeRow(int property, unsigned reach, int errorRow) {
  using T = typename Field::Object;
  PropertyRow row{kKindOf<T>, property, Codec::kForm, reach, errorRow, nullptr, nullptr, nullptr, nullptr, nullptr};
  const bool read = (reach & (kReachGet | kReachToolRead)) != 0;
  if constexpr (Codec::kForm == PropertyForm::kInt) {
    if (reach & kReachSet)
      row.setInt = [](CLibrary& library, ObjectEntry& entry, int value) {
        return Codec::Set(library, Field::Of(ObjectOf<T>(library, entry)), value);
      };
    if constexpr (Readable<Codec, Field>)
      if (read)
        row.getInt = [](const CLibrary& library, const ObjectEntry& entry) -> std::optional<int> {
          return Codec::Get(Field::Of(ObjectOf<T>(library, entry)));
        };
  } else {
    if (reach & kReachSet)
      row.setText = [](CLibrary& library, ObjectEntry& entry, const char* text) {
        return Codec::Set(library, Field::Of(ObjectOf<T>(library, entry)), text);
      };
    if constexpr (Readable<Codec, Field>)
      if (read)
        row.getText = [](const CLibrary& library, const ObjectEntry& entry) -> std::optional<std::string> {
          return Codec::Get(Field::Of(ObjectOf<T>(library, entry)));
        };
  }
  return row;
}

// A row whose field is the member |Member|.
template <auto Member, class Codec>
constexpr PropertyRow Row(int property, unsigned reach, int errorRow = ltc_error::kBadValue) {
  return MakeRow<MemberField<Member>, Codec>(property, reach, errorRow);
}

// A row whose codec reads and writes the object of class |T| as a whole.
template <class T, class Codec>
constexpr PropertyRow WholeRow(int property, unsigned reach, int errorRow = ltc_error::kBadValue) {
  return MakeRow<WholeObject<T>, Codec>(property, reach, errorRow);
}

// |row| with the folder chain |Chain| that GetFolderText reads beside its text.
template <auto Chain>
constexpr PropertyRow WithFolders(PropertyRow row) {
  using Field = MemberField<Chain>;
  using T = typename Field::Object;
  row.folders = [](const CLibrary& library, const ObjectEntry& entry) -> const FolderChain* {
    return &Field::Of(ObjectOf<T>(library, entry));
  };
  return row;
}

using namespace codec;

constexpr PropertyRow kRows[] = {
    Row<&CUAData::name, Text>(LTC_PROP_NAME, kSetGet),
    WholeRow<CUAData, EncryptionCode>(LTC_PROP_ENCRYPTION_CODE, kSet, ltc_error::kBadCode),
    Row<&CUAData::creator, Text>(LTC_PROP_CREATOR, kSetGet),
    Row<&CUAData::comment, Text>(LTC_PROP_COMMENT, kSetGet),
    Row<&CUAData::digestUrl, Text>(LTC_PROP_DIGEST_URL, kGet),
    Row<&CUAData::digestName, Text>(LTC_PROP_DIGEST_NAME, kGet),
    Row<&CUAData::localLocation, LocationCode>(LTC_PROP_LOCATION, kSetGet),
    Row<&CUAData::tasks, Link>(LTC_PROP_TASK_LIST, kSet, ltc_error::kBadTask),
    Row<&CUAData::browseList, Link>(LTC_PROP_BROWSE_LIST, kSet, ltc_error::kBadBrowse),
    Row<&CUAData::hasDigest, AnyValue>(LTC_PROP_HAS_DIGEST, kGet),

    Row<&Task::name, Text>(LTC_PROP_NAME, kSetGet),
    WithFolders<&Task::folderChain>(Row<&Task::destinationFolder, Text>(LTC_PROP_DESTINATION_FOLDER, kSetGet)),
    Row<&Task::zipFileName, Text>(LTC_PROP_ZIP_FILE_NAME, kSetGet),
    Row<&Task::destinationType, Coded>(LTC_PROP_DESTINATION_TYPE, kSetGet),
    Row<&Task::open, Flag>(LTC_PROP_OPEN, kSetGet),
    Row<&Task::updateRule, Coded>(LTC_PROP_UPDATE_RULE, kSetGet),
    Row<&Task::synchronize, Flag>(LTC_PROP_SYNCHRONIZE, kSetGet),
    Row<&Task::sources, Link>(LTC_PROP_SOURCES, kSet, ltc_error::kBadSource),
    Row<&Task::attachments, Link>(LTC_PROP_ATTACHMENTS, kSet, ltc_error::kBadAttachment),

    Row<&Source::name, Text>(LTC_PROP_NAME, kSetGet),
    Row<&Source::serverName, Text>(LTC_PROP_SERVER_NAME, kSetGet),
    Row<&Source::accountName, Text>(LTC_PROP_ACCOUNT_NAME, kSetGet),
    Row<&Source::protocol, Coded>(LTC_PROP_PROTOCOL, kSetGet),
    Row<&Source::port, Port>(LTC_PROP_PORT, kSetGet),
    Row<&Source::fileLists, Link>(LTC_PROP_FILE_LISTS, kSet, ltc_error::kBadFileList),
    Row<&Source::updateRule, Coded>(LTC_PROP_UPDATE_RULE, kGet),
    Row<&Source::synchronize, AnyValue>(LTC_PROP_SYNCHRONIZE, kGet),
    Row<&Source::inputMail, AnyValue>(LTC_PROP_INPUT_MAIL, kGet),

    Row<&FileList::name, Text>(LTC_PROP_NAME, kSetGet),
    Row<&FileList::remoteFolder, Text>(LTC_PROP_REMOTE_FOLDER, kSetGet),
    Row<&FileList::localFolder, FolderPath>(LTC_PROP_LOCAL_FOLDER, kSetGet),
    Row<&FileList::updateRule, Coded>(LTC_PROP_UPDATE_RULE, kSetToolRead),
    Row<&FileList::synchronize, Flag>(LTC_PROP_SYNCHRONIZE, kSetToolRead),
    Row<&FileList::method, Coded>(LTC_PROP_METHOD, kSetToolRead),
    Row<&FileList::transferMode, Coded>(LTC_PROP_TRANSFER_MODE, kSetToolRead),
    Row<&FileList::files, Link>(LTC_PROP_FILES, kSet, ltc_error::kBadFile),

    Row<&File::name, Text>(LTC_PROP_FILE_NAME, kSetGet),
    Row<&File::remoteName, Text>(LTC_PROP_REMOTE_NAME, kSetGet),
    Row<&File::browseId, Text>(LTC_PROP_BROWSE_ID, kSetGet),
    WholeRow<File, FileTime>(LTC_PROP_FILE_TIME, kSetGet),
    Row<&File::hasTime, AnyValue>(LTC_PROP_HAS_TIME, kGet),
    Row<&File::updateRule, Coded>(LTC_PROP_UPDATE_RULE, kSetGet),
    Row<&File::synchronize, Flag>(LTC_PROP_SYNCHRONIZE, kSetGet),
    Row<&File::transferMode, Coded>(LTC_PROP_TRANSFER_MODE, kSetGet),
    Row<&File::uncompressKind, CodedReadAsStored>(LTC_PROP_UNCOMPRESS, kSetToolRead),

    Row<&Attachment::name, Text>(LTC_PROP_NAME, kSet),
    Row<&Attachment::displayPath, Text>(LTC_PROP_DISPLAY_PATH, kSet),
    Row<&Attachment::sourcePath, Text>(LTC_PROP_SOURCE_PATH, kSet),
    Row<&Attachment::time, AnyValue>(LTC_PROP_ATTACHMENT_TIME, kSet),
    Row<&Attachment::size, AnyValue>(LTC_PROP_ATTACHMENT_SIZE, kSet),

    Row<&BrowseEntry::target, Text>(LTC_PROP_BROWSE_TARGET, kSetToolRead),
    Row<&BrowseEntry::title, Text>(LTC_PROP_BROWSE_TITLE, kSetToolRead),
    Row<&BrowseEntry::description, Text>(LTC_PROP_BROWSE_DESCRIPTION, kSetToolRead),
    Row<&BrowseEntry::remote, AnyValue>(LTC_PROP_BROWSE_REMOTE, kSetToolRead),
    Row<&BrowseEntry::favorite, AnyValue>(LTC_PROP_BROWSE_FAVORITE, kSetToolRead),
};

// Each pair of kind and property once, and each row able to do what its reach says.
constexpr bool RowsAreSound() {
  for (const PropertyRow& row : kRows) {
    if (row.kind == 0) return false;
    const bool isInt = row.form == PropertyForm::kInt;
    if ((row.reach & kReachSet) && !(isInt ? row.setInt != nullptr : row.setText != nullptr)) return false;
    if ((row.reach & (kReachGet | kReachToolRead)) && !(isInt ? row.getInt != nullptr : row.getText != nullptr))
      return false;
    int count = 0;
    for (const PropertyRow& other : kRows) count += other.kind == row.kind && other.property == row.property;
    if (count != 1) return false;
  }
  return true;
}
static_assert(RowsAreSound());

}  // namespace

const PropertyRow* FindPropertyRow(int kind, int property) {
  for (const PropertyRow& row : kRows)
    if (row.kind == kind && row.property == property) return &row;
  return nullptr;
}

}  // namespace ltc
