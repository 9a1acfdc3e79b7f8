/*
 * Checks the error-report fact readers against the real running process, machine and operating
 * system rather than fakes. The facts covered are module version resources, the loaded-module
 * list, processor facts, the OS version and the naming of a control's parent chain. It also covers
 * how C++ exceptions and structured faults become ErrorInfo, and how ResolveStack turns recorded
 * frames into module and function names. Fixture files are found in the test executable's own
 * folder through BesideTests.
 */
#include "errors/system_facts.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "errors/app_error.h"
#include "errors/exception_dialog.h"
#include "ui/controls.h"
#include "ui/window.h"

namespace errors {
namespace {

// Builds a path from the running executable's full path, cut after its last backslash, with name
// appended. For example, "C:\b\test_errors.exe" and "x.dll" give "C:\b\x.dll". With no backslash,
// npos plus one wraps to 0, so the result is just name.
std::wstring BesideTests(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

TEST(ModuleVersion, VersionStringsOrNone) {
  ModuleEntry library;
  ReadModuleVersion(BesideTests(L"fixture_library.dll"), library);
  ASSERT_TRUE(library.hasVersion);
  EXPECT_EQ(std::vector<int>(library.version, library.version + 4), (std::vector<int>{3, 0, 0, 0}));
  EXPECT_EQ(library.fileVersion, L"3.0");
  EXPECT_EQ(library.description, L"动态库说明");

  ModuleEntry bare;
  // hasVersion is set beforehand so the test shows the reader clears it, and doesn't just leave
  // the default.
  bare.hasVersion = true;
  ReadModuleVersion(BesideTests(L"fixture_unversioned.exe"), bare);
  EXPECT_FALSE(bare.hasVersion);
}

TEST(LoadedModules, OwnModulesWithLoadAddressPathAndVersion) {
  // Loaded here so it is in the module snapshot, then freed at the end of the test.
  HMODULE library = ::LoadLibraryW(BesideTests(L"fixture_library.dll").c_str());
  ASSERT_NE(library, nullptr);
  const auto modules = ReadLoadedModules();
  ASSERT_TRUE(modules.has_value());
  // Looks up a module by comparing its recorded load address with the handle's numeric value.
  auto find = [&](HMODULE h) {
    return std::find_if(modules->begin(), modules->end(),
                        [&](const ModuleEntry& m) { return m.loadAddress == reinterpret_cast<uintptr_t>(h); });
  };
  const auto exe = find(::GetModuleHandleW(nullptr));
  ASSERT_NE(exe, modules->end());
  EXPECT_EQ(exe->path, BesideTests(L"test_errors.exe"));
  // The test executable itself has no version resource.
  EXPECT_FALSE(exe->hasVersion);
  const auto dll = find(library);
  ASSERT_NE(dll, modules->end());
  EXPECT_EQ(dll->path, BesideTests(L"fixture_library.dll"));
  EXPECT_EQ(dll->description, L"动态库说明");
  // A system DLL is listed too, so the list covers every module in the process and not only this
  // program's files.
  EXPECT_NE(find(::GetModuleHandleW(L"kernel32.dll")), modules->end());
  ::FreeLibrary(library);
}

TEST(Processor, FactsOfThisMachine) {
  const ProcessorFacts cpu = ReadProcessor();
  EXPECT_FALSE(cpu.manufacturer.empty());
  EXPECT_FALSE(cpu.name.empty());
  EXPECT_TRUE(cpu.mmx);  // every processor that runs this build has it
  EXPECT_FALSE(cpu.fdivBug);
  EXPECT_FALSE(HasFdivBug());
}

// This test needs write access to the machine-wide hive. It saves any existing ~MHz value and puts
// it back afterwards, or deletes the value if there was none. A failed EXPECT doesn't return, so
// the restore still runs; the only early return comes before anything has changed.
TEST(Processor, ClockFrequencyFromTheRegistry) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  DWORD saved = 0, size = sizeof saved;
  const bool had =
      ::RegQueryValueExW(key, L"~MHz", nullptr, nullptr, reinterpret_cast<BYTE*>(&saved), &size) == ERROR_SUCCESS;
  const DWORD mhz = 2793;
  ::RegSetValueExW(key, L"~MHz", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mhz), sizeof mhz);
  EXPECT_EQ(ReadProcessor().mhz, 2793u);
  if (had)
    ::RegSetValueExW(key, L"~MHz", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved), sizeof saved);
  else
    ::RegDeleteValueW(key, L"~MHz");
  ::RegCloseKey(key);
}

