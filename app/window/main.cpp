// ltpk: the window program.
#include <QApplication>
#include <QLocale>

#include "app/window/application.h"
#include "app/window/application_setup.h"
#include "app/window/qt_user_interface.h"

int main(int argc, char** argv) {
  // Built first because widgets need a QApplication, and destroyed last, after program and ui, by
  // the reverse order of destruction.
  QApplication application(argc, argv);
  ltpk::SetUpApplication(ltpk::LanguageFor(QLocale::system()));

  ltpk::QtUserInterface ui;
  ltpk::CLTpkApp program(ui);
  return program.Run(QApplication::arguments());
}
