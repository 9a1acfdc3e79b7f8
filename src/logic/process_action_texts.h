// The questions and messages of the process actions, and the rules that enable them.
#pragma once
#include <cstdint>
#include <string>

namespace logic {

std::wstring TerminateQuestion(const std::wstring& processName);
std::wstring RestartQuestion(const std::wstring& processName);
std::wstring DeleteQuestion(const std::wstring& processName);
std::wstring RestartFailedMessage(const std::wstring& path);
// The first deletion attempt's report.
std::wstring DeleteFirstAttemptMessage(const std::wstring& path, bool deleted);
// The final report: errorCode 0 is success.
std::wstring DeleteResultMessage(const std::wstring& path, uint32_t errorCode);

inline constexpr wchar_t kCantOpenForTerminate[] = L"Can't open this process for terminate.";
inline constexpr wchar_t kTerminateTimeout[] = L"Timeout.";
inline constexpr wchar_t kCouldNotChangePriority[] = L"Couldn't change process priority";

// Terminate1Update (also the priority, heap and memory actions): the process list is the
// active control and has a focused row.
bool Terminate1Enabled(bool processListActive, bool hasFocusedRow);
// FileProperties1Update: the process list or the main window's module list is active.
bool FileProperties1Enabled(bool processListActive, bool moduleListActive);

// The caption of the properties dialog for a row.
std::wstring PropertiesCaption(const std::wstring& processName, const std::wstring& pidText);

}  // namespace logic
