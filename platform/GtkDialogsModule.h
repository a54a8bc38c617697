// What the game and its dialogs module pass each other. GTK and the ~60
// libraries it pulls in are loaded at the first dialog, not at exec: the
// dialogs (GtkDialogs.cpp) are built as quorvel_gtk_dialogs.so, found beside
// the running binary and opened by GtkDialogsLoader.cpp. Both sides are built
// together from this header; the version only catches a stale module file.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/Sys.h"

constexpr int kGtkDialogsModuleVersion = 1;
constexpr const char* kGtkDialogsModuleFile = "quorvel_gtk_dialogs.so";
constexpr const char* kGtkDialogsModuleEntry = "QuorvelGtkDialogsModule";

// The game's services the module uses (the module links no game code).
struct sGtkDialogsHost {
  void (*write)(SysStream stream, const char* text, size_t size);  // Sys_Write
  void (*runExitSequence)();                                       // Sys_RunExitSequence
  Display* (*queryDisplay)();                                      // X11QueryDisplay
  void (*endTheGameOnXFaults)(Display* toolkitDisplay);            // X11EndTheGameOnXFaults
  int (*gameDisplayDescriptor)();                                  // DisplayWatch.h
  void (*endTheGameIfItsDisplayIsLost)();                          // DisplayWatch.h
};

// The module's dialogs, as GtkDialogs.h names them.
struct sGtkDialogsModule {
  int version;
  std::string (*start)();  // starts GTK once: "" when it can show a dialog, else why not
  std::string (*chooseFile)(SysFileDialog kind, const std::string& folder);
  SysAnswer (*askQuestion)(const std::string& caption, const std::string& text, SysBox kind, SysAnswer fallback);
  void (*keepOffDBusWithoutSessionBus)();
};

using GtkDialogsModuleEntry = const sGtkDialogsModule* (*)(const sGtkDialogsHost* host);
