/*
 * Opens a shared library with dlopen and looks its functions up by name; either failure gives
 * nullptr.
 */
#include "platform/run_time_library.h"

#include <dlfcn.h>

namespace platform {

run_time_library::run_time_library(const char* soname)
    : so_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void* run_time_library::symbol(const char* name) const {
  return so_ ? ::dlsym(so_, name) : nullptr;
}

}  // namespace platform
