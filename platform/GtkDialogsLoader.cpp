// GtkDialogs.h, through the module that holds GTK, loaded at the first use.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "platform/DisplayWatch.h"
#include "platform/GtkDialogs.h"
#include "platform/GtkDialogsModule.h"
#include "platform/X11Query.h"

namespace {
// Gives the host table a function of exactly the pointer type sGtkDialogsHost declares for
// endTheGameOnXFaults.
void EndTheGameOnXFaults(Display* toolkitDisplay) { X11EndTheGameOnXFaults(toolkitDisplay); }

// Aggregate initialization is positional: the order must follow sGtkDialogsHost's fields.
const sGtkDialogsHost kHost = {Sys_Write, Sys_RunExitSequence, X11QueryDisplay, EndTheGameOnXFaults,
                               GameDisplayDescriptor, EndTheGameIfItsDisplayIsLost};

// The module beside the running binary (the game's, or a test's in the same
// build folder), whatever the current directory.
std::string ModulePath() {
  char self[PATH_MAX];
  // readlink writes no terminator, so the string is built from the length; on failure the path is
  // empty and the module is looked for as "./quorvel_gtk_dialogs.so". Example: "/opt/q/game" gives
  // "/opt/q/quorvel_gtk_dialogs.so".
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = length > 0 ? std::string(self, (size_t)length) : std::string();
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + kGtkDialogsModuleFile;
}

struct sLoaded {
  const sGtkDialogsModule* module = nullptr;
  std::string refusal;  // why there is none
};

const sLoaded& Loaded() {
  // A function-local static runs this once, even across threads; a failed load is remembered too,
  // so later calls never retry it.
  static const sLoaded loaded = [] {
    sLoaded result;
    const std::string path = ModulePath();
    // RTLD_NOW makes an unresolved symbol fail here rather than at the first dialog.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = dlerror();
      result.refusal = std::string("the game's dialogs module could not be loaded: ") + (error ? error : path);
      return result;
    }
    const auto entry = (GtkDialogsModuleEntry)dlsym(handle, kGtkDialogsModuleEntry);
    const sGtkDialogsModule* module = entry ? entry(&kHost) : nullptr;
    // A module whose entry answers but with another version is refused like a missing entry.
    if (!module || module->version != kGtkDialogsModuleVersion)
      result.refusal = path + " is no dialogs module of this build of the game";
    else
      result.module = module;
    return result;
  }();
  return loaded;
}
}  // namespace

std::string GtkDialogsRefusal() {
  const sLoaded& loaded = Loaded();
  // start runs on each call; the module is loaded already.
  return loaded.module ? loaded.module->start() : loaded.refusal;
}

// && short-circuits: with no window manager the module is never loaded.
bool GtkDialogsReady() { return Sys_DesktopCanShowDialogs() && GtkDialogsRefusal().empty(); }

// Called only once GtkDialogsReady() said yes.
std::string GtkChooseFile(SysFileDialog kind, const std::string& folder) {
  return Loaded().module->chooseFile(kind, folder);
}
// The same precondition as GtkChooseFile: module is not checked.
SysAnswer GtkAskQuestion(const std::string& caption, const std::string& text, SysBox kind, SysAnswer fallback) {
  return Loaded().module->askQuestion(caption, text, kind, fallback);
}

void GtkKeepOffDBusWithoutSessionBus() {
  // Loads the module if needed; without one it does nothing.
  if (const sGtkDialogsModule* module = Loaded().module) module->keepOffDBusWithoutSessionBus();
}
