#pragma once
// What the latest failed file operation knew about its failure, kept beside the
// message-table row it reports: the file and the system's reason, the item that
// was refused and why, and what a reader found and where. Every layer notes what
// it sees; the first note of a kind in one operation wins, so the lowest and
// most precise cause is the one kept. One record for the process, like the
// last-error text.
#include <cstdint>
#include <string>
#include <string_view>

namespace ltc {

// Why an item (a save name, a text of the document) was refused.
enum class ItemProblem {
  kNone = 0,
  kNameNotCarried = 1,  // a save name that an archive cannot carry and unpack again
  kTextTooLong = 2,     // longer than a text of the document may be
  kTextNotWritable = 3, // holds a character that a document cannot carry
  kFileUnreadable = 4,  // the item's local file cannot be read
  kRecordNotSound = 5,  // a record a save carries from its source archive does not restore
};

struct FailureDetail {
  std::string path;          // the file concerned (file-system path, UTF-8), or empty
  int systemError = 0;       // errno of the system call that failed, 0 when none
  std::string item;          // the item refused (CP932), or empty
  ItemProblem itemProblem = ItemProblem::kNone;
  std::string reason;        // what was found, in English, or empty
  std::int64_t offset = -1;  // where in the file, -1 when not known
  int record = -1;           // the archive record (from 0) it concerns, -1 for none

  bool empty() const { return path.empty() && systemError == 0 && item.empty() && reason.empty(); }
};

// The detail kept now.
const FailureDetail& LastFailureDetail();
// Empties it: each operation that reads or writes files begins with this.
void ResetFailureDetail();

// A system call on |fileSystemPath| failed with |error| (an errno value). A
// writer that knows only its stream notes an empty path; the owner of the file
// names it afterwards.
void NoteFileFailure(std::string_view fileSystemPath, int error);
// Names the file of a system failure noted without one.
void NoteFailedFile(std::string_view fileSystemPath);
// |item| (CP932) was refused for |problem|; |reason| says what in English.
void NoteItemFailure(std::string_view item, ItemProblem problem, std::string_view reason);
// A reader found |reason| at |offset| (-1 when the position is not known), in
// archive record |record| (-1 for none).
void NoteFailureReason(std::string_view reason, std::int64_t offset = -1, int record = -1);
// The same in the file |fileSystemPath|, which becomes the detail's file when none is named yet.
void NoteFileReason(std::string_view fileSystemPath, std::string_view reason, std::int64_t offset = -1);

// While it lives, what this thread notes goes into a detail of its own instead
// of the process's: a worker's notes, given to the process's detail by its
// caller (Replay) only when its work is the failure reported.
class CapturedFailureDetail {
 public:
  CapturedFailureDetail();
  ~CapturedFailureDetail();
  CapturedFailureDetail(const CapturedFailureDetail&) = delete;
  CapturedFailureDetail& operator=(const CapturedFailureDetail&) = delete;
  FailureDetail Take();

 private:
  FailureDetail detail_;
  FailureDetail* outer_;
};
// Adds each part of |detail| that this thread's detail does not hold yet.
void ReplayFailureDetail(const FailureDetail& detail);

// Runs |work| with an empty detail; when it gives |success|, the detail is
// emptied again, so that only a failure leaves one.
template <class Work>
int WithFailureDetail(int success, Work&& work) {
  ResetFailureDetail();
  const int result = work();
  if (result == success) ResetFailureDetail();
  return result;
}

}  // namespace ltc
