// One running copy per executable path: the instance list shared through named kernel objects.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logic/app_instance_table.h"
#include "platform/unique_handle.h"

namespace app {

// Names of the shared objects derive from this: "JCL" + the upper-cased executable path with
// every backslash turned into "_" (a backslash would be read as a kernel namespace separator).
std::wstring InstanceBaseName(std::wstring_view executablePath);

inline constexpr wchar_t kInstanceLockSuffix[] = L"_Otx";
inline constexpr wchar_t kInstanceMapSuffix[] = L"_Map";
inline constexpr wchar_t kInstanceMessageSuffix[] = L"_Msg";

// Announcement codes carried in wParam of the registered change message; lParam is the PID.
inline constexpr WPARAM kInstanceRegistered = 1;
inline constexpr WPARAM kInstanceRemoved = 2;

struct InstanceIdentity {
  std::wstring executablePath;
  uint32_t processId = 0;
  DWORD lockTimeoutMs = 5000;  // how long a held lock is waited for before going on unregistered
};
InstanceIdentity CurrentInstanceIdentity();

// True while the process exists (a process we may not open still exists).
bool IsProcessRunning(uint32_t processId);
// True while the process exists and runs the same executable file as this process.
bool IsInstanceOfThisProgram(uint32_t processId);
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
