#include "platform/loaded_library.hpp"

#include <dlfcn.h>

#include <vector>

namespace vk {

LoadedLibrary LoadLibrary(const char* library_name, std::span<const LibraryFunction> table,
                          LibraryOpen how) {
  const int flags = RTLD_NOW | RTLD_LOCAL | (how == LibraryOpen::kMappedAlready ? RTLD_NOLOAD : 0);
  dlerror();
  void* handle = dlopen(library_name, flags);
  if (handle == nullptr) {
    const char* why = dlerror();
    if (how == LibraryOpen::kMappedAlready)
      return {nullptr, std::string(library_name) + " is not loaded"};
    return {nullptr, why != nullptr ? why : std::string(library_name) + " cannot be opened"};
  }
  std::vector<void*> addresses;
  addresses.reserve(table.size());
  for (const LibraryFunction& function : table) {
    void* address = dlsym(handle, function.name);
    if (address == nullptr) {
      dlclose(handle);
      return {nullptr, std::string(library_name) + " has no function " + function.name};
    }
    addresses.push_back(address);
  }
  for (std::size_t i = 0; i < table.size(); ++i) table[i].store(table[i].slot, addresses[i]);
  return {handle, {}};
}

}  // namespace vk
