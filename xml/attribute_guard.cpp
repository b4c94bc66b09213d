/*
 * Scans XML bytes as they stream by and counts the equals signs outside quotes in each tag,
 * stopping for good once a tag passes the limit. Feed alternates between NextStep, which finds how
 * many bytes cannot change the state, and Step, which takes the one that may. The state lives in
 * the object between calls, so a tag, marker or value may be split over two blocks.
 */
#include "xml/attribute_guard.h"

#include <array>
#include <cstring>
#include <string_view>

namespace ltc {
namespace {

constexpr std::string_view kCommentMarker = "--";
constexpr std::string_view kCDataMarker = "[CDATA[";

// The bytes that change the state inside a tag.
constexpr std::array<bool, 256> kTagBytes = [] {
  std::array<bool, 256> bytes{};
  for (const unsigned char c : std::string_view("\"'=>")) bytes[c] = true;
  return bytes;
}();

}  // namespace

std::size_t AttributeGuard::NextStep(const char* data, std::size_t size) const {
  // Text, a quoted value, a comment, an instruction and a CDATA section each
  // change state at one byte only: skip to it.
  char wanted = '\0';
  switch (state_) {
    case State::kText: wanted = '<'; break;
    case State::kQuote: wanted = quote_; break;
    case State::kComment:
    case State::kInstruction:
    case State::kCData: wanted = '>'; break;
    case State::kTag: {
      std::size_t i = 0;
      while (i < size && !kTagBytes[static_cast<unsigned char>(data[i])]) ++i;
      return i;
    }
    case State::kOpen:
    case State::kBang: return 0;
  }
  const void* hit = std::memchr(data, wanted, size);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
}

bool AttributeGuard::Feed(const char* data, std::size_t size) {
  std::size_t i = 0;
  while (i < size && !refused_) {
    if (const std::size_t skipped = NextStep(data + i, size - i); skipped > 0) {
      Skip(data + i, skipped);
      i += skipped;
      continue;
    }
    refused_ = !Step(data[i]);
    ++i;
    ++position_;
  }
  return !refused_;
}

void AttributeGuard::Skip(const char* data, std::size_t size) {
  // The end of a comment or CDATA section is told by the two bytes before '>', so a skipped run
  // must leave its last two behind. A run of one byte moves |last_| down instead.
  beforeLast_ = size > 1 ? data[size - 2] : last_;
  last_ = data[size - 1];
  position_ += static_cast<std::int64_t>(size);
}

bool AttributeGuard::Step(char c) {
  // Has to be worked out before |last_| is overwritten. Together with |previous| being '-' or ']'
  // it means that "--" or "]]" came just before.
  const bool afterTwo = beforeLast_ == last_;  // the two bytes before this one are equal
  const char previous = last_;
  beforeLast_ = last_;
  last_ = c;
  switch (state_) {
    case State::kText:
      if (c == '<') {
        state_ = State::kOpen;
        tagStart_ = position_;
      }
      return true;
    case State::kOpen:
      if (c == '!') {
        state_ = State::kBang;
        marker_.clear();
      } else if (c == '?') {
        state_ = State::kInstruction;
        last_ = 0;  // "<?>" does not end it
      } else {
        state_ = State::kTag;
        attributes_ = 0;
        return Step(c);
      }
      return true;
    case State::kBang:
      marker_ += c;
      if (marker_ == kCommentMarker) {
        state_ = State::kComment;
        // Cleared so that the dashes of the marker do not count towards the end: after "<!-->" the
        // comment is still open.
        last_ = beforeLast_ = 0;
      } else if (marker_ == kCDataMarker) {
        state_ = State::kCData;
        last_ = beforeLast_ = 0;
      } else if (!kCommentMarker.starts_with(marker_) && !kCDataMarker.starts_with(marker_)) {
        state_ = State::kTag;  // a declaration: scanned as a tag
        attributes_ = 0;
        return Step(c);
      }
      return true;
    case State::kTag:
      if (c == '"' || c == '\'') {
        state_ = State::kQuote;
        quote_ = c;
      } else if (c == '=') {
        // With a limit of 2 the third equals sign returns false. Those inside values are not
        // counted, as kQuote takes them.
        return ++attributes_ <= limit_;
      } else if (c == '>') {
        state_ = State::kText;
      }
      return true;
    case State::kQuote:
      if (c == quote_) state_ = State::kTag;
      return true;
    case State::kComment:
      if (c == '>' && previous == '-' && afterTwo) state_ = State::kText;
      return true;
    case State::kInstruction:
      if (c == '>' && previous == '?') state_ = State::kText;
      return true;
    case State::kCData:
      if (c == '>' && previous == ']' && afterTwo) state_ = State::kText;
      return true;
  }
  return true;
}

}  // namespace ltc
