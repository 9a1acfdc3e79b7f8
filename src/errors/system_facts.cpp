/*
 * Gathers what the error report prints about the running system and the failure: OS version,
 * processor, display, loaded modules with their version resources, resolved stack entries, the
 * focused control chain and time stamps. A stack address gets its function name from the lazily
 * loaded debug helper first. Failing that, the name comes from the module's COFF symbol table,
 * which is read from the file on disk and cached per module, while source lines come only from the
 * debug helper. ResolveStack and WalkStack each hold the helper's single lock for their whole run,
 * so their calls never overlap. The other readers share no state.
 */
#include "errors/system_facts.h"

#include <cpuid.h>
#include <cxxabi.h>
#include <dbghelp.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "logic/process_path_rules.h"
#include "platform/module_path.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "ui/controls.h"

namespace errors {
namespace {

// NUL counts as blank alongside space and tab, so padding in strings built with an explicit length
// is removed too. An all-blank string becomes empty.
std::wstring Trim(std::wstring s) {
  const auto notBlank = [](wchar_t c) { return c != L' ' && c != L'\t' && c != L'\0'; };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
  // Searching over reverse iterators finds the last non-blank character, and base() points just
  // past it, so only trailing blanks are erased.
  s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
  return s;
}

// The debug helper is loaded on first use: it is optional, and its functions are not
// thread-safe, so every call goes through one lock.
class DebugHelp {
 public:
  // The first call loads and initializes the helper, and C++ runs that construction once even when
  // callers race. Later calls return the same object.
  static DebugHelp& Instance() {
    static DebugHelp help;
    return help;
  }
  // Taken by each caller for the whole time it uses the function pointers below.
  std::mutex lock;
  // Each pointer stays null when the DLL or that export is missing, so callers test both ready and
  // the pointer.
  decltype(&::SymFromAddrW) symFromAddr = nullptr;
  decltype(&::SymGetLineFromAddrW64) lineFromAddr = nullptr;
  decltype(&::StackWalk64) stackWalk = nullptr;
  decltype(&::SymFunctionTableAccess64) functionTableAccess = nullptr;
  decltype(&::SymGetModuleBase64) moduleBase = nullptr;
  // True only when SymInitializeW succeeded for the current process.
  bool ready = false;

 private:
  // Every export is looked up by name instead of being linked, so a system without the DLL still
  // runs and simply reports stacks without symbols.
  DebugHelp() {
    module_ = ::LoadLibraryW(L"dbghelp.dll");
    if (!module_) return;
    // Casts through void* so the FARPROC converts to whatever function pointer type the slot has.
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
    // Without SymInitializeW no symbol call may be made, so ready stays false even if other
    // pointers were found.
    if (!initialize) return;
    if (setOptions)
      setOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS);
    ready = initialize(::GetCurrentProcess(), nullptr, TRUE) != FALSE;
  }
  HMODULE module_ = nullptr;  // stays loaded for the rest of the run
};

// Only names starting with _Z go to the demangler; e.g. _Z3foov becomes foo(). Other names, and
// any name the demangler rejects with a nonzero status, come back unchanged. The demangler's
// buffer is malloc'd, hence the free deleter.
std::wstring Demangle(const std::wstring& name) {
  if (name.rfind(L"_Z", 0) != 0) return name;
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(platform::ToUtf8(name).c_str(), nullptr, nullptr, &status), &std::free);
  return status == 0 && plain ? platform::FromUtf8(plain.get()) : name;
}

// Function names from a module's COFF symbol table, which the GNU tool chain leaves in the
// image file unless it is stripped; the debug helper does not read that table.
class CoffSymbols {
 public:
  struct Symbol {
    uintptr_t rva;
    std::string name;
  };

