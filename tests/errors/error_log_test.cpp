#include "errors/error_log.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/temp_folder.h"

namespace errors {
namespace {

using testing_support::ReadBytes;

TEST(ErrorLog, NamedAfterTheProgram) {
  wchar_t exe[MAX_PATH];
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring expected(exe);
  expected.resize(expected.size() - 4);  // ".exe"
  EXPECT_EQ(ErrorLog::DefaultPath(), expected + L"_Err.log");
}

TEST(ErrorLog, AppendsRecordsToTheFile) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  ::GetTempFileNameW(folder, L"err", 0, path);  // creates the file empty
  const ErrorLog log(path);
  const std::string rule(100, '='), date = "= 2024/3/9 14:05:01" + std::string(79, ' ') + " =";

  ASSERT_TRUE(log.Append(L"磁盘已满.\r\n\r\nException class: OsError   \r\n", L"2024/3/9 14:05:01"));
  const std::string first = rule + "\r\n" + date + "\r\n" + rule + "\r\n\xB4\xC5\xC5\xCC\xD2\xD1\xC2\xFA.\r\n\r\n" +
                            "Exception class: OsError\r\n";
  EXPECT_EQ(ReadBytes(path), first);

  // A reader holding the file open does not stop the next record, which follows a blank line.
  HANDLE reader =
      ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_TRUE(log.Append(L"second", L"2024/3/9 14:05:01"));
  ::CloseHandle(reader);
  EXPECT_EQ(ReadBytes(path), first + "\r\n" + rule + "\r\n" + date + "\r\n" + rule + "\r\nsecond\r\n");
  ::DeleteFileW(path);

  // A missing file is created; an impossible path is reported, not ignored.
  ASSERT_TRUE(log.Append(L"x", L"d"));
  EXPECT_EQ(ReadBytes(path).substr(0, 100), rule);
  ::DeleteFileW(path);
  EXPECT_FALSE(ErrorLog(std::wstring(folder) + L"no such folder\\x_Err.log").Append(L"x", L"d"));
}

}  // namespace
}  // namespace errors
