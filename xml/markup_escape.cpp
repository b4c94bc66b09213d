/*
 * Replaces the bytes that would be read as markup or altered by a parser, and copies the others.
 * One loop serves element text and attribute values; each public function passes it the lookup for
 * its own place. Nothing is kept between calls, so a caller with input left over goes on from the
 * consumed length.
 */
#include "xml/markup_escape.h"

#include <cstring>

namespace ltc {
namespace {

using Replacement = const char* (*)(unsigned char c);

// Copies |in| to |out|, each byte that |replace| names as its replacement.
int Escape(unsigned char* out, int* outLength, const unsigned char* in, int* inLength, Replacement replace) {
  unsigned char* o = out;
  unsigned char* const outEnd = out + *outLength;
  const unsigned char* i = in;
  const unsigned char* const inEnd = in + *inLength;
  while (i < inEnd && o < outEnd) {
    if (const char* entity = replace(*i)) {
      const std::size_t n = std::strlen(entity);
      // A replacement is written whole or not at all: for "a<b" with room for 4 bytes, the a
      // leaves 3, too few for the 4 of "&lt;", so both lengths come back as 1.
      if (static_cast<std::size_t>(outEnd - o) < n) break;
      std::memcpy(o, entity, n);
      o += n;
    } else {
      *o++ = *i;
    }
    ++i;
  }
  *outLength = static_cast<int>(o - out);
  *inLength = static_cast<int>(i - in);
  return 0;
}

const char* TextReplacement(unsigned char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    case '\n': return "\r\n";
    // Bytes of multi-byte UTF-8 sequences are 0x80 or above, so they land here and pass unchanged.
    default: return nullptr;
  }
}

const char* AttributeReplacement(unsigned char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return nullptr;
  }
}

}  // namespace

int EscapeText(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
  return Escape(out, outLength, in, inLength, TextReplacement);
}

int EscapeAttribute(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
  return Escape(out, outLength, in, inLength, AttributeReplacement);
}

}  // namespace ltc
