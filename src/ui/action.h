// Commands shared by menu items, tool buttons and shortcuts: caption, hint, shortcut,
// checked/enabled/visible state, an update handler and an execute handler.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

struct Shortcut {
  BYTE modifiers = 0;  // FCONTROL, FALT, FSHIFT
  WORD key = 0;        // virtual-key code; 0 for none
  bool empty() const { return key == 0; }
  std::wstring Text() const;  // "Ctrl+T", "Alt+Enter", "F5"
};

class Action {
 public:
  Action(int id, std::wstring name, std::wstring caption, std::wstring hint, Shortcut shortcut = {})
      : id_(id), name_(std::move(name)), caption_(std::move(caption)), hint_(std::move(hint)), shortcut_(shortcut) {}

  int Id() const { return id_; }
  const std::wstring& Name() const { return name_; }
  const std::wstring& Caption() const { return caption_; }
  const std::wstring& Hint() const { return hint_; }
  const Shortcut& GetShortcut() const { return shortcut_; }

  bool Enabled() const { return enabled_; }
  bool Checked() const { return checked_; }
  bool Visible() const { return visible_; }
  void SetEnabled(bool v) { enabled_ = v; }
  void SetChecked(bool v) { checked_ = v; }
  void SetVisible(bool v) { visible_ = v; }

  std::function<void()> onExecute;
  std::function<void(Action&)> onUpdate;

  void Update() {
    if (onUpdate) onUpdate(*this);
  }
  // Runs the execute handler when the action is enabled; false when nothing ran.
  bool Execute();

 private:
  int id_;
  std::wstring name_, caption_, hint_;
  Shortcut shortcut_;
  bool enabled_ = true, checked_ = false, visible_ = true;
};

// The actions of one window and the menus and tool bars bound to them.
class ActionList {
 public:
  Action& Add(int id, std::wstring name, std::wstring caption, std::wstring hint, Shortcut shortcut = {});
  Action* Find(int id);
  // The action whose shortcut is this key with these modifiers (FCONTROL, FALT, FSHIFT).
  Action* FindShortcut(BYTE modifiers, WORD key);

  // Runs every update handler, then brings menus and tool bars in line.
  void UpdateAll();
  // Brings the items of one menu in line with the actions (enabled, checked).
  void SyncMenu(HMENU menu);
  void BindToolbar(HWND toolbar) { toolbars_.push_back(toolbar); }

 private:
  std::vector<std::unique_ptr<Action>> actions_;
  std::vector<HWND> toolbars_;
};

}  // namespace ui
