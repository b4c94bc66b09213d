#pragma once
// Turning the main dialog's fields and the item list into one document in the
// library, and having the library save it.
#include <string>
#include <string_view>
#include <vector>

#include "app/authoring/item_entry.h"
#include "app/authoring/library_save.h"
#include "app/authoring/user_interface.h"
#include "library/ltclib.h"
#include "library/ltclib_tools.h"

namespace ltpk {

// What the main dialog holds, as UTF-8.
struct DocumentFields {
  std::string name;
  std::string title;
  bool useSubtitle = false;
  std::string subtitle;
  bool encrypt = false;
  ltclib::SecretText code;          // at most 16 CP932 bytes
  ltclib::SecretText confirmation;  // at most 16 CP932 bytes
  bool temporaryFolder = false;
  // The code the opened archive's encrypted attachments are under, when known; the
  // save re-keys them when the code above differs.
  ltclib::SecretText openedCode;
  // The file the fields were opened from (UTF-8): what the file chooser proposes.
  std::string openedPath;
};

// The bound operation table and the one library handle of the run.
struct LibraryLink {
  const LTCOperationTable* ops = nullptr;
  LTCHandle handle = nullptr;
};

inline constexpr int kSaveKindCairn = 1;
inline constexpr int kSaveKindArchive = 2;

// The folder prefix that sends a task's files into the client's temporary folder.
inline constexpr std::string_view kTemporaryFolderPrefix = "__tmp___\\";

// A saved document's extension, without the dot: "cra" for an archive, else "cr".
std::string_view CairnExtension(bool archive);
// |path| with ".cra" or ".cr" when its last component has no ".", as the file chooser does.
std::string WithCairnExtension(std::string_view path, bool archive);

// The composed names; the texts come out in the encoding the fields hold.
// Display name: name [" - " title] [" - " subtitle when it counts].
std::string DisplayName(const DocumentFields& fields);
// Task folder: ["__tmp___\"] name ["\" title] ["\" subtitle when it counts].
std::string FolderPath(const DocumentFields& fields);
// Mail attachment name: name " - " title [" - " subtitle when not empty] ".cra" or ".cr".
std::string MailName(const DocumentFields& fields, bool hasAttachments);

// True when any entry is neither FTP nor HTTP (so the save is an archive).
bool HasAttachments(const std::vector<ItemEntry>& items);

// What one save leaves behind: the written file (UTF-8), and the code (UTF-8) the
// opened archive's encrypted attachments were found to be under, kept also when the
// save then failed, so that it is not asked for again.
struct SaveReport {
  std::string savedTo;
  ltclib::SecretText carriedCode;
};

// Checks the fields and the attachments' save names, builds the document afresh and
// saves it to |request|'s path, or, with an empty path, to the file the user chooses.
// True when it was saved or the user cancelled the chooser (or the question before
// replacing a file); false when a check refused the input or the save failed, each
// told to the user once, or the user stopped the save through |progress| or declined
// to save encrypted attachments in clear (told nothing more). A path whose last
// component has no "." gets ".cr" or ".cra" unless its rule says it is exact; a chosen
// file whose name does not end in the filter's extension gets it.
// Encrypted attachments carried from the opened archive stay encrypted while the
// encryption box is ticked: under the code typed, or, with both code fields empty,
// under the code they have (asked for when it is not known). Unticked, the user is
// asked once before they are saved in clear. The library's messages and progress are
// routed as SaveWithLibrary says.
enum class SavePath { kAddExtension, kExact };
struct SaveRequest {
  std::string_view path = {};  // UTF-8; empty: the file the user chooses
  SavePath rule = SavePath::kAddExtension;
  SaveProgressSink* progress = nullptr;
  SaveReport* report = nullptr;  // filled when given
};
bool BuildAndSave(const DocumentFields& fields, const std::vector<ItemEntry>& items, const LibraryLink& library,
                  UserInterface& ui, const SaveRequest& request);

}  // namespace ltpk
