#include "platform/clipboard.h"

#include <cstring>

namespace platform {
namespace {

// A failure always carries a code, so no caller can take it for success.
uint32_t LastError() {
  const DWORD code = ::GetLastError();
  return code != 0 ? code : ERROR_GEN_FAILURE;
}

class ClipboardScope {
 public:
  explicit ClipboardScope(HWND owner) {
    // Another program may hold the clipboard for a moment.
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
      open_ = ::OpenClipboard(owner) != FALSE;
      if (!open_) ::Sleep(20);
    }
    if (!open_) error_ = LastError();
  }
  ClipboardScope(const ClipboardScope&) = delete;
  ClipboardScope& operator=(const ClipboardScope&) = delete;
  ~ClipboardScope() {
    if (open_) ::CloseClipboard();
  }

  bool IsOpen() const { return open_; }
  uint32_t Error() const { return error_; }

 private:
  bool open_ = false;
  uint32_t error_ = 0;
};

// Hands a block of bytes to the clipboard; the clipboard owns it once SetClipboardData succeeds.
uint32_t PutOnClipboard(UINT format, const void* bytes, size_t size) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return LastError();
  void* target = ::GlobalLock(block);
  if (!target) {
    const uint32_t code = LastError();
    ::GlobalFree(block);
    return code;
  }
  std::memcpy(target, bytes, size);
  ::GlobalUnlock(block);
  if (!::SetClipboardData(format, block)) {
    const uint32_t code = LastError();
    ::GlobalFree(block);
    return code;
  }
  return 0;
}

}  // namespace

uint32_t PutTextOnClipboard(HWND owner, std::wstring_view text, const std::string* ansi) {
  ClipboardScope clipboard(owner);
  if (!clipboard.IsOpen()) return clipboard.Error();
  if (!::EmptyClipboard()) return LastError();
  const std::wstring unicode(text);
  if (const uint32_t code = PutOnClipboard(CF_UNICODETEXT, unicode.c_str(), (unicode.size() + 1) * sizeof(wchar_t)))
    return code;
  if (ansi) return PutOnClipboard(CF_TEXT, ansi->c_str(), ansi->size() + 1);
  return 0;
}

}  // namespace platform
