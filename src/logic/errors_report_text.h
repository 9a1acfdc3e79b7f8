// The text of the error report: message rule, header, the four detail sections, clipboard and
// log forms. Pure functions over plain values, so every line can be checked with known inputs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logic/text_encoding.h"

namespace errors {

// An address as eight upper-case hexadecimal digits (sixteen when it needs more, on 64-bit).
std::wstring AddressText(uint64_t value);

// The message as the dialog shows it: a "." appended unless it ends with one, line breaks as CR LF.
std::wstring MessageText(const std::wstring& message);
// Any mix of LF, CR and CR LF line breaks turned into CR LF.
std::wstring ToCrLf(const std::wstring& text);

// 100 minus signs: closes the header and every section that wrote something.
std::wstring SeparatorLine();

// "Exception class: ..." then "Exception address: ..." or, for a thread error, "Thread: ...",
// then the separator.
std::vector<std::wstring> HeaderLines(const std::wstring& className, uintptr_t address,
                                      const std::optional<std::wstring>& thread);

// What the version query returns, in the form the name table needs.
struct OsVersionInputs {
  enum class Platform { Win32s, Windows9x, WindowsNT };
  Platform platform = Platform::WindowsNT;
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
  std::wstring servicePack;  // the CSD text; on 9x its first letter marks OSR2 and SE
  enum class ProductType { None, Workstation, DomainController, Server };
  ProductType productType = ProductType::None;
  uint16_t suiteMask = 0;     // VER_SUITE_* bits
  bool x64Processor = false;  // a 64-bit processor architecture (XP x64 and 2003 share 5.2)
  bool serverR2 = false;      // the system metric that tells 2003 R2 from 2003
};
std::wstring OsName(const OsVersionInputs& os);
std::wstring ProductTypeName(const OsVersionInputs& os);

struct ProcessorFacts {
  std::wstring manufacturer;
  std::wstring name;
  uint32_t mhz = 0;
  bool mmx = false;
  bool fdivBug = false;
};
struct DisplayFacts {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // bits per pixel times colour planes
};
struct SystemFacts {
  OsVersionInputs os;
  ProcessorFacts processor;
  DisplayFacts display;
};
// "System   : ...", "Processor: ...", "Display  : ...".
std::vector<std::wstring> SystemLines(const SystemFacts& facts);

// One stack entry as resolved by the debug helper; empty fields were not available.
struct StackEntry {
  uintptr_t address = 0;
  std::wstring module;  // file name of the module holding the address
  uintptr_t moduleOffset = 0;
  std::wstring function;
  uintptr_t functionOffset = 0;
  std::wstring sourceFile;
  uint32_t line = 0;
};
std::wstring StackEntryLine(const StackEntry& entry);

struct ModuleEntry {
  uintptr_t loadAddress = 0;
  uintptr_t preferredBase = 0;
  std::wstring path;
  bool hasVersion = false;
  uint16_t version[4] = {0, 0, 0, 0};  // binary file version, most significant first
  std::wstring fileVersion;            // the "FileVersion" string
  std::wstring description;            // the "FileDescription" string
};
// "List of loaded modules:" and two or three lines per module, in ascending load address.
std::vector<std::wstring> ModuleLines(std::vector<ModuleEntry> modules);

// One control of the focus chain: its window class and the name it is known by.
struct ControlEntry {
  std::wstring className;
  std::wstring name;
};
std::vector<std::wstring> ControlLines(const std::vector<ControlEntry>& chain);

// Everything the details report is built from; an absent part writes no section.
struct ReportInputs {
  std::optional<std::wstring> stackTime;  // set when a stack list was recorded
  std::vector<StackEntry> stack;
  SystemFacts system;
  std::optional<std::vector<ModuleEntry>> modules;  // absent when the modules cannot be listed
  std::vector<ControlEntry> focusChain;             // focused control first
};
// The four sections, each followed by the separator when it wrote anything.
std::vector<std::wstring> ReportLines(const ReportInputs& inputs);

// Lines joined, each ended by CR LF (the way the details text holds them).
std::wstring JoinLines(const std::vector<std::wstring>& lines);

// The clipboard form: the message, CR LF unless it already ends with it, an empty line, the details.
std::wstring ClipboardText(const std::wstring& message, const std::wstring& details);

// One log record in the system code page: a blank line first unless the file is empty, the
// framed date line, then the report with trailing blanks removed and every line ended by CR LF.
std::string LogRecord(bool fileEmpty, const std::wstring& dateTime, const std::wstring& report,
                      const logic::TextEncoding& encoding);

}  // namespace errors
