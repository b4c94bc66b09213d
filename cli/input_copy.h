#pragma once
// An input that the library cannot read by its name (standard input, a pipe, a
// device) as a private copy: an unlinked temporary file, reached by the name of
// its open descriptor, gone when the copy ends.
#include <optional>
#include <string>

namespace ltpk::cli {

class InputCopy {
 public:
  // Copies |path| ("-" for standard input) whole; nothing, told, when it cannot be read or written.
  static std::optional<InputCopy> Make(const std::string& path);
  InputCopy(InputCopy&& other) noexcept;
  InputCopy& operator=(InputCopy&&) = delete;
  ~InputCopy();

  // The name under which the copy opens ("/proc/self/fd/N").
  const std::string& path() const { return path_; }

 private:
  explicit InputCopy(int descriptor);
  int descriptor_;
  std::string path_;
};

// True when |path| is "-" or names something other than a regular file or a folder.
bool NeedsCopy(const std::string& path);

// True, told as |given| is not a regular file, when the local item |text| is
// something other than a file or a folder (a pipe, a device): its content
// cannot be carried by name.
bool RefusedAsUncarried(const std::string& text, const std::string& given);

}  // namespace ltpk::cli
