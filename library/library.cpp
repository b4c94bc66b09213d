#include "library/library.h"

#include <cstring>

#include "model/exceptions.h"
#include "library/store_path.h"
#include "library/store_properties.h"

namespace ltc {

AccountRecord& ObjectEntry::account() {
  if (!account_) account_ = std::make_unique<AccountRecord>();
  return *account_;
}

ProxyRecord& ObjectEntry::proxy() {
  if (!proxy_) proxy_ = std::make_unique<ProxyRecord>();
  return *proxy_;
}

// Reading a record that was never made yields one shared empty record and allocates nothing.
const AccountRecord& ObjectEntry::account() const {
  static const AccountRecord empty;
  return account_ ? *account_ : empty;
}

const ProxyRecord& ObjectEntry::proxy() const {
  static const ProxyRecord empty;
  return proxy_ ? *proxy_ : empty;
}

// The order fixes the ids: store 0, account 1, proxy 2, matching the constants CreateObject
// returns.
CLibrary::CLibrary() {
  objects_.emplace_back(kKindStore);
  ResolveStorePath();
  objects_.emplace_back(kKindAccount);
  objects_.emplace_back(kKindProxy);
}

// Table and maps are cut together, or a map would go on giving ids that are gone or belong to
// another object.
void CLibrary::CutToStanding() {
  objects_.erase(objects_.begin() + kStandingEntries, objects_.end());
  tasks_.clear();
  sources_.clear();
  fileLists_.clear();
  files_.clear();
  browseEntries_.clear();
}

void CLibrary::ClearDocument(bool keepCode) {
  CutToStanding();
  if (!keepCode) {
    encryption = 0;
    code.Clear();
  }
  document.ClearContent();
}

void CLibrary::RebuildIds() {
  CutToStanding();
  auto append = [this](int kind, ModelObject* object, ChildMap& map) {
    map[object] = static_cast<int>(objects_.size());
    objects_.emplace_back(kind, object);
  };
  std::size_t sources = 0, fileLists = 0, files = 0;
  for (const Task* task : document.tasks) {
    sources += task->sources.size();
    for (const Source* source : task->sources) {
      fileLists += source->fileLists.size();
      for (const FileList* list : source->fileLists) files += list->files.size();
    }
  }
  objects_.reserve(kStandingEntries + 1 + document.tasks.size() + sources + fileLists + files +
                   document.browseList.size());
  // Sized once: growing a map of 100,000 files rehashes it again and again.
  tasks_.reserve(document.tasks.size());
  sources_.reserve(sources);
  fileLists_.reserve(fileLists);
  files_.reserve(files);
  browseEntries_.reserve(document.browseList.size());
  objects_.emplace_back(kKindDocument);
  for (Task* task : document.tasks) {
    append(kKindTask, task, tasks_);
    for (Source* source : task->sources) {
      append(kKindSource, source, sources_);
      for (FileList* list : source->fileLists) {
        append(kKindFileList, list, fileLists_);
        for (File* file : list->files) append(kKindFile, file, files_);
      }
    }
  }
  for (BrowseEntry* entry : document.browseList) append(kKindBrowse, entry, browseEntries_);
}

// The new object is in the table but under no parent and in no map, so GetChildId cannot find it
// before a rebuild.
int CLibrary::CreateObject(int kind) {
  ModelObject* object = nullptr;
  switch (kind) {
    case kKindDocument: break;
    case kKindTask: object = document.Make<Task>(); break;
    case kKindSource: object = document.Make<Source>(); break;
    case kKindFileList: object = document.Make<FileList>(); break;
    case kKindFile: object = document.Make<File>(); break;
    case kKindAttachment: object = document.Make<Attachment>(); break;
    case kKindBrowse: object = document.Make<BrowseEntry>(); break;
    case kKindStore: return kStoreId;
    case kKindAccount: return kAccountId;
    case kKindProxy: return kProxyId;
    default: return -1;
  }
  objects_.emplace_back(kind, object);
  return ObjectCount() - 1;
}

// The reference points into a vector: do not keep it across CreateObject or a rebuild, which may
// move the entries.
ObjectEntry& CLibrary::Entry(int id) {
  if (id < 0 || id >= ObjectCount()) throw CLTCException(ltc_error::kBadId);
  return objects_[static_cast<std::size_t>(id)];
}

// 0 means an empty list, -1 a kind this parent does not have. Folders are counted here but have no
// ids.
int CLibrary::GetChildCount(int id, int childKind) {
  const ObjectEntry& entry = Entry(id);
  const auto count = [](const auto& list) { return static_cast<int>(list.size()); };
  switch (entry.kind) {
    case kKindDocument:
      if (childKind == kKindTask) return count(document.tasks);
      break;
    case kKindTask: {
      const auto* task = static_cast<const Task*>(entry.object);
      if (childKind == kKindSource) return count(task->sources);
      if (childKind == kKindFolder) return count(task->folderChain);
      break;
    }
    case kKindSource:
      if (childKind == kKindFileList) return count(static_cast<const Source*>(entry.object)->fileLists);
      break;
    case kKindFileList:
      if (childKind == kKindFile) return count(static_cast<const FileList*>(entry.object)->files);
      break;
    case kKindStore:
      return StoreChildCount(childKind);
    default:
      break;
  }
  return -1;
}

int CLibrary::GetChildId(int parentId, int childKind, int n) {
  // Handled before Entry, which would throw for the parent id -1.
  if (parentId == -1 && childKind == kKindDocument) {
    for (int id = 0; id < ObjectCount(); ++id)
      if (objects_[static_cast<std::size_t>(id)].kind == kKindDocument) return id;
    return -1;
  }
  const ObjectEntry& parent = Entry(parentId);
  // The n-th child of |list|, by its recorded id.
  const auto lookup = [n](const auto& list, const ChildMap& map) -> int {
    // Testing the sign first keeps a negative |n| from becoming a huge index.
    if (n < 0 || static_cast<std::size_t>(n) >= list.size()) return -1;
    const auto it = map.find(list[static_cast<std::size_t>(n)]);
    return it == map.end() ? -1 : it->second;
  };
  switch (parent.kind) {
    case kKindDocument:
      return childKind == kKindTask ? lookup(document.tasks, tasks_) : lookup(document.browseList, browseEntries_);
    case kKindTask:
      if (childKind == kKindSource) return lookup(static_cast<const Task*>(parent.object)->sources, sources_);
      break;
    case kKindSource:
      if (childKind == kKindFileList)
        return lookup(static_cast<const Source*>(parent.object)->fileLists, fileLists_);
      break;
    case kKindFileList:
      if (childKind == kKindFile) return lookup(static_cast<const FileList*>(parent.object)->files, files_);
      break;
    default:
      break;
  }
  return -1;
}

int CLibrary::SetEncryptionCode(const char* text) {
  const std::size_t length = text ? std::strlen(text) : 0;
  if (length == 0 || !code.Set(std::string_view(text, length))) {
    encryption = 0;
    code.Clear();
    return length == 0 ? 1 : 0;
  }
  encryption = 1;
  return 1;
}

}  // namespace ltc
