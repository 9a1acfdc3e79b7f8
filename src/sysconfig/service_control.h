// The operations of the services and drivers tabs on the service control manager: reading the
// rows, the image path, start and stop with a bounded wait, delete, disable.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class OpenedService;
class ServiceApi;
}  // namespace platform

namespace sysconfig {

// The five columns of a row: name, display name, type name, state name, image path (or "-").
struct ServiceRow {
  std::wstring name;
  std::wstring displayName;
  std::wstring typeName;
  std::wstring stateName;
  std::wstring imagePath;
};

// Which entries a list shows: own-process services, or kernel, file-system and recognizer drivers.
enum class ServiceListKind { Services, Drivers };
uint32_t EnumeratedTypes(ServiceListKind kind);

// Every entry of the kind, in the manager's order; empty when the manager cannot be opened.
// Each entry is opened with the query-configuration right only, so a user who may read the
// configuration sees the path.
std::vector<ServiceRow> ReadServiceRows(platform::ServiceApi& api, ServiceListKind kind);

// The configuration's image path as stored (quotes and arguments included); "-" without a
// service or when its configuration cannot be read.
std::wstring ServiceImagePath(platform::OpenedService* service);

// Start (stop) the service and wait, bounded, until it runs (is stopped); true when it does.
bool StartServiceAndWait(platform::ServiceApi& api, const std::wstring& name);
bool StopServiceAndWait(platform::ServiceApi& api, const std::wstring& name);

// True when the manager accepted the deletion.
bool DeleteServiceByName(platform::ServiceApi& api, const std::wstring& name);
// Sets the start type to disabled, nothing else; failures are silent.
void DisableServiceByName(platform::ServiceApi& api, const std::wstring& name);

}  // namespace sysconfig