  // The function symbols of a loaded module, read once; empty when the file has no table.
  static const std::vector<Symbol>& Of(HMODULE module) {
    // A module's table is read at most once per handle, and a failed or absent table is cached as
    // empty, so it is not retried. There is no lock here: ResolveStack calls this under the debug
    // helper lock.
    static std::map<HMODULE, std::vector<Symbol>> tables;
    auto found = tables.find(module);
    if (found == tables.end()) found = tables.emplace(module, Read(module)).first;
    return found->second;
  }

  // The function that contains the address (given relative to the module).
  static const Symbol* Find(const std::vector<Symbol>& table, uintptr_t rva) {
    // upper_bound finds the first symbol starting after rva, so the one before it is the last
    // start at or below rva. E.g. starts 0x1000 and 0x1800 with rva 0x1234 give the 0x1000 symbol.
    // An rva before every start, or an empty table, gives nullptr. The table must be sorted by
    // rva.
    auto after = std::upper_bound(table.begin(), table.end(), rva,
                                  [](uintptr_t value, const Symbol& s) { return value < s.rva; });
    return after == table.begin() ? nullptr : &*(after - 1);
  }

 private:
  // The headers are read from the image mapped in memory. The symbol and string tables are read
  // from the file, because PointerToSymbolTable is a file offset.
  static std::vector<Symbol> Read(HMODULE module) {
    std::vector<Symbol> table;
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return table;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return table;
    const DWORD symbolOffset = nt->FileHeader.PointerToSymbolTable;
    const DWORD count = nt->FileHeader.NumberOfSymbols;
    // An offset of 0 or a count of 0 means there is no table. The count cap bounds the buffer
    // allocated below.
    if (symbolOffset == 0 || count == 0 || count > 4'000'000) return table;
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    const int sectionCount = nt->FileHeader.NumberOfSections;

    platform::UniqueHandle file(::CreateFileW(platform::ModuleFileName(module).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                              nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return table;
    // Seeks and reads exactly size bytes; a short read counts as failure.
    auto readAt = [&](DWORD offset, void* into, DWORD size) {
      LARGE_INTEGER at{};
      at.QuadPart = offset;
      DWORD got = 0;
      return ::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) &&
             ::ReadFile(file.get(), into, size, &got, nullptr) && got == size;
    };
    // The string table follows the symbols and starts with its own size.
    std::vector<BYTE> symbols(static_cast<size_t>(count) * IMAGE_SIZEOF_SYMBOL);
    // E.g. 100 symbols of 18 bytes at offset 0x5000 put the string table at 0x5708.
    const DWORD stringOffset = symbolOffset + static_cast<DWORD>(symbols.size());
    DWORD stringSize = 0;
    if (!readAt(symbolOffset, symbols.data(), static_cast<DWORD>(symbols.size())) ||
        !readAt(stringOffset, &stringSize, 4) || stringSize > (64u << 20))
      return table;
    // The buffer is at least 4 bytes, so its first four, the size field, read as zero when the
    // table is not loaded. A size of 4 or less means there are no strings to read.
    std::vector<char> strings(std::max<DWORD>(stringSize, 4), '\0');
    if (stringSize > 4 && !readAt(stringOffset, strings.data(), stringSize)) return table;

    for (DWORD i = 0; i < count; ++i) {
      IMAGE_SYMBOL symbol;
      std::memcpy(&symbol, symbols.data() + static_cast<size_t>(i) * IMAGE_SIZEOF_SYMBOL, sizeof symbol);
      // Only external or static symbols of function type in a real section are kept; section
      // number 0 or below marks undefined, absolute or debug symbols.
      const bool named =
          symbol.StorageClass == IMAGE_SYM_CLASS_EXTERNAL || symbol.StorageClass == IMAGE_SYM_CLASS_STATIC;
      if (ISFCN(symbol.Type) && named && symbol.SectionNumber > 0 && symbol.SectionNumber <= sectionCount) {
        std::string name;
        const auto* shortName = reinterpret_cast<const char*>(symbol.N.ShortName);
        // A name of up to 8 bytes is stored inline and may lack a NUL, hence strnlen with 8. When
        // its first four bytes are zero, the next four are an offset into the string table; that
        // offset is checked against the table size, and the name runs to the next NUL or the
        // table's end.
        if (symbol.N.Name.Short != 0)
          name.assign(shortName, strnlen(shortName, 8));
        else if (symbol.N.Name.Long < strings.size())
          name.assign(strings.data() + symbol.N.Name.Long,
                      strnlen(strings.data() + symbol.N.Name.Long, strings.size() - symbol.N.Name.Long));
        if (!name.empty())
          table.push_back({sections[symbol.SectionNumber - 1].VirtualAddress + symbol.Value, std::move(name)});
      }
      // Auxiliary records follow their symbol; skipping them here, plus the loop's ++i, lands on
      // the next primary symbol.
      i += symbol.NumberOfAuxSymbols;
    }
    // Sorted so that Find can binary search.
    std::sort(table.begin(), table.end(), [](const Symbol& a, const Symbol& b) { return a.rva < b.rva; });
    return table;
  }
};

// Returns an empty string for a missing value, a type other than REG_SZ or a failed read. The
// first query only gets the size. One extra character keeps a NUL at the end even if the value was
// stored without one, and the resize cuts at the first NUL.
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

// Maps a 12-character vendor string to a short maker name. An unknown string comes back as it is,
// converted from the ANSI code page.
std::wstring ManufacturerOf(const std::string& vendor) {
  static const struct {
    const char* id;
    const wchar_t* name;
  } kVendors[] = {
      {"GenuineIntel", L"Intel"}, {"AuthenticAMD", L"AMD"},    {"CyrixInstead", L"Cyrix"},
      {"CentaurHauls", L"VIA"},   {"NexGenDriven", L"NexGen"}, {"GenuineTMx86", L"Transmeta"},
      {"RiseRiseRise", L"Rise"},  {"UMC UMC UMC ", L"UMC"},    {"HygonGenuine", L"Hygon"},
  };
  for (const auto& v : kVendors)
    if (vendor == v.id) return v.name;
  return platform::FromAnsi(vendor);
}

}  // namespace

