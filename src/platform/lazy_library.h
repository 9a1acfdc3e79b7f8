// A system library that loads on the first call into it rather than with the program, for
// libraries only single commands need (the file dialogs, automation).
#pragma once
#include <windows.h>

#include "platform/unique_handle.h"

namespace platform {

class LazyLibrary {
 public:
  explicit LazyLibrary(const wchar_t* name) : name_(name) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The export of that name as a function of type Fn, or nullptr when the library or the
  // export is missing (the last error then says which).
  template <class Fn>
  Fn* Find(const char* exportName) {
    return reinterpret_cast<Fn*>(reinterpret_cast<void*>(FindExport(exportName)));
  }

 private:
  FARPROC FindExport(const char* exportName);

  const wchar_t* name_;
  UniqueModule module_;
};

// The common dialog library (open and save dialogs) and the automation library.
LazyLibrary& CommonDialogs();
LazyLibrary& Automation();

}  // namespace platform
