// ltpk: the window program.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/authoring/messages.h"
#include "app/window/application.h"
#include "app/window/dialog_units.h"
#include "app/window/program_icon.h"
#include "app/window/qt_text.h"
#include "app/window/qt_user_interface.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ltpk"));
  QApplication::setApplicationDisplayName(ltpk::Q(ltpk::text::kProgramTitle));
  QApplication::setApplicationVersion(ltpk::Q(ltpk::text::kVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("ltpk"));
  QApplication::setFont(ltpk::DialogFont());
  QApplication::setWindowIcon(ltpk::ProgramIcon());
  // The program speaks Japanese: so do Qt's own dialogs (the file chooser) when Qt's texts are installed.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  ltpk::QtUserInterface ui;
  ltpk::CLTpkApp program(ui);
  return program.Run(QApplication::arguments());
}
