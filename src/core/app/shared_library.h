#pragma once
// Libraries that only some commands need (the HTTP client, the spreadsheet writer) are opened on
// first use instead of being linked: each pulls in a tree of others (TLS, crypto, compression)
// whose loading and symbol binding would otherwise be paid by every process start.

#include <string>

namespace divuza::app {

class SharedLibrary {
public:
    /// Opens the library by its run-time name (for example "libcurl.so.4").
    /// The library stays loaded for the rest of the process (the ones opened here keep global
    /// state, such as TLS set-up, that other threads may still use at exit).
    explicit SharedLibrary(const char *soname);
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    /// True when the library and every symbol asked for so far were found.
    bool ok() const { return handle_ != nullptr && error_.empty(); }
    /// Why it is not usable (the loader's message), empty when ok().
    const std::string &error() const { return error_; }

    /// Looks a function up; records the failure and returns nullptr when it is missing.
    template <typename F> void bind(F *&slot, const char *name) {
        slot = reinterpret_cast<F *>(lookup(name));
    }

private:
    void *lookup(const char *name);
    void *handle_ = nullptr;
    std::string error_;
};

} // namespace divuza::app
