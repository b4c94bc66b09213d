/*
 * Reads a loaded document from the top down and stops the run when counts, ids or buffer limits do
 * not hold. WalkDocument reads the document itself, then its browse entries, then goes through
 * nested Children calls from tasks to sources, file lists and files. Children reads an object's
 * properties through ReadAll before it hands the id to the visitor, so a visitor only has to deal
 * with what lies below. The values read are dropped; the walk exists to run the getters. A
 * document must be loaded first, or the first check fails.
 */
#include "fuzz/library_walk.h"

#include <array>
#include <initializer_list>

#include "fuzz/fuzz_support.h"

namespace ltc::fuzz {
namespace {

// Every property number of the objects a document holds; each getter answers
// for the ones its kind has.
constexpr std::array kProperties = {
    LTC_PROP_NAME,           LTC_PROP_FILE_TIME,        LTC_PROP_HAS_TIME,          LTC_PROP_LOCATION,
    LTC_PROP_DESTINATION_TYPE, LTC_PROP_DESTINATION_FOLDER, LTC_PROP_OPEN,          LTC_PROP_ZIP_FILE_NAME,
    LTC_PROP_UPDATE_RULE,    LTC_PROP_SYNCHRONIZE,      LTC_PROP_PROTOCOL,          LTC_PROP_SERVER_NAME,
    LTC_PROP_METHOD,         LTC_PROP_ACCOUNT_NAME,     LTC_PROP_PORT,              LTC_PROP_INPUT_MAIL,
    LTC_PROP_REMOTE_FOLDER,  LTC_PROP_LOCAL_FOLDER,     LTC_PROP_TRANSFER_MODE,     LTC_PROP_FILE_NAME,
    LTC_PROP_REMOTE_NAME,    LTC_PROP_BROWSE_ID,        LTC_PROP_UNCOMPRESS,        LTC_PROP_DISPLAY_PATH,
    LTC_PROP_SOURCE_PATH,    LTC_PROP_ATTACHMENT_TIME,  LTC_PROP_ATTACHMENT_SIZE,   LTC_PROP_CREATOR,
    LTC_PROP_COMMENT,        LTC_PROP_HAS_DIGEST,       LTC_PROP_DIGEST_URL,        LTC_PROP_DIGEST_NAME,
    LTC_PROP_BROWSE_TARGET,  LTC_PROP_BROWSE_TITLE,     LTC_PROP_BROWSE_DESCRIPTION, LTC_PROP_BROWSE_REMOTE,
    LTC_PROP_BROWSE_FAVORITE,
};

// Texts are copied out as strncpy does: never past the size the caller gives
// (a text read from a file may be longer than any buffer, and then fills it
// without a zero byte).
void ReadAll(LTCHandle handle, int id) {
  // Fills the buffer beforehand so that a write past the end shows. With size 300 the byte looked
  // at is buffer[300], the last of the 301; with size 4 it is buffer[4], which a text of five or
  // more bytes would overwrite if the size were ignored.
  constexpr char kGuard = 0x7F;
  for (const int property : kProperties) {
    int value = 0;
    GetIntProperty(handle, id, property, &value);
    ReadIntProperty(handle, id, property, &value);
    for (const int size : {300, 4}) {
      std::array<char, 301> buffer{};
      buffer.fill(kGuard);
      GetTextProperty(handle, id, property, buffer.data(), size);
      ReadTextProperty(handle, id, property, buffer.data(), size);
      Check(buffer[static_cast<std::size_t>(size)] == kGuard, "a text copied past the buffer's size");
    }
  }
}

// Asks for folder texts 0, 1, 2 and so on until GetFolderText returns 0. The loop body is empty
// because the calls are the whole purpose.
void WalkFolders(LTCHandle handle, int id, int property) {
  std::array<char, 300> buffer{};
  for (int n = 0; GetFolderText(handle, id, property, n, buffer.data(), static_cast<int>(buffer.size())); ++n) {
  }
}

// The ids of the |kind| children of |parent|, each read through |visit|.
template <typename Visit>
void Children(LTCHandle handle, int parent, int kind, Visit visit) {
  const int count = GetChildCount(handle, parent, kind);
  for (int n = 0; n < count; ++n) {
    const int id = GetChildId(handle, parent, kind, n);
    Check(id >= 0, "a counted child has no id");
    ReadAll(handle, id);
    visit(id);
  }
  // With a count of 3, indexes 0 to 2 must have ids and index 3 must give -1. A negative count
  // skips the loop, and index 0 must then give -1.
  Check(GetChildId(handle, parent, kind, count < 0 ? 0 : count) == -1, "a child past the count");
}

}  // namespace

int DocumentId(LTCHandle handle) { return GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0); }

void WalkDocument(LTCHandle handle) {
  const int document = DocumentId(handle);
  Check(document >= 0, "a loaded document has no id");
  ReadAll(handle, document);
  LTCDocumentFacts facts{};
  Check(GetDocumentFacts(handle, document, &facts) == 1, "no facts of the document");
  // Goes by ids until one is negative, so no count is compared here.
  for (int n = 0;; ++n) {
    const int browse = GetChildId(handle, document, LTC_KIND_BROWSE, n);
    if (browse < 0) break;
    ReadAll(handle, browse);
  }
  Children(handle, document, LTC_KIND_TASK, [&](int task) {
    WalkFolders(handle, task, LTC_PROP_DESTINATION_FOLDER);
    GetChildCount(handle, task, LTC_KIND_FOLDER);
    LTCAttachmentFacts attachment{};
    for (int n = 0; GetAttachmentFacts(handle, task, n, &attachment); ++n) {
    }
    Children(handle, task, LTC_KIND_SOURCE, [&](int source) {
      Children(handle, source, LTC_KIND_FILE_LIST, [&](int list) {
        WalkFolders(handle, list, LTC_PROP_LOCAL_FOLDER);
        // Files are the lowest level: Children has already read their properties, and the visitor
        // has nothing left to do.
        Children(handle, list, LTC_KIND_FILE, [](int) {});
      });
    });
  });
}

}  // namespace ltc::fuzz
