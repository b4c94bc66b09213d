// The library's rows and reasons as cairn shows them: every row and every reason of
// the library has cairn's text, looked up by the whole row; where it was found is
// worded in the run's language around the reason.
#include "cli/library_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "archive/archive_failure.h"
#include "cli/library_reader.h"
#include "model/exceptions.h"

namespace ltpk::cli {
namespace {

constexpr int kOperationRows = 20;
constexpr int kFormatRows = 45;

bool HasRow(const std::string& japanese) {
  const auto rows = LibraryRows();
  return std::any_of(rows.begin(), rows.end(), [&](const LibraryRow& r) { return r.japanese == japanese; });
}

TEST(LibraryTextTest, EveryRowOfBothTablesHasCairnsText) {
  std::vector<std::string> library;
  for (int i = 0; i < kOperationRows; ++i) library.push_back(Utf8(ltc::CLTCException::MessageFor(i)));
  for (int i = 0; i < kFormatRows; ++i) library.push_back(Utf8(ltc::CUAException::MessageFor(i)));
  for (const std::string& row : library) {
    if (row.empty()) continue;
    EXPECT_TRUE(HasRow(row)) << row;
    EXPECT_NE(LibraryText(row), row) << row;
  }
  // and cairn knows no row that the library does not have.
  for (const LibraryRow& row : LibraryRows())
    EXPECT_NE(std::find(library.begin(), library.end(), row.japanese), library.end()) << row.japanese;
}

TEST(LibraryTextTest, EveryArchiveReasonHasCairnsText) {
  namespace r = ltc::archive_reason;
  for (const std::string_view reason :
       {r::kCannotOpen, r::kNoMagic, r::kBadVersion, r::kEndsEarly, r::kBadCheck, r::kBadTaskCount, r::kBadTaskTable,
        r::kCountExceedsFile, r::kDocumentExceedsFile, r::kBadNameLength, r::kIndexOffset,
        r::kIndexSize, r::kStoredExceedsFile, r::kBadFlag, r::kCodeNeeded, r::kCodeWrong, r::kBadGzip,
        r::kCannotWrite, r::kUnsafeName, r::kUnnamed, r::kBadDocument, r::kNoSourceArchive, r::kSourceChanged,
        r::kFreeSpaceLow, r::kNameTooLong, r::kPathTooLong, r::kFileAppeared, r::kNotPlaced, r::kCancelled}) {
    const auto reasons = LibraryReasons();
    EXPECT_TRUE(std::any_of(reasons.begin(), reasons.end(), [&](const msg::Text& t) { return reason == t.source; }))
        << reason;
  }
}

struct ReasonCase {
  const char* label;
  std::string reason;
  long long offset;
  int record;
  std::string shown;  // in English, the catalogue's source
};
void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.label; }

class DetailReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(DetailReasonTest, WordsThePlaceAroundTheReason) {
  const ReasonCase& c = GetParam();
  EXPECT_EQ(DetailReason(c.reason, c.offset, c.record), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, DetailReasonTest,
    ::testing::Values(
        ReasonCase{"record_and_offset", "record 2 at offset 4711: stored length exceeds the file", 4711, 1,
                   "record 2 at offset 4711: stored length exceeds the file"},
        ReasonCase{"offset_only", "at offset 44: the file ends early", 44, -1, "at offset 44: the file ends early"},
        ReasonCase{"record_only", "record 3: not named by the document", -1, 2, "record 3: not named by the document"},
        ReasonCase{"nowhere", "not a valid schema", -1, -1, "not a valid schema"},
        // A reason that is none of the library's, or a place that does not fit the facts, stays as it is.
        ReasonCase{"unknown_reason", "record 1 at offset 9: something new", 9, 0, "record 1 at offset 9: something new"},
        ReasonCase{"other_place", "record 5 at offset 9: cancelled", 9, 0, "record 5 at offset 9: cancelled"}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(LibraryTextTest, TextsThatAreNoRowStayAsTheyAre) {
  EXPECT_EQ(LibraryText("the Cairn file is not valid"), "the Cairn file is not valid");
  EXPECT_EQ(LibraryText("Cairnファイルが正しくありません。"), "Cairnファイルが正しくありません。");
  EXPECT_EQ(LibraryText("Cairnファイルが正しくありません"), "the Cairn file is not valid");
}

}  // namespace
}  // namespace ltpk::cli
