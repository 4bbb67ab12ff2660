#include "app/shared_library.h"

#include <dlfcn.h>

namespace divuza::app {

SharedLibrary::SharedLibrary(const char *soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char *why = dlerror();
        error_ = why ? why : soname;
    }
}

void *SharedLibrary::lookup(const char *name) {
    if (!handle_)
        return nullptr;
    dlerror();
    void *symbol = dlsym(handle_, name);
    if (!symbol && error_.empty()) {
        const char *why = dlerror();
        error_ = why ? why : name;
    }
    return symbol;
}

} // namespace divuza::app
