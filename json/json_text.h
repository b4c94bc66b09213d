#pragma once
// The JSON library as this floor uses it; only json/ includes this header.
#include <nlohmann/json.hpp>
#include <string>

namespace ltc {

// Objects keep their keys in the order they were added.
using OrderedJson = nlohmann::ordered_json;

// |value| indented by two spaces with a final line feed. Control characters and
// DEL are written as \u escapes, but for \t, \n, \r, \" and \\; invalid UTF-8
// becomes U+FFFD.
std::string DumpJson(const OrderedJson& value);

}  // namespace ltc
