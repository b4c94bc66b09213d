/*
 * Turns text from the user into entries of the authoring list and keeps entries_, index_ and the
 * observer in step. An input goes through Accepted (conversion, parsing, duplicate test), then
 * SettledSaveName, then Append; a folder fans out into one AddOne call per file, all sharing a
 * FolderBatch. An edit of one row takes it out of the index, changes the fields and puts it back,
 * while removals and replacements rebuild the index. The observer is told last, once entries and
 * index agree again, so it can read the list from its callback.
 */
#include "app/authoring/item_list.h"

#include <algorithm>
#include <utility>

#include "app/authoring/messages.h"
#include "app/authoring/url_parser.h"
#include "app/authoring/writable_text.h"
#include "library/ltclib_tools.h"

namespace ltpk {
namespace {

// ParseUrl can succeed with other services too, so this test comes after it and gets a message of
// its own.
bool IsAcceptedService(std::uint32_t type) {
  return type == kServiceFtp || type == kServiceHttp || type == kServiceFile;
}

// The last component of a local path ("/" is never a second byte in code page 932).
std::string LastComponent(std::string_view path) {
  // Without a slash the whole path is the name; a path ending in a slash gives an empty one.
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The test for a trailing slash keeps the root folder right: "/" and "a" give "/a", not "//a".
std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

// Every regular file below |root|, depth first, each folder's entries in name order.
std::vector<std::string> FilesBelow(UserInterface& ui, const std::string& root) {
  std::vector<std::string> files;
  // A stack instead of recursion, so deep trees cost heap and not call depth. The root goes in as
  // a folder without being looked up; the caller has already seen that it is one.
  std::vector<std::pair<std::string, FileStatus>> pending{{root, FileStatus::kFolder}};
  while (!pending.empty()) {
    // Moved out before pop_back, which destroys the element; the pushes below may also reallocate
    // the stack.
    auto [path, status] = std::move(pending.back());
    pending.pop_back();
    if (status == FileStatus::kFile) {
      files.push_back(std::move(path));
      continue;
    }
    std::vector<FolderEntry> entries = ui.ListFolder(path);
    // Descending, because the stack gives back the last pushed first: a, b, c are pushed as c, b,
    // a and come out as a, b, c. A subfolder's files thus appear at the subfolder's own place in
    // the order.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name > b.name; });
    // Other kinds are dropped. LocalFolderEntries reports a link to a folder as kOther, so a link
    // back to a parent cannot make the walk endless.
    for (FolderEntry& entry : entries)
      if (entry.status == FileStatus::kFile || entry.status == FileStatus::kFolder)
        pending.emplace_back(JoinPath(path, entry.name), entry.status);
  }
  return files;
}

// The parts of |url| that the document holds fit its texts.
bool FitsDocument(const ParsedUrl& url) { return FitsDocumentText(url.server) && FitsDocumentText(url.object); }

}  // namespace

// The files of one folder being added; several save-name clashes offer to stop.
struct ItemList::FolderBatch {
  // Counts only proposals found empty or taken; names that are too long or not carried do not add
  // to it.
  int clashes = 0;
  // Tells AddFolderFiles a stop from an ordinary refusal, since AddOne returns false for both.
  bool stopped = false;
};

// No batch means that a folder may be expanded, after a question.
bool ItemList::AddItem(std::string_view input) { return AddOne(input, nullptr); }

// Gives the first problem that applies, so a name both taken and too long is reported as taken.
// HasSaveName looks at the whole list with no exception for the row being edited.
ItemList::NameProblem ItemList::ProblemOf(std::string_view saveName, std::uint32_t serviceType) const {
  if (saveName.empty() || HasSaveName(saveName)) return NameProblem::kEmptyOrTaken;
  if (!FitsDocumentText(saveName)) return NameProblem::kTooLong;
  // The archive's limit on names binds local files alone; an FTP or HTTP item may have a name it
  // refuses.
  if (serviceType == kServiceFile && !ltclib::IsCarriableEntryName(saveName)) return NameProblem::kNotCarried;
  return NameProblem::kNone;
}

// |saveName| is CP932 and is converted for display. |again| changes the wording for an empty or
// taken name only.
void ItemList::TellProblem(NameProblem problem, const std::string& saveName, bool again) {
  switch (problem) {
    case NameProblem::kNone: return;
    case NameProblem::kEmptyOrTaken:
      ui_.ShowMessage(text::Tr(again ? text::kSaveNameStillConflicts : text::kSaveNameConflict),
                      text::Tr(text::kCaptionCaution), MessageIcon::kExclamation);
      return;
    case NameProblem::kTooLong:
      ui_.ShowMessage(text::Format(text::kItemTooLong, ltclib::Cp932ToUtf8OrRaw(saveName)), text::Tr(text::kCaptionCaution),
                      MessageIcon::kExclamation);
      return;
    case NameProblem::kNotCarried:
      ui_.ShowMessage(text::Format(text::kSaveNameNotCarried, ltclib::Cp932ToUtf8OrRaw(saveName),
                                   std::to_string(LTC_FILE_NAME_BYTES)),
                      text::Tr(text::kCaptionCaution), MessageIcon::kExclamation);
      return;
  }
}

// The order matters: ParseUrl works on the CP932 bytes, and the service, length and duplicate
// tests need its parts. Nothing in the list changes here, so a refusal has nothing to undo.
std::optional<ItemList::Candidate> ItemList::Accepted(std::string_view input) {
  // Messages quote the user's own UTF-8 text, which still exists when the conversion fails.
  const std::string shown(input);
  std::optional<std::string> cp932 = ltclib::Utf8ToCp932(input);
  if (!cp932) {
    ui_.ShowMessage(text::Format(text::kItemNotCp932, shown), text::Tr(text::kCaptionError), MessageIcon::kStop);
    return std::nullopt;
  }

  // Parse, and accept only the three services.
  std::optional<ParsedUrl> url = ParseUrl(*cp932);
  if (!url) {
    ui_.ShowMessage(text::Format(text::kBadUrl, shown), text::Tr(text::kCaptionError), MessageIcon::kStop);
    return std::nullopt;
  }
  if (!IsAcceptedService(url->serviceType)) {
    ui_.ShowMessage(text::Format(text::kUnsupportedService, shown), text::Tr(text::kCaptionError),
                    MessageIcon::kStop);
    return std::nullopt;
  }

  // The writer refuses longer texts: every later save would fail.
  if (!FitsDocument(*url)) {
    ui_.ShowMessage(text::Format(text::kItemTooLong, shown), text::Tr(text::kCaptionError), MessageIcon::kStop);
    return std::nullopt;
  }

  // Duplicates are judged by the parsed parts, not by the text.
  if (index_.HasItem(url->serviceType, url->server, url->object, url->port)) {
    ui_.ShowMessage(text::Tr(text::kAlreadyListed), text::Tr(text::kCaptionCaution), MessageIcon::kExclamation);
    return std::nullopt;
  }
  return Candidate{std::move(*cp932), std::move(*url)};
}

std::optional<std::string> ItemList::SettledSaveName(const std::string& proposal, std::uint32_t serviceType,
                                                     const std::string& shown, FolderBatch* batch) {
  const NameProblem problem = ProblemOf(proposal, serviceType);
  if (problem == NameProblem::kNone) return proposal;
  // The count rises inside the condition, and only for a clash within a folder. The first clash
  // makes it 1 and goes straight to the dialog; the second makes it 2 and asks. Declining to stop
  // continues to the dialog, and the next clash asks again.
  if (batch && problem == NameProblem::kEmptyOrTaken && ++batch->clashes > 1 &&
      ui_.AskOkCancel(text::Tr(text::kStopFolderQuestion), std::string(text::kProgramTitle))) {
    batch->stopped = true;
    return std::nullopt;
  }
  TellProblem(problem, proposal, false);
  // Declared outside the loop so that a refused answer is still in the fields when the dialog
  // opens again. Only saveName is read back here; a changed source text has no effect.
  SaveNameFields fields{ltclib::Cp932ToUtf8OrRaw(proposal), shown};
  while (ui_.EditSaveName(fields)) {
    const std::optional<std::string> typed = ltclib::Utf8ToCp932(fields.saveName);
    if (!typed) {
      ui_.ShowMessage(text::Tr(text::kEditNotCp932), text::Tr(text::kCaptionError), MessageIcon::kStop);
      continue;
    }
    if (const NameProblem again = ProblemOf(*typed, serviceType); again != NameProblem::kNone) {
      TellProblem(again, *typed, true);
      continue;
    }
    return *typed;
  }
  // Cancel returns the proposal although it was refused, so the list can hold empty or repeated
  // save names and SaveNameCount can exceed 1.
  return proposal;
}

// The common path for single items and for the files of a folder. False means that nothing was
// appended, be it a refusal, a declined question or a stopped batch.
bool ItemList::AddOne(std::string_view input, FolderBatch* batch) {
  std::optional<Candidate> candidate = Accepted(input);
  if (!candidate) return false;
  const ParsedUrl& url = candidate->url;

  // The proposed save name.
  std::string proposal;
  if (url.serviceType == kServiceFile) {
    // The parsed path is CP932, while the file system calls and the messages take UTF-8.
    const std::string localPath = ltclib::Cp932ToUtf8OrRaw(url.object);
    const FileStatus status = ui_.StatusOf(localPath);
    // Within a batch a folder falls through to the regular-file test below and is refused.
    // FilesBelow has already walked the subfolders, so this can only be a path that changed since.
    if (status == FileStatus::kFolder && !batch) {
      if (!ui_.AskItemOkCancel(text::Tr(text::kAddFolderQuestion), localPath, std::string(text::kProgramTitle)))
        return false;
      return AddFolderFiles(localPath);
    }
    // Only a regular file can be carried: a device or a pipe would never end.
    if (status != FileStatus::kFile) {
      ui_.ShowItemMessage(text::Tr(text::kFileNotFound), localPath, text::Tr(text::kCaptionError), MessageIcon::kStop);
      return false;
    }
    proposal = LastComponent(url.object);
  } else if (!FileNameFromUrl(candidate->cp932, &proposal)) {
    // An empty proposal counts as a clash in ProblemOf, which brings up the dialog for a name.
    proposal.clear();
  }
  std::optional<std::string> saveName = SettledSaveName(proposal, url.serviceType, std::string(input), batch);
  if (!saveName) return false;

  ItemEntry entry;
  // Moves only the text; |url| refers to the candidate's other member and stays valid for the
  // lines below.
  entry.source = std::move(candidate->cp932);
  entry.serviceType = url.serviceType;
  entry.server = url.server;
  entry.object = url.object;
  entry.port = url.port;
  entry.saveName = std::move(*saveName);
  Append(std::move(entry));
  return true;
}

// Lists the files before adding any, so the walk is over when the dialogs begin. The reservation
// takes at least twice the old capacity, so that many small folders do not reallocate each time:
// 10 entries in 16 slots plus 20 files need 30 and ask for 32.
bool ItemList::AddFolderFiles(const std::string& folderPath) {
  const std::vector<std::string> files = FilesBelow(ui_, folderPath);
  if (files.empty()) {
    ui_.ShowMessage(text::Format(text::kFolderHasNoFiles, folderPath), text::Tr(text::kCaptionCaution),
                    MessageIcon::kExclamation);
    return false;
  }
  // Room for the folder's files at once: a list of many files holds no unused half.
  if (const std::size_t needed = entries_.size() + files.size(); needed > entries_.capacity())
    entries_.reserve(std::max(needed, 2 * entries_.capacity()));
  bool appended = false;
  FolderBatch batch;
  for (const std::string& file : files) {
    // AddOne must stand left of the ||: the other way round, the first success would short-circuit
    // the rest and no further file would be added.
    appended = AddOne(file, &batch) || appended;
    // Files appended before the stop remain in the list.
    if (batch.stopped) break;
  }
  return appended;
}

bool ItemList::HasSaveName(std::string_view saveName) const { return index_.SaveNameCount(saveName) != 0; }

// The index is given a row number, not the entry, so the entry must be in entries_ first.
void ItemList::Append(ItemEntry entry) {
  entries_.push_back(std::move(entry));
  index_.Add(entries_.size() - 1);
  if (observer_) observer_->RowAppended(entries_.size() - 1);
}

// An index past the end does nothing, as RemoveRows drops it.
void ItemList::RemoveAt(std::size_t index) { RemoveRows({index}); }

void ItemList::RemoveRows(std::vector<std::size_t> rows) {
  // Both unique and lower_bound need the sorted order. With 6 entries, {5, 1, 9, 1} becomes {1, 1,
  // 5, 9}, then {1, 5, 9}, then {1, 5}.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.erase(std::lower_bound(rows.begin(), rows.end(), entries_.size()), rows.end());
  if (rows.empty()) return;
  // One pass: every kept entry moves up past the removed ones before it.
  std::size_t kept = rows.front();
  // With rows {1, 5} of 6, entry 1 is skipped, 2, 3 and 4 move to 1, 2 and 3, and 5 is skipped,
  // leaving kept at 4. The first step always skips, so |kept| stays behind |i| and no entry is
  // moved onto itself.
  for (std::size_t i = rows.front(), r = 0; i < entries_.size(); ++i) {
    if (r < rows.size() && rows[r] == i) {
      ++r;
      continue;
    }
    entries_[kept++] = std::move(entries_[i]);
  }
  entries_.resize(kept);
  index_.Rebuild();  // the rows after the first removed one have moved
  if (observer_) observer_->RowsRemoved(rows);
}

bool ItemList::RenameAt(std::size_t index, std::string_view saveName) {
  if (index >= entries_.size() || saveName.empty() || !IsSaveNameUnique(saveName, index)) return false;
  // Must precede the assignment: the index gets only the row number, so the row has to leave while
  // it still holds the old name.
  index_.Remove(index);
  entries_[index].saveName = std::string(saveName);
  index_.Add(index);
  if (observer_) observer_->RowChanged(index);
  return true;
}

// The assignment changes what entries_ holds, not the object, so the index's reference to it stays
// good and only its contents need rebuilding.
void ItemList::ReplaceAll(std::vector<ItemEntry> entries) {
  entries_ = std::move(entries);
  index_.Rebuild();
  if (observer_) observer_->AllReplaced();
}

// Asks nothing; ConfirmRemoveAll puts the question first. The observer is told even if the list
// was already empty.
void ItemList::RemoveAll() {
  entries_.clear();
  index_.Rebuild();
  if (observer_) observer_->AllReplaced();
}

// Compares the count with what the entry itself contributes. For names a, b, a: row 0 with "a"
// counts 2 against 1, so not unique; row 1 with "b" counts 1 against 1, so unique. An index past
// the end contributes 0.
bool ItemList::IsSaveNameUnique(std::string_view saveName, std::size_t index) const {
  const bool ownName = index < entries_.size() && entries_[index].saveName == saveName;
  return index_.SaveNameCount(saveName) == (ownName ? 1 : 0);
}

// The entry is written only after the tests have passed, so Cancel at any round leaves it as it
// was. Each refusal goes back to the dialog with the fields as last typed.
bool ItemList::EditItem(std::size_t index) {
  if (index >= entries_.size()) return false;
  SaveNameFields fields{entries_[index].SaveNameUtf8(), entries_[index].SourceUtf8()};
  while (ui_.EditSaveName(fields)) {
    const std::optional<std::string> saveName = ltclib::Utf8ToCp932(fields.saveName);
    const std::optional<std::string> source = ltclib::Utf8ToCp932(fields.source);
    if (!saveName || !source) {
      ui_.ShowMessage(text::Tr(text::kEditNotCp932), text::Tr(text::kCaptionError), MessageIcon::kStop);
      continue;
    }
    if (saveName->empty()) {
      ui_.ShowMessage(text::Tr(text::kSaveNameRequired), text::Tr(text::kCaptionCaution), MessageIcon::kExclamation);
      continue;
    }
    if (!IsSaveNameUnique(*saveName, index)) {
      ui_.ShowMessage(text::Tr(text::kSaveNameTaken), text::Tr(text::kCaptionCaution), MessageIcon::kExclamation);
      continue;
    }
    // A carried attachment whose "(アーカイブ内)" text is left is renamed, nothing more.
    if (entries_[index].IsCarried() && *source == entries_[index].source) return RenameAt(index, *saveName);
    const std::optional<ParsedUrl> url = ParseUrl(*source);
    if (!url) {
      ui_.ShowMessage(text::Tr(text::kEditBadUrl), text::Tr(text::kCaptionError), MessageIcon::kStop);
      continue;
    }
    if (!FitsDocument(*url)) {
      ui_.ShowMessage(text::Format(text::kItemTooLong, fields.source), text::Tr(text::kCaptionError),
                      MessageIcon::kStop);
      continue;
    }
    // ProblemOf would call the entry's own unchanged name taken, so that answer is passed over
    // here; the tests for an empty and a unique name above have already dealt with it.
    if (const NameProblem problem = ProblemOf(*saveName, url->serviceType);
        problem == NameProblem::kTooLong || problem == NameProblem::kNotCarried) {
      TellProblem(problem, *saveName, true);
      continue;
    }
    // The other tests of AddItem do not apply to an edit; isFolder stays.
    ItemEntry& entry = entries_[index];
    // The index covers the service, server, path and port as well as the save name, so all of them
    // change between Remove and Add.
    index_.Remove(index);
    entry.saveName = *saveName;
    entry.source = *source;
    entry.serviceType = url->serviceType;
    entry.server = url->server;
    entry.object = url->object;
    entry.port = url->port;
    index_.Add(index);
    if (observer_) observer_->RowChanged(index);
    return true;
  }
  return false;
}

// An empty list returns false without a question, so true means that entries were really removed.
bool ItemList::ConfirmRemoveAll() {
  if (entries_.empty()) return false;
  if (!ui_.AskOkCancel(text::Tr(text::kDeleteAllQuestion), std::string(text::kProgramTitle))) return false;
  RemoveAll();
  return true;
}

}  // namespace ltpk
