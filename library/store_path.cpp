#include "library/store_path.h"

#include "platform/folders.h"

namespace ltc {
namespace {

constexpr unsigned kStoreFolderMode = 0700;

std::string& StorePathText() {
  static std::string path;
  return path;
}

}  // namespace

void ResolveStorePath() {
  std::string path = AppDataFolder() + "/Harbourline";
  MakeFolder(path, kStoreFolderMode);
  path += "/Lattice";
  MakeFolder(path, kStoreFolderMode);
  StorePathText() = path + "/ant";
}

const std::string& StoreFilePath() { return StorePathText(); }

}  // namespace ltc
