#include "xml/attribute_guard.h"

#include <cstring>
#include <string_view>

namespace ltc {
namespace {

constexpr std::string_view kCommentMarker = "--";
constexpr std::string_view kCDataMarker = "[CDATA[";

}  // namespace

bool AttributeGuard::Feed(const char* data, std::size_t size) {
  std::size_t i = 0;
  while (i < size && !refused_) {
    // In text and in a quoted value only one byte changes the state: skip to it.
    const char wanted = state_ == State::kText ? '<' : state_ == State::kQuote ? quote_ : '\0';
    if (wanted != '\0') {
      const void* hit = std::memchr(data + i, wanted, size - i);
      const std::size_t next = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
      if (next > i) {
        Skip(data + i, next - i);
        i = next;
        continue;
      }
    }
    refused_ = !Step(data[i]);
    ++i;
    ++position_;
  }
  return !refused_;
}

void AttributeGuard::Skip(const char* data, std::size_t size) {
  beforeLast_ = size > 1 ? data[size - 2] : last_;
  last_ = data[size - 1];
  position_ += static_cast<std::int64_t>(size);
}

bool AttributeGuard::Step(char c) {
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
