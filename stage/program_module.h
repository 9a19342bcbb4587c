// Loading one of the programs' own modules: a shared object, found by its full path, that offers
// one C entry point taking the build's interface version. Used for the parts whose libraries a
// program should not load before they are needed (the game's dialogs, the editor's sound).
// A loaded module stays loaded to the end of the program: what it made may outlive any handle.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "stage/result.h"

namespace stage {

struct ModuleEntry {
    std::string path;        // as loaded
    void* module = nullptr;  // the loader's handle
    void* entry = nullptr;   // the entry point's address
};

// The entry point `entryName` of the module at `path` (a path without a slash is taken in the
// working folder, never looked for elsewhere), or why not: the loader's reason, or
// "PATH: `notOurs`" for a shared object without the entry.
Result<ModuleEntry, std::string> OpenModuleEntry(std::string path, const char* entryName,
                                                 std::string_view notOurs);
// Unloads a module whose entry refused this build.
void CloseModule(void* module);

// The object made by the module's entry, called as Made* entry(int version), or why not; a
// module whose entry answers nothing is of another build: "PATH: `otherBuild`".
template <typename Made>
Result<std::unique_ptr<Made>, std::string> LoadModule(const std::string& path,
                                                      const char* entryName, int version,
                                                      std::string_view notOurs,
                                                      std::string_view otherBuild) {
    auto opened = OpenModuleEntry(path, entryName, notOurs);
    if (!opened) {
        return Fail(opened.error());
    }
    using Entry = Made* (*)(int);
    Made* made = reinterpret_cast<Entry>(opened->entry)(version);
    if (made == nullptr) {
        CloseModule(opened->module);
        return Fail(opened->path + ": " + std::string(otherBuild));
    }
    return std::unique_ptr<Made>(made);
}

}  // namespace stage