// Compares against GetVersionExW field by field. Expecting NT and a workstation product type means
// this test fails on server editions.
TEST(OsVersion, MatchesTheVersionQuery) {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)));
  const OsVersionInputs os = ReadOsVersion();
  EXPECT_EQ(os.platform, OsVersionInputs::Platform::WindowsNT);
  EXPECT_EQ(os.major, info.dwMajorVersion);
  EXPECT_EQ(os.minor, info.dwMinorVersion);
  EXPECT_EQ(os.build, info.dwBuildNumber);
  EXPECT_EQ(os.servicePack, info.szCSDVersion);
  EXPECT_EQ(os.productType, OsVersionInputs::ProductType::Workstation);
}

// noinline keeps each function as its own frame, so its name can show up in the resolved stack.
__attribute__((noinline)) void RaiseFromNamedPlace() { RaiseOsError(ERROR_ACCESS_DENIED); }
__attribute__((noinline)) void ThrowFromNamedPlace() { throw FileError(FileError::Kind::Open, L"x", 2); }

// The exception address is where the error was raised, not inside the error's own constructors.
TEST(DescribedErrors, AddressIsWhereTheErrorWasRaised) {
  // The unary plus turns the capture-less lambda into a plain function pointer, so both list
  // elements have the same type.
  for (auto raise : {&ThrowFromNamedPlace, +[] { throw AppError(L"plain"); }}) {
    try {
      raise();
    } catch (...) {
      const ErrorInfo info = DescribeError(std::current_exception());
      const auto entries = ResolveStack(info.frames);
      ASSERT_FALSE(entries.empty());
      // The first resolved frame must not lie in any member whose name contains "Error::", such as
      // the error classes' constructors.
      EXPECT_EQ(entries.front().function.find(L"Error::"), std::wstring::npos) << entries.front().function;
    }
  }
  try {
    ThrowFromNamedPlace();
  } catch (...) {
    const auto entries = ResolveStack(DescribeError(std::current_exception()).frames);
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.front().function.find(L"ThrowFromNamedPlace"), std::wstring::npos) << entries.front().function;
  }
}

TEST(DescribedErrors, ClassAddressAndStackList) {
  ErrorInfo own;
  try {
    RaiseFromNamedPlace();
  } catch (...) {
    own = DescribeError(std::current_exception());
  }
  EXPECT_EQ(own.className, L"OsError");
  // rfind with start position 0 returning 0 is a starts-with test on the message.
  EXPECT_EQ(own.message.rfind(L"System Error.  Code: 5.\r\n", 0), 0u);
  ASSERT_FALSE(own.frames.empty());
  ASSERT_TRUE(own.recordedAt.has_value());
  // For errors this program raises, the reported address is the first recorded frame.
  EXPECT_EQ(own.address, reinterpret_cast<uintptr_t>(own.frames.front()));
  // The recorded stack passes through the function that raised it, inside this
  // program.
  const auto entries = ResolveStack(own.frames);
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const StackEntry& e) {
    return e.module == L"test_errors.exe" && e.function.find(L"RaiseFromNamedPlace") != std::wstring::npos;
  }));
  const auto exeBase = reinterpret_cast<uintptr_t>(::GetModuleHandleW(nullptr));
  for (const auto& e : entries) {
    if (e.module == L"test_errors.exe") {
      // Each frame inside the executable must resolve to the executable's base plus its module
      // offset.
      EXPECT_EQ(e.address - e.moduleOffset, exeBase);
    }
  }

  // Exceptions not raised through this program's error types keep their type name and what() text.
  // A non-std payload such as int gets the fixed unknown-error text, and none of them has frames,
  // a recording time or an address.
  const struct {
    std::exception_ptr error;
    const wchar_t* className;
    const wchar_t* message;
  } foreign[] = {
      {std::make_exception_ptr(std::runtime_error("磁盘已满")), L"std::runtime_error", L"磁盘已满"},
      {std::make_exception_ptr(std::out_of_range("index")), L"std::out_of_range", L"index"},
      {std::make_exception_ptr(42), L"int", L"未知错误"},
  };
  for (const auto& c : foreign) {
    const ErrorInfo info = DescribeError(c.error);
    EXPECT_EQ(info.className, c.className);
    EXPECT_EQ(info.message, c.message);
    EXPECT_TRUE(info.frames.empty());
    EXPECT_FALSE(info.recordedAt.has_value());
    EXPECT_EQ(info.address, 0u);
  }
}

