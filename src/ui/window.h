// Window and dialog bases: attach `this` at creation, forward every message to a typed
// handler inside the error guard, detach at destruction.
#pragma once
#include <windows.h>

#include <iterator>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/guard.h"

namespace ui {

// The one private message number the program's windows post to themselves for work that must
// wait until the current message is done (bring the main window to the front, fill a view,
// build the error report's details). Each window gives it its own meaning.
inline constexpr UINT kDeferredWorkMessage = 0x500;

// Registers a window class once per process; returns its name.
const wchar_t* RegisterWindowClass(const wchar_t* className, WNDPROC proc, HICON icon = nullptr,
                                   HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

// Top-level or child window. T implements
//   LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp)
// and calls DefaultHandling for what it does not handle.
template <class T>
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window() { DestroyDetached(); }

  HWND hwnd() const { return hwnd_; }

 protected:
  // Stops routing messages to the object, then destroys the window. A derived destructor calls
  // it first, so members being torn down never see a message (nor do their handlers run).
  void DestroyDetached() {
    if (hwnd_ && ::IsWindow(hwnd_)) {
      ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      ::DestroyWindow(hwnd_);
    }
    hwnd_ = nullptr;
  }

  bool CreateWindowOf(const wchar_t* className, const std::wstring& caption, DWORD style, DWORD exStyle, int x, int y,
                      int width, int height, HWND parent, HMENU menu = nullptr, HICON icon = nullptr) {
    RegisterWindowClass(className, &Window::WindowProc, icon);
    HWND created = ::CreateWindowExW(exStyle, className, caption.c_str(), style, x, y, width, height, parent, menu,
                                     ::GetModuleHandleW(nullptr), this);
    // A form is named after its class without the "T" ("Vantorel.TMainForm" names "MainForm"),
    // so the exception report's control chain reads the same names as the code.
    constexpr wchar_t kPrefix[] = L"Vantorel.T";
    const std::wstring_view name(className);
    constexpr size_t kPrefixLength = std::size(kPrefix) - 1;
    if (created && name.starts_with(kPrefix) && name.size() > kPrefixLength && name[kPrefixLength] >= L'A' &&
        name[kPrefixLength] <= L'Z')
      SetControlName(created, className + kPrefixLength);
    return created != nullptr;
  }

  LRESULT DefaultHandling(UINT msg, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(hwnd_, msg, wp, lp); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    T* self = nullptr;
    if (msg == WM_NCCREATE) {
      self = static_cast<T*>(reinterpret_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
      self->hwnd_ = hwnd;
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Window*>(self)));
    } else {
      self = static_cast<T*>(reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
    }
    if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
      return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
    bool failed = true;
    LRESULT result = Guarded([&] {
      LRESULT r = self->HandleMessage(msg, wp, lp);
      failed = false;
      return r;
    });
    return failed ? ::DefWindowProcW(hwnd, msg, wp, lp) : result;
  }

  HWND hwnd_ = nullptr;
};

// A dialog built from an empty in-memory template; T creates its controls in OnInitDialog.
// T implements
//   bool OnInitDialog()                        (true: let the system set the focus)
//   INT_PTR HandleMessage(UINT, WPARAM, LPARAM) (FALSE for "not handled")
template <class T>
class Dialog {
 public:
  Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  virtual ~Dialog() {
    // T is already gone: the messages of the destruction must not reach its handlers.
    if (hwnd_ && ::IsWindow(hwnd_)) {
      ::SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
      ::DestroyWindow(hwnd_);
    }
  }

  HWND hwnd() const { return hwnd_; }

  // Runs the dialog modally; returns the value passed to EndDialog.
  INT_PTR ShowModal(HWND owner) {
    auto tmpl = BuildTemplate();
    return ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(tmpl.data()), owner,
                                     &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  }

  // Creates the dialog modeless and hidden; the caller shows it.
  HWND CreateModeless(HWND owner) {
    auto tmpl = BuildTemplate();
    return ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(tmpl.data()), owner,
                                        &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  }

 protected:
  // Style, caption and font of the template; the pixel size is set by T in OnInitDialog.
  DWORD dialogStyle_ = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  DWORD dialogExStyle_ = 0;
  std::wstring dialogCaption_;
  std::wstring dialogFont_ = L"Tahoma";
  WORD dialogFontPoints_ = 8;
  // The dialog's name for the exception report's control chain (a literal: it is kept by pointer).
  const wchar_t* dialogName_ = nullptr;

 private:
  std::basic_string<WORD> BuildTemplate() const {
    std::basic_string<WORD> t;
    auto push32 = [&](DWORD v) {
      t.push_back(LOWORD(v));
      t.push_back(HIWORD(v));
    };
    auto pushText = [&](const std::wstring& s) {
      for (wchar_t c : s) t.push_back(static_cast<WORD>(c));
      t.push_back(0);
    };
    push32(dialogStyle_);
    push32(dialogExStyle_);
    t.push_back(0);  // no controls in the template
    t.push_back(0);  // x, y, cx, cy in dialog units: resized in pixels later
    t.push_back(0);
    t.push_back(100);
    t.push_back(50);
    t.push_back(0);  // no menu
    t.push_back(0);  // default class
    pushText(dialogCaption_);
    if (dialogStyle_ & DS_SETFONT) {
      t.push_back(dialogFontPoints_);
      pushText(dialogFont_);
    }
    return t;
  }

  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    T* self = nullptr;
    if (msg == WM_INITDIALOG) {
      self = static_cast<T*>(reinterpret_cast<Dialog*>(lp));
      self->hwnd_ = hwnd;
      ::SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(static_cast<Dialog*>(self)));
      if (self->dialogName_) SetControlName(hwnd, self->dialogName_);
      return Guarded([&] { return static_cast<INT_PTR>(self->OnInitDialog()); }, static_cast<INT_PTR>(TRUE));
    }
    self = static_cast<T*>(reinterpret_cast<Dialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER)));
    if (!self) return FALSE;
    if (msg == WM_NCDESTROY) {
      self->hwnd_ = nullptr;
      return FALSE;
    }
    return Guarded([&] { return self->HandleMessage(msg, wp, lp); }, static_cast<INT_PTR>(FALSE));
  }

  HWND hwnd_ = nullptr;
};

// Sets the client area of a window to exactly width × height pixels.
void SetClientSize(HWND hwnd, int width, int height);
// Centres a window on the primary screen's work area.
void CenterOnScreen(HWND hwnd);
// Puts a top-level window into the topmost band or out of it, without moving or activating it.
void SetTopmost(HWND hwnd, bool topmost);

}  // namespace ui
