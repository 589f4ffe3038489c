#pragma once
// The hive file on disk. Writers serialise on a lock file beside it (beside
// the file its links end at, when it is reached through links) and
// replace the hive by renaming a synced temporary file over it, so concurrent
// processes lose no change and a crash leaves the old or the new hive.

#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/RegHive.h"

// The change could not be stored; the hive on disk is as it was.
LS_DECLARE_EXCEPTION(EHiveWriteError, ERegistryException);
// The hive file has no write permission (ReadOnlyFile), so a change is not
// stored, whoever asks. No EHiveWriteError: its message is for the user.
LS_DECLARE_EXCEPTION(EHiveReadOnlyError, ERegistryException);

namespace HiveFile {

// $LS_REGISTRY, else $XDG_CONFIG_HOME/LsIDETools/HKCU.reg (XDG default
// ~/.config). File system (UTF-8) path.
std::string DefaultPath();

// A missing file is an empty hive. Throws ERegistryException when the file
// cannot be read or parsed. The hive last parsed is kept with the identity of
// its file (device, inode, size, modification and change times), and handed
// out again while the file keeps that identity: one start that opens the
// hive again and again parses it once.
std::shared_ptr<const RegHive::Key> Read(const std::string& path);

// Under the exclusive lock: reads the current hive, lets `change` edit it and,
// when `change` returns true, stores the result. Read and parse failures
// throw as in Read; a hive without write permission throws
// EHiveReadOnlyError, other storing failures EHiveWriteError.
void Change(const std::string& path, const std::function<bool(RegHive::Key&)>& change);

}  // namespace HiveFile
