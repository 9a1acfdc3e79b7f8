/*
 * Services are simulated for the service platform. The manager enumerates and opens entries from
 * FakeServiceApi's list, and each opened service looks its service up by name on every call,
 * acting only with the rights asked at open. Start and stop move the state to a pending value and
 * load a script of statuses that QueryStatus hands out one per call, the last one kept. Sleep only
 * records pauses and advances now.
 */
#include "fakes/fake_service_api.h"

#include <cwchar>

namespace fakes {
namespace {

class FakeOpenedService final : public platform::OpenedService {
 public:
  FakeOpenedService(FakeServiceApi& api, std::wstring name, uint32_t access)
      : api_(api), name_(std::move(name)), access_(access) {}

  std::optional<platform::ServiceConfig> QueryConfig() override {
    // The service's type and display name override those in its stored config.
    FakeService* s = Allowed(platform::kServiceQueryConfig);
    if (!s) return std::nullopt;
    platform::ServiceConfig config = s->config;
    config.serviceType = s->type;
    config.displayName = s->displayName;
    return config;
  }

  std::optional<platform::ServiceStatus> QueryStatus() override {
    FakeService* s = Allowed(platform::kServiceQueryStatus);
    if (!s) return std::nullopt;
    ++api_.statusReads;
    // The script belongs to this handle: another handle of the same service sees only the status
    // this handle last stored.
    if (!script_.empty()) {
      s->status = script_.front();
      if (script_.size() > 1) script_.pop_front();
    }
    return s->status;
  }

  bool Start() override {
    FakeService* s = Allowed(platform::kServiceStart);
    // Start needs state 1 and sets 2. Without afterStart, a single status with state 4 is played.
    if (!s || !s->startAccepted || s->status.currentState != 1) return false;
    s->status.currentState = 2;
    script_.assign(s->afterStart.begin(), s->afterStart.end());
    if (script_.empty()) script_.push_back({s->type, 4, 1, 0, 0, 0, 0});
    return true;
  }

  bool Control(uint32_t control) override {
    FakeService* s = Allowed(platform::kServiceStop);
    // Only the stop control is accepted, and never in state 1. Without afterStop, a single status
    // with state 1 is played.
    if (!s || control != platform::kServiceControlStop || !s->stopAccepted || s->status.currentState == 1) return false;
    s->status.currentState = 3;
    script_.assign(s->afterStop.begin(), s->afterStop.end());
    if (script_.empty()) script_.push_back({s->type, 1, 0, 0, 0, 0, 0});
    return true;
  }

  bool ChangeStartType(uint32_t startType) override {
    FakeService* s = Allowed(platform::kServiceChangeConfig);
    if (!s) return false;
    s->config.startType = startType;
    return true;
  }

  bool Delete() override {
    FakeService* s = Allowed(platform::kServiceDelete);
    if (!s) return false;
    // Once deleted, Find skips the service, so every later call on any handle fails and
    // enumeration leaves it out.
    s->deleted = true;
    return true;
  }

 private:
  // Every bit of right must be in the access asked at open: a handle opened only for status cannot
  // query its config.
  FakeService* Allowed(uint32_t right) {
    FakeService* s = api_.Find(name_);
    return s && (access_ & right) == right ? s : nullptr;
  }

  FakeServiceApi& api_;
  std::wstring name_;
  uint32_t access_;
  std::deque<platform::ServiceStatus> script_;
};

class FakeManager final : public platform::ServiceManager {
 public:
  explicit FakeManager(FakeServiceApi& api) : api_(api) {}

  std::optional<std::vector<platform::ServiceEntry>> Enumerate(uint32_t serviceType, uint32_t) override {
    if (api_.enumerationFails) return std::nullopt;
    std::vector<platform::ServiceEntry> entries;
    // The second argument is ignored, and a service matches when its type shares any bit with
    // serviceType.
    for (const FakeService& s : api_.services)
      if (!s.deleted && (s.type & serviceType) != 0) entries.push_back({s.name, s.displayName, s.status});
    return entries;
  }

  std::unique_ptr<platform::OpenedService> Open(const std::wstring& name, uint32_t access) override {
    // Every attempt is recorded; any requested bit that is in deniedAccess refuses the open.
    api_.serviceOpens.emplace_back(name, access);
    FakeService* s = api_.Find(name);
    if (!s || (access & s->deniedAccess) != 0) return nullptr;
    return std::make_unique<FakeOpenedService>(api_, name, access);
  }

 private:
  FakeServiceApi& api_;
};

}  // namespace

FakeService& FakeServiceApi::Add(std::wstring name, std::wstring displayName, uint32_t type, uint32_t state,
                                 std::wstring binaryPath) {
  FakeService& s = services.emplace_back();
  s.name = std::move(name);
  s.displayName = std::move(displayName);
  s.type = type;
  // A new service starts on demand with the given state and zeroed status fields.
  s.status = {type, state, 0, 0, 0, 0, 0};
  s.config.serviceType = type;
  s.config.startType = platform::kServiceDemandStart;
  s.config.binaryPathName = std::move(binaryPath);
  return s;
}

FakeService* FakeServiceApi::Find(const std::wstring& name) {
  for (FakeService& s : services)
    if (!s.deleted && _wcsicmp(s.name.c_str(), name.c_str()) == 0) return &s;
  return nullptr;
}

std::unique_ptr<platform::ServiceManager> FakeServiceApi::OpenManager(uint32_t access) {
  managerAccesses.push_back(access);
  if (!managerOpens) return nullptr;
  return std::make_unique<FakeManager>(*this);
}

void FakeServiceApi::Sleep(uint32_t milliseconds) {
  // Nothing waits; now advances by exactly the requested amount.
  pauses.push_back(milliseconds);
  now += milliseconds;
}

}  // namespace fakes
