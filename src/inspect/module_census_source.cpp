/*
 * Gathers the module files of every process into one census and maps text to the user locale's
 * upper or lower case. TakeModuleCensus takes the process snapshot first, then each process's
 * module snapshot, and feeds every module's path and base address to a logic::ModuleCensus built
 * with UpperText and an image-base reader. The result carries the census rows and its image-base
 * read count.
 */
#include "inspect/module_census_source.h"

#include <windows.h>

#include "platform/process_api.h"
#include "report/global_module.h"

namespace inspect {
namespace {

std::wstring MapCase(const std::wstring& text, DWORD flag) {
  if (text.empty()) return text;
  // The buffer holds twice the input plus one character, because a case mapping can lengthen the
  // text; a 5-character input gets an 11-character buffer, which is then trimmed to the count
  // LCMapStringW wrote.
  std::wstring out(text.size() * 2 + 1, L'\0');
  const int n = ::LCMapStringW(LOCALE_USER_DEFAULT, flag, text.c_str(), static_cast<int>(text.size()), out.data(),
                               static_cast<int>(out.size()));
  // When the mapping fails, the caller gets the input unchanged rather than an empty string.
  if (n <= 0) return text;
  out.resize(n);
  return out;
}

}  // namespace

std::wstring UpperText(const std::wstring& text) { return MapCase(text, LCMAP_UPPERCASE); }
std::wstring LowerText(const std::wstring& text) { return MapCase(text, LCMAP_LOWERCASE); }

ModuleCensusResult TakeModuleCensus(platform::ProcessApi& processes, const ImageBaseReader& reader) {
  ModuleCensusResult result;
  // An empty reader falls back to TGlobalModule::ReadImageBase.
  const ImageBaseReader read = reader ? reader : ImageBaseReader(&report::TGlobalModule::ReadImageBase);
  logic::ModuleCensus census(UpperText, read);
  const auto snapshot = processes.SnapshotProcesses();
  // Without a process snapshot, snapshotTaken stays false and rows stays empty.
  if (!snapshot) return result;
  result.snapshotTaken = true;
  for (const platform::ProcessEntry& process : *snapshot) {
    if (process.pid == 0) continue;
    const auto modules = processes.SnapshotModules(process.pid);
    if (!modules) continue;
    for (const platform::ModuleEntry& module : *modules) census.Add(module.exePath, module.baseAddress);
  }
  result.rows = census.Rows();
  result.imageBaseReads = census.ImageBaseReads();
  return result;
}

}  // namespace inspect
