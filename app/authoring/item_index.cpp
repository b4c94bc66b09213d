#include "app/authoring/item_index.h"

#include <functional>

namespace ltpk {

ItemIndex::ItemIndex(const std::vector<ItemEntry>& entries)
    : entries_(entries),
      saveNames_(0, SaveNameHash{{&entries}}, SaveNameEqual{{&entries}}),
      items_(0, ItemHash{{&entries}}, ItemEqual{{&entries}}) {}

ItemIndex::Item ItemIndex::ByRow::ItemOf(Row row) const {
  const ItemEntry& entry = (*entries)[row];
  return {entry.serviceType, entry.server, entry.object, entry.port};
}

std::size_t ItemIndex::ItemHash::operator()(const Item& item) const {
  // The server cannot hold a NUL, so the pieces cannot run into each other.
  std::size_t hash = std::hash<std::string_view>{}(item.server);
  const auto mix = [&hash](std::size_t part) { hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
  mix(std::hash<std::string_view>{}(item.object));
  mix(item.serviceType);
  mix(item.port);
  return hash;
}

bool ItemIndex::ItemEqual::Same(const Item& a, const Item& b) {
  return a.serviceType == b.serviceType && a.port == b.port && a.server == b.server && a.object == b.object;
}

template <class Rows>
void ItemIndex::EraseRow(Rows& rows, Row row) {
  const auto [first, last] = rows.equal_range(row);
  for (auto it = first; it != last; ++it) {
    if (*it == row) {
      rows.erase(it);
      return;
    }
  }
}

void ItemIndex::Add(std::size_t row) {
  saveNames_.insert(static_cast<Row>(row));
  items_.insert(static_cast<Row>(row));
}

void ItemIndex::Remove(std::size_t row) {
  EraseRow(saveNames_, static_cast<Row>(row));
  EraseRow(items_, static_cast<Row>(row));
}

void ItemIndex::Rebuild() {
  saveNames_.clear();
  items_.clear();
  saveNames_.reserve(entries_.size());
  items_.reserve(entries_.size());
  for (std::size_t row = 0; row < entries_.size(); ++row) Add(row);
}

std::size_t ItemIndex::SaveNameCount(std::string_view saveName) const { return saveNames_.count(saveName); }

bool ItemIndex::HasItem(std::uint32_t serviceType, std::string_view server, std::string_view object,
                        std::uint16_t port) const {
  return items_.contains(Item{serviceType, server, object, port});
}

}  // namespace ltpk
