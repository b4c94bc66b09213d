/*
 * Appends absolute item texts to the caller's vector without clearing it; an empty argument is no
 * switch and is passed on too.
 */
#include "app/window/command_line_info.h"

#include "app/authoring/item_text.h"
#include "app/window/qt_text.h"

namespace ltpk {

void CLTpkCommandLineInfo::ParseParam(const std::string& argument) {
  if (argument.starts_with('-')) return;
  parameters_.push_back(AbsoluteItem(argument));
}

void CLTpkCommandLineInfo::Parse(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) ParseParam(U(arguments.at(i)));
}

}  // namespace ltpk
