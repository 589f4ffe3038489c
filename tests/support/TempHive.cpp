#include "support/TempHive.h"

#include <stdlib.h>

TempHive::TempHive() : FPath(FFolder.File("HKCU.reg")) {
    ::setenv("LS_REGISTRY", FPath.c_str(), 1);
}

TempHive::~TempHive() {
    ::unsetenv("LS_REGISTRY");
}
