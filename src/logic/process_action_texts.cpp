/*
 * Builds the confirmation questions and result messages for terminating, restarting and deleting a
 * process. It also decides, from which list control is active, whether the terminate and
 * file-properties actions are enabled.
 */
#include "logic/process_action_texts.h"

namespace logic {

std::wstring TerminateQuestion(const std::wstring& processName) {
  return L"Do you really want to kill process \"" + processName + L"\" ?";
}

std::wstring RestartQuestion(const std::wstring& processName) {
  return L" 您确定要重新开始吗？<" + processName + L">\n";
}

std::wstring DeleteQuestion(const std::wstring& processName) { return L"你想要终止吗 \"" + processName + L"\" ?"; }

std::wstring RestartFailedMessage(const std::wstring& path) { return L"无法运行" + path; }

std::wstring DeleteFirstAttemptMessage(const std::wstring& path, bool deleted) {
  // deleted chooses between the done suffix and the still-trying suffix.
  return path + (deleted ? L" 删除 OK" : L" 删除...");
}

std::wstring DeleteResultMessage(const std::wstring& path, uint32_t errorCode) {
  // Any non-zero code is appended in decimal.
  if (errorCode == 0) return path + L" 成功删除！";
  return path + L" 未删除，错误=" + std::to_wstring(errorCode);
}

// Both conditions are needed: an active list with no focused row leaves the action disabled.
bool Terminate1Enabled(bool processListActive, bool hasFocusedRow) { return processListActive && hasFocusedRow; }

bool FileProperties1Enabled(bool processListActive, bool moduleListActive) {
  // Either active list is enough.
  return processListActive || moduleListActive;
}

std::wstring PropertiesCaption(const std::wstring& processName, const std::wstring& pidText) {
  return processName + L" Pid:" + pidText + L" 文件属性";
}

}  // namespace logic
