#pragma once
// Why a JSON text of a document is refused: each text once, "%s" standing for
// the value concerned. A refusal is shown after the JSON pointer of the value.
// Each is marked for a program's catalogue, which translates it whole.
#include <string>
#include <string_view>
#include <vector>

#include "platform/marked_text.h"

namespace ltc::json_message {

// The text is no JSON: its line and column, then what is wrong there.
inline constexpr std::string_view kMalformed = N_("line %s, column %s: not valid JSON");
inline constexpr std::string_view kEndsEarly = N_("line %s, column %s: the text ends before its value does");
inline constexpr std::string_view kGoesOn = N_("line %s, column %s: the text goes on after its value ends");
inline constexpr std::string_view kValueExpected = N_("line %s, column %s: a value is expected");
inline constexpr std::string_view kKeyExpected = N_("line %s, column %s: a key in double quotes is expected");
inline constexpr std::string_view kColonExpected = N_("line %s, column %s: a colon is expected after the key");
inline constexpr std::string_view kArrayGoesOn =
    N_("line %s, column %s: a comma or the ] that closes the array is expected");
inline constexpr std::string_view kObjectGoesOn =
    N_("line %s, column %s: a comma or the } that closes the object is expected");
inline constexpr std::string_view kUnclosedString = N_("line %s, column %s: a string has no closing quote");
inline constexpr std::string_view kRawControl =
    N_("line %s, column %s: a string holds a control character; write it as an escape (\\n, \\u0007)");
inline constexpr std::string_view kBadEscape = N_("line %s, column %s: a string holds an escape that is not valid");
inline constexpr std::string_view kNotUtf8 = N_("line %s, column %s: a byte that is not UTF-8");
inline constexpr std::string_view kBadComment =
    N_("line %s, column %s: a comment is not closed by */, or a / is followed by neither / nor *");
inline constexpr std::string_view kBadNumber = N_("line %s, column %s: a number is not complete");
inline constexpr std::string_view kBadLiteral =
    N_("line %s, column %s: a value must be a string, number, object, array, true, false or null");

// A value of the text.
inline constexpr std::string_view kUnknownKey = N_("%s is not a key here");
inline constexpr std::string_view kMissingKey = N_("is missing");
inline constexpr std::string_view kNotText = N_("must be a text");
inline constexpr std::string_view kNotInteger = N_("must be an integer");
inline constexpr std::string_view kNotBoolean = N_("must be true or false");
inline constexpr std::string_view kNotObject = N_("must be an object");
inline constexpr std::string_view kNotArray = N_("must be an array");
inline constexpr std::string_view kUnknownName = N_("\"%s\" is not one of: %s");
inline constexpr std::string_view kNotCp932 = N_("\"%s\" holds a character that code page 932 cannot carry");
inline constexpr std::string_view kTooLong = N_("is %s characters long; a text of the document holds at most 259");
inline constexpr std::string_view kControl = N_("holds the control character %s");
inline constexpr std::string_view kNotPort = N_("%s is not a port");
inline constexpr std::string_view kOutOfRange = N_("%s is out of range");
inline constexpr std::string_view kNotDate = N_("\"%s\" is not a date from 1970-01-01 to 2038-12-31 (YYYY-MM-DD)");
inline constexpr std::string_view kNotFileTime = N_("%s is not a file time");
inline constexpr std::string_view kNoTasks = N_("a document needs a task");
inline constexpr std::string_view kNoSources = N_("a task needs a source");
inline constexpr std::string_view kNoFileLists = N_("a source needs a file list");
inline constexpr std::string_view kNoFolder = N_("a task needs a destination folder");
inline constexpr std::string_view kNotFolder = N_("\"%s\" names no folder");
inline constexpr std::string_view kNotCarriable = N_("\"%s\" cannot be an attachment's name in an archive");
inline constexpr std::string_view kNoSuchFile = N_("%s: %s");
inline constexpr std::string_view kNoArchive = N_("has no \"path\", and there is no archive to carry it from");
inline constexpr std::string_view kNoSuchRecord = N_("the archive %s has no record named \"%s\"");

}  // namespace ltc::json_message
