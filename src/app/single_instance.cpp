#include "app/single_instance.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/module_path.h"

namespace app {

namespace {

// Per receiving thread: how often a failed post is retried, 1 ms apart.
constexpr int kPostAttempts = 50;
// For a whole announcement, however many instances are listed.
constexpr ULONGLONG kAnnounceBudgetMs = 2000;
// Restoring a window of another process must not wait on a hung one.
constexpr UINT kRestoreTimeoutMs = 5000;

// Ownership of the named lock for a scope; a lock that is not obtained in time is not owned.
class LockScope {
 public:
  LockScope(HANDLE mutex, DWORD timeoutMs) : mutex_(mutex) {
    // An abandoned lock is ours now; whatever its last owner left half-written is repaired by
    // the table operations.
    const DWORD wait = mutex ? ::WaitForSingleObject(mutex, timeoutMs) : WAIT_FAILED;
    owned_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;
  ~LockScope() {
    if (owned_) ::ReleaseMutex(mutex_);
  }
  explicit operator bool() const { return owned_; }

 private:
  HANDLE mutex_;
  bool owned_ = false;
};

// The block is copied in and out whole so that a concurrent foreign writer can only ever hand
// us values, never make us index with them while we work.
InstanceTable ReadTable(const void* view) {
  InstanceTable table;
  std::memcpy(&table, view, sizeof table);
  return table;
}

void WriteTable(void* view, const InstanceTable& table) { std::memcpy(view, &table, sizeof table); }

struct WindowSearch {
  DWORD processId;
  HWND visible = nullptr;
  HWND hidden = nullptr;
};

BOOL CALLBACK CollectApplicationWindow(HWND hwnd, LPARAM param) {
  auto& search = *reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search.processId || ::GetWindow(hwnd, GW_OWNER) != nullptr) return TRUE;
  if (::IsWindowVisible(hwnd)) {
    search.visible = hwnd;
    return FALSE;
  }
  // A hidden application window still has its caption (a window put away in the tray); the
  // system's own hidden helper windows have none.
  if (!search.hidden && (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) search.hidden = hwnd;
  return TRUE;
}

struct Notification {
  UINT message;
  WPARAM code;
  LPARAM processId;
};

BOOL CALLBACK NotifyThreadWindow(HWND hwnd, LPARAM param) {
  const auto& n = *reinterpret_cast<const Notification*>(param);
  ::SendNotifyMessageW(hwnd, n.message, n.code, n.processId);
  return TRUE;
}

}  // namespace

std::wstring InstanceBaseName(std::wstring_view executablePath) {
  std::wstring name = L"Jcl";
  name += executablePath;
  ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  std::replace(name.begin(), name.end(), L'\\', L'_');
  return name;
}

InstanceIdentity CurrentInstanceIdentity() {
  InstanceIdentity identity;
  identity.executablePath = platform::ModuleFileName();
  identity.processId = ::GetCurrentProcessId();
  return identity;
}

bool IsProcessRunning(uint32_t processId) {
  if (processId == 0) return false;
  platform::UniqueHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
  // The kernel ignores the low bits of a process ID: a garbage value may open a neighbour.
  return ::GetProcessId(process.get()) == processId && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

bool IsInstanceOfThisProgram(uint32_t processId) {
  if (!IsProcessRunning(processId)) return false;
  // Any process may write the shared block: a slot counts only when its process runs our own
  // executable, so another program's PID cannot be brought forward or hold the place for good.
  platform::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return false;
  std::wstring image(32768, L'\0');
  DWORD length = static_cast<DWORD>(image.size());
  if (!::QueryFullProcessImageNameW(process.get(), 0, image.data(), &length)) return false;
  image.resize(length);
  const std::wstring own = platform::ModuleFileName();
  return ::CompareStringOrdinal(image.c_str(), static_cast<int>(image.size()), own.c_str(),
                                static_cast<int>(own.size()), TRUE) == CSTR_EQUAL;
}

HWND FindApplicationWindow(uint32_t processId, bool allowHidden) {
  if (processId == 0) return nullptr;
  WindowSearch search{processId};
  ::EnumWindows(CollectApplicationWindow, reinterpret_cast<LPARAM>(&search));
  if (search.visible) return search.visible;
  return allowHidden ? search.hidden : nullptr;
}

SingleInstance::SingleInstance(InstanceIdentity identity)
    : baseName_(InstanceBaseName(identity.executablePath)),
      processId_(identity.processId),
      lockTimeoutMs_(identity.lockTimeoutMs) {
  message_ = ::RegisterWindowMessageW((baseName_ + kInstanceMessageSuffix).c_str());
  lock_.reset(::CreateMutexW(nullptr, FALSE, (baseName_ + kInstanceLockSuffix).c_str()));
  if (!lock_) return;
  // A new page-file section reads as zeros: a fresh block starts with no instances listed.
  mapping_.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(InstanceTable),
                                      (baseName_ + kInstanceMapSuffix).c_str()));
  if (!mapping_) return;
  // Fails when a foreign section of that name is smaller than the block.
  view_.reset(::MapViewOfFile(mapping_.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(InstanceTable)));
  if (!view_) return;
  {
    LockScope scope(lock_.get(), lockTimeoutMs_);
    if (!scope) return;
    InstanceTable table = ReadTable(view_.get());
    const TableRegistration result = RegisterInTable(table, processId_, IsInstanceOfThisProgram);
    WriteTable(view_.get(), table);
    registered_ = result.registered;
    only_ = result.onlyInstance;
    firstInstance_ = result.firstInstance;
  }
  if (registered_ && only_) Announce(kInstanceRegistered);
}

SingleInstance::SingleInstance(SingleInstance&& other) noexcept
    : baseName_(std::move(other.baseName_)),
      processId_(other.processId_),
      lockTimeoutMs_(other.lockTimeoutMs_),
      lock_(std::move(other.lock_)),
      mapping_(std::move(other.mapping_)),
      view_(std::move(other.view_)),
      message_(other.message_),
      registered_(std::exchange(other.registered_, false)),
      only_(other.only_),
      firstInstance_(other.firstInstance_) {}

SingleInstance::~SingleInstance() {
  if (!registered_) return;
  bool removed = false;
  {
    // When the lock stays held, our entry is left behind; the next registration drops it once
    // this process is gone.
    LockScope scope(lock_.get(), lockTimeoutMs_);
    if (scope) {
      InstanceTable table = ReadTable(view_.get());
      removed = RemoveFromTable(table, processId_);
      WriteTable(view_.get(), table);
    }
  }
  if (removed) {
    try {
      Announce(kInstanceRemoved);
    } catch (...) {
      // Nothing to tell anyone about on the way out.
    }
  }
}

std::optional<SingleInstance> SingleInstance::Acquire(InstanceIdentity identity) {
  SingleInstance instance(std::move(identity));
  if (instance.IsOnlyInstance()) return std::optional<SingleInstance>(std::move(instance));
  instance.ActivateFirstInstance();
  return std::nullopt;
}

bool SingleInstance::ActivateFirstInstance() const {
  if (firstInstance_ == processId_) return false;
  // A window put away in the tray counts as minimised: it is brought back the same way.
  const HWND window = FindApplicationWindow(firstInstance_, true);
  if (!window) return false;
  if (::IsIconic(window) || !::IsWindowVisible(window)) {
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, kRestoreTimeoutMs, &ignored);
  }
  // The foreground may only be handed on by the thread that has it: join the two inputs for
  // the call.
  const HWND foreground = ::GetForegroundWindow();
  const DWORD foregroundThread = foreground ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
  const DWORD windowThread = ::GetWindowThreadProcessId(window, nullptr);
  const bool attached = foregroundThread != 0 && foregroundThread != windowThread &&
                        ::AttachThreadInput(foregroundThread, windowThread, TRUE);
  ::SetForegroundWindow(window);
  if (attached) ::AttachThreadInput(foregroundThread, windowThread, FALSE);
  return true;
}

void SingleInstance::Announce(WPARAM code) const {
  if (message_ == 0 || !view_) return;
  std::vector<uint32_t> listed;
  {
    LockScope scope(lock_.get(), lockTimeoutMs_);
    if (!scope) return;
    listed = ListedInstances(ReadTable(view_.get()));
  }
  const ULONGLONG start = ::GetTickCount64();
  for (const uint32_t id : listed) {
    if (::GetTickCount64() - start > kAnnounceBudgetMs) break;
    const HWND window = FindApplicationWindow(id, true);
    if (!window) continue;
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    platform::UniqueHandle threadHandle(::OpenThread(SYNCHRONIZE, FALSE, thread));
    PostWithRetry([&] { return ::PostThreadMessageW(thread, message_, code, processId_) != FALSE; },
                  [&] { return threadHandle && ::WaitForSingleObject(threadHandle.get(), 0) == WAIT_TIMEOUT; },
                  [] { ::Sleep(1); }, kPostAttempts);
    Notification notification{message_, code, static_cast<LPARAM>(processId_)};
    ::EnumThreadWindows(thread, NotifyThreadWindow, reinterpret_cast<LPARAM>(&notification));
  }
}

}  // namespace app
