#pragma once
// What the list looks up on every addition, kept beside its entries: which rows
// hold each save name, and which items (service, server, path, port) are listed.
// The index holds row numbers only, hashed and compared through the entries
// themselves, so it costs a few words a row and no copy of any text. Lookups are
// constant time, so adding n items costs n, not n².
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/authoring/item_entry.h"

namespace ltpk {

class ItemIndex {
 public:
  // |entries| is the list's, which must outlive the index.
  explicit ItemIndex(const std::vector<ItemEntry>& entries);
  ItemIndex(const ItemIndex&) = delete;
  ItemIndex& operator=(const ItemIndex&) = delete;

  // Row |row| of the entries, as it stands now.
  void Add(std::size_t row);
  // Row |row|, before its entry changes or goes.
  void Remove(std::size_t row);
  // Every row of the entries afresh, after rows have moved.
  void Rebuild();

  // How many entries have exactly |saveName| (CP932 bytes).
  std::size_t SaveNameCount(std::string_view saveName) const;
  // True when an entry is that item: the same service, server, path and port.
  bool HasItem(std::uint32_t serviceType, std::string_view server, std::string_view object,
               std::uint16_t port) const;

 private:
  using Row = std::uint32_t;
  struct Item {
    std::uint32_t serviceType;
    std::string_view server;
    std::string_view object;
    std::uint16_t port;
  };
  // Hash and equality of rows by one of their keys, and of a key with a row
  // (transparent, so that a lookup by key needs no row).
  struct ByRow {
    const std::vector<ItemEntry>* entries;
    std::string_view SaveName(Row row) const { return (*entries)[row].saveName; }
    Item ItemOf(Row row) const;
  };
  struct SaveNameHash : ByRow {
    using is_transparent = void;
    std::size_t operator()(Row row) const { return (*this)(SaveName(row)); }
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  struct SaveNameEqual : ByRow {
    using is_transparent = void;
    bool operator()(Row a, Row b) const { return SaveName(a) == SaveName(b); }
    bool operator()(std::string_view name, Row row) const { return name == SaveName(row); }
    bool operator()(Row row, std::string_view name) const { return name == SaveName(row); }
  };
  struct ItemHash : ByRow {
    using is_transparent = void;
    std::size_t operator()(Row row) const { return (*this)(ItemOf(row)); }
    std::size_t operator()(const Item& item) const;
  };
  struct ItemEqual : ByRow {
    using is_transparent = void;
    static bool Same(const Item& a, const Item& b);
    bool operator()(Row a, Row b) const { return Same(ItemOf(a), ItemOf(b)); }
    bool operator()(const Item& item, Row row) const { return Same(item, ItemOf(row)); }
    bool operator()(Row row, const Item& item) const { return Same(item, ItemOf(row)); }
  };
  using SaveNames = std::unordered_multiset<Row, SaveNameHash, SaveNameEqual>;
  using Items = std::unordered_multiset<Row, ItemHash, ItemEqual>;

  // Erases |row| itself from |rows|, among those equal to it.
  template <class Rows>
  static void EraseRow(Rows& rows, Row row);

  const std::vector<ItemEntry>& entries_;
  SaveNames saveNames_;
  Items items_;
};

}  // namespace ltpk
