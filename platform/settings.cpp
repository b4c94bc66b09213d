#include "platform/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_paths.h"
#include "platform/folders.h"
#include "platform/limits.h"
#include "platform/small_file.h"
#include "platform/temp_file.h"

namespace ltc {
namespace {

constexpr std::string_view kVendorFolder = "Harbourline";
constexpr std::string_view kFileName = "Lattice.conf";
// The lock has a file of its own because the rename puts a new file at the settings path, and a
// lock on the old one would no longer hold back later writers.
constexpr const char* kLockSuffix = ".lock";
constexpr unsigned kFolderMode = 0700;  // the folders made on the way, as the base folders should be
// For a new file only: ReplacingFile keeps the permission bits of a regular file already there.
constexpr unsigned kFileMode = 0600;

struct Entry {
  std::string group, key, value;
};

// Values escape the backslash and line breaks so that every entry stays on one line.
std::string Escape(std::string_view v) {
  std::string out;
  for (char c : v) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string Unescape(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // A backslash at the very end has nothing to escape and stays as it is.
    if (v[i] != '\\' || i + 1 == v.size()) {
      out += v[i];
      continue;
    }
    const char c = v[++i];
    // Another escaped character stands for itself, which also turns a doubled backslash into one.
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::mutex g_problemLock;
std::string g_problem;  // why the settings file was not read, the last time it was read

void NoteProblem(std::string reason) {
  const std::lock_guard<std::mutex> lock(g_problemLock);
  g_problem = std::move(reason);
}

// Every entry of the file (none when it is missing); nothing, the reason noted,
// when it is not a regular file of at most kSmallFileBytes or cannot be read.
std::optional<std::vector<Entry>> ReadAll() {
  std::vector<Entry> entries;
  const SmallFile opened = OpenSmallFile(SettingsFilePath(), kSmallFileBytes);
  if (opened.result == SmallFileOpen::kMissing) {
    NoteProblem({});
    return entries;
  }
  std::string text;
  if (opened.result == SmallFileOpen::kOpened) {
    char chunk[4096];
    std::size_t got = 0;
    while (text.size() <= kSmallFileBytes && (got = std::fread(chunk, 1, sizeof chunk, opened.file.get())) > 0)
      text.append(chunk, got);
  }
  const SmallFileOpen result = opened.result != SmallFileOpen::kOpened ? opened.result
                               : std::ferror(opened.file.get())      ? SmallFileOpen::kUnreadable
                               : text.size() > kSmallFileBytes       ? SmallFileOpen::kTooLarge
                                                                     : SmallFileOpen::kOpened;
  if (result != SmallFileOpen::kOpened) {
    NoteProblem(SmallFileReason(result, opened.error != 0 ? opened.error : EIO, kSmallFileBytes));
    return std::nullopt;
  }
  NoteProblem({});
  std::istringstream in(text);
  std::string line, group;
  while (std::getline(in, line)) {
    const std::string_view l = Trim(line);
    if (l.empty() || l.front() == ';' || l.front() == '#') continue;
    if (l.front() == '[' && l.back() == ']') {
      group = std::string(l.substr(1, l.size() - 2));
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string_view value = std::string_view(line).substr(eq + 1);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    entries.push_back({group, std::string(Trim(std::string_view(line).substr(0, eq))), Unescape(value)});
  }
  return entries;
}

}  // namespace

std::string SettingsFilePath() {
  return ConfigFolder() + "/" + std::string(kVendorFolder) + "/" + std::string(kFileName);
}

std::optional<std::string> ReadSetting(std::string_view group, std::string_view key) {
  const std::optional<std::vector<Entry>> entries = ReadAll();
  if (!entries) return std::nullopt;
  for (const Entry& e : *entries)
    if (e.group == group && e.key == key) return e.value;
  return std::nullopt;
}

bool WriteSetting(std::string_view group, std::string_view key, std::string_view value) {
  const std::string path = SettingsFilePath();
  if (!MakeFolders(ParentFolder(path), kFolderMode)) return false;
  // Another process may write the file meanwhile: its entries are read under the lock.
  const std::optional<FileLock> lock = FileLock::Acquire(path + kLockSuffix);
  if (!lock) return false;
  // A file that cannot be read is not replaced by one that has lost its entries.
  std::optional<std::vector<Entry>> read = ReadAll();
  if (!read) return false;
  std::vector<Entry> entries = std::move(*read);
  bool found = false;
  for (Entry& e : entries)
    if (e.group == group && e.key == key) {
      e.value = value;
      found = true;
    }
  if (!found) entries.push_back({std::string(group), std::string(key), std::string(value)});

  auto out = ReplacingFile::Open(path, kFileMode);
  if (!out) return false;
  // Entries are written group by group in the order the groups first appear.
  std::vector<std::string> groups;
  for (const Entry& e : entries)
    if (std::find(groups.begin(), groups.end(), e.group) == groups.end()) groups.push_back(e.group);
  std::string text;
  for (const std::string& g : groups) {
    if (!text.empty()) text += "\n";
    text += "[" + g + "]\n";
    for (const Entry& e : entries)
      if (e.group == g) text += e.key + "=" + Escape(e.value) + "\n";
  }
  if (std::fwrite(text.data(), 1, text.size(), out->file()) != text.size()) return false;
  return out->Commit();
}

std::string SettingsFileProblem() {
  const std::lock_guard<std::mutex> lock(g_problemLock);
  return g_problem;
}

}  // namespace ltc
