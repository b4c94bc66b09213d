#pragma once
// What every fuzz target shares: a private folder for its files, the environment
// the library reads (data folder, user folders, temporary folder) pointed into
// it, and checks that stop the run with a finding.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "library/ltclib.h"

namespace ltc::fuzz {

// The target's folder, made on first use under $TMPDIR (else /tmp) and removed at
// exit. Sets LTPK_DATA_DIR (unless set), HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
// TMPDIR into it, and silences the library's message hook.
const std::string& Scratch();
// The library's temporary folder inside Scratch().
const std::string& LibraryTemp();

// One library handle for the whole run of a target.
LTCHandle SharedLibrary();

// Replaces the file at |path| with |size| bytes of |data|.
void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size);
// Makes |path| an empty folder.
void EmptyFolder(const std::string& path);
// Names in |path| (none when it cannot be read).
std::size_t CountEntries(const std::string& path);

// A finding when |folder| holds anything not named in |names|.
void CheckOnlyEntries(const std::string& folder, std::initializer_list<std::string_view> names,
                      std::string_view after);

// Stops the run as a finding when |ok| is false.
void Check(bool ok, std::string_view what);
// A finding unless the library's temporary folder is empty.
void CheckNoTemporaryFiles(std::string_view after);

}  // namespace ltc::fuzz
