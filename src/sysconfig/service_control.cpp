/*
 * Reads services or drivers from the service manager into rows, and starts, stops, deletes or
 * disables one service by name through platform::ServiceApi. Each operation opens the manager and
 * then the service, asking only for the access it needs. Start and stop share ChangeStateAndWait,
 * which sends the request and then polls the status, letting NextWaitStep decide when to stop.
 * Failures come back as false, an empty row list or "-" as the image path.
 */
#include "sysconfig/service_control.h"

#include "logic/sysconfig_service_names.h"
#include "logic/sysconfig_service_wait.h"
#include "platform/service_api.h"

namespace sysconfig {
namespace {

// Opens the manager and the service, asks the service to start or stop, and reads its status
// until it reaches the awaited state, settles elsewhere, or the bound of the wait is spent.
bool ChangeStateAndWait(platform::ServiceApi& api, const std::wstring& name, uint32_t serviceAccess,
                        uint32_t awaitedState, bool (*request)(platform::OpenedService&)) {
  auto manager = api.OpenManager(platform::kScManagerConnect);
  if (!manager) return false;
  auto service = manager->Open(name, serviceAccess);
  if (!service) return false;
  // A refused start or stop request returns false at once, before any waiting.
  if (!request(*service)) return false;
  auto status = service->QueryStatus();
  if (!status) return false;

  const uint64_t started = api.TickCount();
  // Empty on the first pass, so NextWaitStep can tell that no earlier checkpoint exists. On later
  // passes it holds the previous status's checkpoint, so progress can be judged.
  std::optional<uint32_t> previousCheckPoint;
  for (;;) {
    // Elapsed time is measured from the first status read after the request.
    const uint64_t elapsed = api.TickCount() - started;
    const ServiceProgress progress{status->currentState, status->checkPoint, status->waitHint};
    switch (NextWaitStep(progress, awaitedState, previousCheckPoint, elapsed)) {
      case WaitStep::Reached:
        return true;
      case WaitStep::GiveUp:
        return false;
      case WaitStep::Poll:
        break;
    }
    // The length of the pause comes from PollPauseMs, using the service's wait hint and the time
    // spent so far.
    api.Sleep(PollPauseMs(status->waitHint, elapsed));
    previousCheckPoint = status->checkPoint;
    auto next = service->QueryStatus();
    if (!next) return false;  // the last known state is still not the awaited one
    status = next;
  }
}

}  // namespace

uint32_t EnumeratedTypes(ServiceListKind kind) {
  // For example, Services asks for own-process services only, while Drivers ORs together the three
  // driver type bits.
  return kind == ServiceListKind::Services ? kTypeOwnProcess
                                           : kTypeKernelDriver | kTypeFileSystemDriver | kTypeRecognizerDriver;
}

std::vector<ServiceRow> ReadServiceRows(platform::ServiceApi& api, ServiceListKind kind) {
  std::vector<ServiceRow> rows;
  auto manager = api.OpenManager(platform::kGenericExecute | platform::kScManagerEnumerateService);
  if (!manager) return rows;
  auto entries = manager->Enumerate(EnumeratedTypes(kind), platform::kServiceStateAll);
  if (!entries) return rows;
  rows.reserve(entries->size());
  for (const platform::ServiceEntry& entry : *entries) {
    // Opened only for reading its configuration. If the open fails, ServiceImagePath turns the
    // null service into "-", and the row is still added.
    auto service = manager->Open(entry.serviceName, platform::kServiceQueryConfig);
    rows.push_back({entry.serviceName, entry.displayName, ServiceTypeName(entry.status.serviceType),
                    ServiceStateName(entry.status.currentState), ServiceImagePath(service.get())});
  }
  return rows;
}

std::wstring ServiceImagePath(platform::OpenedService* service) {
  if (!service) return L"-";
  auto config = service->QueryConfig();
  return config ? config->binaryPathName : L"-";
}

bool StartServiceAndWait(platform::ServiceApi& api, const std::wstring& name) {
  return ChangeStateAndWait(api, name, platform::kServiceStart | platform::kServiceQueryStatus, kStateRunning,
                            [](platform::OpenedService& s) { return s.Start(); });
}

bool StopServiceAndWait(platform::ServiceApi& api, const std::wstring& name) {
  return ChangeStateAndWait(api, name, platform::kServiceStop | platform::kServiceQueryStatus, kStateStopped,
                            [](platform::OpenedService& s) { return s.Control(platform::kServiceControlStop); });
}

bool DeleteServiceByName(platform::ServiceApi& api, const std::wstring& name) {
  auto manager = api.OpenManager(platform::kGenericWrite);
  if (!manager) return false;
  auto service = manager->Open(name, platform::kServiceDelete);
  // True only when both the manager and the service open and the delete itself succeeds.
  return service && service->Delete();
}

void DisableServiceByName(platform::ServiceApi& api, const std::wstring& name) {
  // All access is requested on the manager but only change-config on the service. If either open
  // fails, the function returns without changing anything.
  auto manager = api.OpenManager(platform::kScManagerAllAccess);
  if (!manager) return;
  if (auto service = manager->Open(name, platform::kServiceChangeConfig))
    service->ChangeStartType(platform::kServiceDisabled);
}

}  // namespace sysconfig
