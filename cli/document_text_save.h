#pragma once
// Saving the document that a JSON text built in the library: the archive its
// attachments are carried from, the codes, the output checks, the save.
#include <functional>
#include <optional>
#include <string>

#include "app/authoring/library_session.h"
#include "cli/cairn_file.h"
#include "cli/code_source.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {

// Loads the document of the archive |path| into |session| without unpacking, so
// that a text's attachments can be carried from it. Nothing, told, when it is
// no archive or cannot be read.
std::optional<CairnFile> OpenCarriedArchive(LibrarySession& session, const std::string& path);

// What is wrong with a refused text, in the run's language: the JSON pointer of the
// value first, when there is one.
std::string RefusalReason(const ltclib::TextRefusal& refusal);

// Tells why the text |file| (as messages name it) was refused: nothing was written.
void PrintTextRefusal(const std::string& file, const ltclib::TextRefusal& refusal);

// Whether the document of |session| is saved as an archive: |textSaysArchive|
// (its "format"), or it has attachments.
bool SavesAsArchive(LibrarySession& session, bool textSaysArchive);

struct TextSave {
  bool archive = false;
  std::string target;                 // the file to write
  std::optional<std::string> output;  // a build's OUT as given: checked before anything is written
  bool force = false;
  bool encrypt = false;  // --encrypt or --code-file
  bool decrypt = false;
  std::optional<std::string> codeFile;
  const Secret* carriedCode = nullptr;  // the code of the carried records, known already (CP932)
  const Secret* newCode = nullptr;      // the attachments' new code (CP932), when another
  bool quiet = false;
  std::function<void()> tellFailure;  // after a failed save; else the library's detail is printed
};

// Saves the document of |session|, built from a text, to |save|.target, as an
// archive or a plain Cairn. The attachments are encrypted when asked, when the
// text says "encrypt" (unless --decrypt) or under a new code; the code (read or
// asked once) must open the carried encrypted records. Prints the written path.
// The exit status.
int SaveDocumentText(LibrarySession& session, const CairnFile* carried, const TextSave& save);

// The code from |codeFile|, LTPK_CODE or the terminal (twice when |confirm|),
// in code page 932; nothing, told, when none can be had or it is empty.
std::optional<Secret> ObtainCp932Code(const std::optional<std::string>& codeFile, bool confirm);

}  // namespace ltpk::cli
