/*
 * Opens a shared object with dlopen, binding all its symbols at once and keeping them local, then
 * looks up the named entry point. LoaderError turns dlerror's text into the returned reason. The
 * handle is closed here only when the entry is missing; otherwise it goes to the caller inside
 * ModuleEntry.
 */
#include "stage/program_module.h"

#include <dlfcn.h>

#include <utility>

namespace stage {

namespace {

// dlerror gives the text of the last loader failure, or null when none is pending; the fallback
// covers the null case.
std::string LoaderError(const std::string& fallback) {
    const char* error = dlerror();
    return error != nullptr ? std::string(error) : fallback;
}

}  // namespace

Result<ModuleEntry, std::string> OpenModuleEntry(std::string path, const char* entryName,
                                                 std::string_view notOurs) {
    // A path with a slash: dlopen looks nowhere else, whatever the environment says.
    if (path.find('/') == std::string::npos) {
        // E.g. "game.so" becomes "./game.so" and is taken from the working folder.
        path = "./" + path;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return Fail(LoaderError(path + ": cannot be loaded"));
    }
    void* entry = dlsym(module, entryName);
    if (entry == nullptr) {
        // The reason is read before dlclose, which may set a loader error of its own and replace
        // this one.
        std::string why = LoaderError(path + ": " + std::string(notOurs));
        dlclose(module);
        return Fail(why);
    }
    return ModuleEntry{std::move(path), module, entry};
}

void CloseModule(void* module) {
    dlclose(module);
}

}  // namespace stage
