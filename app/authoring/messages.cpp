/*
 * Looks up shown texts through one replaceable translation function and fills their "%s" places.
 * Without a translation the source text is used, and comparisons go through the same lookup, so
 * they follow the language in use.
 */
#include "app/authoring/messages.h"

#include "library/ltclib_tools.h"

namespace ltpk::text {
namespace {
Translation translationInUse = nullptr;
}

void UseTranslation(Translation translation) { translationInUse = translation; }

std::string Tr(const Shown& text) { return translationInUse ? translationInUse(text) : std::string(text.source); }

bool operator==(std::string_view shown, const Shown& text) { return shown == Tr(text); }

std::string Format(std::string_view pattern, std::string_view value) {
  std::string out(pattern);
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

// Only the pattern after the first "%s" is searched again, so a "%s" inside the first value stays
// as it is.
std::string Format(std::string_view pattern, std::string_view first, std::string_view second) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string_view::npos) return std::string(pattern);
  return std::string(pattern.substr(0, at)) + std::string(first) + Format(pattern.substr(at + 2), second);
}

std::string Format(const Shown& pattern, std::string_view value) { return Format(Tr(pattern), value); }

std::string Format(const Shown& pattern, std::string_view first, std::string_view second) {
  return Format(Tr(pattern), first, second);
}

// Text that does not convert comes back unchanged, as UTF-8.
std::string LibraryText(std::string_view utf8) {
  return ltclib::Utf8ToCp932(utf8).value_or(std::string(utf8));
}

}  // namespace ltpk::text
