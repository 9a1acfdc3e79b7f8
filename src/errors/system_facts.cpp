#include "errors/system_facts.h"

#include <cpuid.h>
#include <cxxabi.h>
#include <dbghelp.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "ui/controls.h"

namespace errors {
namespace {

std::wstring Trim(std::wstring s) {
  const auto notBlank = [](wchar_t c) { return c != L' ' && c != L'\t' && c != L'\0'; };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
  s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
  return s;
}

std::wstring FileNamePart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ModulePath(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L"";
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= 32768) return path;
    path.resize(path.size() * 2);
  }
}

// The debug helper is loaded on first use: it is optional, and its functions are not
// thread-safe, so every call goes through one lock.
class DebugHelp {
 public:
  static DebugHelp& Instance() {
    static DebugHelp help;
    return help;
  }
  std::mutex lock;
  decltype(&::SymFromAddrW) symFromAddr = nullptr;
  decltype(&::SymGetLineFromAddrW64) lineFromAddr = nullptr;
  decltype(&::StackWalk64) stackWalk = nullptr;
  decltype(&::SymFunctionTableAccess64) functionTableAccess = nullptr;
  decltype(&::SymGetModuleBase64) moduleBase = nullptr;
  bool ready = false;

 private:
  DebugHelp() {
    module_ = ::LoadLibraryW(L"dbghelp.dll");
    if (!module_) return;
    auto get = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
          reinterpret_cast<void*>(::GetProcAddress(module_, name)));
    };
    decltype(&::SymInitializeW) initialize = nullptr;
    decltype(&::SymSetOptions) setOptions = nullptr;
    get(initialize, "SymInitializeW");
    get(setOptions, "SymSetOptions");
    get(symFromAddr, "SymFromAddrW");
    get(lineFromAddr, "SymGetLineFromAddrW64");
    get(stackWalk, "StackWalk64");
    get(functionTableAccess, "SymFunctionTableAccess64");
    get(moduleBase, "SymGetModuleBase64");
    if (!initialize) return;
    if (setOptions) setOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS);
    ready = initialize(::GetCurrentProcess(), nullptr, TRUE) != FALSE;
  }
  HMODULE module_ = nullptr;  // stays loaded for the rest of the run
};

std::wstring Demangle(const std::wstring& name) {
  if (name.rfind(L"_Z", 0) != 0) return name;
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(platform::ToUtf8(name).c_str(), nullptr, nullptr, &status), &std::free);
  return status == 0 && plain ? platform::FromUtf8(plain.get()) : name;
}

std::wstring RegistryString(HKEY key, const wchar_t* name) {
  DWORD type = 0, size = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return L"";
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS)
    return L"";
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

std::wstring ManufacturerOf(const std::string& vendor) {
  static const struct {
    const char* id;
    const wchar_t* name;
  } kVendors[] = {
      {"GenuineIntel", L"Intel"}, {"AuthenticAMD", L"AMD"},     {"CyrixInstead", L"Cyrix"},
      {"CentaurHauls", L"VIA"},   {"NexGenDriven", L"NexGen"},  {"GenuineTMx86", L"Transmeta"},
      {"RiseRiseRise", L"Rise"},  {"UMC UMC UMC ", L"UMC"},     {"HygonGenuine", L"Hygon"},
  };
  for (const auto& v : kVendors)
    if (vendor == v.id) return v.name;
  return platform::FromAnsi(vendor);
}

}  // namespace

OsVersionInputs ReadOsVersion() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  // The kernel's own answer is not shaped by the program's compatibility manifest.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) {
    info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
      info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
      ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));
    }
  }
  OsVersionInputs os;
  using P = OsVersionInputs::Platform;
  using T = OsVersionInputs::ProductType;
  os.platform = info.dwPlatformId == VER_PLATFORM_WIN32_NT        ? P::WindowsNT
                : info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? P::Windows9x
                                                                  : P::Win32s;
  os.major = info.dwMajorVersion;
  os.minor = info.dwMinorVersion;
  os.build = os.platform == P::WindowsNT ? info.dwBuildNumber : LOWORD(info.dwBuildNumber);
  os.servicePack = Trim(info.szCSDVersion);
  os.productType = info.wProductType == VER_NT_WORKSTATION         ? T::Workstation
                   : info.wProductType == VER_NT_DOMAIN_CONTROLLER ? T::DomainController
                   : info.wProductType == VER_NT_SERVER            ? T::Server
                                                                   : T::None;
  os.suiteMask = info.wSuiteMask;
  SYSTEM_INFO si{};
  ::GetNativeSystemInfo(&si);
  os.x64Processor = si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                    si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
  os.serverR2 = ::GetSystemMetrics(SM_SERVERR2) != 0;
  return os;
}

bool HasFdivBug() {
  // The flawed divider returns 1.333739 for this quotient instead of 1.333820; volatile keeps
  // the compiler from folding the division away.
  volatile double x = 4195835.0, y = 3145727.0;
  const double rest = x - (x / y) * y;
  return rest >= 1.0 || rest <= -1.0;
}

