/*
 * Keeps one store path for the whole process and derives the folder and lock path from it, so
 * ResolveStorePath has to run first.
 */
#include "library/store_path.h"

#include "platform/file_paths.h"
#include "platform/folders.h"

namespace ltc {
namespace {

constexpr const char* kStoreFileName = "ant";
constexpr const char* kStoreLockName = "ant.lock";

// Built on first use, so callers don't depend on static initialization order.
std::string& StorePathText() {
  static std::string path;
  return path;
}

}  // namespace

void ResolveStorePath() {
  const std::string folder = AppDataFolder() + "/Harbourline/Lattice";
  MakeFolders(folder, kStoreFolderMode);
  StorePathText() = folder + "/" + kStoreFileName;
}

const std::string& StoreFilePath() { return StorePathText(); }

std::string StoreFolder() { return ParentFolder(StoreFilePath()); }

std::string StoreLockPath() { return StoreFolder() + "/" + kStoreLockName; }

}  // namespace ltc