TEST(DescribedFaults, AccessViolationTextAndStack) {
  // A real context is captured so the stack walk has this test and its callers to report; only the
  // exception record is made up.
  CONTEXT context{};
  ::RtlCaptureContext(&context);
  EXCEPTION_RECORD record{};
  record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
  record.ExceptionAddress = reinterpret_cast<void*>(0x00401A2B);
  record.NumberParameters = 2;
  // Parameter 0 selects read or write, and parameter 1 is the target address, shown as eight hex
  // digits in the message.
  record.ExceptionInformation[0] = 1;  // write
  record.ExceptionInformation[1] = 0x10;
  const ErrorInfo info = DescribeFault(record, context, ::GetCurrentThread());
  EXPECT_EQ(info.className, L"AccessViolation");
  EXPECT_EQ(info.message, L"Access violation at address 00401A2B. Write of address 00000010");
  EXPECT_EQ(info.address, 0x00401A2Bu);
  ASSERT_GE(info.frames.size(), 2u);  // the place in this test, then its callers
  EXPECT_TRUE(info.recordedAt.has_value());

  // An unrecognised code becomes an ExternalException whose message shows the code in hex.
  record.ExceptionCode = 0xE0001234;
  record.NumberParameters = 0;
  const ErrorInfo other = DescribeFault(record, context, ::GetCurrentThread());
  EXPECT_EQ(other.className, L"ExternalException");
  EXPECT_EQ(other.message, L"External exception E0001234");
}

// A top-level window with one named child, to read the focus chain back.
class ChainForm : public ui::Window<ChainForm> {
 public:
  // Makes a top-level window holding a STATIC panel, which holds a BUTTON, and gives each of the
  // three a name through SetControlName.
  ChainForm() {
    CreateWindowOf(L"VantorelChainForm", L"chain", WS_OVERLAPPEDWINDOW, 0, 0, 0, 300, 200, nullptr);
    ui::SetControlName(hwnd(), L"TMainForm");
    panel = ui::CreateControl(L"STATIC", L"", WS_VISIBLE, 0, 0, 200, 100, hwnd(), 1);
    ui::SetControlName(panel, L"BottomPanel");
    button = ui::CreateControl(L"BUTTON", L"x", WS_VISIBLE, 0, 0, 50, 20, panel, 2);
    ui::SetControlName(button, L"OkBtn");
  }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return DefaultHandling(msg, wp, lp); }
  HWND panel = nullptr, button = nullptr;
};

// The chain starts at the control and climbs through its parents. Each entry holds the class name
// as the system reports it, so "BUTTON" reads back as "Button". A null handle gives an empty
// chain.
TEST(FocusChain, FromTheControlUpThroughItsParents) {
  ChainForm form;
  const auto chain = ControlChain(form.button);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0].className, L"Button");
  EXPECT_EQ(chain[0].name, L"OkBtn");
  EXPECT_EQ(chain[1].className, L"Static");
  EXPECT_EQ(chain[1].name, L"BottomPanel");
  EXPECT_EQ(chain[2].className, L"VantorelChainForm");
  EXPECT_EQ(chain[2].name, L"TMainForm");
  EXPECT_TRUE(ControlChain(nullptr).empty());
}

}  // namespace
}  // namespace errors
