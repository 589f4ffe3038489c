#pragma once
// Makes the children a QProcess starts obey file permissions even when the
// tests run as root: each child drops the power to override them
// (CAP_DAC_OVERRIDE) before it runs its program, so a read-only folder is
// read-only for it too. Without that power already, nothing changes.

class QProcess;

namespace FilePermissionsChild {

void Apply(QProcess& process);

}  // namespace FilePermissionsChild
