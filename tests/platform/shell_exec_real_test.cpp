// The real shell seam: what the launch hand-offs rely on from the system's shell.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "errors/app_error.h"
#include "launch/run_dialog.h"
#include "launch/shell_handoffs.h"
#include "platform/shell_api.h"
#include "platform/shell_exec.h"

namespace {

// The real shell's answers that the hand-offs rely on: a refused elevated run carries the shell's own error code, and
// the uploader lives under the real Program Files folder.
TEST(RealShell, RefusedElevatedRunRaisesTheShellsErrorAndUploaderIsUnderProgramFiles) {
  platform::Win32ShellExec shell(platform::RealShellApi());
  try {
    const auto missing = std::filesystem::temp_directory_path() / L"no such program.exe";
    launch::RunElevated(shell, nullptr, missing.wstring(), L"");
    ADD_FAILURE() << "a missing program was reported as started";
  } catch (const errors::OsError& e) {
    EXPECT_EQ(e.Code(), static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(e.Message(), errors::OsErrorMessage(ERROR_FILE_NOT_FOUND));
  }
  wchar_t programFiles[MAX_PATH] = {};
  ASSERT_GT(::GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH), 0u);
  EXPECT_EQ(launch::UploaderPath(shell), std::wstring(programFiles) + L"\\Vantorel\\VirusTotalUpload.exe");
}

}  // namespace
