#include "app/window/application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <langinfo.h>

#include <clocale>
#include <memory>
#include <string_view>

#include "app/window/dialog_units.h"
#include "app/window/program_icon.h"
#include "app/window/qt_text.h"
#include "library/ltclib_tools.h"

// glibc's count of catalogue changes (gettext's documented way to change the language in a run).
extern "C" int _nl_msg_cat_cntr;

namespace ltpk {
namespace {

// The window's translations sit in the data folder: share/ltpk/translations, or
// data/translations beside the executables in the build tree.
constexpr std::string_view kTranslationsFolder = "/translations";
constexpr std::string_view kEnglishTexts = "ltpk_en";
// The language glibc's catalogue is asked for the system's Japanese texts.
constexpr const char* kSystemJapanese = "ja";

// The translator in use, removed from the application when replaced.
std::unique_ptr<QTranslator>& InstalledTranslator() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

std::string TranslatedText(const text::Shown& shown) {
  return U(QCoreApplication::translate(shown.context, shown.source));
}

// Qt's Japanese texts, or the window's English ones; nothing when not found.
std::unique_ptr<QTranslator> LoadTranslator(Language language) {
  auto translator = std::make_unique<QTranslator>();
  const bool loaded =
      language == Language::kJapanese
          ? translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))
          : translator->load(Q(kEnglishTexts), Q(ltclib::ProgramDataFolder() + std::string(kTranslationsFolder)));
  return loaded ? std::move(translator) : nullptr;
}

// The system's own texts (strerror) in |language| from now on, also where the
// system lacks the user's locale: gettext follows LANGUAGE under any locale but C,
// and reads English where it is unset.
void UseSystemLanguage(Language language) {
  std::setlocale(LC_MESSAGES, "C.UTF-8");
  // They reach the window as UTF-8 also under a locale of another character set (C).
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  if (language == Language::kJapanese) qputenv("LANGUAGE", kSystemJapanese);
  else qunsetenv("LANGUAGE");
  // gettext keeps the translations it found; a changed language makes it look again.
  ++_nl_msg_cat_cntr;
}

}  // namespace

Language LanguageFor(const QLocale& locale) {
  const QStringList languages = locale.uiLanguages();
  const QLocale first = languages.isEmpty() ? locale : QLocale(languages.first());
  return first.language() == QLocale::Japanese ? Language::kJapanese : Language::kEnglish;
}

bool UseLanguage(Language language) {
  std::unique_ptr<QTranslator>& installed = InstalledTranslator();
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed = LoadTranslator(language);
  // Japanese texts are the source: they need no lookup.
  text::UseTranslation(language == Language::kJapanese ? nullptr : &TranslatedText);
  UseSystemLanguage(language);
  return installed && QCoreApplication::installTranslator(installed.get());
}

bool SetUpApplication(Language language) {
  QApplication::setApplicationName(QStringLiteral("ltpk"));
  QApplication::setApplicationVersion(Q(text::kVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("ltpk"));
  QApplication::setFont(DialogFont());
  QApplication::setWindowIcon(ProgramIcon());
  return UseLanguage(language);
}

}  // namespace ltpk
