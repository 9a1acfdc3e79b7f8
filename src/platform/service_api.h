// The service control manager of the local machine: listing services and drivers, reading
// their configuration and status, starting, stopping, disabling and deleting them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Access rights the service operations ask for (the values of the Win32 constants).
inline constexpr uint32_t kScManagerConnect = 0x0001;
inline constexpr uint32_t kScManagerEnumerateService = 0x0004;
inline constexpr uint32_t kScManagerAllAccess = 0xF003F;
inline constexpr uint32_t kGenericWrite = 0x40000000;
inline constexpr uint32_t kGenericExecute = 0x20000000;
inline constexpr uint32_t kServiceQueryConfig = 0x0001;
inline constexpr uint32_t kServiceChangeConfig = 0x0002;
inline constexpr uint32_t kServiceQueryStatus = 0x0004;
inline constexpr uint32_t kServiceStart = 0x0010;
inline constexpr uint32_t kServiceStop = 0x0020;
inline constexpr uint32_t kServiceDelete = 0x10000;
inline constexpr uint32_t kServiceAllAccess = 0xF01FF;

inline constexpr uint32_t kServiceStateAll = 3;     // active and inactive entries
inline constexpr uint32_t kServiceControlStop = 1;  // ControlService's stop request
inline constexpr uint32_t kServiceDisabled = 4;     // the start type of a disabled service
inline constexpr uint32_t kServiceDemandStart = 3;

// SERVICE_STATUS.
struct ServiceStatus {
  uint32_t serviceType = 0;
  uint32_t currentState = 0;
  uint32_t controlsAccepted = 0;
  uint32_t win32ExitCode = 0;
  uint32_t serviceSpecificExitCode = 0;
  uint32_t checkPoint = 0;
  uint32_t waitHint = 0;
};

// One entry of an enumeration.
struct ServiceEntry {
  std::wstring serviceName;
  std::wstring displayName;
  ServiceStatus status;
};

// QUERY_SERVICE_CONFIG; the texts as the manager stores them (quotes and arguments included).
struct ServiceConfig {
  uint32_t serviceType = 0;
  uint32_t startType = 0;
  uint32_t errorControl = 0;
  std::wstring binaryPathName;
  std::wstring loadOrderGroup;
  std::wstring serviceStartName;
  std::wstring displayName;
};

// A service opened with some access; the handle is closed when this object goes. Each call
// fails (nullopt, false) when the access it needs was not asked for or the manager refuses.
class OpenedService {
 public:
  virtual ~OpenedService() = default;
  virtual std::optional<ServiceConfig> QueryConfig() = 0;
  virtual std::optional<ServiceStatus> QueryStatus() = 0;
  virtual bool Start() = 0;  // without arguments
  virtual bool Control(uint32_t control) = 0;
  // Changes the start type only; type, error control, paths, account and names stay.
  virtual bool ChangeStartType(uint32_t startType) = 0;
  // Marks the service for deletion; it goes when its last handle is closed.
  virtual bool Delete() = 0;
};

// The manager opened with some access; closed when this object goes.
class ServiceManager {
 public:
  virtual ~ServiceManager() = default;
  // Every entry of the given types in the given states, in the manager's order, however many
  // there are. nullopt when the enumeration fails outright; a failure part-way keeps the
  // entries read so far.
  virtual std::optional<std::vector<ServiceEntry>> Enumerate(uint32_t serviceType, uint32_t serviceState) = 0;
  // nullptr when the service cannot be opened with that access.
  virtual std::unique_ptr<OpenedService> Open(const std::wstring& name, uint32_t access) = 0;
};

class ServiceApi {
 public:
  virtual ~ServiceApi() = default;
  // The local machine's manager, default database; nullptr when it cannot be opened.
  virtual std::unique_ptr<ServiceManager> OpenManager(uint32_t access) = 0;
  // The pause between status reads and the clock that bounds a wait (tests pass time at once).
  virtual void Sleep(uint32_t milliseconds) = 0;
  virtual uint64_t TickCount() = 0;
};

// The service control manager of the running system.
ServiceApi& RealServiceApi();

}  // namespace platform
