#include "app/window/application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/authoring/messages.h"
#include "app/window/dialog_units.h"
#include "app/window/program_icon.h"
#include "app/window/qt_text.h"

namespace ltpk {

bool SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("ltpk"));
  QApplication::setApplicationVersion(Q(text::kVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("ltpk"));
  QApplication::setFont(DialogFont());
  QApplication::setWindowIcon(ProgramIcon());
  // The program speaks Japanese, whatever the locale: so do Qt's own dialogs.
  auto* qtTexts = new QTranslator(qApp);
  if (!qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qtTexts;
    return false;
  }
  return QApplication::installTranslator(qtTexts);
}

}  // namespace ltpk
