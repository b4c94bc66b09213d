#pragma once
// The program's icon: a cairn of four stones (the same drawing as data/desktop/ltpk.svg).
#include <QIcon>

namespace ltpk {

QIcon ProgramIcon();

}  // namespace ltpk
