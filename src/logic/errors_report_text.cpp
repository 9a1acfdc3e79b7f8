/*
 * Builds each part of the error report as plain text from value structs: the header, the system,
 * stack, module and focus-chain sections, and the clipboard and log-file forms. ReportLines
 * collects the sections through a helper that adds a separator only after a section that wrote
 * something. JoinLines then makes the lines into CR LF text. All number formatting goes through
 * Format, and ToCrLf makes the line breaks uniform for the message and the log.
 */
#include "logic/errors_report_text.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>

namespace errors {
namespace {

// vswprintf returns a negative value, not the length it needs, when the output does not fit. So
// the buffer doubles until the count fits with room for the terminator, and va_start runs again
// each time because a used va_list cannot be read twice.
std::wstring Format(const wchar_t* format, ...) {
  std::wstring out(256, L'\0');
  for (;;) {
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(out.data(), out.size(), format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < out.size()) {
      out.resize(n);
      return out;
    }
    out.resize(out.size() * 2);
  }
}

constexpr wchar_t kBlankPrefix[] = L"           ";  // 11 blanks: the width of "<%.8x> "

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::wstring ToCrLf(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r') {
      out += L"\r\n";
      // A CR LF pair counts as one break: "a\r\nb" gives one break, while "a\r\rb" gives two.
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else if (c == L'\n') {
      out += L"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::wstring AddressText(uint64_t value) {
  // 0x1234 gives "00001234"; 0x100000000 needs more than eight digits and gives
  // "0000000100000000".
  return Format(L"%0*llX", value > 0xFFFFFFFFu ? 16 : 8, static_cast<unsigned long long>(value));
}

std::wstring MessageText(const std::wstring& message) {
  std::wstring text = message;
  // A full-width full stop already ends the sentence.
  if (text.empty() || (text.back() != L'.' && text.back() != L'\u3002')) text += L'.';
  return ToCrLf(text);
}

std::wstring SeparatorLine() { return std::wstring(100, L'-'); }

std::vector<std::wstring> HeaderLines(const std::wstring& className, uintptr_t address,
                                      const std::optional<std::wstring>& thread) {
  std::vector<std::wstring> lines;
  lines.push_back(L"Exception class: " + className);
  if (thread)
    lines.push_back(L"Thread: " + *thread);
  else
    lines.push_back(L"Exception address: " + AddressText(address));
  lines.push_back(SeparatorLine());
  return lines;
}

std::wstring OsName(const OsVersionInputs& os) {
  using P = OsVersionInputs::Platform;
  // The first CSD character, or NUL when the text is empty, which matches none of the 9x suffix
  // letters.
  const wchar_t csd = os.servicePack.empty() ? L'\0' : os.servicePack[0];
  if (os.platform == P::Windows9x) {
    if (os.major != 4) return L"";
    switch (os.minor) {
      case 0:
        // 9x version 4.0 with a CSD text of "B" or "C" gives "Windows 95 OSR2".
        return (csd == L'B' || csd == L'C') ? L"Windows 95 OSR2" : L"Windows 95";
      case 10:
        return csd == L'A' ? L"Windows 98 SE" : L"Windows 98";
      case 90:
        return L"Windows ME";
    }
    return L"";
  }
  // Win32s and any unrecognised version give an empty name.
  if (os.platform != P::WindowsNT) return L"";
  const bool workstation = os.productType == OsVersionInputs::ProductType::Workstation;
  switch (os.major) {
    case 3:
      return Format(L"Windows NT 3.%u", os.minor);
    case 4:
      return Format(L"Windows NT 4.%u", os.minor);
    case 5:
      if (os.minor == 0) return L"Windows 2000";
      if (os.minor == 1) return L"Windows XP";
      if (os.minor == 2) {
        // Version 5.2 on a workstation with a 64-bit processor is XP x64; otherwise it is Server
        // 2003, with R2 chosen by the metric.
        if (workstation && os.x64Processor) return L"Windows XP x64";
        return os.serverR2 ? L"Windows Server 2003 \"R2\"" : L"Windows Server 2003";
      }
      return L"";
    case 6:
      if (os.minor == 0) return workstation ? L"Windows Vista" : L"Windows Server \"Longhorn\"";
      return L"";
  }
  return L"";
}

std::wstring ProductTypeName(const OsVersionInputs& os) {
  using T = OsVersionInputs::ProductType;
  if (os.platform != OsVersionInputs::Platform::WindowsNT) return L"";
  // Suite bits as the version query reports them.
  constexpr uint16_t kEnterprise = 0x0002, kDatacenter = 0x0080, kPersonal = 0x0200, kBlade = 0x0400;
  switch (os.productType) {
    case T::Workstation:
      // NT 4 workstations have no Home/Professional split.
      if (os.major == 4) return L"Workstation";
      return (os.suiteMask & kPersonal) ? L"Home Edition" : L"Professional";
    case T::Server:
    case T::DomainController:
      if (os.suiteMask & kDatacenter) return L"Datacenter Server";
      // The enterprise bit on 5.0 is named "Advanced Server"; on later versions it is
      // "Enterprise".
      if (os.suiteMask & kEnterprise) return (os.major == 5 && os.minor == 0) ? L"Advanced Server" : L"Enterprise";
      if (os.suiteMask & kBlade) return L"Web Edition";
      return L"Server";
    case T::None:
      break;
  }
  return L"";
}

std::vector<std::wstring> SystemLines(const SystemFacts& facts) {
  const auto& os = facts.os;
  const auto& cpu = facts.processor;
  const auto& d = facts.display;
  // An empty OS name or product type leaves extra spaces in the line; the build is printed in
  // hexadecimal.
  return {
      Format(L"System   : %ls %ls, Version: %d.%d, Build: %X, \"%ls\"", OsName(os).c_str(), ProductTypeName(os).c_str(),
             static_cast<int>(os.major), static_cast<int>(os.minor), os.build, os.servicePack.c_str()),
      Format(L"Processor: %ls, %ls, %d MHz %ls%ls", cpu.manufacturer.c_str(), cpu.name.c_str(),
             static_cast<int>(cpu.mhz), cpu.mmx ? L"MMX" : L"", cpu.fdivBug ? L" [FDIV Bug]" : L""),
      Format(L"Display  : %dx%d pixels, %d bpp", d.width, d.height, d.bitsPerPixel),
  };
}

// Address 0x401000 in app.exe at offset 0x1000, in function Main at offset 0x10, gives "[00401000]
// app.exe+00001000 Main + 0x10"; the source part needs both a file name and a nonzero line.
std::wstring StackEntryLine(const StackEntry& entry) {
  std::wstring line = L"[" + AddressText(entry.address) + L"] ";
  if (entry.module.empty())
    line += L"<unknown module>";
  else
    line += entry.module + L"+" + AddressText(entry.moduleOffset);
  if (!entry.function.empty())
    line += Format(L" %ls + 0x%llX", entry.function.c_str(), static_cast<unsigned long long>(entry.functionOffset));
  if (!entry.sourceFile.empty() && entry.line) line += Format(L" (%ls, line %u)", entry.sourceFile.c_str(), entry.line);
  return line;
}

std::vector<std::wstring> ModuleLines(std::vector<ModuleEntry> modules) {
  // Takes the modules by value so sorting leaves the caller's list alone; the stable sort keeps
  // the enumeration order for equal load addresses.
  std::stable_sort(modules.begin(), modules.end(),
                   [](const ModuleEntry& a, const ModuleEntry& b) { return a.loadAddress < b.loadAddress; });
  std::vector<std::wstring> lines{L"List of loaded modules:"};
  for (const auto& m : modules) {
    lines.push_back(L"[" + AddressText(m.loadAddress) + L"] " + m.path);
    // A relocated module shows its preferred base in angle brackets; otherwise blanks of the same
    // width keep the version text aligned.
    const std::wstring prefix =
        m.preferredBase != m.loadAddress ? L"<" + AddressText(m.preferredBase) + L"> " : std::wstring(kBlankPrefix);
    if (!m.hasVersion) {
      lines.push_back(prefix + L"(no version info)");
      continue;
    }
    lines.push_back(prefix + Format(L"%u.%u.%u.%u - ", m.version[0], m.version[1], m.version[2], m.version[3]) +
                    m.fileVersion);
    if (!m.description.empty()) lines.push_back(kBlankPrefix + m.description);
  }
  return lines;
}

std::vector<std::wstring> ControlLines(const std::vector<ControlEntry>& chain) {
  std::vector<std::wstring> lines;
  // No focus chain gives no lines, so ReportLines writes neither a section nor its separator.
  if (chain.empty()) return lines;
  lines.push_back(L"Active Controls hierarchy:");
  for (const auto& c : chain) lines.push_back(c.className + L" \"" + c.name + L"\"");
  return lines;
}

std::vector<std::wstring> ReportLines(const ReportInputs& in) {
  std::vector<std::wstring> lines;
  // Skips empty parts, so a separator never stands alone.
  auto section = [&](std::vector<std::wstring> part) {
    if (part.empty()) return;
    lines.insert(lines.end(), part.begin(), part.end());
    lines.push_back(SeparatorLine());
  };
  // With a time recorded, the stack section is written even when the stack is empty.
  if (in.stackTime) {
    std::vector<std::wstring> stack{L"Stack list, generated " + *in.stackTime};
    for (const auto& e : in.stack) stack.push_back(StackEntryLine(e));
    section(std::move(stack));
  }
  section(SystemLines(in.system));
  if (in.modules) section(ModuleLines(*in.modules));
  section(ControlLines(in.focusChain));
  return lines;
}

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& l : lines) text += l + L"\r\n";
  return text;
}

std::wstring ClipboardText(const std::wstring& message, const std::wstring& details) {
  std::wstring text = message;
  // "Failed" gives "Failed\r\n\r\n" followed by the details; "Failed\r\n" gets only the empty
  // line.
  if (!EndsWith(text, L"\r\n")) text += L"\r\n";
  return text + L"\r\n" + details;
}

std::string LogRecord(bool fileEmpty, const std::wstring& dateTime, const std::wstring& report,
                      const logic::TextEncoding& encoding) {
  const std::string rule(100, '=');
  std::string out;
  // The blank line separates this record from the previous one when appending.
  if (!fileEmpty) out += "\r\n";
  std::string date = encoding.ToAnsi(dateTime);
  // Padding to 96 makes "= " + date + " =" exactly 100 wide, like the rule; a longer date is kept
  // whole.
  if (date.size() < 96) date.resize(96, ' ');
  out += rule + "\r\n= " + date + " =\r\n" + rule + "\r\n";
  // Split the report at any line break; a final break does not start another line.
  const std::wstring text = ToCrLf(report);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == L' ' || line.back() == L'\t')) line.pop_back();
    out += encoding.ToAnsi(line) + "\r\n";
    // Skips the CR LF; after a last line with no break, start passes the end and the loop stops.
    start = end + 2;
  }
  return out;
}

}  // namespace errors
