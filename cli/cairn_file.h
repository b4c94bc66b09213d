#pragma once
// Telling a Cairn from a Cairn archive by its content, and the checks every
// command that reads one makes first.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/document_open.h"
#include "app/authoring/library_session.h"
#include "cli/code_source.h"
#include "cli/input_copy.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {

struct CairnFile {
  std::string path;   // as given (UTF-8), "standard input" for "-"
  std::string cp932;  // as the library takes it
  bool archive = false;
  std::vector<LTCArchiveRecord> records;  // of an archive; names are not kept
  std::vector<std::string> names;         // the records' names, UTF-8
  std::shared_ptr<const InputCopy> copy;  // what is read when the input is not a regular file
  ProbedFile probed;                      // the same facts for the authoring load, names in CP932
};

// Opens |path| far enough to know what it is: an archive's index and record heads
// are read and checked. Nothing, told, when the file cannot be read or is a
// damaged archive. With |load|, an archive's document is loaded into that session
// by the same read, so that LoadCairnDocument then reads nothing.
std::optional<CairnFile> ProbeCairnFile(const std::string& path, LibrarySession* load = nullptr);

// ProbeCairnFile for a file that is only read: "-" is standard input, and a pipe or
// device is read into a private copy first.
std::optional<CairnFile> ProbeCairnInput(const std::string& path, LibrarySession* load = nullptr);

// A library session for a command; nothing, told, when the library cannot be bound.
std::unique_ptr<LibrarySession> OpenSession();

// One Cairn file a command reads (check, show) and the library session for it.
struct SessionFile {
  CairnFile file;
  std::unique_ptr<LibrarySession> session;
};
enum class ProbeLoads {
  kNothing,   // the document is loaded later, or not at all
  kDocument,  // an archive's document is loaded into the session by the probe's read
};
// ProbeCairnFile, then OpenSession (kDocument: the session first); nothing, told,
// when either fails.
std::optional<SessionFile> OpenSessionFile(const std::string& path, ProbeLoads loads = ProbeLoads::kNothing);

// Loads the document of |file| into the session (an archive's without unpacking
// its attachments) unless its probe loaded it there; false when the library refuses it.
bool LoadCairnDocument(LibrarySession& session, const CairnFile& file);

// The key (code page 932 bytes of the code, in its text) for the encrypted
// records of |file|, from |codeFile|, LTPK_CODE or the terminal; empty when no
// record is encrypted. Nothing, told, when a code is needed and none can be had.
std::optional<Secret> ArchiveKey(const CairnFile& file, const std::optional<std::string>& codeFile);

// Prints the detail of the library's latest failure on |file|, records named.
void PrintArchiveFailure(const CairnFile& file);
// Warns of each record of |file| that restored to another length than the size
// its document records (after a check or an extraction that succeeded).
void PrintSizeWarnings(const CairnFile& file, LTCHandle handle);

// The library's file-format message of row |index|, as UTF-8.
std::string FormatMessage(int index);

}  // namespace ltpk::cli
