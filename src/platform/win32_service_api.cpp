// The service control manager of the running system: thin wrappers over advapi32.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/service_api.h"
#include "platform/unique_handle.h"

namespace platform {
namespace {

// What one enumeration call is given first; more entries are fetched with the resume handle.
constexpr DWORD kEnumerationBufferBytes = 36000;
// Bounds that only keep a misbehaving manager from looping forever: a paging manager returns
// hundreds of entries per call, one that does not page needs two calls.
constexpr int kMaxEnumerationCalls = 1000;
constexpr DWORD kMaxEnumerationBufferBytes = 64 * 1024 * 1024;

std::wstring TextOf(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

ServiceStatus StatusOf(const SERVICE_STATUS& s) {
  return ServiceStatus{
      s.dwServiceType, s.dwCurrentState, s.dwControlsAccepted, s.dwWin32ExitCode, s.dwServiceSpecificExitCode,
      s.dwCheckPoint,  s.dwWaitHint};
}

class Win32OpenedService final : public OpenedService {
 public:
  explicit Win32OpenedService(UniqueScHandle handle) : handle_(std::move(handle)) {}

  std::optional<ServiceConfig> QueryConfig() override {
    // The first call tells the size the configuration and its texts need.
    DWORD needed = 0;
    if (::QueryServiceConfigW(handle_.get(), nullptr, 0, &needed) || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER ||
        needed == 0)
      return std::nullopt;
    std::vector<uint64_t> buffer((needed + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!::QueryServiceConfigW(handle_.get(), config, needed, &needed)) return std::nullopt;
    return ServiceConfig{config->dwServiceType,
                         config->dwStartType,
                         config->dwErrorControl,
                         TextOf(config->lpBinaryPathName),
                         TextOf(config->lpLoadOrderGroup),
                         TextOf(config->lpServiceStartName),
                         TextOf(config->lpDisplayName)};
  }

  std::optional<ServiceStatus> QueryStatus() override {
    SERVICE_STATUS status{};
    if (!::QueryServiceStatus(handle_.get(), &status)) return std::nullopt;
    return StatusOf(status);
  }

  bool Start() override { return ::StartServiceW(handle_.get(), 0, nullptr) != FALSE; }

  bool Control(uint32_t control) override {
    SERVICE_STATUS status{};
    return ::ControlService(handle_.get(), control, &status) != FALSE;
  }

  bool ChangeStartType(uint32_t startType) override {
    return ::ChangeServiceConfigW(handle_.get(), SERVICE_NO_CHANGE, startType, SERVICE_NO_CHANGE, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr) != FALSE;
  }

  bool Delete() override { return ::DeleteService(handle_.get()) != FALSE; }

 private:
  UniqueScHandle handle_;
};

class Win32ServiceManager final : public ServiceManager {
 public:
  explicit Win32ServiceManager(UniqueScHandle handle) : handle_(std::move(handle)) {}

  std::optional<std::vector<ServiceEntry>> Enumerate(uint32_t serviceType, uint32_t serviceState) override {
    std::vector<ServiceEntry> entries;
    DWORD resume = 0;
    DWORD bytes = kEnumerationBufferBytes;
    std::vector<uint64_t> buffer;
    for (int call = 0; call < kMaxEnumerationCalls; ++call) {
      buffer.assign((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
      auto* array = reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.data());
      const DWORD resumeBefore = resume;
      DWORD needed = 0, returned = 0;
      const BOOL done =
          ::EnumServicesStatusW(handle_.get(), serviceType, serviceState, array, bytes, &needed, &returned, &resume);
      if (!done && ::GetLastError() != ERROR_MORE_DATA) {
        if (call == 0) return std::nullopt;
        break;
      }
      const bool advanced = resume != resumeBefore;
      if (done || advanced) {
        for (DWORD i = 0; i < returned; ++i)
          entries.push_back(
              {TextOf(array[i].lpServiceName), TextOf(array[i].lpDisplayName), StatusOf(array[i].ServiceStatus)});
      }
      if (done) break;
      // More entries wait. A manager that pages moves the resume handle past the entries it
      // returned, and the next call goes on from there. One that does not (it leaves the handle
      // where it was and tells the size of every entry) is asked again from the same place with
      // a buffer of the size it asks for, and what the short call returned is dropped.
      if (!advanced) {
        if (bytes >= kMaxEnumerationBufferBytes) break;
        bytes = std::min(kMaxEnumerationBufferBytes, needed > bytes ? needed : bytes * 2);
      }
    }
    return entries;
  }

  std::unique_ptr<OpenedService> Open(const std::wstring& name, uint32_t access) override {
    UniqueScHandle service(::OpenServiceW(handle_.get(), name.c_str(), access));
    if (!service) return nullptr;
    return std::make_unique<Win32OpenedService>(std::move(service));
  }

 private:
  UniqueScHandle handle_;
};

class Win32ServiceApi final : public ServiceApi {
 public:
  std::unique_ptr<ServiceManager> OpenManager(uint32_t access) override {
    UniqueScHandle manager(::OpenSCManagerW(nullptr, nullptr, access));
    if (!manager) return nullptr;
    return std::make_unique<Win32ServiceManager>(std::move(manager));
  }
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
  uint64_t TickCount() override { return ::GetTickCount64(); }
};

}  // namespace

ServiceApi& RealServiceApi() {
  static Win32ServiceApi api;
  return api;
}

}  // namespace platform
