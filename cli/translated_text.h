#pragma once
// The authoring texts (app/authoring/messages.h) in English, without Qt: a table made at
// build time from the window's translation file (cmake/translation_table.cmake).
#include <span>
#include <string_view>

namespace ltpk::cli {

struct TranslatedText {
  std::string_view context;
  std::string_view source;       // Japanese, as in the Shown
  std::string_view translation;  // English
};

// Every finished translation of app/window/translations/ltpk_en.ts (generated).
std::span<const TranslatedText> EnglishTexts();

}  // namespace ltpk::cli
