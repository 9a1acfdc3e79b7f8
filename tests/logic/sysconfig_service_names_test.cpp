// Type and state names of services and the state picture a row takes from its state text.
#include "logic/sysconfig_service_names.h"

#include <gtest/gtest.h>

namespace {

// Known single bits are named and combinations are joined with commas from the lowest bit up. An
// unnamed bit is written in hex, and 0 is Unknown.
TEST(ServiceNamesTest, TypeNamesOfPlainTypesAndReadableCombinations) {
  const struct {
    uint32_t type;
    const wchar_t* name;
  } cases[] = {
      {1, L"Kernel Driver"},
      {2, L"System Driver"},
      {16, L"Own Process"},
      {32, L"Shared Process"},
      {8, L"Recognizer Driver"},
      {0x110, L"Own Process, Interactive"},
      {0x120, L"Shared Process, Interactive"},
      {0x30, L"Own Process, Shared Process"},
      {0x50, L"Own Process, User Service"},
      {0x10 | 0x2000, L"Own Process, 0x2000"},
      {0x400, L"0x400"},
      {0, L"Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(sysconfig::ServiceTypeName(c.type), c.name) << c.type;
}

TEST(ServiceNamesTest, StateNamesAndUnknownNumbers) {
  const wchar_t* names[] = {L"Unknown",        L"Stopped",       L"Start Pending", L"Stop Pending", L"Running",
                            L"Resume Pending", L"Pause Pending", L"Paused",        L"Unknown"};
  // States 1 to 7 have names; 0, 8 and any larger number give Unknown.
  for (uint32_t state = 0; state <= 8; ++state) EXPECT_EQ(sysconfig::ServiceStateName(state), names[state]) << state;
  EXPECT_EQ(sysconfig::ServiceStateName(0xFFFFFFFF), L"Unknown");
}

// After trimming and ignoring case, the picture is 0 for text beginning with Stopped and 1 for
// Running. Every other state, a partial word and empty text give -1.
TEST(ServiceNamesTest, StatePictureFromTheTrimmedStateTextIgnoringCase) {
  const struct {
    const wchar_t* text;
    int image;
  } cases[] = {
      {L"Stopped", 0},       {L"Running", 1},        {L"  running  ", 1},   {L"STOPPED", 0}, {L"\tStopped", 0},
      {L"Stopped later", 0}, {L"Start Pending", -1}, {L"Stop Pending", -1}, {L"Paused", -1}, {L"", -1},
      {L"Run", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(sysconfig::ServiceStateImage(c.text), c.image) << c.text;
}

}  // namespace
