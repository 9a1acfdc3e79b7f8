// The process calls of the running system: thin wrappers over tool help, psapi and advapi32.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cwchar>

#include "platform/process_api.h"
#include "platform/process_snapshot.h"
#include "platform/shell_api.h"
#include "platform/unique_handle.h"

namespace platform {
namespace {

// The copy stops at the first zero or at capacity, whichever comes first, so a buffer without a
// terminator is not overrun.
std::wstring UpToZero(const wchar_t* text, size_t capacity) { return std::wstring(text, wcsnlen(text, capacity)); }

class Win32OpenedProcess final : public OpenedProcess {
 public:
  explicit Win32OpenedProcess(UniqueHandle handle) : handle_(std::move(handle)) {}

  std::optional<MemoryCounters> QueryMemoryCounters() override {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!::GetProcessMemoryInfo(handle_.get(), &pmc, sizeof pmc)) return std::nullopt;
    return MemoryCounters{pmc.PageFaultCount,          pmc.PeakWorkingSetSize,  pmc.WorkingSetSize,
                          pmc.QuotaPeakPagedPoolUsage, pmc.QuotaPagedPoolUsage, pmc.QuotaPeakNonPagedPoolUsage,
                          pmc.QuotaNonPagedPoolUsage,  pmc.PagefileUsage,       pmc.PeakPagefileUsage};
  }

  std::optional<ProcessTimes> QueryTimes() override {
    FILETIME c{}, e{}, k{}, u{};
    if (!::GetProcessTimes(handle_.get(), &c, &e, &k, &u)) return std::nullopt;
    // The two FILETIME halves form one count of 100-nanosecond units. For example, high 1 and low
    // 0 give 4294967296.
    auto ticks = [](const FILETIME& f) { return (uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime; };
    return ProcessTimes{ticks(c), ticks(e), ticks(k), ticks(u)};
  }

  // The first GetTokenInformation call, with an empty buffer, fails and reports the size it needs.
  // The buffer is grown to that size and the call repeats until it succeeds.
  TokenUser QueryTokenUser() override {
    TokenUser result;
    UniqueHandle token;
    // Without a token, the result keeps its default status and an empty SID.
    if (!::OpenProcessToken(handle_.get(), TOKEN_QUERY, token.put())) return result;
    std::vector<uint8_t> buffer;
    DWORD needed = 0;
    while (!::GetTokenInformation(token.get(), ::TokenUser, buffer.empty() ? nullptr : buffer.data(),
                                  static_cast<DWORD>(buffer.size()), &needed)) {
      // A size that does not grow the buffer would ask the same question forever.
      if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) {
        result.status = TokenUser::Status::Failed;
        return result;
      }
      buffer.assign(needed, 0);
    }
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    const auto* sid = static_cast<const uint8_t*>(user->User.Sid);
    // The SID bytes are copied out, so the result outlives the token buffer.
    result.sid.assign(sid, sid + ::GetLengthSid(user->User.Sid));
    result.status = TokenUser::Status::Ok;
    return result;
  }

  std::wstring MainModuleFileName(uint32_t bufferChars) override {
    std::vector<wchar_t> buffer(bufferChars + 1, L'\0');  // one spare zero: never read past the end
    // Only bufferChars characters are offered to the call, so the spare zero at the end is never
    // overwritten, even when the name is cut short.
    const DWORD n = ::GetModuleFileNameExW(handle_.get(), nullptr, buffer.data(), bufferChars);
    if (n == 0) return {};
    // n is clamped and the text trimmed at its first zero; a result of 0 gives an empty string.
    return UpToZero(buffer.data(), std::min<size_t>(n, bufferChars));
  }

  bool Terminate(uint32_t exitCode) override { return ::TerminateProcess(handle_.get(), exitCode) != FALSE; }

  WaitResult WaitForExit(uint32_t milliseconds) override {
    switch (::WaitForSingleObject(handle_.get(), milliseconds)) {
      case WAIT_OBJECT_0:
        return WaitResult::Ended;
      case WAIT_TIMEOUT:
        return WaitResult::Timeout;
      default:
        // WAIT_ABANDONED and WAIT_FAILED both map to Failed.
        return WaitResult::Failed;
    }
  }

  // GetPriorityClass returns 0 on failure, so 0 here means the class could not be read.
  uint32_t PriorityClass() override { return ::GetPriorityClass(handle_.get()); }

  bool SetPriorityClass(uint32_t priorityClass) override {
    return ::SetPriorityClass(handle_.get(), priorityClass) != FALSE;
  }

 private:
  UniqueHandle handle_;
};

class Win32OpenedThread final : public OpenedThread {
 public:
  explicit Win32OpenedThread(UniqueHandle handle) : handle_(std::move(handle)) {}
  // Both calls return (DWORD)-1 on failure and otherwise the previous suspend count, which is not
  // kept.
  bool Suspend() override { return ::SuspendThread(handle_.get()) != static_cast<DWORD>(-1); }
  bool Resume() override { return ::ResumeThread(handle_.get()) != static_cast<DWORD>(-1); }