// RtlGetVersion is used when it exists and returns status 0. Otherwise GetVersionExW is tried with
// the extended structure, then with the basic size. In the basic case the extended fields stay
// zero from the reset, so the product type becomes None.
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
  // Any platform id other than NT or 9x counts as Win32s.
  os.platform = info.dwPlatformId == VER_PLATFORM_WIN32_NT        ? P::WindowsNT
                : info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? P::Windows9x
                                                                  : P::Win32s;
  os.major = info.dwMajorVersion;
  os.minor = info.dwMinorVersion;
  // On the 9x platform the high word of dwBuildNumber carries the major and minor version, so only
  // the low word is the build.
  os.build = os.platform == P::WindowsNT ? info.dwBuildNumber : LOWORD(info.dwBuildNumber);
  os.servicePack = Trim(info.szCSDVersion);
  os.productType = info.wProductType == VER_NT_WORKSTATION         ? T::Workstation
                   : info.wProductType == VER_NT_DOMAIN_CONTROLLER ? T::DomainController
                   : info.wProductType == VER_NT_SERVER            ? T::Server
                                                                   : T::None;
  os.suiteMask = info.wSuiteMask;
  SYSTEM_INFO si{};
  ::GetNativeSystemInfo(&si);
  // GetNativeSystemInfo reports the machine's architecture even for a 32-bit process running under
  // WOW64.
  os.x64Processor = si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                    si.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
  os.serverR2 = ::GetSystemMetrics(SM_SERVERR2) != 0;
  return os;
}

bool HasFdivBug() {
  // The flawed divider returns 1.333739 for this quotient instead of 1.333820; volatile keeps
  // the compiler from folding the division away.
  volatile double x = 4195835.0, y = 3145727.0;
  // With a correct divider, (x / y) * y gives x back up to rounding, so rest is near zero. The
  // flawed quotient falls about 3145727 × 0.000081 ≈ 255 short of x, far outside ±1.
  const double rest = x - (x / y) * y;
  return rest >= 1.0 || rest <= -1.0;
}

