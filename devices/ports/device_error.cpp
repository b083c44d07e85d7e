/*
 * Demangles the dynamic type name of an exception, or returns it raw when that fails.
 */
#include "devices/ports/device_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace devices {

std::string ExceptionClassName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  // The demangler allocates with malloc, so the buffer must go back through free.
  const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        std::free);
  return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace devices
