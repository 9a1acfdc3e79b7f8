// The questions and messages of the process actions, behind one seam so tests can answer them.
#pragma once
#include <windows.h>

#include <string>

namespace process {

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A message box with this text, caption and MB_* flags; the button chosen (IDYES, IDNO, IDOK...).
  virtual int Ask(const std::wstring& text, const std::wstring& caption, UINT flags) = 0;
};

// Message boxes owned by the main window. The standard dialogs captioned "Warning" and "Confirm"
// label their buttons "&Yes" and "&No" whatever the system's language.
class MessageBoxPrompter final : public Prompter {
 public:
  int Ask(const std::wstring& text, const std::wstring& caption, UINT flags) override;
};

// The one real prompter.
Prompter& RealPrompter();

// Captions of the standard message dialogs.
inline constexpr wchar_t kWarningCaption[] = L"Warning";
inline constexpr wchar_t kConfirmCaption[] = L"Confirm";

}  // namespace process
