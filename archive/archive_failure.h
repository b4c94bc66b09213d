#pragma once
// Why and where reading an archive failed: a reason, the byte offset at which
// it was found and the record it belongs to. The results of the operations
// stay what their contracts say; this is the detail beside them.
#include <cstdint>
#include <string_view>

namespace ltc {

// Every reason an archive read gives, in one place (plain ASCII texts).
namespace archive_reason {
inline constexpr std::string_view kCannotOpen = "cannot be opened";
inline constexpr std::string_view kNoMagic = "does not begin with \"CRAR\"";
inline constexpr std::string_view kBadVersion = "version is not 1";
inline constexpr std::string_view kEndsEarly = "the file ends early";
inline constexpr std::string_view kBadCheck = "position check does not match";
inline constexpr std::string_view kBadTaskCount = "task count is not 1 to 64";
inline constexpr std::string_view kBadTaskTable = "task table value above 512";
inline constexpr std::string_view kCountExceedsFile = "attachment count exceeds the file";
inline constexpr std::string_view kDocumentExceedsFile = "document length exceeds the file";
inline constexpr std::string_view kBadNameLength = "name length is 16,384 or more";
inline constexpr std::string_view kIndexOffset = "index offset does not name the record";
inline constexpr std::string_view kIndexSize = "index record size does not match the record";
inline constexpr std::string_view kStoredExceedsFile = "stored length exceeds the file";
inline constexpr std::string_view kBadFlag = "flag other than 0 or 1";
inline constexpr std::string_view kCodeNeeded = "encrypted, and no code given";
inline constexpr std::string_view kCodeWrong = "the encryption code does not open it";
inline constexpr std::string_view kBadGzip = "gzip data damaged, or its check value or length does not match";
inline constexpr std::string_view kCannotWrite = "the unpacked file cannot be written";
inline constexpr std::string_view kUnsafeName = "name is not a plain file name";
inline constexpr std::string_view kUnnamed = "not named by the document";
inline constexpr std::string_view kBadDocument = "document section is not a valid Cairn";
inline constexpr std::string_view kNoSourceArchive = "the document names no source archive to carry records from";
inline constexpr std::string_view kSourceChanged = "the source archive no longer holds this record: it changed since it was read";
inline constexpr std::string_view kFreeSpaceLow =
    "the folder's disk is nearly full: the extraction stopped before it ran out of space";
inline constexpr std::string_view kNameTooLong = "name is longer than a file name of the folder may be";
inline constexpr std::string_view kPathTooLong = "name makes a path in the folder longer than a path may be";
inline constexpr std::string_view kFileAppeared = "a file of that name appeared in the folder during the extraction";
inline constexpr std::string_view kNotPlaced = "the unpacked file cannot be put in place";
inline constexpr std::string_view kLengthsDisagree = "stored length does not hold the plain length";
inline constexpr std::string_view kRecordTooLarge = "under the new code the record would reach 4 GiB";
inline constexpr std::string_view kCancelled = "cancelled";
}  // namespace archive_reason

struct ArchiveFailure {
  std::string_view reason;   // empty: nothing failed
  std::int64_t offset = -1;  // where in the archive; -1 when nowhere in particular
  int record = -1;           // the record (from 0) it belongs to; -1 for none

  explicit operator bool() const { return !reason.empty(); }
};

// Records the first failure in |failure| (when given) and notes it in the
// process's failure detail as "record 2 at offset 4711: <reason>" (records
// counted from 1 there); returns false so that a check can end with it.
bool Fail(ArchiveFailure* failure, std::string_view reason, std::int64_t offset = -1, int record = -1);

}  // namespace ltc
