/*
 * Points LS_REGISTRY at a path in the temporary folder without creating the file; destruction
 * unsets the variable.
 */
#include "support/TempHive.h"

#include <stdlib.h>

#include "platform/winapi/RegText.h"

TempHive::TempHive() : FPath(FFolder.File("HKCU.reg")) {
    ::setenv("LS_REGISTRY", FPath.c_str(), 1);
}

TempHive::~TempHive() {
    ::unsetenv("LS_REGISTRY");
}

std::string TempHive::Text() const {
    return RegText::Utf8Text(Bytes());
}
