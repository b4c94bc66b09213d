/*
 * Turns byte strings into lines of capital letters and back, enciphering them with Blowfish on the
 * way. Encoding pads the text to whole blocks, enciphers it, then writes each cipher byte as two
 * base-25 digits in an alphabet rotated by a random key letter. Decoding recovers that letter from
 * the first one, reverses the digits, deciphers and cuts at the first zero byte. Because the key
 * letter is drawn anew each time, equal texts can give different fields.
 */
#include "library/field_codec.h"

#include <random>
#include <vector>

namespace ltc {
namespace {

constexpr int kLetters = 26;
constexpr int kAlphabetSize = 25;

std::mt19937& Random() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

// |count| must be at least 1, as both bounds of the distribution are inclusive.
int RandomBelow(int count) { return std::uniform_int_distribution<int>(0, count - 1)(Random()); }

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Letter |position| (0 to 24) of the field alphabet of |key|.
char AlphabetLetter(char key, int position) {
  // For key 'N', position 0 gives (13 + 1 + 0) % 26 = 14, 'O', and position 24 gives 38 % 26 = 12,
  // 'M'.
  return static_cast<char>('A' + (key - 'A' + 1 + position) % kLetters);
}

// The position of |c| in the field alphabet of |key|; -1 when it is not in it.
int AlphabetPosition(char key, char c) {
  if (!IsCapital(c) || c == key) return -1;
  // Adding 26 keeps the remainder from going negative: 'M' under 'N' gives (12 - 13 + 26) % 26 - 1
  // = 24.
  return (c - key + kLetters) % kLetters - 1;
}

}  // namespace

FieldCodec::FieldCodec(const StoreKey& key) { cipher_.SetKey(key.data(), static_cast<std::int32_t>(key.size())); }

std::string FieldCodec::EncodeBytes(const unsigned char* bytes, std::size_t length) const {
  // Sized for the padded text, not |length|: 5 bytes fill one block of 8, which becomes 18
  // letters.
  std::vector<unsigned char> cipher(WholeBlowfishBlocks(length));
  cipher_.EncryptBuffer(bytes, cipher.data(), static_cast<std::uint32_t>(length));
  const char key = static_cast<char>('A' + RandomBelow(kLetters));
  std::string field;
  field.reserve(EncodedFieldLength(length));
  field += key == 'A' ? 'Z' : static_cast<char>(key - 1);
  for (const unsigned char b : cipher) {
    // Byte 255 becomes positions 10 and 5, since 10 * 25 + 5 = 255.
    field += AlphabetLetter(key, b / kAlphabetSize);
    field += AlphabetLetter(key, b % kAlphabetSize);
  }
  field += key;
  return field;
}

std::string FieldCodec::Encode(std::string_view text) const {
  if (text.empty()) return {};
  return EncodeBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string FieldCodec::EncodeEmpty() const {
  const unsigned char zeros[kBlowfishBlockBytes] = {};
  return EncodeBytes(zeros, sizeof zeros);
}

std::string FieldCodec::Decode(std::string_view field) const {
  const std::size_t letters = field.size();
  // The length test comes first: it keeps the unsigned subtraction from wrapping and front() from
  // an empty field.
  if (letters <= 3 || (letters - 2) % kBlowfishBlockBytes != 0 || !IsCapital(field.front())) return {};
  const char key = NextLetter(field.front());
  const std::size_t count = (letters - 2) / 2;
  // A field of half a block (inner length 8 modulo 16) is deciphered as a whole
  // block filled with zero bytes, never past the end of what was read.
  std::vector<unsigned char> bytes(WholeBlowfishBlocks(count), 0);
  for (std::size_t i = 0; i < count; ++i) {
    const int high = AlphabetPosition(key, field[1 + 2 * i]);
    const int low = AlphabetPosition(key, field[2 + 2 * i]);
    if (high < 0 || low < 0) return {};
    // Two positions can reach 24 * 25 + 24 = 624; the mask keeps the low 8 bits, here 112.
    bytes[i] = static_cast<unsigned char>((kAlphabetSize * high + low) & 0xFF);
  }
  cipher_.DecryptBuffer(bytes.data(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  std::size_t end = 0;
  while (end < bytes.size() && bytes[end] != 0) ++end;
  return std::string(reinterpret_cast<const char*>(bytes.data()), end);
}

std::string EncodeField(std::string_view text, const StoreKey& key) { return FieldCodec(key).Encode(text); }

std::string DecodeField(std::string_view field, const StoreKey& key) { return FieldCodec(key).Decode(field); }

std::string RandomLetters(char first) {
  const int count = 1 + RandomBelow(5);
  std::string letters;
  for (int i = 0; i < count; ++i) letters += static_cast<char>(first + RandomBelow(kAlphabetSize));
  return letters;
}

}  // namespace ltc
