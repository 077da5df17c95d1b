/*
 * Loads and looks up shared libraries by their Windows module names, on top of dlopen and its kin.
 * loadModule and findLoadedModule both translate the name with moduleFileName, so they agree on
 * the library meant. A handle from loadModule holds a reference that unloadModule gives back; one
 * from findLoadedModule is borrowed and lasts only while someone else keeps the module loaded.
 */
#include "Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "Text.h"

namespace halvane::platform {
namespace {

// Set by a failed loadModule on the same thread; a later success does not clear it.
thread_local std::string lastError;

std::string fileNamePart(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string executablePath() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

// "Bin\Foo.DLL" becomes "Bin/libfoo.so": the folder keeps its case, the name is lowered. A name
// already ending in ".so" keeps its case and gets no prefix.
std::string moduleFileName(std::string_view windowsName) {
  std::string path = text::replaceBackslashes(windowsName);
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (text::endsWithNoCase(name, ".so")) return folder + name;
  if (text::endsWithNoCase(name, ".dll")) name.resize(name.size() - 4);
  return folder + "lib" + text::asciiLower(name) + ".so";
}

ModuleHandle loadModule(const std::string& path) {
  ModuleHandle h = dlopen(moduleFileName(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* e = dlerror();
    lastError = e ? e : "unknown error";
  }
  return h;
}

void unloadModule(ModuleHandle module) {
  if (module) dlclose(module);
}

std::string lastModuleError() { return lastError; }

ModuleHandle findLoadedModule(std::string_view windowsName) {
  struct Search {
    std::string wanted;
    std::string found;
  } search{fileNamePart(moduleFileName(windowsName)), {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        // The main program is listed with an empty name. Returning 0 continues the walk, 1 ends
        // it.
        if (!info->dlpi_name || !*info->dlpi_name) return 0;
        if (text::equalsNoCase(fileNamePart(info->dlpi_name), s->wanted)) {
          s->found = info->dlpi_name;
          return 1;
        }
        return 0;
      },
      &search);
  if (search.found.empty()) return nullptr;
  // RTLD_NOLOAD never loads; the extra reference it takes is given back at once, since the
  // module stays loaded by whoever loaded it (GetModuleHandle takes no reference either).
  ModuleHandle h = dlopen(search.found.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h;
}

ModuleHandle mainProgram() {
  // Opened once and never closed, so the handle stays valid for the whole run.
  static ModuleHandle self = dlopen(nullptr, RTLD_NOW);
  return self;
}

void* moduleSymbol(ModuleHandle module, const char* name) {
  if (!module || !name) return nullptr;
  return dlsym(module, name);
}

std::string modulePath(ModuleHandle module) {
  if (!module) return {};
  link_map* map = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) return {};
  // The main program's link map has an empty name, so its path comes from /proc.
  if (!map->l_name || !*map->l_name) return executablePath();
  return map->l_name;
}

ModuleHandle moduleContaining(const void* address) {
  Dl_info info{};
  // Zero means failure here, the reverse of dlinfo.
  if (!dladdr(address, &info) || !info.dli_fname) return nullptr;
  if (executablePath() == info.dli_fname) return mainProgram();
  ModuleHandle h = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h;
}

}  // namespace halvane::platform
