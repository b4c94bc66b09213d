#include "cli/authoring_language.h"

#include <algorithm>

#include "cli/cli_text.h"

namespace ltpk::cli {
namespace {

// The catalogue header's field that names its language, and the language of the authoring texts' source.
constexpr std::string_view kLanguageField = "Language: ";
constexpr std::string_view kSourceLanguage = "ja";

std::string English(const text::Shown& text) { return TranslationIn(EnglishTexts(), text); }

}  // namespace

std::string TranslationIn(std::span<const TranslatedText> table, const text::Shown& text) {
  const auto row = std::ranges::find_if(
      table, [&](const TranslatedText& t) { return t.source == text.source && t.context == text.context; });
  return std::string(row == table.end() ? std::string_view(text.source) : row->translation);
}

bool IsJapaneseCatalogue(std::string_view header) {
  for (std::size_t at = 0; at < header.size();) {
    const std::size_t end = std::min(header.find('\n', at), header.size());
    const std::string_view line = header.substr(at, end - at);
    if (line.starts_with(kLanguageField)) {
      const std::string_view language = line.substr(kLanguageField.size());
      return language.substr(0, language.find_first_of("_.@")) == kSourceLanguage;
    }
    at = end + 1;
  }
  return false;
}

void UseAuthoringLanguage() {
  // gettext answers the empty text with the header of the catalogue it chose for cairn's
  // texts, and with the empty text when it chose none: the same choice as for every line.
  text::UseTranslation(IsJapaneseCatalogue(msg::Translated("")) ? nullptr : &English);
}

}  // namespace ltpk::cli
