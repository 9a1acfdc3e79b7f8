// Reads what the error report says about the running system: version, processor, display,
// loaded modules, stack entries and the focused control chain.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "logic/errors_report_text.h"

namespace errors {

OsVersionInputs ReadOsVersion();
ProcessorFacts ReadProcessor();
DisplayFacts ReadDisplay();
SystemFacts ReadSystemFacts();

// Result of the classic division check: a processor with the flawed divider gets it wrong.
bool HasFdivBug();

// The modules of the own process with their version facts; empty optional when they cannot be listed.
std::optional<std::vector<ModuleEntry>> ReadLoadedModules();
// The version facts of one file (hasVersion false without a version resource).
void ReadModuleVersion(const std::wstring& path, ModuleEntry& entry);

// Module, function and source line of each return address, as far as the debug helper knows them.
std::vector<StackEntry> ResolveStack(const std::vector<void*>& frames);
// Return addresses of the stack of a faulting thread, starting at the fault.
std::vector<void*> WalkStack(const CONTEXT& context, HANDLE thread, int maxFrames = 64);

// From the given control up through its parents (the control itself first).
std::vector<ControlEntry> ControlChain(HWND control);

// A time stamp (UTC FILETIME ticks) as local short date and long time text.
std::wstring DateTimeText(uint64_t fileTimeUtc);
uint64_t NowFileTime();

}  // namespace errors
