// The main window's own identifiers: messages of the frame, and the shared ids of src/ui.
#pragma once
#include <windows.h>

#include "ui/command_ids.h"
#include "ui/window.h"

namespace app {

using namespace ui::ids;

// Posted to itself by the main window when a menu mnemonic found no item.
constexpr UINT kBringToFrontMessage = ui::kDeferredWorkMessage;
// The tray icon's callback message.
constexpr UINT kTrayMessage = WM_APP + 1;

}  // namespace app
