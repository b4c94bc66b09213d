#pragma once
// A watch over the bytes of an XML file on their way to the parser: a start tag
// with more attributes than any Cairn element has is refused before the
// parser's check for duplicate attributes, which takes time that grows with the
// square of their number. The scan knows tags, quoted values, comments,
// processing instructions and CDATA sections; the bytes it watches for are
// ASCII and below every trail byte of code page 932.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ltc {

class AttributeGuard {
 public:
  explicit AttributeGuard(std::size_t limit) : limit_(limit) {}

  // False once a start tag has held more than the limit of attributes (and
  // from then on); |offset()| is then where the refused tag began.
  bool Feed(const char* data, std::size_t size);
  bool refused() const { return refused_; }
  std::int64_t offset() const { return tagStart_; }

 private:
  enum class State { kText, kOpen, kBang, kTag, kQuote, kComment, kInstruction, kCData };

  bool Step(char c);
  // How many of the |size| bytes at |data| leave the state as it is.
  std::size_t NextStep(const char* data, std::size_t size) const;
  // Bytes that leave the state as it is, as Step would take them one by one.
  void Skip(const char* data, std::size_t size);

  std::size_t limit_;
  State state_ = State::kText;
  char quote_ = 0;
  std::string marker_;  // what follows "<!" while it is not yet known
  char last_ = 0, beforeLast_ = 0;
  std::size_t attributes_ = 0;
  std::int64_t position_ = 0;
  std::int64_t tagStart_ = -1;
  bool refused_ = false;
};

}  // namespace ltc
