#pragma once
// An environment variable set (or, with nullptr, unset) while the object
// lives, and restored afterwards.

#include <stdlib.h>

#include <optional>
#include <string>

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : FName(name) {
        if (const char* old = ::getenv(name)) {
            FOld = old;
        }
        Set(value);
    }
    ~ScopedEnv() { Set(FOld ? FOld->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) const {
        if (value != nullptr) {
            ::setenv(FName.c_str(), value, 1);
        } else {
            ::unsetenv(FName.c_str());
        }
    }

    std::string FName;
    std::optional<std::string> FOld;
};
