// The PE viewer's registry test against the test prefix's class registrations, and the
// automation error of a class that is not there.
#include "inspect/pe_viewer.h"

#include <gtest/gtest.h>

#include "errors/app_error.h"

namespace {

void SetDefaultValue(const wchar_t* key, const wchar_t* value) {
  HKEY h = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
  ::RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
  ::RegCloseKey(h);
}

TEST(PeViewerTest, RegisteredOnlyWithANonEmptyDefaultValue) {
  const wchar_t* key = L"Vantorel.TestViewerClass";
  ::RegDeleteKeyW(HKEY_CLASSES_ROOT, key);
  EXPECT_FALSE(inspect::IsZoVarazaRegistered(key)) << "no key";
  SetDefaultValue(key, L"");
  EXPECT_FALSE(inspect::IsZoVarazaRegistered(key)) << "empty value";
  SetDefaultValue(key, L"Test viewer");
  EXPECT_TRUE(inspect::IsZoVarazaRegistered(key));
  ::RegDeleteKeyW(HKEY_CLASSES_ROOT, key);
  EXPECT_FALSE(inspect::IsZoVarazaRegistered());  // the test prefix has no viewer
}

TEST(PeViewerTest, HandOffToAnUnregisteredClassRaisesAnAutomationError) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  try {
    inspect::GetOleObject(L"Vantorel.NoSuchViewerClass");
    ADD_FAILURE() << "no error raised";
  } catch (const errors::AppError& e) {
    EXPECT_STREQ(e.ClassName(), "EOleSysError");
    EXPECT_FALSE(e.Message().empty());
  }
  EXPECT_THROW(inspect::OpenInZoVaraza(L"C:\\windows\\notepad.exe"), errors::AppError);
  ::CoUninitialize();
}

}  // namespace
