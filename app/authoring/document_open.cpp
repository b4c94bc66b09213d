/*
 * Opens a file for editing without disturbing the current document: the file is probed, loaded
 * into a separate library handle and read into fields and items, and its document is moved into
 * the run's handle once the checks have passed. Record facts come through a callback during the
 * probe, or from a probe the caller already made. Reopening a just saved file takes the same path
 * and then restores the code it was saved under. A cheaper test looks at the first bytes of a file
 * and loads nothing.
 */
#include "app/authoring/document_open.h"

#include <array>
#include <cstdio>
#include <memory>

#include "app/authoring/carried_code.h"
#include "app/authoring/carried_records.h"
#include "app/authoring/messages.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

constexpr std::size_t kSniffedBytes = 4;  // enough for the archive's magic or a plain document's '<'

// A library handle of its own for one trial load; released with the object.
class TrialLibrary {
 public:
  explicit TrialLibrary(const LTCOperationTable& ops) : ops_(ops), handle_(ops.CreateLibrary()) {}
  // The handle may be null when the library could not create one; OpenCairnFile checks for that
  // before it loads.
  ~TrialLibrary() {
    if (handle_) ops_.DestroyLibrary(handle_);
  }
  // A copy would destroy the same handle a second time.
  TrialLibrary(const TrialLibrary&) = delete;
  TrialLibrary& operator=(const TrialLibrary&) = delete;
  LibraryLink link() const { return {&ops_, handle_}; }

 private:
  const LTCOperationTable& ops_;
  LTCHandle handle_;
};

// What a probe gathers, and who else sees each record.
struct Probing {
  // Both members are references, so a Probing is valid just for the duration of the ProbeFile call
  // that made it.
  ProbedFile& probed;
  const RecordVisit& also;
};

void CollectRecord(const LTCArchiveRecord* record, void* context) {
  // The context is the Probing whose address ProbeFile passes along with this callback.
  const auto& probing = *static_cast<Probing*>(context);
  probing.probed.records.push_back(FactsOf(*record));
  if (probing.also) probing.also(*record);
}

// Loads the CP932 |path| of the kind |probed| found into |library|: an archive's
// document without unpacking it. False when the library refuses it.
bool LoadInto(const LibraryLink& library, const std::string& path, const ProbedFile& probed) {
  return probed.archive ? LoadArchiveDocument(library.handle, path.c_str()) == 1
                        : library.ops->LoadDocument(library.handle, path.c_str()) == 1;
}

std::string Joined(const std::vector<std::string>& phrases) {
  std::string joined;
  for (const std::string& phrase : phrases) joined += (joined.empty() ? "" : text::Tr(text::kHoldsSeparator)) + phrase;
  return joined;
}

void Refuse(UserInterface& ui, const std::string& message, const std::string& reason = {}) {
  ui.ShowDetailedMessage(message, reason, text::Tr(text::kCaptionError), MessageIcon::kStop);
}

