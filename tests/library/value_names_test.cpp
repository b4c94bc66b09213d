// The tools' names of coded values: each value named once, each name leading
// back to its value, and the values named as ReadIntProperty reads them back.
#include <climits>
#include <set>
#include <string>

#include "library_fixture.h"

namespace ltc::test {
namespace {

struct CodedProperty {
  const char* label;
  int kind, property;
  int unnamedCode;  // the code whose value the format names by no text; 0: none such
};

const CodedProperty kCodedProperties[] = {
    {"location", LTC_KIND_DOCUMENT, LTC_PROP_LOCATION, 0},
    {"destination type", LTC_KIND_TASK, LTC_PROP_DESTINATION_TYPE, 0},
    {"update rule", LTC_KIND_FILE, LTC_PROP_UPDATE_RULE, LTC_CODE_UPDATE_NONE},
    {"protocol", LTC_KIND_SOURCE, LTC_PROP_PROTOCOL, 0},
    {"method", LTC_KIND_FILE_LIST, LTC_PROP_METHOD, 0},
    {"transfer mode", LTC_KIND_FILE_LIST, LTC_PROP_TRANSFER_MODE, 0},
    {"uncompress", LTC_KIND_FILE, LTC_PROP_UNCOMPRESS, LTC_CODE_UNCOMPRESS_NONE},
};

// Wide enough for every value code and every stored kind.
constexpr int kFirstValue = -2, kLastValue = 200;

TEST(ValueNames, EachNameStandsForOneValueAndLeadsBackToIt) {
  for (const CodedProperty& p : kCodedProperties) {
    SCOPED_TRACE(p.label);
    std::set<std::string> names;
    for (int value = kFirstValue; value <= kLastValue; ++value) {
      const std::string name(ltclib::ValueName(p.property, value));
      if (name.empty()) continue;
      EXPECT_TRUE(names.insert(name).second) << name << " names two values";
      EXPECT_EQ(ltclib::ValueNamed(p.property, name), value) << name;
    }
    EXPECT_GE(names.size(), 2u);
    for (const char* unknown : {"", "none", "HTTP", "zip "}) {
      EXPECT_EQ(ltclib::ValueNamed(p.property, unknown), std::nullopt) << unknown;
    }
  }
}

TEST(ValueNames, PropertiesWithoutCodedValuesHaveNoNames) {
  for (const int property : {int{LTC_PROP_NAME}, int{LTC_PROP_PORT}, int{LTC_PROP_SYNCHRONIZE}, 0}) {
    EXPECT_EQ(ltclib::ValueName(property, 0), "");
    EXPECT_EQ(ltclib::ValueNamed(property, "zip"), std::nullopt);
  }
}

class ValueNamesRead : public LibraryTest {};

// Every code a set operation takes reads back as a value that has a name, but
// for the one value the format writes as no text.
TEST_F(ValueNamesRead, EveryAcceptedCodeReadsBackNamed) {
  for (const CodedProperty& p : kCodedProperties) {
    SCOPED_TRACE(p.label);
    const int id = Create(p.kind);
    int accepted = 0;
    for (int code = kFirstValue; code <= kLastValue; ++code) {
      if (ops.SetIntProperty(handle, id, p.property, code) != 1) continue;
      ++accepted;
      int read = INT_MIN;
      ASSERT_EQ(ReadIntProperty(handle, id, p.property, &read), 1) << code;
      const std::string name(ltclib::ValueName(p.property, read));
      EXPECT_EQ(name.empty(), code == p.unnamedCode) << code << " reads back as " << read;
      if (!name.empty()) {
        EXPECT_EQ(ltclib::ValueNamed(p.property, name), read);
      }
    }
    EXPECT_GE(accepted, 2);
  }
}

}  // namespace
}  // namespace ltc::test
