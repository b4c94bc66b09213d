#pragma once
// The authoring texts cairn prints (the window's, shared) in the language of cairn's own.
#include <span>
#include <string>
#include <string_view>

#include "app/authoring/messages.h"
#include "cli/translated_text.h"

namespace ltpk::cli {

// |text|'s translation in |table|; its Japanese source when the table has none.
std::string TranslationIn(std::span<const TranslatedText> table, const text::Shown& text);

// True when |header| (a catalogue's header entry) says the catalogue is Japanese.
bool IsJapaneseCatalogue(std::string_view header);

// After msg::UseUserLanguage(): the authoring texts in Japanese (their source) when
// gettext found cairn's Japanese catalogue for the user, in English otherwise, so that
// they never read in another language than cairn's lines around them.
void UseAuthoringLanguage();

}  // namespace ltpk::cli