ProcessorFacts ReadProcessor() {
  ProcessorFacts cpu;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d)) {
    char vendor[13] = {};
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    cpu.manufacturer = ManufacturerOf(vendor);
  }
  if (__get_cpuid(1, &a, &b, &c, &d)) cpu.mmx = (d & bit_MMX) != 0;
  if (__get_cpuid(0x80000000, &a, &b, &c, &d) && a >= 0x80000004) {
    char brand[49] = {};
    for (unsigned i = 0; i < 3; ++i) {
      __get_cpuid(0x80000002 + i, &a, &b, &c, &d);
      std::memcpy(brand + i * 16, &a, 4);
      std::memcpy(brand + i * 16 + 4, &b, 4);
      std::memcpy(brand + i * 16 + 8, &c, 4);
      std::memcpy(brand + i * 16 + 12, &d, 4);
    }
    cpu.name = Trim(platform::FromAnsi(brand));
  }
  platform::UniqueRegKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ,
                      key.put()) == ERROR_SUCCESS) {
    DWORD mhz = 0, size = sizeof mhz, type = 0;
    if (::RegQueryValueExW(key.get(), L"~MHz", nullptr, &type, reinterpret_cast<BYTE*>(&mhz), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
      cpu.mhz = mhz;
    if (cpu.name.empty()) cpu.name = Trim(RegistryString(key.get(), L"ProcessorNameString"));
    if (cpu.manufacturer.empty()) cpu.manufacturer = Trim(RegistryString(key.get(), L"VendorIdentifier"));
  }
  cpu.fdivBug = HasFdivBug();
  return cpu;
}

DisplayFacts ReadDisplay() {
  DisplayFacts d;
  d.width = ::GetSystemMetrics(SM_CXSCREEN);
  d.height = ::GetSystemMetrics(SM_CYSCREEN);
  platform::WindowDC dc(nullptr);
  if (dc.get()) d.bitsPerPixel = ::GetDeviceCaps(dc.get(), BITSPIXEL) * ::GetDeviceCaps(dc.get(), PLANES);
  return d;
}

SystemFacts ReadSystemFacts() { return {ReadOsVersion(), ReadProcessor(), ReadDisplay()}; }

void ReadModuleVersion(const std::wstring& path, ModuleEntry& entry) {
  entry.hasVersion = false;
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return;
  std::vector<BYTE> data(size);
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) || !fixed ||
      len < sizeof(VS_FIXEDFILEINFO))
    return;
  entry.hasVersion = true;
  entry.version[0] = HIWORD(fixed->dwFileVersionMS);
  entry.version[1] = LOWORD(fixed->dwFileVersionMS);
  entry.version[2] = HIWORD(fixed->dwFileVersionLS);
  entry.version[3] = LOWORD(fixed->dwFileVersionLS);

  // The strings of the first language the file lists, then the usual US English and Chinese tables.
  std::vector<std::wstring> tables;
  struct Translation {
    WORD language, codePage;
  }* translations = nullptr;
  if (::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &len) &&
      translations) {
    for (UINT i = 0; i < len / sizeof(Translation); ++i) {
      wchar_t table[16];
      swprintf(table, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
      tables.push_back(table);
    }
  }
  tables.insert(tables.end(), {L"040904b0", L"040904e4", L"080404b0", L"080403a8"});
  auto lookUp = [&](const wchar_t* name) -> std::wstring {
    for (const auto& table : tables) {
      wchar_t* value = nullptr;
      const std::wstring query = L"\\StringFileInfo\\" + table + L"\\" + name;
      if (::VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &len) && value)
        return Trim(std::wstring(value, wcsnlen(value, len)));
    }
    return L"";
  };
  entry.fileVersion = lookUp(L"FileVersion");
  entry.description = lookUp(L"FileDescription");
}

std::optional<std::vector<ModuleEntry>> ReadLoadedModules() {
  HANDLE self = ::GetCurrentProcess();
  std::vector<HMODULE> handles(256);
  DWORD needed = 0;
  for (;;) {
    if (!::EnumProcessModules(self, handles.data(), static_cast<DWORD>(handles.size() * sizeof(HMODULE)), &needed))
      return std::nullopt;
    if (needed <= handles.size() * sizeof(HMODULE)) break;
    handles.resize(needed / sizeof(HMODULE) + 16);
  }
  handles.resize(needed / sizeof(HMODULE));
  std::vector<ModuleEntry> modules;
  for (HMODULE h : handles) {
    ModuleEntry m;
    m.loadAddress = reinterpret_cast<uintptr_t>(h);
    m.preferredBase = m.loadAddress;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(h);
    if (dos->e_magic == IMAGE_DOS_SIGNATURE) {
      const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(h) + dos->e_lfanew);
      if (nt->Signature == IMAGE_NT_SIGNATURE) m.preferredBase = static_cast<uintptr_t>(nt->OptionalHeader.ImageBase);
    }
    m.path = ModulePath(h);
    ReadModuleVersion(m.path, m);
    modules.push_back(std::move(m));
  }
  return modules;
}

