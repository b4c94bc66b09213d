#pragma once
// Encoded fields of the account store file: a text enciphered with Blowfish
// (ECB, zero-padded to whole blocks) under the store key and written as capital
// letters, so that the file stays plain text.
//
// A field under the key letter k is: the letter before k ("Z" before "A"), two
// letters for each cipher byte b (positions b / 25 and b % 25 in the field
// alphabet of k), then k itself. The field alphabet of k is the 25 other
// capitals in order starting after k and wrapping round ("B" to "Z" for "A",
// "O" to "Z" then "A" to "M" for "N"). It never holds k, so the first k after
// the opening letter ends the field.
#include <cstddef>
#include <string>
#include <string_view>

#include "archive/blowfish.h"
#include "library/store_key.h"

namespace ltc {

// The letter after |c| in the field sense: "A" after "Z".
constexpr char NextLetter(char c) { return c == 'Z' ? 'A' : static_cast<char>(c + 1); }

// Letters of an encoded field of a text of |length| bytes: the two ends and two
// letters for each byte of its whole cipher blocks; 0 for none.
constexpr std::size_t EncodedFieldLength(std::size_t length) {
  return length == 0 ? 0 : 2 + 2 * WholeBlowfishBlocks(length);
}

// One keyed cipher for a whole load or save.
class FieldCodec {
 public:
  explicit FieldCodec(const StoreKey& key);
  FieldCodec(const FieldCodec&) = delete;
  FieldCodec& operator=(const FieldCodec&) = delete;

  // The encoded field of |text| under a random key letter; empty for an empty text.
  std::string Encode(std::string_view text) const;
  // An 18-letter field of one zero block: it holds a place in a store line and
  // decodes to the empty text, with this decoder as with any other.
  std::string EncodeEmpty() const;
  // The text of |field|. Empty when the field has 3 letters or fewer, when its
  // inner length is not a multiple of 8, or when it is damaged (a letter outside
  // the field alphabet). The text ends at its first zero byte.
  std::string Decode(std::string_view field) const;

 private:
  std::string EncodeBytes(const unsigned char* bytes, std::size_t length) const;
  CBlowfish cipher_;
};

// One-off forms of FieldCodec::Encode and Decode.
std::string EncodeField(std::string_view text, const StoreKey& key);
std::string DecodeField(std::string_view field, const StoreKey& key);

// 1 to 5 letters, each drawn from the 25 letters that begin at |first| ("A" to
// "Y" for 'A', "a" to "y" for 'a'): the plain text of a marker and of the
// empty-password filler.
std::string RandomLetters(char first);

}  // namespace ltc
