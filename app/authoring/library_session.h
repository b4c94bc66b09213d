#pragma once
// The library as the authoring program uses it for a whole run: the operation
// table bound, one handle created, its interface version checked.
#include <memory>
#include <string>
#include <string_view>

#include "app/authoring/document_build.h"
#include "library/ltclib.h"

namespace ltpk {

class LibrarySession {
 public:
  // Binds the table, creates the handle (operation 0), checks version 1.0.5 (operation 3)
  // and prepares the handle (operation 4). Nothing, with the start-up message (UTF-8)
  // in |failure|, when the library cannot be used.
  static std::unique_ptr<LibrarySession> Open(std::string* failure);
  ~LibrarySession();  // releases the handle (operation 1)
  LibrarySession(const LibrarySession&) = delete;
  LibrarySession& operator=(const LibrarySession&) = delete;

  LibraryLink link() const { return {&ops_, handle_}; }
  const LTCOperationTable& ops() const { return ops_; }
  LTCHandle handle() const { return handle_; }

  // The name stored by the last run (operation 7), as UTF-8.
  std::string StoredName() const;
  // Stores |name| (UTF-8) for the next run (operation 8); an empty name leaves the setting.
  void StoreName(std::string_view name) const;

 private:
  LibrarySession() = default;
  LTCOperationTable ops_{};
  LTCHandle handle_ = nullptr;
};

}  // namespace ltpk
