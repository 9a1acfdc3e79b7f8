/*
 * Turns what one process and its image file tell into a ProcessRecord, and holds the shared
 * process helpers. Gathering runs in two halves. GatherOwnFacts opens the process for its memory,
 * creation time, owner and image path. AddFileFacts then fills the version strings and icon index
 * from the image file, through a ProcessFileFactsCache when one is given. Several entry points
 * enable the debug privilege first, and TerminateProcessById disables it again after its call.
 */
#include "process/process_facts.h"

#include <commctrl.h>

#include <array>

#include "logic/process_file_time.h"
#include "logic/process_path_rules.h"
#include "platform/text_codec.h"
#include "process/version_info.h"

namespace process {
namespace {

// Buffer size in characters passed to every MainModuleFileName call in this file.
constexpr uint32_t kImagePathBufferChars = 256;
// 2^20 bytes. The working set is divided by it with integer division, so 1.9 MiB shows as "1 mb".
constexpr uint64_t kMebibyte = 1'048'576;

// The result of SetPrivilege is dropped, so callers go on whether or not the privilege was
// granted.
void EnableDebugPrivilege(platform::ProcessApi& api) { api.SetPrivilege(platform::kDebugPrivilege, true); }

}  // namespace

// Works in steps, each of which can stop early: the type name first, then, for programs only, the
// version resource. A file without a resource keeps only TypeName. Every other field keeps its
// default.
TFileVersionInfo ReadFileVersionInfo(const std::wstring& path, platform::ShellApi& shell) {
  TFileVersionInfo info;
  if (auto typeName = shell.FileTypeName(path)) info.TypeName = *typeName;
  // Only programs: a DLL, a driver or any other file keeps just its type name.
  if (shell.ExeType(path) == 0) return info;
  const auto resource = shell.LoadVersionResource(path);
  if (!resource) return info;

  // Only the first translation listed is read, and strings in other languages are ignored. A key
  // missing from it leaves its field empty.
  if (const auto translation = resource->FirstTranslation()) {
    const std::array<std::pair<const wchar_t*, std::wstring*>, 12> keys{{
        {L"CompanyName", &info.CompanyName},
        {L"FileDescription", &info.FileDescription},
        {L"FileVersion", &info.FileVersion},
        {L"InternalName", &info.InternalName},
        {L"LegalCopyRight", &info.LegalCopyRight},
        {L"LegalTradeMarks", &info.LegalTradeMarks},
        {L"OriginalFileName", &info.OriginalFileName},
        {L"ProductName", &info.ProductName},
        {L"ProductVersion", &info.ProductVersion},
        {L"Comments", &info.Comments},
        {L"SpecialBuild", &info.SpecialBuild},
        {L"PrivateBuild", &info.PrivateBuild},
    }};
    for (const auto& [key, field] : keys)
      if (auto value = resource->StringValue(VersionStringPath(*translation, key))) *field = *value;
  }

  if (const auto fixed = resource->Fixed()) {
    // Only bits that fileFlagsMask marks as valid count. For example, a mask of 0x3F with flags of
    // 0x01 sets IsDebug alone.
    const uint32_t flags = fixed->fileFlagsMask & fixed->fileFlags;
    info.IsDebug = flags & VS_FF_DEBUG;
    info.IsPreRelease = flags & VS_FF_PRERELEASE;
    info.IsSpecialBuild = flags & VS_FF_SPECIALBUILD;
    info.IsPrivateBuild = flags & VS_FF_PRIVATEBUILD;
    info.IsPatched = flags & VS_FF_PATCHED;
    info.IsInfoInferred = flags & VS_FF_INFOINFERRED;
    info.FileTypeText = FileTypeText(*fixed);
  }
  return info;
}

std::optional<ProcessRecord> GatherProcessRecord(const platform::ProcessEntry& entry, platform::ProcessApi& api) {
  // A termination drops the debug privilege again; without it other users' processes would not open.
  EnableDebugPrivilege(api);
  return GatherProcessRecordWithPrivilege(entry, api);
}

// Version strings are read only for a non-empty path. The icon index is asked for every time, even
// when the image path is empty.
ProcessFileFacts ReadProcessFileFacts(const std::wstring& imagePath, platform::ProcessApi& api) {
  ProcessFileFacts facts;
  if (!imagePath.empty()) {
    TFileVersionInfo version = ReadFileVersionInfo(imagePath, api.Shell());
    facts.CompanyName = std::move(version.CompanyName);
    facts.FileDescription = std::move(version.FileDescription);
    facts.FileVersion = std::move(version.FileVersion);
    facts.ProductName = std::move(version.ProductName);
  }
  facts.IconIndex = api.Shell().SysIconIndex(ExtractExePath(imagePath, L"\\SystemRoot\\", platform::SystemEncoding()));
  return facts;
}

// When the owner query fails, the whole record is dropped and AddFileFacts never runs for it.
std::optional<ProcessRecord> GatherProcessRecordWithPrivilege(const platform::ProcessEntry& entry,
                                                              platform::ProcessApi& api, GatherMemos memos) {
  std::optional<ProcessRecord> record = GatherOwnFacts(entry, api, memos.accounts);
  if (record) AddFileFacts(*record, api, memos.fileFacts);
  return record;
}

std::optional<ProcessRecord> GatherOwnFacts(const platform::ProcessEntry& entry, platform::ProcessApi& api,
                                            AccountMemo* accounts) {
  ProcessRecord record;
  record.ImageName = entry.exeFile;
  record.ProcessId = entry.pid;
  record.ProcessIdText = std::to_wstring(entry.pid);
  record.ThreadCountText = std::to_wstring(entry.threadCount);

  // One handle serves the facts and the image path; where reading the process's memory is
  // refused, the facts still come and the path stays empty.
  auto opened = api.Open(entry.pid, platform::kProcessQueryInformation | platform::kProcessVmRead);
  // Records whether the wider open worked. Only that handle is later asked for the main module
  // name.
  const bool memoryReadable = opened != nullptr;
  // Fallback without VM read. Memory, creation time and owner still come, but ImagePath stays
  // empty.
  if (!opened) opened = api.Open(entry.pid, platform::kProcessQueryInformation);
  if (opened) {
    record.MemoryText = QueryProcessMemoryText(*opened);
    // A failed times query leaves CreationText empty.
    if (const auto times = opened->QueryTimes()) record.CreationText = FormatFileTime(times->creation);
    ProcessOwner owner = QueryProcessOwner(*opened, api, accounts);
    // A token whose user could not be read discards the record. A process that could not be opened
    // at all still gives a record, with empty owner, memory and creation text.
    if (!owner.Ok) return std::nullopt;
    record.UserName = std::move(owner.UserName);
    record.DomainName = std::move(owner.DomainName);
  }
  // memoryReadable means opened still holds the first handle, so the dereference is valid here.
  if (memoryReadable) record.ImagePath = opened->MainModuleFileName(kImagePathBufferChars);
  if (!record.ImagePath.empty()) record.ImagePath = StripDevicePrefix(record.ImagePath);
  return record;
}

// With a cache, an image path's facts are read once and reused for later rows with the same path,
// the empty path included. Without a cache they are read every time. facts points either into the
// cache or at the local read, which lives until the function returns, so the copies below are
// valid.
void AddFileFacts(ProcessRecord& record, platform::ProcessApi& api, ProcessFileFactsCache* fileFacts) {
  const ProcessFileFacts* facts = fileFacts ? fileFacts->Find(record.ImagePath) : nullptr;
  ProcessFileFacts read;
  if (!facts) {
    read = ReadProcessFileFacts(record.ImagePath, api);
    facts = fileFacts ? &fileFacts->Store(record.ImagePath, std::move(read)) : &read;
  }
  record.CompanyName = facts->CompanyName;
  record.FileDescription = facts->FileDescription;
  record.FileVersion = facts->FileVersion;
  record.ProductName = facts->ProductName;
  record.IconIndex = facts->IconIndex;
}

// Failed lookups are stored too, as nullopt, so an unknown SID is asked for only once per memo
// until Clear.
std::optional<platform::Account> AccountMemo::Lookup(const std::vector<uint8_t>& sid, platform::ProcessApi& api) {
  if (const auto known = accounts_.find(sid); known != accounts_.end()) return known->second;
  return accounts_.emplace(sid, api.LookupAccount(sid)).first->second;
}

// Only the Ok status goes on to the account lookup, which runs through the memo when one is given.
ProcessOwner QueryProcessOwner(platform::OpenedProcess& process, platform::ProcessApi& api, AccountMemo* accounts) {
  const platform::TokenUser user = process.QueryTokenUser();
  switch (user.status) {
    case platform::TokenUser::Status::NoToken:
      return {};
    case platform::TokenUser::Status::Failed:
      return {L"", L"", false};
    case platform::TokenUser::Status::Ok:
      break;
  }
  ProcessOwner owner;
  if (auto account = accounts ? accounts->Lookup(user.sid, api) : api.LookupAccount(user.sid)) {
    owner.UserName = std::move(account->name);
    owner.DomainName = std::move(account->domain);
  }
  return owner;
}

std::wstring QueryProcessMemoryText(platform::OpenedProcess& process) {
  const auto counters = process.QueryMemoryCounters();
  if (!counters) return L"0";
  // For example, 52,428,800 bytes gives "50 mb". Anything under 1 MiB gives "0 mb", which differs
  // from the bare "0" returned for unreadable counters.
  return std::to_wstring(counters->workingSetSize / kMebibyte) + L" mb";
}

std::wstring QueryProcessImagePath(uint32_t pid, platform::ProcessApi& api) {
  EnableDebugPrivilege(api);
  return MainModulePath(pid, api);
}

// Unlike GatherOwnFacts, this applies no StripDevicePrefix: the name is returned as
// MainModuleFileName reports it.
std::wstring MainModulePath(uint32_t pid, platform::ProcessApi& api) {
  const auto opened = api.Open(pid, platform::kProcessQueryInformation | platform::kProcessVmRead);
  if (!opened) return {};
  return opened->MainModuleFileName(kImagePathBufferChars);
}

int SystemIconIndex(const std::wstring& path, platform::ProcessApi& api) {
  EnableDebugPrivilege(api);
  return api.Shell().SysIconIndex(path);
}

platform::UniqueIcon LoadFileIcon(const std::wstring& path, bool small, platform::ShellApi& shell) {
  return shell.FileIcon(path, small);
}

void AttachSystemImageList(HWND listView, platform::ProcessApi& api) {
  EnableDebugPrivilege(api);
  // The system image lists belong to the shell: the list must not destroy them with itself.
  const LONG_PTR style = ::GetWindowLongPtrW(listView, GWL_STYLE);
  // The style is written only when the bit is missing, so repeated calls leave the window style
  // alone.
  if (!(style & LVS_SHAREIMAGELISTS)) ::SetWindowLongPtrW(listView, GWL_STYLE, style | LVS_SHAREIMAGELISTS);
  platform::ShellApi& shell = api.Shell();
  ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(shell.SystemImageList(true)));
  ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(shell.SystemImageList(false)));
}

