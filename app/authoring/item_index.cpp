#include "app/authoring/item_index.h"

namespace ltpk {

std::string ItemIndex::ItemKey(std::uint32_t serviceType, std::string_view server, std::string_view object,
                               std::uint16_t port) {
  // The server cannot hold a NUL, so it ends the server part unambiguously.
  std::string key;
  key.reserve(server.size() + object.size() + 12);
  key.append(std::to_string(serviceType)).push_back(':');
  key.append(std::to_string(port)).push_back(':');
  key.append(server).push_back('\0');
  key.append(object);
  return key;
}

void ItemIndex::Drop(Counts& counts, const std::string& key) {
  const auto it = counts.find(key);
  if (it != counts.end() && --it->second == 0) counts.erase(it);
}

void ItemIndex::Add(const ItemEntry& entry) {
  ++saveNames_[entry.saveName];
  ++items_[ItemKey(entry.serviceType, entry.server, entry.object, entry.port)];
}

void ItemIndex::Remove(const ItemEntry& entry) {
  Drop(saveNames_, entry.saveName);
  Drop(items_, ItemKey(entry.serviceType, entry.server, entry.object, entry.port));
}

void ItemIndex::Clear() {
  saveNames_.clear();
  items_.clear();
}

std::size_t ItemIndex::SaveNameCount(std::string_view saveName) const {
  const auto it = saveNames_.find(saveName);
  return it == saveNames_.end() ? 0 : it->second;
}

bool ItemIndex::HasItem(std::uint32_t serviceType, std::string_view server, std::string_view object,
                        std::uint16_t port) const {
  return items_.contains(ItemKey(serviceType, server, object, port));
}

}  // namespace ltpk
