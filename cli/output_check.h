#pragma once
// The checks on a build's OUT before anything is built: it must not be one of
// the items, lie inside an item folder, or replace a file that is not a Cairn.
#include <string>
#include <vector>

namespace ltpk::cli {

// |given| is OUT as the user typed it, |target| the path that will be written
// (with its extension); |localItems| the local files and folders of the build
// (UTF-8, absolute). True when OUT may be written; false, told, otherwise.
// |force| allows replacing an existing file that is not a Cairn.
bool OutputMayBeWritten(const std::string& given, const std::string& target,
                        const std::vector<std::string>& localItems, bool force);

}  // namespace ltpk::cli
