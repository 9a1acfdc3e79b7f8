// Program start: operating-system gate, single instance, creation order, message loop.
#pragma once

namespace app {

int RunApplication(int showCommand);

}  // namespace app
