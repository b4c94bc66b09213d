#include "cli/document_text_save.h"

#include <cstdio>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/library_save.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/failure_report.h"
#include "cli/library_reader.h"
#include "cli/output_check.h"
#include "cli/printable.h"
#include "cli/progress_bar.h"
#include "cli/terminal.h"
#include "cli/terminal_interface.h"

namespace ltpk::cli {
namespace {

// The attachments of the document: local files, and the offsets of carried records that are encrypted.
struct Attachments {
  bool any = false;
  std::vector<std::string> localFiles;  // UTF-8
  std::vector<long long> encryptedOffsets;
};

Attachments ListAttachments(LibrarySession& session, const CairnFile* carried) {
  Attachments found;
  const LTCOperationTable& ops = session.ops();
  const LTCHandle handle = session.handle();
  const int document = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  for (int t = 0;; ++t) {
    const int task = ops.GetChildId(handle, document, LTC_KIND_TASK, t);
    if (task <= 0) break;
    LTCAttachmentFacts facts{};
    for (int n = 0; GetAttachmentFacts(handle, task, n, &facts); ++n) {
      found.any = true;
      if (!facts.carried) {
        found.localFiles.push_back(Utf8(facts.sourcePath));
        continue;
      }
      for (const LTCArchiveRecord& record : carried ? carried->records : std::vector<LTCArchiveRecord>{})
        if (record.offset == facts.offset && record.encrypted == 1) found.encryptedOffsets.push_back(facts.offset);
    }
  }
  return found;
}

// The code in code page 932, read or asked once; nothing, told, when none can be had.
std::optional<Secret> SaveCode(const TextSave& save, bool confirm) {
  if (save.knownCode) return *save.knownCode;
  std::string failure;
  const std::optional<Secret> code = ObtainCode(save.codeFile, confirm, &failure);
  if (!code) {
    PrintError(failure);
    return std::nullopt;
  }
  std::optional<Secret> key = Cp932Secret(*code);
  if (!key) PrintError(msg::Format(msg::kNotUtf8, "code"));
  else if (key->text.empty() && key->confirmation.empty()) PrintError(msg::kCodeEmpty), key.reset();
  else if (key->text != key->confirmation) PrintError(msg::kCodesDiffer), key.reset();
  return key;
}

}  // namespace

std::optional<CairnFile> OpenCarriedArchive(LibrarySession& session, const std::string& path) {
  std::optional<CairnFile> file = ProbeCairnInput(path);
  if (!file) return std::nullopt;
  if (!file->archive) {
    PrintError(msg::Format(msg::kNotArchive, PrintablePath(file->path)));
    return std::nullopt;
  }
  if (file->copy) file->cp932 = file->copy->path();
  if (!LoadCairnDocument(session, *file)) {
    PrintError(msg::Format(msg::kNotCairn, PrintablePath(file->path), FormatMessage(LTC_FORMAT_BAD_ARCHIVE)));
    PrintArchiveFailure(*file);
    return std::nullopt;
  }
  return file;
}

void PrintTextRefusal(const std::string& file, const ltclib::TextRefusal& refusal) {
  const std::string shown = PrintablePath(file);
  if (refusal.pointer.empty()) PrintError(msg::Format(msg::kTextRefused, shown, refusal.message));
  else PrintError(msg::Format(msg::kTextValueRefused, shown, Printable(refusal.pointer), refusal.message));
}

bool CarriesEncryptedRecords(LibrarySession& session, const CairnFile* carried) {
  return !ListAttachments(session, carried).encryptedOffsets.empty();
}

int SaveDocumentText(LibrarySession& session, const CairnFile* carried, const TextSave& save) {
  const LTCOperationTable& ops = session.ops();
  const LTCHandle handle = session.handle();
  const int document = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  const Attachments attachments = ListAttachments(session, carried);
  const bool archive = save.archive || attachments.any;
  LTCDocumentFacts facts{};
  GetDocumentFacts(handle, document, &facts);
  const bool encrypt = archive && !save.decrypt && (save.encrypt || facts.encrypted);
  const bool carriesEncrypted = !attachments.encryptedOffsets.empty();

  const std::string target = save.inPlace ? save.output : WithExtension(save.output, archive);
  if (!save.inPlace && !OutputMayBeWritten(save.output, target, attachments.localFiles, save.force))
    return kExitFailure;
  if (encrypt || carriesEncrypted) {
    const std::optional<Secret> code = SaveCode(save, !carriesEncrypted);
    if (!code) return kExitFailure;
    const int length = static_cast<int>(code->text.size());
    for (const long long offset : attachments.encryptedOffsets) {
      if (TestArchiveCode(carried->cp932.c_str(), offset, code->text.c_str(), length) == LTC_RECORD_CODE_WRONG) {
        PrintError(msg::Format(msg::kCheckProblem, PrintablePath(carried->path), msg::kCodeIsWrong));
        return kExitFailure;
      }
    }
    if (carriesEncrypted) SetCarriedCode(handle, code->text.c_str(), length);
    if (encrypt && ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, code->text.c_str()) != 1) {
      PrintError(LastLibraryError());
      return kExitFailure;
    }
  }

  TerminalInterface ui;
  SaveOutcome outcome = SaveOutcome::kFailed;
  {
    const ProgressBar progress(ShouldDrawProgress(save.quiet));
    outcome = SaveWithLibrary(session.link(), document, target, archive ? kSaveKindArchive : kSaveKindCairn, ui,
                              nullptr);
  }
  if (outcome != SaveOutcome::kSaved) {
    PrintFailureDetail();
    return kExitFailure;
  }
  std::printf("%s\n", PrintablePath(target).c_str());
  return kExitOk;
}

}  // namespace ltpk::cli
