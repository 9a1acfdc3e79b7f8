/*
 * Checks the pure text builders behind the error report. These cover message normalisation, the
 * header, OS and product naming, and the system, module and stack sections, plus the assembled
 * report, clipboard text and log record. Each builder is fed hand-built structs and compared with
 * exact lines, so widths, hex padding and separators are all pinned. kSep is the 100-dash line
 * that closes each section, and the log record is encoded through the test encoding from
 * text_encoding_fake.h.
 */
#include "logic/errors_report_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_encoding_fake.h"

namespace errors {
namespace {

using Lines = std::vector<std::wstring>;
const std::wstring kSep(100, L'-');

// Lone \n and \r become \r\n, a full stop is added unless the text already ends with one, so an
// empty message becomes ".", and a trailing break stays in front of the added stop.
TEST(MessageText, FullStopAndLineBreaks) {
  const struct {
    const wchar_t* message;
    const wchar_t* shown;
  } cases[] = {
      {L"Access denied", L"Access denied."},
      {L"Access denied.", L"Access denied."},
      {L"", L"."},
      {L"第一行\n第二行", L"第一行\r\n第二行."},
      {L"one\rtwo\r\nthree.", L"one\r\ntwo\r\nthree."},
      {L"System Error.  Code: 5.\r\n拒绝访问。", L"System Error.  Code: 5.\r\n拒绝访问。"},
      {L"ends with a break\n", L"ends with a break\r\n."},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageText(c.message), c.shown) << c.message;
}

// The address is printed as eight uppercase hex digits, zero-padded, and a thread description
// replaces the address line.
TEST(ReportHeader, ClassThenAddressOrThreadThenSeparator) {
  EXPECT_EQ(HeaderLines(L"OsError", 0x0040ABCD, std::nullopt),
            (Lines{L"Exception class: OsError", L"Exception address: 0040ABCD", kSep}));
  EXPECT_EQ(HeaderLines(L"std::runtime_error", 0, std::nullopt),
            (Lines{L"Exception class: std::runtime_error", L"Exception address: 00000000", kSep}));
  EXPECT_EQ(HeaderLines(L"FileError", 0x1234, std::wstring(L"ID=296, 刷新线程")),
            (Lines{L"Exception class: FileError", L"Thread: ID=296, 刷新线程", kSep}));
}

// Service-pack letters refine 9x names: B or C gives OSR2 and A on 4.10 gives SE. On 5.2, an x64
// workstation becomes XP x64 and R2 is quoted. Unknown NT versions and Win32s give an empty name,
// though 6.1 still gets its product type. Datacenter wins over enterprise, which names Advanced
// Server on 2000 but Enterprise on 2003.
TEST(OsNames, NameAndProductTypeByVersion) {
  using P = OsVersionInputs::Platform;
  using T = OsVersionInputs::ProductType;
  constexpr uint16_t kEnterprise = 0x0002, kDatacenter = 0x0080, kPersonal = 0x0200, kBlade = 0x0400;
  const struct {
    P platform;
    uint32_t major, minor;
    const wchar_t* csd;
    T type;
    uint16_t suite;
    bool x64, r2;
    const wchar_t* name;
    const wchar_t* product;
  } cases[] = {
      {P::Windows9x, 4, 0, L"", T::None, 0, false, false, L"Windows 95", L""},
      {P::Windows9x, 4, 0, L"B", T::None, 0, false, false, L"Windows 95 OSR2", L""},
      {P::Windows9x, 4, 0, L"C", T::None, 0, false, false, L"Windows 95 OSR2", L""},
      {P::Windows9x, 4, 10, L"", T::None, 0, false, false, L"Windows 98", L""},
      {P::Windows9x, 4, 10, L"A", T::None, 0, false, false, L"Windows 98 SE", L""},
      {P::Windows9x, 4, 90, L"", T::None, 0, false, false, L"Windows ME", L""},
      {P::WindowsNT, 3, 51, L"Service Pack 5", T::None, 0, false, false, L"Windows NT 3.51", L""},
      {P::WindowsNT, 4, 0, L"Service Pack 6", T::Workstation, 0, false, false, L"Windows NT 4.0", L"Workstation"},
      {P::WindowsNT, 4, 0, L"", T::Server, 0, false, false, L"Windows NT 4.0", L"Server"},
      {P::WindowsNT, 5, 0, L"", T::Workstation, 0, false, false, L"Windows 2000", L"Professional"},
      {P::WindowsNT, 5, 0, L"", T::Server, kEnterprise, false, false, L"Windows 2000", L"Advanced Server"},
      {P::WindowsNT, 5, 0, L"", T::DomainController, kDatacenter | kEnterprise, false, false, L"Windows 2000",
       L"Datacenter Server"},
      {P::WindowsNT, 5, 1, L"Service Pack 2", T::Workstation, kPersonal, false, false, L"Windows XP", L"Home Edition"},
      {P::WindowsNT, 5, 1, L"", T::Workstation, 0, false, false, L"Windows XP", L"Professional"},
      {P::WindowsNT, 5, 2, L"", T::Workstation, 0, true, false, L"Windows XP x64", L"Professional"},
      {P::WindowsNT, 5, 2, L"", T::Server, kEnterprise, true, false, L"Windows Server 2003", L"Enterprise"},
      {P::WindowsNT, 5, 2, L"", T::Server, kBlade, false, false, L"Windows Server 2003", L"Web Edition"},
      {P::WindowsNT, 5, 2, L"", T::Server, 0, false, true, L"Windows Server 2003 \"R2\"", L"Server"},
      {P::WindowsNT, 6, 0, L"", T::Workstation, 0, false, false, L"Windows Vista", L"Professional"},
      {P::WindowsNT, 6, 0, L"", T::Server, 0, false, false, L"Windows Server \"Longhorn\"", L"Server"},
      {P::WindowsNT, 6, 1, L"Service Pack 1", T::Workstation, 0, false, false, L"", L"Professional"},
      {P::Win32s, 1, 0, L"", T::None, 0, false, false, L"", L""},
  };
  for (const auto& c : cases) {
    OsVersionInputs os;
    os.platform = c.platform;
    os.major = c.major;
    os.minor = c.minor;
    os.servicePack = c.csd;
    os.productType = c.type;
    os.suiteMask = c.suite;
    os.x64Processor = c.x64;
    os.serverR2 = c.r2;
    EXPECT_EQ(OsName(os), c.name) << c.major << "." << c.minor << " " << c.name;
    EXPECT_EQ(ProductTypeName(os), c.product) << c.major << "." << c.minor << " " << c.name;
  }
}

// The build is printed in hex, so 2600 becomes A28, and the service pack is quoted. The processor
// line lists vendor, name and MHz, then MMX when flagged. The FDIV flag appends "[FDIV Bug]" after
// two spaces when MMX is absent.
TEST(SystemSection, ThreeLinesFromKnownFacts) {
  SystemFacts facts;
  facts.os.platform = OsVersionInputs::Platform::WindowsNT;
  facts.os.major = 5;
  facts.os.minor = 1;
  facts.os.build = 2600;
  facts.os.servicePack = L"Service Pack 3";
  facts.os.productType = OsVersionInputs::ProductType::Workstation;
  facts.processor = {L"Intel", L"Pentium(R) 4 CPU 2.80GHz", 2793, true, false};
  facts.display = {1024, 768, 32};
  EXPECT_EQ(SystemLines(facts), (Lines{L"System   : Windows XP Professional, Version: 5.1, Build: "
                                       L"A28, \"Service Pack 3\"",
                                       L"Processor: Intel, Pentium(R) 4 CPU 2.80GHz, 2793 MHz MMX",
                                       L"Display  : 1024x768 pixels, 32 bpp"}));
  facts.processor = {L"Intel", L"Pentium", 60, false, true};
  EXPECT_EQ(SystemLines(facts)[1], L"Processor: Intel, Pentium, 60 MHz  [FDIV Bug]");
}

// Leaves version info unset, so such modules print "(no version info)".
ModuleEntry Module(uintptr_t load, uintptr_t base, const wchar_t* path) {
  ModuleEntry m;
  m.loadAddress = load;
  m.preferredBase = base;
  m.path = path;
  return m;
}

TEST(ModulesSection, AscendingLoadAddressWithBaseAndVersionLines) {
  ModuleEntry kernel = Module(0x7B800000, 0x7B800000, L"C:\\windows\\system32\\kernel32.dll");
  kernel.hasVersion = true;
  kernel.version[0] = 5;
  kernel.version[1] = 1;
  kernel.version[2] = 2600;
  kernel.version[3] = 5512;
  kernel.fileVersion = L"5.1.2600.5512 (xpsp.080413-2111)";
  kernel.description = L"Windows NT BASE API Client DLL";
  ModuleEntry moved = Module(0x00A30000, 0x10000000, L"C:\\程序\\插件.dll");
  moved.hasVersion = true;
  moved.version[0] = 3;
  moved.fileVersion = L"3.0";
  ModuleEntry exe = Module(0x00400000, 0x00400000, L"C:\\程序\\vantorel.exe");
  ModuleEntry movedBare = Module(0x00B00000, 0x00C00000, L"C:\\x.dll");

  EXPECT_EQ(ModuleLines({kernel, moved, movedBare, exe}),
            (Lines{
                L"List of loaded modules:",
                L"[00400000] C:\\程序\\vantorel.exe",
                L"           (no version info)",
                L"[00A30000] C:\\程序\\插件.dll",
                L"<10000000> 3.0.0.0 - 3.0",
                L"[00B00000] C:\\x.dll",
                L"<00C00000> (no version info)",
                L"[7B800000] C:\\windows\\system32\\kernel32.dll",
                L"           5.1.2600.5512 - 5.1.2600.5512 (xpsp.080413-2111)",
                L"           Windows NT BASE API Client DLL",
            }));
}

// Each line gives the address, then module plus offset in eight hex digits, then the symbol with
// "+ 0x" displacement, then file and line when a file is known. A missing symbol ends the line
// after the offset, and a missing module prints <unknown module>.
TEST(StackSection, EntryRendering) {
  const struct {
    StackEntry entry;
    const wchar_t* line;
  } cases[] = {
      {{0x00401A2B, L"vantorel.exe", 0x1A2B, L"app::TMainForm::Terminate1Execute()", 0x3F, L"main_form.cpp", 812},
       L"[00401A2B] vantorel.exe+00001A2B app::TMainForm::Terminate1Execute() "
       L"+ 0x3F (main_form.cpp, line 812)"},
      {{0x7B812345, L"kernel32.dll", 0x12345, L"RaiseException", 0x50, L"", 0},
       L"[7B812345] kernel32.dll+00012345 RaiseException + 0x50"},
      {{0x7B812345, L"kernel32.dll", 0x12345, L"", 0, L"", 0}, L"[7B812345] kernel32.dll+00012345"},
      {{0x00000010, L"", 0, L"", 0, L"", 0}, L"[00000010] <unknown module>"},
  };
  for (const auto& c : cases) EXPECT_EQ(StackEntryLine(c.entry), c.line);
}

// Sections come in the order stack, system, modules, focus chain, each closed by kSep. With
// nothing else set, only the three system lines and one separator remain.
TEST(Report, SectionsAndSeparators) {
  ReportInputs in;
  in.system.display = {800, 600, 16};
  // Only the system section: no stack list recorded, modules not listable, no
  // focus.
  const Lines systemOnly = ReportLines(in);
  ASSERT_EQ(systemOnly.size(), 4u);
  EXPECT_EQ(systemOnly[0].rfind(L"System   : ", 0), 0u);
  EXPECT_EQ(systemOnly[3], kSep);

  in.stackTime = L"2024/3/9 14:05:01";
  in.stack = {{0x00401000, L"vantorel.exe", 0x1000, L"", 0, L"", 0}};
  // An engaged but empty module list still produces its heading and separator, unlike the unset
  // default.
  in.modules = std::vector<ModuleEntry>{};
  in.focusChain = {{L"SysListView32", L"ProcessListView"}, {L"#32770", L""}, {L"VantorelMain", L"TMainForm"}};
  EXPECT_EQ(ReportLines(in), (Lines{
                                 L"Stack list, generated 2024/3/9 14:05:01",
                                 L"[00401000] vantorel.exe+00001000",
                                 kSep,
                                 systemOnly[0],
                                 systemOnly[1],
                                 L"Display  : 800x600 pixels, 16 bpp",
                                 kSep,
                                 L"List of loaded modules:",
                                 kSep,
                                 L"Active Controls hierarchy:",
                                 L"SysListView32 \"ProcessListView\"",
                                 L"#32770 \"\"",
                                 L"VantorelMain \"TMainForm\"",
                                 kSep,
                             }));
}

// The clipboard text is the message, one empty line, then the details; a message that already ends
// in CRLF gets no second break, and empty inputs still give the two breaks.
TEST(ClipboardForm, MessageEmptyLineDetails) {
  EXPECT_EQ(ClipboardText(L"Access denied.", L"Exception class: OsError\r\n"),
            L"Access denied.\r\n\r\nException class: OsError\r\n");
  EXPECT_EQ(ClipboardText(L"Access denied.\r\n", L"D\r\n"), L"Access denied.\r\n\r\nD\r\n");
  EXPECT_EQ(ClipboardText(L"", L""), L"\r\n\r\n");
}

// The rule is 100 '=' and the date line is "= " plus the date, padded with spaces, then " =". A
// 17-character date gets 79 spaces: 2 + 17 + 79 + 2 = 100. Lines lose trailing spaces and tabs and
// end in CRLF, and empty lines are kept. A false first argument adds a leading CRLF.
TEST(LogRecordText, FramedDateAndTrimmedLines) {
  const logic::TextEncoding& kEncoding = testing_logic::TestEncoding();
  const std::string rule(100, '=');
  const std::string record = LogRecord(true, L"2024/3/9 14:05:01", L"拒绝访问.  \r\n\r\nline two\t \nlast", kEncoding);
  const std::string date = "= 2024/3/9 14:05:01" + std::string(96 - 17, ' ') + " =";
  // Guards the expected string's own arithmetic before it is compared.
  ASSERT_EQ(date.size(), 100u);
  // The report's Chinese is written in the ANSI code page.
  EXPECT_EQ(record, rule + "\r\n" + date + "\r\n" + rule + "\r\n" + kEncoding.ToAnsi(L"拒绝访问.") + "\r\n\r\n" +
                        "line two\r\nlast\r\n");
  EXPECT_EQ(LogRecord(false, L"d", L"x\r\n", kEncoding),
            "\r\n" + rule + "\r\n= d" + std::string(95, ' ') + " =\r\n" + rule + "\r\nx\r\n");
}

}  // namespace
}  // namespace errors
