// One running copy per executable path: the instance list shared through named kernel objects.
#pragma once
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_handle.h"

namespace app {

// Names of the shared objects derive from this: "JCL" + the upper-cased executable path with
// every backslash turned into "_" (a backslash would be read as a kernel namespace separator).
std::wstring InstanceBaseName(std::wstring_view executablePath);

inline constexpr wchar_t kInstanceLockSuffix[] = L"_Otx";
inline constexpr wchar_t kInstanceMapSuffix[] = L"_Map";
inline constexpr wchar_t kInstanceMessageSuffix[] = L"_Msg";

// The shared block, byte for byte: every instance of every build must agree on it.
inline constexpr size_t kInstanceSlots = 257;
struct InstanceTable {
  uint16_t maxCount = 0;
  uint16_t count = 0;
  std::array<uint32_t, kInstanceSlots> slots{};
};
static_assert(sizeof(InstanceTable) == 1032);
static_assert(offsetof(InstanceTable, count) == 2 && offsetof(InstanceTable, slots) == 4);

// Announcement codes carried in wParam of the registered change message; lParam is the PID.
inline constexpr WPARAM kInstanceRegistered = 1;
inline constexpr WPARAM kInstanceRemoved = 2;

struct TableRegistration {
  bool registered = false;     // our PID went into a slot
  bool onlyInstance = true;    // no other instance was listed before us
  uint32_t firstInstance = 0;  // the PID in slot 0 afterwards
};

// The block is writable by any process of the session, so both operations first repair it:
// the count is clamped to the slots, the maximum to [1, slots], and entries that are 0, our own
// PID or not a running process are dropped (later slots move up). A full table leaves us out.
TableRegistration RegisterInTable(InstanceTable& table, uint32_t ownId, const std::function<bool(uint32_t)>& isRunning);
// Takes every occurrence of the PID out (later slots move up); gives whether one was listed.
bool RemoveFromTable(InstanceTable& table, uint32_t ownId);
// The listed PIDs in slot order, within the slots whatever the stored count says.
std::vector<uint32_t> ListedInstances(const InstanceTable& table);

// Posts until the post succeeds, the receiving thread is gone or the attempts run out (a full or
// wedged queue must not keep us waiting forever). Gives whether the message was posted.
bool PostWithRetry(const std::function<bool()>& post, const std::function<bool()>& threadAlive,
                   const std::function<void()>& pause, int maxAttempts);

struct InstanceIdentity {
  std::wstring executablePath;
  uint32_t processId = 0;
  DWORD lockTimeoutMs = 5000;  // how long a held lock is waited for before going on unregistered
};
InstanceIdentity CurrentInstanceIdentity();

// True while the process exists (a process we may not open still exists).
bool IsProcessRunning(uint32_t processId);
// The visible owner-less top-level window of the process; with allowHidden, a hidden one with a caption when
// no visible one exists (a window hidden to the tray still has a thread that takes messages).
HWND FindApplicationWindow(uint32_t processId, bool allowHidden = false);

// Registration of this process for its executable path, undone when the object ends.
// When the shared objects cannot be used (name taken by another kind of object, lock held past
// the time-out) the process is not registered and counts as the only instance.
class SingleInstance {
 public:
  explicit SingleInstance(InstanceIdentity identity = CurrentInstanceIdentity());
  SingleInstance(SingleInstance&& other) noexcept;
  SingleInstance& operator=(SingleInstance&&) = delete;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  // Start-up step: gives the registration when this is the only instance; otherwise brings the
  // first instance forward, takes this process out of the list and gives nothing, and the
  // caller ends with exit code 0.
  static std::optional<SingleInstance> Acquire(InstanceIdentity identity = CurrentInstanceIdentity());

  bool IsOnlyInstance() const { return only_; }
  bool IsRegistered() const { return registered_; }
  uint32_t FirstInstanceId() const { return firstInstance_; }
  // The registered change message (0 when it could not be registered).
  UINT ChangeMessage() const { return message_; }

  // Restores the first instance's window when minimised and brings it to the foreground.
  // Gives whether a window was found.
  bool ActivateFirstInstance() const;

 private:
  void Announce(WPARAM code) const;

  std::wstring baseName_;
  uint32_t processId_ = 0;
  DWORD lockTimeoutMs_ = 0;
  platform::UniqueHandle lock_;
  platform::UniqueHandle mapping_;
  platform::UniqueMappedView view_;
  UINT message_ = 0;
  bool registered_ = false;
  bool only_ = true;
  uint32_t firstInstance_ = 0;
};

}  // namespace app
