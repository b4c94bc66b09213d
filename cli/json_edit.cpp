#include "cli/json_edit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/commands.h"
#include "cli/document_text_save.h"
#include "cli/editor.h"
#include "cli/printable.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"
#include "cli/text_file.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {
namespace {

constexpr const char* kTextName = "document.json";

// The text being edited: a file in a folder of its own (mode 0700) under the
// temporary folder, both gone with the object.
class EditedText {
 public:
  static std::optional<EditedText> Make() {
    std::string folder = ltclib::TempFolder() + "/LTXXXXXX";
    if (!mkdtemp(folder.data())) {
      PrintError(msg::Format(msg::kCannotWriteCopy, PrintablePath(folder), std::strerror(errno)));
      return std::nullopt;
    }
    return EditedText(folder);
  }
  EditedText(EditedText&& other) noexcept : folder_(std::move(other.folder_)) { other.folder_.clear(); }
  EditedText& operator=(EditedText&&) = delete;
  ~EditedText() {
    if (folder_.empty()) return;
    unlink(path().c_str());
    rmdir(folder_.c_str());
  }

  std::string path() const { return folder_ + "/" + kTextName; }
  // Replaces the file with |text|; false, told, when it cannot be written.
  bool Write(const std::string& text) const {
    const int fd = open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < text.size();) {
      const ssize_t n = write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      written = n > 0;
      if (written) done += static_cast<std::size_t>(n);
    }
    const int error = errno;
    if (fd >= 0 && close(fd) != 0) written = false;
    if (!written) PrintError(msg::Format(msg::kCannotWriteCopy, PrintablePath(path()), std::strerror(error)));
    return written;
  }

 private:
  explicit EditedText(std::string folder) : folder_(std::move(folder)) {}
  std::string folder_;
};

// The lines put above a refused text when it is opened again: JSON comments,
// which the reader skips.
std::string RefusalHeader(const ltclib::TextRefusal& refusal, const std::string& file) {
  return "// " + msg::Format(msg::kEditRefused, Printable(RefusalReason(refusal))) + "\n// " +
         msg::Format(msg::kEditHowTo, PrintablePath(file)) + "\n";
}

// The key of the archive's encrypted records, tested on them (through the file the
// load of |session| holds open); nothing, told, when it cannot be had or does not
// open them. An empty secret when none is encrypted.
std::optional<Secret> RecordsCode(const CairnFile& file, const std::string& opens, const LibrarySession& session,
                                  const std::optional<std::string>& codeFile) {
  std::vector<long long> encrypted;
  for (const LTCArchiveRecord& record : file.records)
    if (record.encrypted == 1) encrypted.push_back(record.offset);
  if (encrypted.empty()) return Secret{};
  std::optional<Secret> code = ObtainCp932Code(codeFile, false);
  if (!code) return std::nullopt;
  const std::vector<int> results = ltclib::TestArchiveCodes(session.handle(), opens, encrypted, code->text);
  if (std::ranges::count(results, int{LTC_RECORD_CODE_WRONG}) > 0) {
    PrintError(msg::Format(msg::kCheckProblem, PrintablePath(file.path), msg::kCodeIsWrong));
    return std::nullopt;
  }
  return code;
}

}  // namespace

int EditAsText(const Arguments& args, const CairnFile& file, const std::string& opens, LibrarySession& session,
               const EditTarget& targetFor, const std::function<void()>& tellFailure) {
  CairnFile read = file;
  read.cp932 = opens;
  if (!LoadCairnDocument(session, read)) {
    PrintError(msg::Format(msg::kNotCairn, PrintablePath(file.path), FormatMessage(LTC_FORMAT_BAD_CAIRN)));
    return kExitFailure;
  }
  const std::optional<Secret> recordsCode = RecordsCode(read, opens, session, args.Value("code-file"));
  if (!recordsCode) return kExitFailure;
  std::optional<Secret> newCode;
  if (const std::optional<std::string> codeFile = args.Value("new-code-file")) {
    std::string failure;
    const std::optional<ltclib::SecretText> code = ReadSecret(*codeFile, msg::kNewCodePrompt, &failure);
    if (code && !code->empty()) newCode = Cp932Secret(Secret{*code, *code, {}});
    if (!newCode) {
      PrintError(!code ? failure : code->empty() ? std::string(msg::kCodeEmpty) : msg::Format(msg::kNotUtf8, "code"));
      return kExitFailure;
    }
  }

  const std::optional<EditedText> edited = EditedText::Make();
  std::string given = ltclib::DocumentText(session.handle(), file.archive, file.records, file.names);
  if (!edited || !edited->Write(given)) return kExitFailure;
  const std::string unchanged = given;
  const std::string editor = ChosenEditor();
  std::string header;
  std::optional<std::string> refusedText;
  ltclib::DocumentTextLoad load;
  for (;;) {
    const std::optional<int> status = RunEditor(editor, edited->path());
    if (!status || *status != 0) {
      PrintError(status ? msg::Format(msg::kEditorFailed, editor, std::to_string(*status), PrintablePath(file.path))
                        : msg::Format(msg::kEditorNotRun, editor, std::strerror(errno)));
      return kExitFailure;
    }
    const std::optional<std::string> saved = ReadTextFile(edited->path());
    if (!saved) return kExitFailure;
    if (*saved == unchanged) {
      std::printf("%s\n", msg::Format(msg::kEditUnchanged, PrintablePath(file.path)).c_str());
      return kExitOk;
    }
    const std::string text = saved->starts_with(header) ? saved->substr(header.size()) : *saved;
    // The same text refused again, or the refused one left as it was: the edit is abandoned.
    if (refusedText && (*saved == given || text == *refusedText)) {
      PrintTextRefusal(file.path, *load.refusal);
      PrintError(msg::Format(msg::kEditAbandoned, PrintablePath(file.path)));
      return kExitUsage;
    }
    load = ltclib::LoadDocumentText(session.handle(), text, FolderOfText(std::string(kStandardInputName)));
    if (!load.refusal) break;
    refusedText = text;
    header = RefusalHeader(*load.refusal, file.path);
    given = header + text;
    if (!edited->Write(given)) return kExitFailure;
  }

  TextSave save;
  save.archive = SavesAsArchive(session, load.archive);
  const std::optional<std::string> target = targetFor(save.archive);
  if (!target) return kExitUsage;
  save.target = *target;
  save.decrypt = args.Has("decrypt");
  save.codeFile = args.Value("code-file");
  if (!recordsCode->text.empty()) save.carriedCode = &*recordsCode;
  if (newCode) save.newCode = &*newCode;
  save.quiet = args.Has("quiet");
  save.tellFailure = tellFailure;
  return SaveDocumentText(session, file.archive ? &read : nullptr, save);
}

}  // namespace ltpk::cli
