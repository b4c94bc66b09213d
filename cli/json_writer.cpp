/*
 * Builds JSON in one string, with a stack of open levels that decides commas, line breaks and
 * indentation. Values and keys pass through BeforeValue; inside an object, each value must follow
 * its Key.
 */
#include "cli/json_writer.h"

#include <cstdio>

namespace ltpk::cli {

void JsonWriter::Indent() {
  out_ += '\n';
  out_.append(open_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
  // Key has already placed the comma and the indentation, so its value stays on the same line.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_.empty()) return;
  if (!open_.back().empty) out_ += ',';
  open_.back().empty = false;
  Indent();
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  open_.push_back({});
}

// Needs an open level. The level is popped first so that the bracket lines up with its parent; an
// empty one closes on the same line, as {}.
void JsonWriter::Close(char bracket) {
  const bool empty = open_.back().empty;
  open_.pop_back();
  if (!empty) Indent();
  out_ += bracket;
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key) {
  String(key);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  out_ += '"';
  for (const char c : utf8) {
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out_ += escaped;
        } else {
          out_ += c;
        }
    }
  }
  out_ += '"';
}

void JsonWriter::Number(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

}  // namespace ltpk::cli
