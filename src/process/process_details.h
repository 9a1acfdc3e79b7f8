// The bottom panel while the process tab is active: the selected process's icon, name,
// description and version strings, and the link row.
#pragma once
#include <optional>
#include <string>

#include "platform/process_api.h"
#include "ui/bottom_panel.h"

namespace process {

// What the panel shows of the list: the focused row's name, the selected row's description
// and path (with the mouse both are the same row).
struct ProcessDetailsRow {
  std::wstring focusedName;
  std::wstring description;
  std::wstring path;
};

// Fills the panel from the row; without a selected row (nullopt) the panel keeps what it shows.
void ShowProcessDetails(ui::BottomPanel& panel, const std::optional<ProcessDetailsRow>& row, platform::ProcessApi& api);

}  // namespace process