// Leaf 0 returns the vendor in EBX, EDX, ECX order: 12 characters plus the zero byte of the
// 13-byte buffer. Bit MMX of leaf 1's EDX gives mmx. The brand string needs leaves up to
// 0x80000004, whose presence leaf 0x80000000 reports. Its three leaves give 16 bytes each, 48 in
// all, and byte 49 stays the terminator.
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
  // The registry always supplies the clock speed. It supplies name and maker only when CPUID gave
  // none, and then the maker is the raw vendor identifier, not mapped through ManufacturerOf.
  platform::UniqueRegKey key;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ,
                      key.put()) == ERROR_SUCCESS) {
    DWORD mhz = 0, size = sizeof mhz, type = 0;
    if (::RegQueryValueExW(key.get(), L"~MHz", nullptr, &type, reinterpret_cast<BYTE*>(&mhz), &size) == ERROR_SUCCESS &&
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
  // Colour depth is bits per pixel times planes. Without a screen DC, bitsPerPixel keeps its
  // default.
  if (dc.get()) d.bitsPerPixel = ::GetDeviceCaps(dc.get(), BITSPIXEL) * ::GetDeviceCaps(dc.get(), PLANES);
  return d;
}

// A braced list runs its initializers left to right, so the three readers run in this order.
SystemFacts ReadSystemFacts() { return {ReadOsVersion(), ReadProcessor(), ReadDisplay()}; }

// hasVersion is cleared first, so any failure leaves the entry without a version. Each version
// DWORD splits into two words; e.g. MS 0x00050002 and LS 0x00030004 give 5.2.3.4.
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
    // Each translation pair is 4 bytes and becomes an 8-hex-digit table name, language then code
    // page; e.g. 0x0409 with 0x04b0 gives 040904b0.
    for (UINT i = 0; i < len / sizeof(Translation); ++i) {
      wchar_t table[16];
      swprintf(table, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
      tables.push_back(table);
    }
  }
  // The fixed tables come after the file's own, and lookUp returns the value from the first table
  // that has the string, cut at len characters or the first NUL.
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

// EnumProcessModules reports in needed the bytes the full list takes. While that exceeds the
// buffer, the buffer grows to fit with 16 spare slots and the call repeats. Any failing call gives
// an empty optional. The final resize keeps only the handles actually returned.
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
    // Replaced by the header's ImageBase when the headers are valid, so the two differ only for a
    // module not loaded at that base.
    m.preferredBase = m.loadAddress;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(h);
    if (dos->e_magic == IMAGE_DOS_SIGNATURE) {
      const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(h) + dos->e_lfanew);
      if (nt->Signature == IMAGE_NT_SIGNATURE) m.preferredBase = static_cast<uintptr_t>(nt->OptionalHeader.ImageBase);
    }
    m.path = platform::ModuleFileName(h);
    ReadModuleVersion(m.path, m);
    modules.push_back(std::move(m));
  }
  return modules;
}