std::wstring SpecialFolderPath(int csidl, platform::ShellApi& shell) {
  return shell.SpecialFolderPath(csidl).value_or(L"");
}

// Fails at once when the privilege cannot be enabled. Otherwise the privilege is disabled again
// after the attempt, whether or not the process opened.
bool TerminateProcessById(uint32_t pid, platform::ProcessApi& api) {
  if (!api.SetPrivilege(platform::kDebugPrivilege, true)) return false;
  bool ended = false;
  if (auto opened = api.Open(pid, platform::kStandardRightsRequired | platform::kProcessTerminate))
    ended = opened->Terminate(1);
  api.SetPrivilege(platform::kDebugPrivilege, false);
  return ended;
}

// Ends only the first snapshot entry whose exe name equals the path's file-name part. The
// std::wstring comparison is case-sensitive, and later processes with that name keep running.
bool TerminateProcessByName(const std::wstring& path, platform::ProcessApi& api) {
  EnableDebugPrivilege(api);
  const auto entries = api.SnapshotProcesses();
  if (!entries) return false;
  const std::wstring name = FileNamePart(path);
  for (const auto& entry : *entries)
    if (entry.exeFile == name) return TerminateProcessById(entry.pid, api);
  return false;
}

// Makes no privilege change and uses exit code 0. Returns false when either the open or the
// terminate fails.
bool KillProcessQuietly(uint32_t pid, platform::ProcessApi& api) {
  const auto opened = api.Open(pid, platform::kProcessTerminate);
  return opened && opened->Terminate(0);
}

std::wstring ComputerName(platform::SystemApi& system) { return system.ComputerName().value_or(L""); }

std::wstring CurrentUserName(platform::SystemApi& system) { return system.UserName().value_or(L"Unknown"); }

}  // namespace process
