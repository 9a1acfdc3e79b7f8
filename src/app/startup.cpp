#include "app/startup.h"

#include <windows.h>

namespace app {

int RunApplication(int) {
  ::MessageBoxW(nullptr, L"Vantorel", L"Vantorel", MB_OK);
  return 0;
}

}  // namespace app
