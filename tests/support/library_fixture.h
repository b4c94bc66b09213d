#pragma once
// A library handle reached only through the bound operation table, in an isolated user environment.
#include <gtest/gtest.h>

#include <string>

#include "library/ltclib_tools.h"
#include "test_env.h"

namespace ltc::test {

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BindOperations("LTCLIBPR.dll", &module_, &ops, &errorCode_), 1);
    handle = ops.CreateLibrary();
    ASSERT_NE(handle, nullptr);
  }
  void TearDown() override {
    ops.DestroyLibrary(handle);
    ops.DestroyLibrary(scratch_);
  }

  int Create(int kind) { return ops.CreateObject(handle, kind); }
  std::string Text(int id, int property) {
    char buffer[1024] = {};
    return ops.GetTextProperty(handle, id, property, buffer, sizeof buffer) ? buffer : "<none>";
  }
  std::string LastError() const { return GetLastErrorText(); }
  // Records the message of row 4 through a handle of its own, to see whether a
  // later operation touches the last-error text.
  void MarkLastError() {
    if (!scratch_) scratch_ = ops.CreateLibrary();
    ops.SetIntProperty(scratch_, ops.CreateObject(scratch_, LTC_KIND_DOCUMENT), LTC_PROP_LOCATION, 0);
  }
  static std::string Marker() { return Sjis("パラメータが正しくありません"); }

  IsolatedUser user;
  LTCOperationTable ops{};
  LTCHandle handle = nullptr;

 private:
  LTCHandle scratch_ = nullptr;
  void* module_ = nullptr;
  int errorCode_ = 0;
};

}  // namespace ltc::test
