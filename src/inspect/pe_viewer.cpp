/*
 * The late-bound automation hand-off to the external PE viewer. Automation entry points such as
 * GetActiveObject, VariantInit, SysAllocStringLen and SysFreeString are looked up by name in a
 * lazily loaded library through platform::Automation. Failures become errors::AppError.
 * OpenInZoVaraza takes a running or new object from GetOleObject, keeps it in a static HeldViewer,
 * and then calls OpenFile with the path and BringToFront through InvokeByName. Traits types let
 * UniqueResource release COM references and BSTRs.
 */
#include "inspect/pe_viewer.h"

#include <objbase.h>
#include <oleauto.h>

#include <cwchar>
#include <string>
#include <vector>

#include "errors/app_error.h"
#include "platform/lazy_library.h"
#include "platform/unique_handle.h"

namespace inspect {
namespace {

struct DispatchTraits {
  using Handle = IDispatch*;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { h->Release(); }
};
using UniqueDispatch = platform::UniqueResource<DispatchTraits>;

struct UnknownTraits {
  using Handle = IUnknown*;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { h->Release(); }
};
using UniqueUnknown = platform::UniqueResource<UnknownTraits>;

// A null string is ignored. If SysFreeString cannot be looked up, the string is left alone.
void FreeBstr(BSTR text) {
  if (!text) return;
  if (auto* free = platform::Automation().Find<decltype(::SysFreeString)>("SysFreeString")) free(text);
}

struct BstrTraits {
  using Handle = BSTR;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { FreeBstr(h); }
};
using UniqueBstr = platform::UniqueResource<BstrTraits>;

// The system's text of the result, or its number where the system has no text for it.
[[noreturn]] void RaiseOleError(HRESULT hr) {
  // When the system has no text for a result, the message is built from its eight hex digits in
  // the form "OLE error XXXXXXXX".
  std::wstring text = errors::SystemErrorText(static_cast<uint32_t>(hr));
  if (text.empty()) {
    wchar_t number[32];
    swprintf(number, 32, L"OLE error %.8X", static_cast<unsigned>(hr));
    text = number;
  }
  throw errors::AppError(text, "EOleSysError");
}

// An automation call; the library loads with the first hand-off, not with the program.
template <class Fn>
Fn* Automation(const char* name) {
  // A failed lookup raises the thread's last error as an HRESULT.
  Fn* call = platform::Automation().Find<Fn>(name);
  if (!call) RaiseOleError(HRESULT_FROM_WIN32(::GetLastError()));
  return call;
}

void Check(HRESULT hr) {
  if (FAILED(hr)) RaiseOleError(hr);
}

// COM stays initialised while the viewer object is held; the object goes first at exit.
struct HeldViewer {
  platform::CoInit com;
  UniqueDispatch viewer;
};
HeldViewer& Held() {
  platform::Automation();  // made first, so the library is released after the viewer at exit
  static HeldViewer held;
  return held;
}

}  // namespace

bool IsZoVarazaRegistered(const wchar_t* className) {
  platform::UniqueRegKey key;
  // Any failure along the way means the class is treated as not registered.
  if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, className, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
  DWORD type = 0, bytes = 0;
  // The first query passes no buffer; it only learns the value's type and size in bytes.
  if (::RegQueryValueExW(key.get(), nullptr, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // One extra zeroed character keeps the text terminated even when the stored value has no
  // terminator. For example, 12 bytes give a 7-character buffer.
  std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
  if (::RegQueryValueExW(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) !=
      ERROR_SUCCESS)
    return false;
  return value[0] != L'\0';
}

IDispatch* GetOleObject(const wchar_t* className) {
  CLSID clsid{};
  // An unknown class name raises here.
  Check(::CLSIDFromProgID(className, &clsid));
  UniqueUnknown running;
  // An instance that is already running is preferred over starting a new one.
  const HRESULT active = Automation<decltype(::GetActiveObject)>("GetActiveObject")(clsid, nullptr, running.put());
  if (SUCCEEDED(active)) {
    IDispatch* object = nullptr;
    Check(running.get()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object)));
    return object;
  }
  // MK_E_UNAVAILABLE means no instance is running. Any other failure raises.
  if (active != MK_E_UNAVAILABLE) RaiseOleError(active);
  IDispatch* object = nullptr;
  Check(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                           reinterpret_cast<void**>(&object)));
  return object;
}

void InvokeByName(IDispatch& object, const wchar_t* method, const std::wstring* argument) {
  LPOLESTR name = const_cast<LPOLESTR>(method);
  DISPID id = 0;
  // The method name becomes a DISPID; an unknown name raises.
  Check(object.GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
  auto* variantInit = Automation<decltype(::VariantInit)>("VariantInit");
  VARIANTARG arg;
  variantInit(&arg);
  UniqueBstr text;
  DISPPARAMS params{};
  // The one argument is passed as a BSTR variant. UniqueBstr owns the string and frees it when the
  // call returns, including when it raises.
  if (argument) {
    text.reset(Automation<decltype(::SysAllocStringLen)>("SysAllocStringLen")(argument->data(),
                                                                              static_cast<UINT>(argument->size())));
    if (!text) RaiseOleError(E_OUTOFMEMORY);
    arg.vt = VT_BSTR;
    arg.bstrVal = text.get();
    params.rgvarg = &arg;
    params.cArgs = 1;
  }
  VARIANT result;
  variantInit(&result);
  EXCEPINFO info{};
  UINT badArgument = 0;
  const HRESULT hr =
      object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, &info, &badArgument);
  // The result value, source and help file are released on success and failure alike.
  Automation<decltype(::VariantClear)>("VariantClear")(&result);
  FreeBstr(info.bstrSource);
  FreeBstr(info.bstrHelpFile);
  if (FAILED(hr)) {
    // A server exception that has a description becomes an EOleException carrying that text. The
    // text is copied before the BSTR is freed.
    if (hr == DISP_E_EXCEPTION && info.bstrDescription) {
      std::wstring message(info.bstrDescription);
      FreeBstr(info.bstrDescription);
      throw errors::AppError(message, "EOleException");
    }
    FreeBstr(info.bstrDescription);
    RaiseOleError(hr);
  }
  FreeBstr(info.bstrDescription);
}

void OpenInZoVaraza(const std::wstring& path) {
  HeldViewer& held = Held();
  // The new object is obtained before reset releases the old one, so if GetOleObject raises, the
  // viewer already held is kept.
  held.viewer.reset(GetOleObject(kZoVarazaClass));
  InvokeByName(*held.viewer.get(), L"OpenFile", &path);
  InvokeByName(*held.viewer.get(), L"BringToFront", nullptr);
}

}  // namespace inspect
