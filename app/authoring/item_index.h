#pragma once
// What the list looks up on every addition, kept beside its entries: how many
// entries hold each save name, and which items (service, server, path, port) are
// listed. Lookups are constant time, so adding n items costs n, not n².
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/authoring/item_entry.h"

namespace ltpk {

class ItemIndex {
 public:
  void Add(const ItemEntry& entry);
  void Remove(const ItemEntry& entry);
  void Clear();

  // How many entries have exactly |saveName| (CP932 bytes).
  std::size_t SaveNameCount(std::string_view saveName) const;
  // True when an entry is that item: the same service, server, path and port.
  bool HasItem(std::uint32_t serviceType, std::string_view server, std::string_view object,
               std::uint16_t port) const;

 private:
  // Transparent hashing, so that a lookup by string_view builds no string.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Counts = std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>>;

  static std::string ItemKey(std::uint32_t serviceType, std::string_view server, std::string_view object,
                             std::uint16_t port);
  static void Drop(Counts& counts, const std::string& key);

  Counts saveNames_;
  Counts items_;
};

}  // namespace ltpk
