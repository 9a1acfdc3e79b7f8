// A scriptable service control manager: a test lists the services it knows, what each one's
// status does after a start or stop (for instance a service that stays "Start Pending"), and
// reads back what was asked (opens and their rights, pauses, deletions, start-type changes).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/service_api.h"

namespace fakes {

struct FakeService {
  std::wstring name;
  std::wstring displayName;
  uint32_t type = 0x10;  // own process
  platform::ServiceStatus status{0x10, 1, 0, 0, 0, 0, 0};
  platform::ServiceConfig config;  // binaryPathName, startType …
  // Rights any open of this service is refused (e.g. everything but the query rights).
  uint32_t deniedAccess = 0;
  bool startAccepted = true;
  bool stopAccepted = true;
  // What each status read gives after an accepted start or stop, one entry per read; the last
  // one repeats. Empty: the service is at once running, respectively stopped.
  std::vector<platform::ServiceStatus> afterStart;
  std::vector<platform::ServiceStatus> afterStop;
  bool deleted = false;
};

class FakeServiceApi final : public platform::ServiceApi {
 public:
  // Appends a service (enumeration order is the order of Add).
  FakeService& Add(std::wstring name, std::wstring displayName, uint32_t type, uint32_t state, std::wstring binaryPath);
  FakeService* Find(const std::wstring& name);

  bool managerOpens = true;
  bool enumerationFails = false;
  std::vector<uint32_t> managerAccesses;                        // every OpenManager
  std::vector<std::pair<std::wstring, uint32_t>> serviceOpens;  // every service open
  std::vector<uint32_t> pauses;                                 // every Sleep
  uint64_t now = 0;                                             // Sleep moves it on
  int statusReads = 0;

  std::unique_ptr<platform::ServiceManager> OpenManager(uint32_t access) override;
  void Sleep(uint32_t milliseconds) override;
  uint64_t TickCount() override { return now; }

  std::deque<FakeService> services;
};

}  // namespace fakes
