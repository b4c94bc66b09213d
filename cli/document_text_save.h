#pragma once
// Saving the document that a JSON text built in the library: the archive its
// attachments are carried from, the codes, the output checks, the save.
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

// Tells why the text |file| (as messages name it) was refused: nothing was written.
void PrintTextRefusal(const std::string& file, const ltclib::TextRefusal& refusal);

struct TextSave {
  bool archive = false;  // the text's "format" names an archive
  std::string output;    // OUT as given
  bool inPlace = false;  // |output| is written as named (an edit of it), never checked as a build's OUT
  bool force = false;
  bool encrypt = false;  // --encrypt or --code-file
  bool decrypt = false;
  std::optional<std::string> codeFile;
  const Secret* knownCode = nullptr;  // a code asked for already (CP932)
  bool quiet = false;
};

// The encrypted records among the attachments of the document in |session|
// that are carried from |carried|.
bool CarriesEncryptedRecords(LibrarySession& session, const CairnFile* carried);

// Saves the document of |session|, built from a text: an archive when the text
// says so or it has attachments (carried from |carried| when not local). The
// attachments are encrypted when asked, or when the text says "encrypt" unless
// --decrypt; the code (asked once) must open the carried encrypted records. Prints
// the written path. The exit status.
int SaveDocumentText(LibrarySession& session, const CairnFile* carried, const TextSave& save);

}  // namespace ltpk::cli
