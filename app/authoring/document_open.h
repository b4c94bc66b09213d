#pragma once
// Opening a .cr or .cra file for editing: loaded into the library without
// unpacking anything, and read back into the fields and items of the list.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/document_read.h"
#include "app/authoring/user_interface.h"
#include "library/ltclib_tools.h"

namespace ltpk {

struct OpenedDocument : ListedDocument {
  std::string path;      // as given (UTF-8)
  bool archive = false;  // a .cra, by its content
};

// What reading a file's beginning found: its kind by content, and an archive's
// record heads. One probe serves the command line's checks and the load.
struct ProbedFile {
  bool archive = false;
  std::vector<RecordFacts> records;
  // The handle an archive's document was loaded into by the same read (not owned;
  // its document untouched since); null when it was not loaded.
  LTCHandle loaded = nullptr;
};
// Probes the CP932 |path|; nothing when it is a damaged archive or cannot be
// read (the library's failure detail says why). With |loadInto|, an archive's
// document is loaded into that handle by the same read, unless its document
// section is refused (a load tells why then). |also|, when given, sees each record
// as it is read.
using RecordVisit = std::function<void(const LTCArchiveRecord&)>;
std::optional<ProbedFile> ProbeFile(const std::string& cp932Path, LTCHandle loadInto = nullptr,
                                    const RecordVisit& also = {});
// The facts of one record as ReadArchiveRecords visits it.
RecordFacts FactsOf(const LTCArchiveRecord& record);

enum class OpenCode { kAsk, kLeave };
// Records of an archive that its document does not name: left out of the items, or
// the archive refused as its check refuses it.
enum class UnnamedRecords { kLeaveOut, kRefuse };

// Reads |path| (UTF-8) first on a handle of its own: a file that is no Cairn, a
// damaged archive, one whose document and records disagree (as its load refuses it),
// one with a record name an unpack may not write, and a document the list cannot
// represent are refused, told through |ui| with what was found, and leave |library|
// as it was. Otherwise loads it into |library| so that a save can carry its
// attachments, and returns its fields and items. With kAsk and encrypted attachments,
// the code is asked for (until it opens them, or Cancel) and set in the code fields.
// |probed|: what a probe of |path| already found, so that it is not read again; a
// document it loaded is the one listed, and moved into |library| when found fit.
std::optional<OpenedDocument> OpenCairnFile(const std::string& path, const LibraryLink& library, UserInterface& ui,
                                            OpenCode askCode = OpenCode::kAsk,
                                            UnnamedRecords unnamed = UnnamedRecords::kLeaveOut,
                                            const ProbedFile* probed = nullptr);

// After |fields| were saved as |report| tells: the written file opened in their
// place, its attachments carried from it and known to be under the code they were
// written with; the code fields stay as the user left them.
std::optional<OpenedDocument> OpenSavedFile(const SaveReport& report, const DocumentFields& fields,
                                            const LibraryLink& library, UserInterface& ui);

// True when |path| (UTF-8) begins as a Cairn does: the archive magic, or XML.
bool LooksLikeCairnFile(const std::string& path);

}  // namespace ltpk
