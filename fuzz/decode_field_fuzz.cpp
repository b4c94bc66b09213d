// DecodeField on arbitrary texts: a decoded text is no longer than the blocks
// its field holds, has no zero byte, and encodes to a field that decodes to it again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "library/field_codec.h"
#include "library/store_key.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ltc::StoreKey key = ltc::StoreKeyFromText(ltc::kDefaultStoreKey);
  static const ltc::FieldCodec codec(key);
  const std::string_view field(reinterpret_cast<const char*>(data), size);
  const std::string text = ltc::DecodeField(field, key);
  // Half a block at the end is deciphered as a whole one.
  ltc::fuzz::Check(size < 2 || text.size() <= ((size - 2) / 2 + 7) / 8 * 8, "a decoded text longer than its field");
  ltc::fuzz::Check(text.find('\0') == std::string::npos, "a decoded text holds a zero byte");
  const std::string encoded = codec.Encode(text);
  ltc::fuzz::Check(encoded.size() == ltc::EncodedFieldLength(text.size()), "an encoded field of the wrong length");
  ltc::fuzz::Check(codec.Decode(encoded) == text, "a text does not survive its encoding");
  return 0;
}
