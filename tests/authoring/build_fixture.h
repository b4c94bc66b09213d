#pragma once
// A build against a real library handle through a recording operation table, with
// a scripted user and an item list, in an isolated user environment.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "fake_ui.h"
#include "platform/cp932.h"
#include "recording_ops.h"
#include "test_env.h"

namespace ltpk::test {

class BuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ops = RecordingTable(&oplog);
    handle = ops.CreateLibrary();
    ASSERT_NE(handle, nullptr);
    link = {&ops, handle};
    fields.name = "n";
    fields.title = "t";
  }
  void TearDown() override {
    RecordingTable(nullptr);
    ops.DestroyLibrary(handle);
  }

  bool Build(const std::string& path = "") { return BuildAndSave(fields, list.entries(), link, ui, {.path = path}); }

  // Operation 17 answers |result| without writing anything.
  void SaveAnswers(int result) {
    oplog.save = [result](LTCHandle, int, const char*, int) { return result; };
  }

  // The ids that the build created of |kind|, in creation order.
  std::vector<int> Ids(int kind) const {
    std::vector<int> ids;
    const std::string prefix = "9 " + std::to_string(kind) + " =";
    for (const std::string& call : oplog.calls)
      if (call.starts_with(prefix)) ids.push_back(std::stoi(call.substr(prefix.size())));
    return ids;
  }

  std::string Text(LTCHandle h, int id, int property) const {
    char buffer[1024] = {};
    if (!ops.GetTextProperty(h, id, property, buffer, sizeof buffer)) return "<none>";
    return ltc::Cp932ToUtf8OrRaw(buffer);
  }
  int Int(LTCHandle h, int id, int property) const {
    int value = -12345;
    return ops.GetIntProperty(h, id, property, &value) ? value : -12345;
  }

  ltc::test::IsolatedUser user;
  ltc::test::ScopedTempDir out;
  FakeUi ui;
  ItemList list{ui};
  OperationLog oplog;
  LTCOperationTable ops{};
  LTCHandle handle = nullptr;
  LibraryLink link;
  DocumentFields fields;
};

}  // namespace ltpk::test
