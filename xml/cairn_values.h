#pragma once
// The fixed value texts of the Cairn format; the names of the enumerated
// fields' values are those of model/field_values.h.
#include "model/field_values.h"

namespace ltc {

inline constexpr char kYes[] = "yes";

}  // namespace ltc
