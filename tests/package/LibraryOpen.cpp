// lsopenlibrary LIBRARY [ENTRY...]: opens LIBRARY as the add-in opens its
// translator (every symbol bound at once), finds each ENTRY in it and prints
// the file of every object then loaded, one a line. It links nothing of the
// build, so whatever the library needs comes through the library's own run
// path. Exit code 1, with the loader's reason, when something fails.

#include <dlfcn.h>
#include <link.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: lsopenlibrary LIBRARY [ENTRY...]\n", stderr);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        if (dlsym(library, argv[i]) == nullptr) {
            std::fprintf(stderr, "%s\n", dlerror());
            return 1;
        }
    }
    dl_iterate_phdr(
        [](dl_phdr_info* object, size_t, void*) {
            if (object->dlpi_name[0] != '\0') {
                std::printf("%s\n", object->dlpi_name);
            }
            return 0;
        },
        nullptr);
    return 0;
}
