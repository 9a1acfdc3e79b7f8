// The names the shared objects of the instance list get, and the system gate.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/os_gate.h"
#include "app/single_instance.h"

namespace {

TEST(InstanceBaseName, UpperCasesAndReplacesBackslashes) {
  const struct {
    const wchar_t* path;
    const wchar_t* base;
  } cases[] = {
      {L"C:\\Program Files\\Vantorel\\vantorel.exe", L"JCLC:_PROGRAM FILES_VANTOREL_VANTOREL.EXE"},
      {L"d:\\工具\\进程管理\\Vantorel.exe", L"JCLD:_工具_进程管理_VANTOREL.EXE"},
      {L"\\\\server\\share\\v.exe", L"JCL__SERVER_SHARE_V.EXE"},
      {L"c:/mixed\\ünï é.exe", L"JCLC:/MIXED_ÜNÏ É.EXE"},
      {L"", L"JCL"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::InstanceBaseName(c.path), c.base) << c.path;
}

TEST(OsGate, RefusesOnlyWindowsNt4) {
  const struct {
    uint32_t platform, major, minor;
    bool supported;
  } cases[] = {
      {2, 4, 0, false},  // Windows NT 4.0
      {1, 4, 0, true},   // the same version number on the other platform line
      {2, 3, 51, true}, {2, 4, 1, true}, {2, 5, 0, true}, {2, 5, 1, true}, {2, 6, 1, true}, {2, 10, 0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::IsSupportedSystem(c.platform, c.major, c.minor), c.supported)
        << c.platform << " " << c.major << "." << c.minor;
  }
}

}  // namespace
