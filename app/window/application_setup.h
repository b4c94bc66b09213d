#pragma once
// What the window program sets on its QApplication before any window opens: its
// names, font and icon, and the language of its texts, of Qt's own (the file
// chooser, its questions) and of the system's reasons. No display name: Qt would
// append it to every caption.
class QLocale;

namespace ltpk {

// Japanese is the texts' source; every other locale gets the English translation.
enum class Language { kJapanese, kEnglish };

// The language of |locale|: Japanese when its first user-interface language is.
Language LanguageFor(const QLocale& locale);

// Shows the window's texts, Qt's own and the system's (strerror) in |language| from
// now on, in place of the language used before. True when its translations were
// found and installed.
bool UseLanguage(Language language);

// Names, font and icon, then UseLanguage(language).
bool SetUpApplication(Language language);

}  // namespace ltpk