std::vector<StackEntry> ResolveStack(const std::vector<void*>& frames) {
  auto& help = DebugHelp::Instance();
  std::lock_guard<std::mutex> hold(help.lock);
  std::vector<StackEntry> entries;
  for (void* frame : frames) {
    StackEntry e;
    e.address = reinterpret_cast<uintptr_t>(frame);
    HMODULE module = nullptr;
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             static_cast<const wchar_t*>(frame), &module) &&
        module) {
      e.module = FileNamePart(ModulePath(module));
      e.moduleOffset = e.address - reinterpret_cast<uintptr_t>(module);
    }
    // A return address points after the call: look up the call itself.
    const DWORD64 lookup = e.address ? e.address - 1 : 0;
    if (help.ready && help.symFromAddr) {
      alignas(SYMBOL_INFOW) BYTE buffer[sizeof(SYMBOL_INFOW) + 256 * sizeof(wchar_t)] = {};
      auto* symbol = reinterpret_cast<SYMBOL_INFOW*>(buffer);
      symbol->SizeOfStruct = sizeof(SYMBOL_INFOW);
      symbol->MaxNameLen = 256;
      DWORD64 displacement = 0;
      if (help.symFromAddr(::GetCurrentProcess(), lookup, &displacement, symbol)) {
        e.function = Demangle(std::wstring(symbol->Name, wcsnlen(symbol->Name, symbol->MaxNameLen)));
        e.functionOffset = static_cast<uintptr_t>(displacement + 1);
      }
    }
    if (help.ready && help.lineFromAddr) {
      IMAGEHLP_LINEW64 line{};
      line.SizeOfStruct = sizeof line;
      DWORD displacement = 0;
      if (help.lineFromAddr(::GetCurrentProcess(), lookup, &displacement, &line) && line.FileName) {
        e.sourceFile = FileNamePart(line.FileName);
        e.line = line.LineNumber;
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<void*> WalkStack(const CONTEXT& context, HANDLE thread, int maxFrames) {
  std::vector<void*> frames;
  CONTEXT copy = context;
  STACKFRAME64 frame{};
#if defined(_M_X64) || defined(__x86_64__)
  const DWORD machine = IMAGE_FILE_MACHINE_AMD64;
  frame.AddrPC.Offset = copy.Rip;
  frame.AddrFrame.Offset = copy.Rbp;
  frame.AddrStack.Offset = copy.Rsp;
#else
  const DWORD machine = IMAGE_FILE_MACHINE_I386;
  frame.AddrPC.Offset = copy.Eip;
  frame.AddrFrame.Offset = copy.Ebp;
  frame.AddrStack.Offset = copy.Esp;
#endif
  frame.AddrPC.Mode = frame.AddrFrame.Mode = frame.AddrStack.Mode = AddrModeFlat;
  frames.push_back(reinterpret_cast<void*>(static_cast<uintptr_t>(frame.AddrPC.Offset)));
  auto& help = DebugHelp::Instance();
  std::lock_guard<std::mutex> hold(help.lock);
  if (!help.ready || !help.stackWalk) return frames;
  bool first = true;
  while (static_cast<int>(frames.size()) < maxFrames &&
         help.stackWalk(machine, ::GetCurrentProcess(), thread, &frame, &copy, nullptr,
                        help.functionTableAccess, help.moduleBase, nullptr)) {
    if (frame.AddrPC.Offset == 0) break;
    if (first) {  // the walk starts by reporting the fault address itself
      first = false;
      if (reinterpret_cast<void*>(static_cast<uintptr_t>(frame.AddrPC.Offset)) == frames.front()) continue;
    }
    frames.push_back(reinterpret_cast<void*>(static_cast<uintptr_t>(frame.AddrPC.Offset)));
  }
  return frames;
}

std::vector<ControlEntry> ControlChain(HWND control) {
  std::vector<ControlEntry> chain;
  for (HWND h = control; h && ::IsWindow(h) && chain.size() < 64;) {
    wchar_t cls[256] = {};
    ::GetClassNameW(h, cls, 256);
    chain.push_back({cls, ui::ControlName(h)});
    if (!(::GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) break;
    h = ::GetParent(h);
  }
  return chain;
}

uint64_t NowFileTime() {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

std::wstring DateTimeText(uint64_t fileTimeUtc) {
  FILETIME utc{static_cast<DWORD>(fileTimeUtc), static_cast<DWORD>(fileTimeUtc >> 32)}, local{};
  SYSTEMTIME st{};
  if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &st)) return L"";
  wchar_t date[128] = {}, time[128] = {};
  ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128);
  ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, 128);
  return std::wstring(date) + L" " + time;
}

}  // namespace errors
