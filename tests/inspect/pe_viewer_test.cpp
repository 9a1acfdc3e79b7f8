// The PE viewer's registry test against the test prefix's class registrations, the automation
// error of a class that is not there, and the automation calls against a class the system has.
#include "inspect/pe_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "errors/app_error.h"
#include "platform/unique_handle.h"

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

struct DispatchRelease {
  void operator()(IDispatch* object) const { object->Release(); }
};

// The system's file-system automation object stands in for the viewer: methods with and
// without an argument, a call that fails, and a name it does not know.
TEST(PeViewerTest, InvokesMethodsOfARealAutomationObjectAndRaisesItsErrors) {
  platform::CoInit com;
  std::unique_ptr<IDispatch, DispatchRelease> files(inspect::GetOleObject(L"Scripting.FileSystemObject"));
  ASSERT_NE(files, nullptr);
  const std::wstring folder = L"C:\\windows";
  EXPECT_NO_THROW(inspect::InvokeByName(*files, L"FolderExists", &folder));
  EXPECT_NO_THROW(inspect::InvokeByName(*files, L"GetTempName", nullptr));
  // A failing call and an unknown name are raised, never taken for success.
  const std::wstring missing = L"C:\\没有这个文件.txt";
  EXPECT_THROW(inspect::InvokeByName(*files, L"GetFile", &missing), errors::AppError);
  EXPECT_THROW(inspect::InvokeByName(*files, L"NoSuchMethod", nullptr), errors::AppError);
}

}  // namespace
