#pragma once
// The installer's program icon, 32 x 32 in 32-bit colour.

#include <QIcon>

namespace ProgramIcon {

QIcon Icon();

}  // namespace ProgramIcon