// What the library found wrong in the file it refused last, as its check says it.
std::string LibraryReason() {
  // Zeroed first, and a null reason becomes empty text. Call it straight after the refusal, since
  // the detail describes the last one.
  LTCFailureDetail detail{};
  GetFailureDetail(&detail);
  return ltclib::Cp932ToUtf8OrRaw(detail.reason ? detail.reason : "");
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

RecordFacts FactsOf(const LTCArchiveRecord& record) {
  return {record.name ? record.name : "", record.offset, record.restoredLength, record.encrypted != 0};
}

std::optional<ProbedFile> ProbeFile(const std::string& cp932Path, LTCHandle loadInto, const RecordVisit& also) {
  ProbedFile probed;
  Probing probing{probed, also};
  // With a handle the read also loads the archive's document into it; without one just the records
  // are gathered.
  const int read = loadInto ? LoadArchiveRecords(loadInto, cp932Path.c_str(), CollectRecord, &probing)
                            : ReadArchiveRecords(cp932Path.c_str(), CollectRecord, &probing);
  switch (read) {
    case LTC_ARCHIVE_NOT_ARCHIVE:
      // Still a successful probe: archive stays unset, so LoadInto will try the path as a plain
      // document.
      probed.records.clear();
      return probed;
    case LTC_ARCHIVE_READ:
      probed.archive = true;
      // Null when no handle was given, which tells OpenCairnFile that it still has to load the
      // document.
      probed.loaded = loadInto;
      return probed;
    case LTC_ARCHIVE_DOCUMENT_REFUSED:
      // The handle is not recorded as loaded, so OpenCairnFile tries the load itself and reports
      // the library's reason if that is refused.
      probed.archive = true;
      return probed;
    default:
      return std::nullopt;
  }
}

std::optional<OpenedDocument> OpenCairnFile(const std::string& path, const LibraryLink& library, UserInterface& ui,
                                            OpenCode askCode, UnnamedRecords unnamed, const ProbedFile* probed) {
  const std::optional<std::string> cp932 = ltclib::Utf8ToCp932(path);
  if (!cp932) {
    Refuse(ui, text::Format(text::kNotCairnFile, path));
    return std::nullopt;
  }

  // The trial: nothing of |library| changes until the file is known to fit the list.
  const TrialLibrary trial(*library.ops);
  // Declared outside the condition below because probed may point into it until the function ends.
  std::optional<ProbedFile> probedHere;
  if (!probed && trial.link().handle && (probedHere = ProbeFile(*cp932, trial.link().handle))) probed = &*probedHere;
  OpenedDocument opened;
  opened.path = path;
  opened.fields.openedPath = path;
  // A probe that already loaded the document supplies its own handle, which must still be alive
  // here; otherwise the trial's is used.
  const LibraryLink source = probed && probed->loaded ? LibraryLink{library.ops, probed->loaded} : trial.link();
  // The order matters: LoadInto runs last, and just when there is a probe, a handle and no
  // document loaded yet.
  if (!probed || !source.handle || (!probed->loaded && !LoadInto(source, *cp932, *probed))) {
    Refuse(ui, text::Format(text::kNotCairnFile, path), LibraryReason());
    return std::nullopt;
  }
  opened.archive = probed->archive;
  const std::vector<RecordFacts>& records = probed->records;
  std::vector<std::string> holds;
  std::optional<ListedDocument> listed = ReadListedDocument(source, *cp932, records, &holds);
  if (!listed) {
    Refuse(ui, text::Format(text::kCannotRepresent, path, Joined(holds)));
    return std::nullopt;
  }
  // A record an unpack could not write is not carried on; nor, when asked, one the document does not name.
  std::optional<std::string> refusal = UnsafeRecordName(records);
  // This check needs the listed items, so it comes after the reading; an unsafe name found first
  // takes precedence.
  if (!refusal && unnamed == UnnamedRecords::kRefuse) refusal = UnnamedRecord(records, listed->items);
  if (refusal) {
    Refuse(ui, text::Format(text::kNotCairnFile, path), *refusal);
    return std::nullopt;
  }
  // Replaces the whole ListedDocument part, so openedPath is set after it to hold whatever the
  // reading left in the fields.
  static_cast<ListedDocument&>(opened) = std::move(*listed);
  opened.fields.openedPath = path;
  // Found fit: the trial's document becomes the library's, read once.
  if (!ltclib::MoveDocument(source.handle, library.handle)) {
    Refuse(ui, text::Format(text::kNotCairnFile, path));
    return std::nullopt;
  }

  // Cancelling the question does not fail the open: the document is returned without a code, and
  // SettleCarriedCode can ask again at the save.
  if (askCode == OpenCode::kAsk && CarriesEncrypted(opened.items)) {
    const std::optional<ltclib::SecretText> code = AskCarriedCode(opened.items, FileName(path), library, ui);
    if (const std::optional<ltclib::SecretText> typed = code ? ltclib::Cp932ToUtf8Secret(*code) : std::nullopt) {
      // The fields hold UTF-8 while the library gets the CP932 bytes. Confirmation is set too,
      // because a save refuses a code that differs from it.
      opened.fields.code = opened.fields.confirmation = opened.fields.openedCode = *typed;
      SetCarriedCode(library.handle, code->data(), static_cast<int>(code->size()));
    }
  }
  return opened;
}

std::optional<OpenedDocument> OpenSavedFile(const SaveReport& report, const DocumentFields& fields,
                                            const LibraryLink& library, UserInterface& ui) {
  // No question here, as the code of the save is already at hand.
  std::optional<OpenedDocument> opened = OpenCairnFile(report.savedTo, library, ui, OpenCode::kLeave);
  if (!opened || !fields.encrypt) return opened;
  // With the code field empty the save used the carried code, which BuildAndSave left in the
  // report.
  const ltclib::SecretText& written = fields.code.empty() ? report.carriedCode : fields.code;
  const std::optional<ltclib::SecretText> code = ltclib::Utf8ToCp932Secret(written);
  // The encryption box is ticked again just when the library accepts the code, so the fields do
  // not claim a code it lacks.
  if (!written.empty() && code && SetCarriedCode(library.handle, code->data(), static_cast<int>(code->size())) == 1) {
    opened->fields.encrypt = true;
    // Keeps what was typed, even if empty. With an empty field and a carried code "ab", code stays
    // empty and openedCode becomes "ab", which the next save finds without asking.
    opened->fields.code = fields.code;
    opened->fields.confirmation = fields.confirmation;
    opened->fields.openedCode = written;
  }
  return opened;
}

bool LooksLikeCairnFile(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::array<char, kSniffedBytes> head{};
  const std::size_t read = file ? std::fread(head.data(), 1, head.size(), file.get()) : 0;
  // Covers both a file that cannot be opened and an empty one.
  if (read < 1) return false;
  // An archive is recognised by its head whatever its extension; the tests below are for plain
  // documents.
  if (IsArchiveHead(head.data(), static_cast<int>(read)) == 1) return true;
  const std::size_t dot = path.rfind('.');
  // Just these two spellings pass: "a.Cr" is turned down.
  if (dot == std::string::npos || (path.substr(dot) != ".cr" && path.substr(dot) != ".CR")) return false;
  // Blanks before the '<' are skipped within the sniffed bytes: CR, LF, space, '<' passes, four
  // blanks do not. In a shorter file the zero fill ends the scan with false.
  for (const char c : head)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return c == '<';
  return false;
}

}  // namespace ltpk
