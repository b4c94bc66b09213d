#pragma once
// Why a JSON text of a document is refused: each text once, "%s" standing for
// the value concerned. A refusal is shown after the JSON pointer of the value.
#include <string>
#include <string_view>

namespace ltc::json_message {

inline constexpr std::string_view kMalformed = "line %s: %s";
inline constexpr std::string_view kUnknownKey = "%s is not a key here";
inline constexpr std::string_view kMissingKey = "is missing";
inline constexpr std::string_view kNotText = "must be a text";
inline constexpr std::string_view kNotInteger = "must be an integer";
inline constexpr std::string_view kNotBoolean = "must be true or false";
inline constexpr std::string_view kNotObject = "must be an object";
inline constexpr std::string_view kNotArray = "must be an array";
inline constexpr std::string_view kUnknownName = "\"%s\" is not one of: %s";
inline constexpr std::string_view kNotCp932 = "\"%s\" holds a character that code page 932 cannot carry";
inline constexpr std::string_view kTooLong = "is %s characters long; a text of the document holds at most 259";
inline constexpr std::string_view kControl = "holds the control character %s";
inline constexpr std::string_view kNotPort = "%s is not a port";
inline constexpr std::string_view kOutOfRange = "%s is out of range";
inline constexpr std::string_view kNotDate = "\"%s\" is not a date from 1970-01-01 to 2038-12-31 (YYYY-MM-DD)";
inline constexpr std::string_view kNotFileTime = "%s is not a file time";
inline constexpr std::string_view kNoTasks = "a document needs a task";
inline constexpr std::string_view kNoSources = "a task needs a source";
inline constexpr std::string_view kNoFileLists = "a source needs a file list";
inline constexpr std::string_view kNoFolder = "a task needs a destination folder";
inline constexpr std::string_view kNotFolder = "\"%s\" names no folder";
inline constexpr std::string_view kNotCarriable = "\"%s\" cannot be an attachment's name in an archive";
inline constexpr std::string_view kNoSuchFile = "%s: %s";
inline constexpr std::string_view kNoArchive = "has no \"path\", and there is no archive to carry it from";
inline constexpr std::string_view kNoSuchRecord = "the archive %s has no record named \"%s\"";

// |pattern| with each "%s" replaced by the next of |values|.
inline std::string Format(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace ltc::json_message
