/*
 * Fills the bottom panel from one row: the exe path is pulled out of the row's path text, and the
 * icon and version strings come from that file. Name and description come straight from the row.
 */
#include "process/process_details.h"

#include "logic/process_path_rules.h"
#include "platform/text_codec.h"
#include "process/process_facts.h"
#include "process/version_info.h"

namespace process {

void ShowProcessDetails(ui::BottomPanel& panel, const std::optional<ProcessDetailsRow>& row,
                        platform::ProcessApi& api) {
  if (!row) return;
  panel.ShowLinkRow(true);
  panel.ShowImage1(true);
  const std::wstring path = ExtractExePath(row->path, L"\"", platform::SystemEncoding());
  panel.SetIcon(path.empty() ? platform::UniqueIcon() : LoadFileIcon(path, false, api.Shell()));
  panel.SetLabel(1, row->focusedName);
  panel.SetLabel(4, row->description);
  // An empty path skips the file read, so labels 3 and 5 to 8 are set to empty text and do not
  // keep the previous row's values.
  const TFileVersionInfo info = path.empty() ? TFileVersionInfo{} : ReadFileVersionInfo(path, api.Shell());
  panel.SetLabel(3, info.CompanyName);
  panel.SetLabel(5, info.FileDescription);
  panel.SetLabel(6, info.FileVersion);
  panel.SetLabel(7, info.LegalCopyRight);
  panel.SetLabel(8, info.ProductName);
}

}  // namespace process
