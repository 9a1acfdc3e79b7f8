// Owners for every kind of operating-system handle: one type per kind, move-only.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <utility>

namespace platform {

// Generic owner; Traits gives the empty value test and the release call.
template <class Traits>
class UniqueResource {
 public:
  using Handle = typename Traits::Handle;
  // A default-made owner holds Traits::Empty(), so destroying it closes nothing.
  UniqueResource() = default;
  explicit UniqueResource(Handle h) : handle_(h) {}
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  // A move takes the handle and leaves the source holding the empty value, so exactly one owner
  // closes it.
  UniqueResource(UniqueResource&& other) noexcept : handle_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    // The handle already held is closed by reset before the moved-in one is stored.
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueResource() { reset(); }

  Handle get() const { return handle_; }
  // The test goes through Traits::IsValid, not a null check, so an owner holding
  // INVALID_HANDLE_VALUE under KernelHandleTraits tests false.
  explicit operator bool() const { return Traits::IsValid(handle_); }
  // Hands the handle out unclosed and leaves the empty value behind; closing it is then the
  // caller's job.
  Handle release() { return std::exchange(handle_, Traits::Empty()); }
  void reset(Handle h = Traits::Empty()) {
    // Only a valid handle is closed, so resetting an empty owner is harmless and never calls the
    // release function on a "none" value.
    if (Traits::IsValid(handle_)) Traits::Close(handle_);
    handle_ = h;
  }
  // For out-parameters: releases what is held and gives the slot to fill.
  Handle* put() {
    // Closing first keeps a reused owner from leaking its old handle when the system call writes a
    // new one into the slot, as OpenProcessToken does with token.put().
    reset();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::Empty();
};

// Kernel handles: both NULL and INVALID_HANDLE_VALUE mean "none".
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Empty() { return nullptr; }
  // OpenProcess reports failure with NULL and CreateToolhelp32Snapshot with INVALID_HANDLE_VALUE;
  // both make the owner test false and neither is passed to CloseHandle.
  static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { ::CloseHandle(h); }
};
using UniqueHandle = UniqueResource<KernelHandleTraits>;

struct RegKeyTraits {
  using Handle = HKEY;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::RegCloseKey(h); }
};
using UniqueRegKey = UniqueResource<RegKeyTraits>;

struct ScHandleTraits {
  using Handle = SC_HANDLE;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::CloseServiceHandle(h); }
};
using UniqueScHandle = UniqueResource<ScHandleTraits>;

template <class T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  // One traits template serves every GDI object kind, since all of them are freed with
  // DeleteObject.
  static void Close(Handle h) { ::DeleteObject(h); }
};
using UniqueFont = UniqueResource<GdiObjectTraits<HFONT>>;
using UniqueBitmap = UniqueResource<GdiObjectTraits<HBITMAP>>;
using UniqueBrush = UniqueResource<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueResource<GdiObjectTraits<HPEN>>;
using UniqueRgn = UniqueResource<GdiObjectTraits<HRGN>>;

struct IconTraits {
  using Handle = HICON;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::DestroyIcon(h); }
};
using UniqueIcon = UniqueResource<IconTraits>;

struct MenuTraits {
  using Handle = HMENU;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::DestroyMenu(h); }
};
using UniqueMenu = UniqueResource<MenuTraits>;

struct AccelTraits {
  using Handle = HACCEL;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::DestroyAcceleratorTable(h); }
};
using UniqueAccel = UniqueResource<AccelTraits>;

struct MappedViewTraits {
  using Handle = void*;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  // The handle is the view's base address as returned by the mapping call, so it is unmapped
  // rather than closed.
  static void Close(Handle h) { ::UnmapViewOfFile(h); }
};
using UniqueMappedView = UniqueResource<MappedViewTraits>;

struct ImageListTraits {
  using Handle = HIMAGELIST;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::ImageList_Destroy(h); }
};
using UniqueImageList = UniqueResource<ImageListTraits>;

struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::FreeLibrary(h); }
};
using UniqueModule = UniqueResource<ModuleTraits>;

// A device context obtained with GetDC, released to its window.
class WindowDC {
 public:
  // dc_ is null when GetDC fails; get() then returns null and the destructor releases nothing.
  explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    // ReleaseDC must be given the same window that GetDC was, which is why hwnd_ is kept.
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// A memory device context from CreateCompatibleDC.
struct MemoryDCTraits {
  using Handle = HDC;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::DeleteDC(h); }
};
using UniqueMemoryDC = UniqueResource<MemoryDCTraits>;

// Selects an object into a DC for a scope and puts the old one back.
class SelectObjectScope {
 public:
  // The previously selected object is kept and selected back on destruction. The scope must
  // therefore end before the object it selected is deleted, for example by declaring it after the
  // owner of that object.
  SelectObjectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
  SelectObjectScope(const SelectObjectScope&) = delete;
  SelectObjectScope& operator=(const SelectObjectScope&) = delete;
  ~SelectObjectScope() { ::SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// COM initialised for the calling thread for a scope.
class CoInit {
 public:
  CoInit() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  CoInit(const CoInit&) = delete;
  CoInit& operator=(const CoInit&) = delete;
  ~CoInit() {
    // CoUninitialize is called only when CoInitializeEx succeeded, S_FALSE included. A failure
    // such as a thread already in another apartment mode leaves nothing to balance.
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }

 private:
  HRESULT hr_;
};

}  // namespace platform
