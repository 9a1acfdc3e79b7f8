/*
 * FindExport loads the library on first use, and again on later calls while loading keeps failing.
 * Each accessor returns one static instance.
 */
#include "platform/lazy_library.h"

namespace platform {

FARPROC LazyLibrary::FindExport(const char* exportName) {
  if (!module_) module_.reset(::LoadLibraryW(name_));
  return module_ ? ::GetProcAddress(module_.get(), exportName) : nullptr;
}

LazyLibrary& CommonDialogs() {
  static LazyLibrary library(L"comdlg32.dll");
  return library;
}

LazyLibrary& Automation() {
  static LazyLibrary library(L"oleaut32.dll");
  return library;
}

}  // namespace platform
