// Reads every process's module snapshot into one census of module files; the module list
// window and the loaded-DLL tab both show it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logic/inspect_module_census.h"

namespace platform {
class ProcessApi;
}

namespace inspect {

using ImageBaseReader = std::function<uint32_t(const std::wstring&)>;

struct ModuleCensusResult {
  bool snapshotTaken = false;  // false: no process snapshot, the lists stay empty
  std::vector<logic::ModuleFileRow> rows;
  int imageBaseReads = 0;  // files opened for their image base
};

// Walks the processes (not the idle process 0, whose module list would be our own again) and
// their modules. A process whose modules cannot be listed contributes nothing. Each distinct
// file's image base is read once per census. Default reader: TGlobalModule::ReadImageBase.
ModuleCensusResult TakeModuleCensus(platform::ProcessApi& processes, const ImageBaseReader& reader = {});

// The locale's upper case (paths are compared by it) and lower case (module names).
std::wstring UpperText(const std::wstring& text);
std::wstring LowerText(const std::wstring& text);

}  // namespace inspect
