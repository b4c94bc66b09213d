/*
 * Scans XML byte by byte with a small state machine and stops for good once a tag holds too many
 * equals signs outside quotes. Its state lives in members, so a file may be fed in pieces cut at
 * any byte.
 */
#include "xml/attribute_guard.h"

#include <string_view>

namespace ltc {
namespace {

constexpr std::string_view kCommentMarker = "--";
constexpr std::string_view kCDataMarker = "[CDATA[";

}  // namespace

bool AttributeGuard::Feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size && !refused_; ++i, ++position_) refused_ = !Step(data[i]);
  return !refused_;
}

bool AttributeGuard::Step(char c) {
  // Must be worked out before the shift below. Together with |previous| it recognises the two
  // equal bytes before the '>' in "-->" and "]]>".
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
        // The byte after '<' may already matter to the tag, as the '>' in "<>" does, so it is
        // scanned again in the new state.
        return Step(c);
      }
      return true;
    case State::kBang:
      marker_ += c;
      if (marker_ == kCommentMarker) {
        state_ = State::kComment;
        // Forgets the opening dashes, so that "<!-->" does not end the comment it starts.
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
        // With a limit of 2, the third equals sign returns false.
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
