#pragma once
// A small JSON writer for the --json outputs: objects, arrays, UTF-8 strings,
// integers and booleans, indented by two spaces.
#include <string>
#include <string_view>
#include <vector>

namespace ltpk::cli {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The key of the next value inside an object.
  void Key(std::string_view key);
  void String(std::string_view utf8);
  void Number(long long value);
  void Bool(bool value);

  void Field(std::string_view key, std::string_view utf8) { Key(key), String(utf8); }
  void Field(std::string_view key, const char* utf8) { Key(key), String(utf8); }
  void Field(std::string_view key, long long value) { Key(key), Number(value); }
  void Field(std::string_view key, int value) { Key(key), Number(value); }
  void Field(std::string_view key, bool value) { Key(key), Bool(value); }

  // The text written so far, with a final line feed once everything is closed.
  std::string Text() const { return out_ + (open_.empty() ? "\n" : ""); }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void Indent();

  struct Level {
    bool empty = true;
  };
  std::string out_;
  std::vector<Level> open_;
  bool afterKey_ = false;
};

}  // namespace ltpk::cli
