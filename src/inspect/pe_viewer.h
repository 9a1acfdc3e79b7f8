// The hand-off to the external PE viewer: an automation class that opens a file and comes to
// the front. Without the class the Dump PE commands stay disabled.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <string>

namespace inspect {

inline constexpr wchar_t kZoVarazaClass[] = L"ZoVaraza.ZoVarazaControl";

// True when HKEY_CLASSES_ROOT\<class> has a non-empty default value. Decided once at start-up
// (TGlobalModule::ZoVarazaAvailable); any error counts as not registered.
bool IsZoVarazaRegistered(const wchar_t* className = kZoVarazaClass);

// A running instance of the class, or a new one (in-process or local server). The caller owns
// the reference. Failures raise an automation error (class "EOleSysError").
IDispatch* GetOleObject(const wchar_t* className);

// Opens the file in the viewer and brings it to the front ("OpenFile", then "BringToFront",
// both late-bound). The viewer object is kept until the next hand-off or the program's end.
// Failures raise an automation error.
void OpenInZoVaraza(const std::wstring& path);

// Calls a method by name with the given string arguments (none or one); raises on failure.
void InvokeByName(IDispatch& object, const wchar_t* method, const std::wstring* argument);

}  // namespace inspect
