// The files a services or drivers row stands for.
#include "logic/sysconfig_service_paths.h"

#include <gtest/gtest.h>

#include "text_encoding_fake.h"

namespace {

TEST(DriverFilePathTest, RulesOfTheDriverPath) {
  const struct {
    const wchar_t* imagePath;
    const wchar_t* file;
  } cases[] = {
      {L"\\SystemRoot\\System32\\drivers\\x.sys", L"C:\\WINDOWS\\system32\\drivers\\x.sys"},
      {L"System32\\DRIVERS\\x.SYS", L"C:\\WINDOWS\\system32\\drivers\\x.sys"},
      // One character after ".sys" is kept before the trim: a blank goes, anything else stays.
      {L"System32\\drivers\\x.sys -arg", L"C:\\WINDOWS\\system32\\drivers\\x.sys"},
      {L"System32\\drivers\\x.sysz more", L"C:\\WINDOWS\\system32\\drivers\\x.sysz"},
      // "\SystemRoot\" is removed in exact case only.
      {L"\\systemroot\\x.sys", L"C:\\WINDOWS\\\\systemroot\\x.sys"},
      // Without ".sys" the first four characters remain.
      {L"abcdefgh", L"C:\\WINDOWS\\abcd"},
      {L"", L"C:\\WINDOWS\\"},
      {L"  drv.sys  ", L"C:\\WINDOWS\\drv.sys"},
      // A removal that joins a new occurrence removes that one too.
      {L"\\System\\SystemRoot\\Root\\x.sys", L"C:\\WINDOWS\\x.sys"},
      // Full paths are not placed under the Windows folder.
      {L"C:\\windows\\system32\\drivers\\mountmgr.sys", L"c:\\windows\\system32\\drivers\\mountmgr.sys"},
      {L"\\??\\D:\\Tools\\Probe.sys", L"d:\\tools\\probe.sys"},
      {L"\\\\server\\share\\x.sys", L"\\\\server\\share\\x.sys"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sysconfig::DriverFilePath(c.imagePath, L"C:\\WINDOWS", testing_logic::TestEncoding()), c.file)
        << c.imagePath;
}

TEST(ServiceCommandPathTest, ProgramFileOfAnImagePath) {
  const struct {
    const wchar_t* imagePath;
    const wchar_t* command;
  } cases[] = {
      {L"\"C:\\Program Files\\Zeta\\Zeta.EXE\" -k netsvcs", L"c:\\program files\\zeta\\zeta.exe"},
      {L"C:\\WINDOWS\\system32\\svchost.exe -k rpcss", L"c:\\windows\\system32\\svchost.exe"},
      {L"C:\\x.exeZ", L"c:\\x.exez"},
      {L"-", L"-"},
      {L"C:\\tools\\run.bat", L"c:\\t"},
      {L"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sysconfig::ServiceCommandPath(c.imagePath, testing_logic::TestEncoding()), c.command) << c.imagePath;
}

}  // namespace
