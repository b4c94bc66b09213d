#include "cli/cli_text.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library/ltclib_tools.h"

// glibc's count of catalogue changes (gettext's documented way to change the language in a run).
extern "C" int _nl_msg_cat_cntr;

namespace ltpk::cli::msg {
namespace {

// The one language that cairn has a catalogue for; every other is read in English.
constexpr const char* kJapanese = "ja";

}  // namespace

// Gives back |source| itself when the catalogue has no entry, so a missing translation shows the
// source text. The result belongs to gettext or the caller and must not be freed or changed.
// Naming the domain on each call leaves the process's default domain alone.
const char* Translated(const char* source) { return dgettext(kDomain, source); }

bool IsJapaneseRequested(const EnvironmentLookup& lookup) {
  std::string requested;
  if (const char* languages = lookup("LANGUAGE"); languages && *languages) {
    requested.assign(languages, std::strcspn(languages, ":"));
  } else {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = lookup(variable);
      if (!value || !*value) continue;
      requested = value;
      break;
    }
  }
  return requested.substr(0, requested.find_first_of("_.@-")) == kJapanese;
}

void UseUserLanguage() {
  const bool japanese = IsJapaneseRequested([](const char* name) -> const char* { return std::getenv(name); });
  // gettext follows LANGUAGE under any locale but C, also where the system lacks the user's
  // locale; the system's own texts (strerror) come from the same choice.
  std::setlocale(LC_MESSAGES, "C.UTF-8");
  if (japanese) setenv("LANGUAGE", kJapanese, 1);
  else unsetenv("LANGUAGE");
  // gettext keeps the translations it found; a changed language makes it look again.
  ++_nl_msg_cat_cntr;
  // Texts reach the terminal as UTF-8, the system's too.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  // The catalogues sit beside the data folder: share/locale, or bin/locale in the build tree.
  bindtextdomain(kDomain, (ltclib::ProgramDataFolder() + "/../locale").c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
}

std::string Format(std::string_view pattern, std::span<const std::string_view> values) {
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace ltpk::cli::msg
