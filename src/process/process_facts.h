// The facts the program reads about one running process, and the shared operations on
// processes (owner, memory, image path, icons, ending a process, the session's names).
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/process_api.h"
#include "logic/process_entry.h"
#include "logic/process_file_facts.h"
#include "platform/shell_api.h"
#include "platform/system_api.h"
#include "logic/process_record.h"

namespace process {

// Account names by SID, for one pass: a user's processes all ask for the same one.
class AccountMemo {
 public:
  std::optional<platform::Account> Lookup(const std::vector<uint8_t>& sid, platform::ProcessApi& api);
  void Clear() { accounts_.clear(); }

 private:
  std::map<std::vector<uint8_t>, std::optional<platform::Account>> accounts_;
};

// What a gathering pass keeps between rows; each part may be absent.
struct GatherMemos {
  ProcessFileFactsCache* fileFacts = nullptr;
  AccountMemo* accounts = nullptr;
};

// Gathers one row for a snapshot entry. nullopt when the owner query was not ok
// (the refresh pass must then end without adding or removing rows).
std::optional<ProcessRecord> GatherProcessRecord(const platform::ProcessEntry& entry, platform::ProcessApi& api);
// The same for a caller that has enabled the debug privilege itself (once for a whole pass).
// With memos, the facts of an image file already seen and an account already looked up are
// taken from them (read only the first time).
std::optional<ProcessRecord> GatherProcessRecordWithPrivilege(const platform::ProcessEntry& entry,
                                                              platform::ProcessApi& api, GatherMemos memos = {});
// The two halves of that: what the process itself tells (safe on any thread where the platform
// allows concurrent queries), then what its image file gives (on the window's thread: the
// shell is asked for the icon).
std::optional<ProcessRecord> GatherOwnFacts(const platform::ProcessEntry& entry, platform::ProcessApi& api,
                                            AccountMemo* accounts);
void AddFileFacts(ProcessRecord& record, platform::ProcessApi& api, ProcessFileFactsCache* fileFacts);
// What a row takes from its image file: version strings and the system icon index.
ProcessFileFacts ReadProcessFileFacts(const std::wstring& imagePath, platform::ProcessApi& api);

struct ProcessOwner {
  std::wstring UserName;
  std::wstring DomainName;
  bool Ok = true;
};

// Account of the process token's user. Not ok only when the token opened but its user
// could not be read; a token that cannot be opened or an unknown account gives empty, ok.
ProcessOwner QueryProcessOwner(platform::OpenedProcess& process, platform::ProcessApi& api,
                               AccountMemo* accounts = nullptr);

// Working set in whole mebibytes followed by " mb"; "0" when the counters can't be read.
std::wstring QueryProcessMemoryText(platform::OpenedProcess& process);

// Full path of the process's main module (as the system reports it), or empty text.
std::wstring QueryProcessImagePath(uint32_t pid, platform::ProcessApi& api);
// The same without touching the debug privilege.
std::wstring MainModulePath(uint32_t pid, platform::ProcessApi& api);

// Index in the system small-icon list for the path's file type.
int SystemIconIndex(const std::wstring& path, platform::ProcessApi& api);

// The file's own icon, small or large; empty when the shell has none.
platform::UniqueIcon LoadFileIcon(const std::wstring& path, bool small, platform::ShellApi& shell);

// Makes a list view show icons from the system image lists (small and normal).
void AttachSystemImageList(HWND listView, platform::ProcessApi& api);

// Path of a shell special folder (a CSIDL value), or empty text.
std::wstring SpecialFolderPath(int csidl, platform::ShellApi& shell);

// Ending a process; each gives true when the termination call succeeded.
bool TerminateProcessById(uint32_t pid, platform::ProcessApi& api);
bool TerminateProcessByName(const std::wstring& path, platform::ProcessApi& api);
bool KillProcessQuietly(uint32_t pid, platform::ProcessApi& api);

// The names the window title shows: empty / "Unknown" when the system can't tell.
std::wstring ComputerName(platform::SystemApi& system);
std::wstring CurrentUserName(platform::SystemApi& system);

}  // namespace process
