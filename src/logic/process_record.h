// One row of the process list: the twelve texts shown, the PID that keys the row, its icon.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace process {

struct ProcessRecord {
  std::wstring ImageName;
  std::wstring CompanyName;
  std::wstring FileDescription;
  std::wstring ProcessIdText;
  std::wstring ThreadCountText;
  std::wstring MemoryText;
  std::wstring UserName;
  std::wstring CreationText;
  std::wstring DomainName;
  std::wstring ImagePath;
  std::wstring FileVersion;
  std::wstring ProductName;
  uint32_t ProcessId = 0;
  int IconIndex = -1;

  // The eleven sub-item texts in column order (everything after the caption ImageName).
  std::vector<std::wstring> SubItems() const {
    return {CompanyName,  FileDescription, ProcessIdText, ThreadCountText, MemoryText, UserName,
            CreationText, DomainName,      ImagePath,     FileVersion,     ProductName};
  }
};

struct ProcessColumn {
  const wchar_t* caption;
  int width;
};

// Captions and widths of the process list, in display order.
inline constexpr std::array<ProcessColumn, 12> kProcessColumns{{
    {L"进程名称", 150},
    {L"公司名称：", 150},
    {L"说明", 150},
    {L"PID", 70},
    {L"线程", 60},
    {L"内存", 70},
    {L"用户", 100},
    {L"创建", 120},
    {L"域", 120},
    {L"路径", 300},
    {L"版本", 150},
    {L"产品名称", 230},
}};

// Column indexes other parts read by name.
inline constexpr int kProcessNameColumn = 0;
inline constexpr int kProcessPathColumn = 9;

}  // namespace process