 private:
  UniqueHandle handle_;
};

class Win32ProcessApi final : public ProcessApi {
 public:
  bool ConcurrentQueries() const override { return true; }  // the system calls are thread-safe
  std::optional<std::vector<ProcessEntry>> SnapshotProcesses() override {
    // One system query per list; the tool-help snapshot only where that query fails.
    if (auto entries = query_.Snapshot()) return entries;
    return ToolHelpProcessSnapshot();
  }

  std::optional<std::vector<ThreadEntry>> SnapshotThreads() override {
    // A thread snapshot covers the whole system; the process ID 0 plays no part, and entries carry
    // their owner's ID.
    UniqueHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snap) return std::nullopt;
    std::vector<ThreadEntry> entries;
    THREADENTRY32 te{};
    te.dwSize = sizeof te;
    for (BOOL more = ::Thread32First(snap.get(), &te); more; more = ::Thread32Next(snap.get(), &te))
      entries.push_back({te.th32ThreadID, te.th32OwnerProcessID, te.tpBasePri});
    return entries;
  }

  std::optional<std::vector<ModuleEntry>> SnapshotModules(uint32_t pid) override {
    UniqueHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid));
    if (!snap) return std::nullopt;
    std::vector<ModuleEntry> entries;
    MODULEENTRY32W me{};
    me.dwSize = sizeof me;
    for (BOOL more = ::Module32FirstW(snap.get(), &me); more; more = ::Module32NextW(snap.get(), &me)) {
      // Module addresses and handles are kept as uintptr_t, so 64-bit values stay whole; both
      // texts are trimmed at their first zero.
      entries.push_back({me.th32ProcessID, me.th32ModuleID, me.GlblcntUsage, me.ProccntUsage,
                         reinterpret_cast<uintptr_t>(me.modBaseAddr), me.modBaseSize,
                         reinterpret_cast<uintptr_t>(me.hModule), UpToZero(me.szModule, std::size(me.szModule)),
                         UpToZero(me.szExePath, std::size(me.szExePath))});
    }
    return entries;
  }

  std::unique_ptr<OpenedProcess> Open(uint32_t pid, uint32_t access) override {
    UniqueHandle handle(::OpenProcess(access, FALSE, pid));
    if (!handle) return nullptr;
    return std::make_unique<Win32OpenedProcess>(std::move(handle));
  }

  std::unique_ptr<OpenedThread> OpenThread(uint32_t threadId, uint32_t access) override {
    UniqueHandle handle(::OpenThread(access, FALSE, threadId));
    if (!handle) return nullptr;
    return std::make_unique<Win32OpenedThread>(std::move(handle));
  }

  uint32_t CurrentThreadId() override { return ::GetCurrentThreadId(); }

  bool StartProcess(const std::wstring& commandLine, uint32_t creationFlags) override {
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    // A writable copy with its own terminator, since the std::wstring's storage is not handed to
    // the call.
    line.push_back(L'\0');  // CreateProcessW may write into its command line
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, creationFlags, nullptr, nullptr, &si, &pi))
      return false;
    // The returned handles are owned only so they are closed at once; the new process is not
    // waited on.
    UniqueHandle process(pi.hProcess), thread(pi.hThread);
    return true;
  }

  std::optional<Account> LookupAccount(const std::vector<uint8_t>& sid) override {
    if (sid.empty()) return std::nullopt;
    auto* psid = const_cast<uint8_t*>(sid.data());
    DWORD nameLength = 0, domainLength = 0;
    SID_NAME_USE use;
    ::LookupAccountSidW(nullptr, psid, nullptr, &nameLength, nullptr, &domainLength, &use);
    // If either length comes back zero, no account is returned.
    if (nameLength == 0 || domainLength == 0) return std::nullopt;
    // One extra zero in each buffer keeps UpToZero inside the vector even if a text fills the
    // length given.
    std::vector<wchar_t> name(nameLength + 1, L'\0'), domain(domainLength + 1, L'\0');
    if (!::LookupAccountSidW(nullptr, psid, name.data(), &nameLength, domain.data(), &domainLength, &use))
      return std::nullopt;
    return Account{UpToZero(name.data(), name.size()), UpToZero(domain.data(), domain.size())};
  }

  bool SetPrivilege(std::wstring_view name, bool enable) override {
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) return false;
    LUID luid{};
    const std::wstring privilege(name);
    if (!::LookupPrivilegeValueW(nullptr, privilege.c_str(), &luid)) return false;
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Luid = luid;
    // Only this one privilege is changed; SE_PRIVILEGE_ENABLED turns it on and 0 turns it off.
    wanted.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    TOKEN_PRIVILEGES previous{};
    DWORD previousLength = 0;
    // The result is the call's own BOOL; the previous state is received into previous but not
    // returned.
    return ::AdjustTokenPrivileges(token.get(), FALSE, &wanted, sizeof previous, &previous, &previousLength) != FALSE;
  }

  ShellApi& Shell() override { return RealShellApi(); }

 private:
  SystemProcessQuery query_;
};

}  // namespace

ProcessApi& RealProcessApi() {
  // The function-local static is built once, on first use, and its initialisation is thread-safe
  // under C++11.
  static Win32ProcessApi api;
  return api;
}

}  // namespace platform
