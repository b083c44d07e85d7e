/*
 * Opens the client library and fills a table of function pointers from it by name. The lookups go
 * through one handle, which is closed by the destructor or when the binding fails, so the pointers
 * may be called only while the object lives.
 */
#include "tef/pgweb_library.h"

#include <dlfcn.h>

#include "util/files.h"

namespace tef {

namespace {

constexpr const char* kLibraryName = "libPGWebLib.so";

// The symbol's address as the entry point's type.
template <class Pointer>
Pointer EntryPoint(void* handle, const char* name) {
  // A null handle must not reach dlsym: glibc takes it as the default search scope, which could
  // find the name in some other library.
  return handle == nullptr ? nullptr : reinterpret_cast<Pointer>(dlsym(handle, name));
}

}  // namespace

std::string PGWebLibraryFile(const std::string& folder) {
  return folder.empty() ? std::string(kLibraryName) : util::IncludeTrailingSlash(folder) + kLibraryName;
}

PGWebLibrary::PGWebLibrary(const std::string& file, const Log& log) {
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    log("   " + std::string(reason != nullptr ? reason : file));
  }
  try {
#define TEF_PGWEB_BIND(name, required)                                                          \
  log("   " #name);                                                                             \
  entries_.name = EntryPoint<decltype(&::name)>(handle_, #name);                                \
  if (entries_.name == nullptr) {                                                               \
    if (required) throw std::runtime_error("Erro ao carregar a função: " #name " de: " + file); \
    log("     Função não requerida: " #name " não encontrada em: " + file);                     \
  }
    TEF_PGWEB_ENTRY_POINTS(TEF_PGWEB_BIND)
#undef TEF_PGWEB_BIND
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the handle is closed
    // here.
    if (handle_ != nullptr) dlclose(handle_);
    throw;
  }
}

PGWebLibrary::~PGWebLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace tef
