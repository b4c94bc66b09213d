#pragma once
// CLTpkCommandLineInfo: the items named on the command line. An argument beginning
// with "-" is a switch and is ignored (absolute paths begin with "/"); every other
// argument is an item, kept in command-line order; a relative path is taken from the
// current folder.
#include <string>
#include <vector>

#include <QStringList>

namespace ltpk {

class CLTpkCommandLineInfo {
 public:
  explicit CLTpkCommandLineInfo(std::vector<std::string>& parameters) : parameters_(parameters) {}

  void ParseParam(const std::string& argument);
  // Every argument after the program's name.
  void Parse(const QStringList& arguments);

 private:
  std::vector<std::string>& parameters_;
};

}  // namespace ltpk
