// The main window's own identifiers: messages of the frame, and the shared ids of src/ui.
#pragma once
#include <windows.h>

#include "ui/command_ids.h"

namespace app {

using namespace ui::ids;

// Posted to itself by the main window when a menu mnemonic found no item.
constexpr UINT kBringToFrontMessage = 0x500;
// The tray icon's callback message.
constexpr UINT kTrayMessage = WM_APP + 1;

}  // namespace app
