#pragma once
// How the value of a property is given and read back: one codec for each rule of
// the property table. Set answers false for a value the rule refuses, and then
// leaves the field as it was; Get answers the value read back, or nothing.
#include <optional>
#include <string>
#include <vector>

#include "library/library.h"
#include "library/property_table.h"
#include "library/value_codes.h"
#include "model/file_time.h"
#include "model/folder_path.h"

namespace ltc {

// The object kind of each class of the model.
template <class T>
inline constexpr int kKindOf = 0;
template <>
inline constexpr int kKindOf<CUAData> = kKindDocument;
template <>
inline constexpr int kKindOf<Task> = kKindTask;
template <>
inline constexpr int kKindOf<Source> = kKindSource;
template <>
inline constexpr int kKindOf<FileList> = kKindFileList;
template <>
inline constexpr int kKindOf<File> = kKindFile;
template <>
inline constexpr int kKindOf<Attachment> = kKindAttachment;
template <>
inline constexpr int kKindOf<BrowseEntry> = kKindBrowse;

namespace codec {

// A text copied in and out; a null text is empty.
struct Text {
  static constexpr PropertyForm kForm = PropertyForm::kText;
  static bool Set(CLibrary&, std::string& field, const char* text) {
    field = text ? text : "";
    return true;
  }
  static std::optional<std::string> Get(const std::string& field) { return field; }
};

// A folder chain, given as a text split at backslashes and read back joined with them.
struct FolderPath {
  static constexpr PropertyForm kForm = PropertyForm::kText;
  static bool Set(CLibrary&, FolderChain& field, const char* text) {
    field = SplitFolderPath(text ? text : "");
    return true;
  }
  static std::optional<std::string> Get(const FolderChain& field) { return JoinFolderChain(field); }
};

// The document's encryption code, kept by the library rather than the document.
struct EncryptionCode {
  static constexpr PropertyForm kForm = PropertyForm::kText;
  static bool Set(CLibrary& library, CUAData&, const char* text) { return library.SetEncryptionCode(text) != 0; }
};

// Any number, stored unchanged.
struct AnyValue {
  static constexpr PropertyForm kForm = PropertyForm::kInt;
  static bool Set(CLibrary&, int& field, int value) {
    field = value;
    return true;
  }
  static std::optional<int> Get(int field) { return field; }
};

// 0 or 1.
struct Flag {
  static constexpr PropertyForm kForm = PropertyForm::kInt;
  static bool Set(CLibrary&, int& field, int value) {
    if (value != 0 && value != 1) return false;
    field = value;
    return true;
  }
  static std::optional<int> Get(int field) { return field; }
};

// A port: the value's low 16 bits, as an unsigned number.
struct Port {
  static constexpr PropertyForm kForm = PropertyForm::kInt;
  static bool Set(CLibrary&, int& field, int value) {
    field = static_cast<int>(static_cast<unsigned>(value) & 0xFFFFu);
    return true;
  }
  static std::optional<int> Get(int field) { return field; }
};

// An enumerated field, given and read back as its value codes (LTC_CODE_...).
struct Coded {
  static constexpr PropertyForm kForm = PropertyForm::kInt;
  template <class E>
  static bool Set(CLibrary&, E& field, int code) {
    const std::optional<E> value = ValueOfCode<E>(code);
    if (!value) return false;
    field = *value;
    return true;
  }
  template <class E>
  static std::optional<int> Get(E field) {
    return CodeOrValue(field);
  }
};

// An enumerated field given by its codes and read back as stored: the reader
// also keeps values that have no code.
struct CodedReadAsStored {
  static constexpr PropertyForm kForm = PropertyForm::kInt;
  template <class E>
  static bool Set(CLibrary& library, E& field, int code) {
    return Coded::Set(library, field, code);
  }
  template <class E>
  static std::optional<int> Get(E field) {
    return static_cast<int>(field);
  }
};

// The document's local-location flag (1 local, 0 remote), given and read as a code.
struct LocationCode {
  static constexpr PropertyForm kForm = PropertyForm::kInt;
  static bool Set(CLibrary&, int& field, int code) {
    const std::optional<Location> value = ValueOfCode<Location>(code);
    if (!value) return false;
    field = static_cast<int>(*value);
    return true;
  }
  static std::optional<int> Get(int field) { return CodeOrValue(field == 1 ? Location::kLocal : Location::kRemote); }
};

// A link: the value is the id of an object of the list's kind, which is appended.
struct Link {
  static constexpr PropertyForm kForm = PropertyForm::kInt;
  template <class T>
  static bool Set(CLibrary& library, std::vector<T*>& list, int id) {
    if (id < 0 || id >= library.ObjectCount()) return false;
    ObjectEntry& entry = library.Entry(id);
    if (entry.kind != kKindOf<T>) return false;
    list.push_back(static_cast<T*>(entry.object));
    return true;
  }
};

// A file's time in seconds since 1970, kept as local calendar fields. A negative
// time is ignored; a stored one switches synchronizing on. Unreadable until set.
struct FileTime {
  static constexpr PropertyForm kForm = PropertyForm::kInt;
  static bool Set(CLibrary&, File& file, int value) {
    if (value >= 0 && SetFileTime(file, value)) file.synchronize = 1;
    return true;
  }
  static std::optional<int> Get(const File& file) {
    if (file.year == 0) return std::nullopt;
    return static_cast<int>(FileTimeOf(file));
  }
};

}  // namespace codec
}  // namespace ltc