// For each address in order, it finds the module and offset from the loaded module containing the
// address, then the function from the debug helper or else the COFF table, then the file and line
// from the debug helper. Fields not found keep their defaults, and every address yields exactly
// one entry. The lock covers the whole loop, including the COFF cache.
std::vector<StackEntry> ResolveStack(const std::vector<void*>& frames) {
  auto& help = DebugHelp::Instance();
  std::lock_guard<std::mutex> hold(help.lock);
  std::vector<StackEntry> entries;
  for (void* frame : frames) {
    StackEntry e;
    e.address = reinterpret_cast<uintptr_t>(frame);
    HMODULE module = nullptr;
    // With UNCHANGED_REFCOUNT the module is not pinned, so no FreeLibrary is owed.
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             static_cast<const wchar_t*>(frame), &module) &&
        module) {
      e.module = process::FileNamePart(platform::ModuleFileName(module), L"\\/");
      e.moduleOffset = e.address - reinterpret_cast<uintptr_t>(module);
    }
    // A return address points after the call: look up the call itself.
    const DWORD64 lookup = e.address ? e.address - 1 : 0;
    if (help.ready && help.symFromAddr) {
      // Room for the structure plus a 256-character name, as MaxNameLen states.
      alignas(SYMBOL_INFOW) BYTE buffer[sizeof(SYMBOL_INFOW) + 256 * sizeof(wchar_t)] = {};
      auto* symbol = reinterpret_cast<SYMBOL_INFOW*>(buffer);
      symbol->SizeOfStruct = sizeof(SYMBOL_INFOW);
      symbol->MaxNameLen = 256;
      DWORD64 displacement = 0;
      if (help.symFromAddr(::GetCurrentProcess(), lookup, &displacement, symbol)) {
        e.function = Demangle(std::wstring(symbol->Name, wcsnlen(symbol->Name, symbol->MaxNameLen)));
        // The displacement is measured from address − 1, so adding 1 makes it relative to the
        // return address, as in the COFF branch. E.g. a function at 0x401000 and a return address
        // of 0x401025 give a displacement of 0x24 and an offset of 0x25.
        e.functionOffset = static_cast<uintptr_t>(displacement + 1);
      }
    }
    if (e.function.empty() && module) {
      const auto& table = CoffSymbols::Of(module);
      // The symbol is searched with the call address, but the offset below is taken from the
      // return address.
      const uintptr_t rva = static_cast<uintptr_t>(lookup) - reinterpret_cast<uintptr_t>(module);
      if (const auto* symbol = CoffSymbols::Find(table, rva)) {
        std::string name = symbol->name;
#if !defined(_WIN64)
        // 32-bit symbols carry a leading underscore before the (possibly mangled) name.
        if (name.size() > 1 && name[0] == '_') name.erase(0, 1);
#endif
        e.function = Demangle(platform::FromUtf8(name));
        e.functionOffset = e.address - reinterpret_cast<uintptr_t>(module) - symbol->rva;
      }
    }
    if (help.ready && help.lineFromAddr) {
      IMAGEHLP_LINEW64 line{};
      line.SizeOfStruct = sizeof line;
      DWORD displacement = 0;
      if (help.lineFromAddr(::GetCurrentProcess(), lookup, &displacement, &line) && line.FileName) {
        e.sourceFile = process::FileNamePart(line.FileName, L"\\/");
        e.line = line.LineNumber;
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

// The first frame is always the context's instruction pointer, even without the debug helper, so
// maxFrames of 1 or less still yields one frame. The context is copied because StackWalk64
// rewrites it while unwinding. The walk ends at maxFrames, on a failed step or on a zero PC.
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
         help.stackWalk(machine, ::GetCurrentProcess(), thread, &frame, &copy, nullptr, help.functionTableAccess,
                        help.moduleBase, nullptr)) {
    if (frame.AddrPC.Offset == 0) break;
    if (first) {  // the walk starts by reporting the fault address itself
      first = false;
      // Only the first reported frame is compared; a duplicate of the fault address is dropped so
      // it appears once.
      if (reinterpret_cast<void*>(static_cast<uintptr_t>(frame.AddrPC.Offset)) == frames.front()) continue;
    }
    frames.push_back(reinterpret_cast<void*>(static_cast<uintptr_t>(frame.AddrPC.Offset)));
  }
  return frames;
}

// Starts at the control and climbs to the parent while the window has WS_CHILD. The first window
// without it is still included and ends the chain. A null or destroyed handle stops the walk, and
// 64 entries bound it.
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
  // Joins the two FILETIME halves into one count of 100-ns ticks.
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// Splits the ticks back into FILETIME halves, converts them to local time and formats both parts
// in the user's locale, joined by one space. A failed time conversion gives an empty string.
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
