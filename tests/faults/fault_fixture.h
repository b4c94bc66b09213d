#pragma once
// The ground of the fault tests: a library handle in an isolated user, documents
// built through the operation table, and checks that a failed write left
// nothing behind and changed nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace ltc::test {

// Every file below a folder, by relative path, with its bytes.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot Snapshot(const std::string& folder);

// True when the process may write where permissions forbid it.
bool RunsAsRoot();

class FaultTest : public LibraryTest {
 protected:
  // A document of one task with one HTTP source, plus an attachment source and
  // one attachment for each of |files| (names: the files' last components).
  int BuildDocument(const std::vector<std::string>& files = {});
  // |bytes| of data that gzip cannot shrink much, in |folder| (default: the work folder).
  std::string MakeFile(const std::string& name, std::size_t bytes, const std::string& folder = {});

  // Expects |folder| (default: the work folder) to hold exactly |before|, and the
  // temporary folder nothing.
  // Each call counts as one fault tried (reported as the test property "faults").
  void ExpectUnchanged(const FolderSnapshot& before) { ExpectUnchanged(work.path(), before); }
  void ExpectUnchanged(const std::string& folder, const FolderSnapshot& before);
  // Expects nothing in the temporary folder but the test's own folders.
  void ExpectNoTemporaryFiles() const;

  void TearDown() override;

  ScopedTempDir work;  // where documents, archives and attachments lie
  int document = -1;
  int faults = 0;
};

}  // namespace ltc::test
