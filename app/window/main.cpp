// ltpk: the window program.
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/window/application.h"
#include "app/window/application_setup.h"
#include "app/window/command_line.h"
#include "app/window/qt_user_interface.h"

int main(int argc, char** argv) {
  // --help and --version print in the window's language and end, with no display.
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  if (const std::optional<ltpk::Request> request = ltpk::PrintRequest(arguments)) {
    const QCoreApplication core(argc, argv);
    ltpk::UseLanguage(ltpk::LanguageFor(QLocale::system()));
    const std::string text = ltpk::PrintedText(*request);
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
  }
  QApplication application(argc, argv);
  ltpk::SetUpApplication(ltpk::LanguageFor(QLocale::system()));

  ltpk::QtUserInterface ui;
  ltpk::CLTpkApp program(ui);
  return program.Run(QApplication::arguments());
}
