/*
 * Creates demand-start test services through the Win32 service manager and removes them again. The
 * constructor opens the manager with full access, Create records each name it installs, and the
 * destructor stops and deletes every recorded name, so a failing test leaves nothing behind.
 * State, StartType and Exists open the service anew on each call and answer 0 or false when it
 * cannot be opened or read. RemoveLeftovers lists every driver and Win32 service, picks those
 * named with the test prefix and removes them the same way.
 */
#include "sysconfig/test_services.h"

#include "platform/service_api.h"
#include "platform/sleeper_child.h"

namespace testing_support {

TestServices::TestServices() : manager_(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {}

TestServices::~TestServices() {
  // This includes services a test has already deleted; for those, StopAndDelete returns as soon as
  // the open fails.
  for (const std::wstring& name : created_) StopAndDelete(manager_.get(), name);
}

bool TestServices::Create(const std::wstring& name, const std::wstring& displayName, DWORD type,
                          const std::wstring& binaryPath) {
  // The returned handle is only checked and then closed; later calls reopen the service by name.
  platform::UniqueScHandle service(::CreateServiceW(
      manager_.get(), name.c_str(), displayName.c_str(), SERVICE_ALL_ACCESS, type, SERVICE_DEMAND_START,
      SERVICE_ERROR_IGNORE, binaryPath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  if (!service) return false;
  // Only names that were actually created are recorded, so the destructor touches no service it
  // did not install.
  created_.push_back(name);
  return true;
}

DWORD TestServices::State(const std::wstring& name) const {
  platform::UniqueScHandle service(::OpenServiceW(manager_.get(), name.c_str(), SERVICE_QUERY_STATUS));
  SERVICE_STATUS status{};
  return service && ::QueryServiceStatus(service.get(), &status) ? status.dwCurrentState : 0;
}

DWORD TestServices::StartType(const std::wstring& name) const {
  platform::UniqueScHandle service(::OpenServiceW(manager_.get(), name.c_str(), SERVICE_QUERY_CONFIG));
  if (!service) return 0;
  // uint64_t storage keeps the QUERY_SERVICE_CONFIGW record aligned within 8192 bytes. When the
  // query fails, for instance on a larger configuration, the result is 0.
  std::vector<uint64_t> buffer(8192 / sizeof(uint64_t));
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
  DWORD needed = 0;
  return ::QueryServiceConfigW(service.get(), config, 8192, &needed) ? config->dwStartType : 0;
}

bool TestServices::Exists(const std::wstring& name) const {
  platform::UniqueScHandle service(::OpenServiceW(manager_.get(), name.c_str(), SERVICE_QUERY_STATUS));
  return static_cast<bool>(service);
}

std::wstring TestServices::ServiceProgram(const std::wstring& arguments) {
  return L"\"" + TestProgramFolder() + L"test_service.exe\" " + arguments;
}

void TestServices::StopAndDelete(SC_HANDLE manager, const std::wstring& name) {
  platform::UniqueScHandle service(::OpenServiceW(manager, name.c_str(), SERVICE_ALL_ACCESS));
  if (!service) return;
  SERVICE_STATUS status{};
  // A stop is sent only to a service that is not already stopped. The loop then polls up to 50
  // times at 100 ms, about 5 s, and the service is deleted whether or not it has stopped.
  if (::QueryServiceStatus(service.get(), &status) && status.dwCurrentState != SERVICE_STOPPED) {
    ::ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    for (int i = 0; i < 50 && ::QueryServiceStatus(service.get(), &status) && status.dwCurrentState != SERVICE_STOPPED;
         ++i)
      ::Sleep(100);
  }
  ::DeleteService(service.get());
}

void TestServices::RemoveLeftovers() {
  platform::UniqueScHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager) return;
  std::vector<std::wstring> names;
  // The listing goes through the platform API with the enumerate right. Names are gathered first
  // and deleted only after the enumeration has finished.
  auto lister = platform::RealServiceApi().OpenManager(SC_MANAGER_ENUMERATE_SERVICE);
  if (!lister) return;
  if (auto entries = lister->Enumerate(SERVICE_DRIVER | SERVICE_WIN32, SERVICE_STATE_ALL))
    for (const platform::ServiceEntry& entry : *entries)
      if (entry.serviceName.starts_with(kTestServicePrefix)) names.push_back(entry.serviceName);
  for (const std::wstring& name : names) StopAndDelete(manager.get(), name);
}

}  // namespace testing_support
