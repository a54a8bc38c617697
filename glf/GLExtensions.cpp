// The driver's own prototypes, to check each forwarder's signature against.
#define GL_GLEXT_PROTOTYPES 1
#include "glf/GLExtensions.h"

#include <GL/freeglut.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "glf/SqrtTable.h"
#include "platform/Sys.h"

namespace {

// One enumerator per line of GLEntryPoints.inc, in its order, so kEntry_name is that function's
// index into gEntryPoints and kEntryCount is how many there are.
enum eEntry {
#define QV_GL_ENTRY(extension, result, name, parameters, arguments) kEntry_##name,
#include "glf/GLEntryPoints.inc"
#undef QV_GL_ENTRY
  kEntryCount
};

// Name and extension are the stringized macro arguments; the address stays null until a load finds
// the extension listed.
struct cEntryPoint {
  const char* name;
  const char* extension;
  void* address;
};

// Built from the same include in the same order as eEntry, which is what lets the forwarders index
// it by kEntry_##name.
cEntryPoint gEntryPoints[] = {
#define QV_GL_ENTRY(extension, result, name, parameters, arguments) {#name, #extension, nullptr},
#include "glf/GLEntryPoints.inc"
#undef QV_GL_ENTRY
};
// Adding or removing a line in GLEntryPoints.inc must change this count too.
static_assert(kEntryCount == 112);

// A null from glGetString becomes an empty string, so the concatenations and list searches below
// never get a null pointer.
const char* GLText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

static uint32_t gGLContextGeneration = 1;
uint32_t GetGLContextGeneration() { return gGLContextGeneration; }
void NoteNewGLContext() { ++gGLContextGeneration; }

// Every entry is set again: one whose extension is not in the list gets null, so no address from
// an earlier context survives. Returns how many were found.
int LoadGLEntryPoints(const char* extensionList) {
  NoteNewGLContext();
  int loaded = 0;
  for (cEntryPoint& entry : gEntryPoints) {
    entry.address = IsExtensionListed(extensionList, entry.extension) ? Sys_GLGetProcAddress(entry.name) : nullptr;
    if (entry.address) ++loaded;
  }
  return loaded;
}

// A name not in the table answers false, the same as an unloaded one.
bool IsGLEntryPointLoaded(const char* name) {
  for (const cEntryPoint& entry : gEntryPoints)
    if (std::strcmp(entry.name, name) == 0) return entry.address != nullptr;
  return false;
}

int LoadGLExtensions() {
  std::string driver = std::string("OpenGL Driver - \nVendor: ") + GLText(GL_VENDOR) + "\nRenderer: " +
                       GLText(GL_RENDERER) + "\nVersion: " + GLText(GL_VERSION) +
                       "\nSupported Extensions: " + GLText(GL_EXTENSIONS) + "\n";
  const std::string windowSystem = Sys_GLWindowSystemExtensions();
  if (!windowSystem.empty()) driver += "\nSupported Windows Extensions: " + windowSystem + "\n\n";
  Sys_Write(SysStream::Out, driver.data(), driver.size());
  LoadGLEntryPoints(GLText(GL_EXTENSIONS));
  return InitSqrtTables();
}

// Example: for "A B" with only B unsupported the result is "B " (each missing name followed by a
// space); it is empty when all are supported.
std::string FindMissingGLExtensions(const std::string& names) {
  std::istringstream words(names);
  std::string missing, name;
  while (words >> name)
    if (!glutExtensionSupported(name.c_str())) missing += name + " ";
  return missing;
}

namespace nGLExt {
// Each forwarder must keep the public header's signature exactly.
#define QV_GL_ENTRY(extension, result, name, parameters, arguments)                                  \
  result name parameters {                                                                         \
    using tFunction = result(APIENTRYP) parameters;                                                \
    if (void* entryPoint_ = gEntryPoints[kEntry_##name].address)                                   \
      return reinterpret_cast<tFunction>(entryPoint_) arguments;                                   \
    return result();                                                                               \
  }
#include "glf/GLEntryPoints.inc"
#undef QV_GL_ENTRY

// Compares each forwarder's type with the prototype that GL_GLEXT_PROTOTYPES declares in glext.h,
// so a mismatched line fails to compile.
#define QV_GL_ENTRY(extension, result, name, parameters, arguments) \
  static_assert(std::is_same_v<decltype(&nGLExt::name), decltype(&::name)>);
#include "glf/GLEntryPoints.inc"
#undef QV_GL_ENTRY
}  // namespace nGLExt
