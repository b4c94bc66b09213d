#include "cli/document_text_save.h"

#include <cstdio>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/library_save.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/failure_report.h"
#include "cli/library_reader.h"
#include "cli/library_text.h"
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

}  // namespace

std::optional<Secret> ObtainCp932Code(const std::optional<std::string>& codeFile, bool confirm) {
  std::string failure;
  const std::optional<Secret> code = ObtainCode(codeFile, confirm, &failure);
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

std::string RefusalReason(const ltclib::TextRefusal& refusal) {
  const std::string why = refusal.pattern.empty() ? refusal.message : LibraryMessage(refusal.pattern, refusal.values);
  return refusal.pointer.empty() ? why : msg::Format(msg::kValueRefused, refusal.pointer, why);
}

void PrintTextRefusal(const std::string& file, const ltclib::TextRefusal& refusal) {
  PrintError(msg::Format(msg::kTextRefused, PrintablePath(file), Printable(RefusalReason(refusal))));
}

bool SavesAsArchive(LibrarySession& session, bool textSaysArchive) {
  return textSaysArchive || ListAttachments(session, nullptr).any;
}

int SaveDocumentText(LibrarySession& session, const CairnFile* carried, const TextSave& save) {
  const LTCOperationTable& ops = session.ops();
  const LTCHandle handle = session.handle();
  const int document = ops.GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0);
  const Attachments attachments = ListAttachments(session, carried);
  LTCDocumentFacts facts{};
  GetDocumentFacts(handle, document, &facts);
  const bool encrypt = save.archive && !save.decrypt && (save.encrypt || facts.encrypted || save.newCode);
  if (save.output && !OutputMayBeWritten(*save.output, save.target, attachments.localFiles, save.force))
    return kExitFailure;

  std::optional<Secret> carriedCode;
  if (!attachments.encryptedOffsets.empty()) {
    carriedCode = save.carriedCode ? std::optional<Secret>(*save.carriedCode) : ObtainCp932Code(save.codeFile, false);
    if (!carriedCode) return kExitFailure;
    const int length = static_cast<int>(carriedCode->text.size());
    for (const long long offset : attachments.encryptedOffsets) {
      if (TestArchiveCode(carried->cp932.c_str(), offset, carriedCode->text.c_str(), length) == LTC_RECORD_CODE_WRONG) {
        PrintError(msg::Format(msg::kCheckProblem, PrintablePath(carried->path), msg::kCodeIsWrong));
        return kExitFailure;
      }
    }
    SetCarriedCode(handle, carriedCode->text.c_str(), length);
  }
  if (encrypt) {
    const std::optional<Secret> code = save.newCode     ? std::optional<Secret>(*save.newCode)
                                       : carriedCode ? carriedCode
                                                     : ObtainCp932Code(save.codeFile, true);
    if (!code) return kExitFailure;
    if (ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, code->text.c_str()) != 1) {
      PrintError(LastLibraryError());
      return kExitFailure;
    }
  }

  TerminalInterface ui;
  SaveOutcome outcome = SaveOutcome::kFailed;
  {
    const ProgressBar progress(ShouldDrawProgress(save.quiet));
    outcome = SaveWithLibrary(session.link(), document, save.target, save.archive ? kSaveKindArchive : kSaveKindCairn,
                              ui, nullptr);
  }
  if (outcome != SaveOutcome::kSaved) {
    if (save.tellFailure) save.tellFailure();
    else PrintFailureDetail();
    return kExitFailure;
  }
  std::printf("%s\n", PrintablePath(save.target).c_str());
  return kExitOk;
}

}  // namespace ltpk::cli
