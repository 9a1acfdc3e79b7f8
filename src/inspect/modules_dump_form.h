// The module list window: every module file loaded anywhere, with its use and relocation
// counts, the file's properties and the hand-off to the PE viewer. At most one exists.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "inspect/module_census_source.h"
#include "platform/unique_handle.h"
#include "inspect/view_form.h"

namespace platform {
class ProcessApi;
class ShellExecApi;
}  // namespace platform

namespace inspect {

class TModulesDumpForm final : public TViewForm {
 public:
  enum Command : int { kFileProp1 = kFirstOwnCommand, kDumpPe1 };

  TModulesDumpForm(ViewRegistry* views, platform::ProcessApi& processes, platform::ShellExecApi& shell);

  // The hand-off behind Dump PE (default: OpenInZoVaraza) and the image-base reader of the
  // fill (default: TGlobalModule::ReadImageBase); tests put their own in.
  std::function<void(const std::wstring&)> openInViewer;
  ImageBaseReader imageBaseReader;
  // Files opened for their image base by the last fill.
  int LastImageBaseReads() const { return lastReads_; }

  HWND ModulesListView = nullptr;

  void FillModuleList();
  std::wstring SelectedModulePath();
  void FileProp1Execute();
  void DumpPe1Execute();

 protected:
  void CreateControls() override;
  void FillView() override { FillModuleList(); }
  void Refresh1Execute() override { FillModuleList(); }
  LRESULT OnNotify(NMHDR* header) override;
  void OnContextMenu(HWND from, POINT at) override;

 private:
  void ModulesListViewInfoTip(NMLVGETINFOTIPW& tip);
  void ModulesListViewColumnClick(int column);

  platform::ProcessApi& processes_;
  platform::ShellExecApi& shell_;
  platform::UniqueMenu popup_;
  int lastReads_ = 0;
};

// The main window's DumpModules1: creates the one module list window when there is none, then
// shows it (bringing it to the front) and lets it fill itself. Closing the window forgets it.
class ModulesWindowHolder {
 public:
  ModulesWindowHolder(ViewRegistry* views, platform::ProcessApi& processes, platform::ShellExecApi& shell)
      : views_(views), processes_(processes), shell_(shell) {}
  void DumpModules1Execute();
  TModulesDumpForm* Window() const { return form_.get(); }

 private:
  ViewRegistry* views_;
  platform::ProcessApi& processes_;
  platform::ShellExecApi& shell_;
  std::unique_ptr<TModulesDumpForm> form_;
};

// The main window's DumpPE1: enabled when the viewer is registered and the path is not empty.
bool DumpPE1Enabled(bool viewerAvailable, const std::wstring& path);

}  // namespace inspect
