#pragma once
// The authoring list and the one way into it, AddItem. The list owns its entries;
// a view (the window's list) follows it through ItemListObserver.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/authoring/item_entry.h"
#include "app/authoring/item_index.h"
#include "app/authoring/url_parser.h"
#include "app/authoring/user_interface.h"

namespace ltpk {

// Told after each change; row i is entry i.
class ItemListObserver {
 public:
  virtual ~ItemListObserver() = default;
  virtual void RowAppended(std::size_t index) = 0;
  virtual void RowChanged(std::size_t index) = 0;
  // The rows numbered |rows| before (ascending, at least one) are gone; the others moved up.
  virtual void RowsRemoved(const std::vector<std::size_t>& rows) = 0;
  // Every row may have changed: the list holds entries() now (none after RemoveAll).
  virtual void AllReplaced() = 0;
};

class ItemList {
 public:
  explicit ItemList(UserInterface& ui) : ui_(ui) {}
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  void SetObserver(ItemListObserver* observer) { observer_ = observer; }

  // Checks |text| (UTF-8: a local absolute path, a file:// URL or an FTP or HTTP URL),
  // refuses a server or path longer than a document text, proposes a unique save
  // name (for a local file one an archive can carry) with the user's help and appends
  // the entry. Every refusal is told to the user before it returns false; nothing is
  // left behind. A folder the user agrees to add appends each regular file inside it,
  // subfolders included, in name order, each through AddItem; from its second
  // save-name clash on, the user may stop the rest. True when any was appended.
  bool AddItem(std::string_view text);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const ItemEntry& at(std::size_t index) const { return entries_.at(index); }
  const std::vector<ItemEntry>& entries() const { return entries_; }

  void RemoveAt(std::size_t index);
  // Removes the entries at |rows| (in any order; repeats and rows past the end are
  // ignored) in one pass, told as one RowsRemoved.
  void RemoveRows(std::vector<std::size_t> rows);
  void RemoveAll();
  // Gives entry |index| the CP932 |saveName|; false (and nothing changed) when it is
  // empty or another entry has it.
  bool RenameAt(std::size_t index, std::string_view saveName);
  // The list of an opened document: every entry replaced by |entries|, unchecked.
  void ReplaceAll(std::vector<ItemEntry> entries);

  // True when no entry other than |index| has exactly |saveName| (CP932 bytes).
  bool IsSaveNameUnique(std::string_view saveName, std::size_t index) const;

  // The Edit command on entry |index|: the save-name dialog until Cancel or a valid
  // answer (a save name, unique but for the entry's own, and a parsable text). True
  // when the entry was changed.
  bool EditItem(std::size_t index);

  // The Delete-all command: asks when the list is not empty; true when it was emptied.
  bool ConfirmRemoveAll();

 private:
  struct FolderBatch;
  enum class NameProblem { kNone, kEmptyOrTaken, kTooLong, kNotCarried };

  // An item's text as the list would take it: code page 932 and its parts.
  struct Candidate {
    std::string cp932;
    ParsedUrl url;
  };

  // With a |batch| (the files of a folder) a folder found here is refused.
  bool AddOne(std::string_view text, FolderBatch* batch);
  // |input| (UTF-8) when it can be listed: code page 932, a URL of one of the three
  // services or a local path, short enough for the document, not listed yet.
  // Nothing, told, otherwise.
  std::optional<Candidate> Accepted(std::string_view input);
  // |proposal| (CP932) as the save name of an entry of |serviceType|, or, when the
  // list or the writer cannot take it, the name the user types in the save-name
  // dialog for |shown| (Cancel keeps the proposal). Nothing when the user stops
  // the folder |batch| at its second clash.
  std::optional<std::string> SettledSaveName(const std::string& proposal, std::uint32_t serviceType,
                                             const std::string& shown, FolderBatch* batch);
  // What keeps |saveName| (CP932) from an entry of |serviceType| as it stands.
  NameProblem ProblemOf(std::string_view saveName, std::uint32_t serviceType) const;
  // The message for |problem|; |again| for an answer of the save-name dialog.
  void TellProblem(NameProblem problem, const std::string& saveName, bool again);
  bool AddFolderFiles(const std::string& folderPath);
  bool HasSaveName(std::string_view saveName) const;
  void Append(ItemEntry entry);

  UserInterface& ui_;
  ItemListObserver* observer_ = nullptr;
  std::vector<ItemEntry> entries_;
  ItemIndex index_{entries_};  // follows entries_ through every change
};

}  // namespace ltpk
