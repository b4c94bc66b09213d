// The tools' names of coded values, as ReadIntProperty reads the values back.
#include "library/ltclib_tools.h"
#include "library/value_codes.h"

namespace {

// A value of |E| read back as its code.
template <class E>
struct ByCode {
  using Value = E;
  static std::optional<E> Stored(int read) { return ltc::ValueOfCode<E>(read); }
  static std::optional<int> Read(E stored) { return ltc::CodeOfValue(stored); }
};

// A value of |E| read back as it is stored.
template <class E>
struct AsStored {
  using Value = E;
  static std::optional<E> Stored(int read) { return static_cast<E>(read); }
  static std::optional<int> Read(E stored) { return static_cast<int>(stored); }
};

// |use| called with the reading of |property|'s values; |none| for a property that is not coded.
template <class R, class F>
R WithReading(int property, R none, F use) {
  switch (property) {
    case LTC_PROP_LOCATION: return use(ByCode<ltc::Location>());
    case LTC_PROP_DESTINATION_TYPE: return use(ByCode<ltc::DestinationType>());
    case LTC_PROP_UPDATE_RULE: return use(ByCode<ltc::UpdateRule>());
    case LTC_PROP_PROTOCOL: return use(ByCode<ltc::Protocol>());
    case LTC_PROP_METHOD: return use(ByCode<ltc::Method>());
    case LTC_PROP_TRANSFER_MODE: return use(ByCode<ltc::TransferMode>());
    case LTC_PROP_UNCOMPRESS: return use(AsStored<ltc::UncompressKind>());
    default: return none;
  }
}

}  // namespace

namespace ltclib {

std::string_view ValueName(int property, int value) {
  return WithReading(property, std::string_view(), [value](auto reading) {
    const auto stored = decltype(reading)::Stored(value);
    const char* name = stored ? ltc::NameOf(*stored) : nullptr;
    return std::string_view(name ? name : "");
  });
}

std::optional<int> ValueNamed(int property, std::string_view name) {
  return WithReading(property, std::optional<int>(), [name](auto reading) {
    using Value = typename decltype(reading)::Value;
    const std::optional<Value> stored = ltc::ValueNamed<Value>(name);
    return stored ? decltype(reading)::Read(*stored) : std::nullopt;
  });
}

}  // namespace ltclib
