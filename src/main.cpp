// Entry point: start-up order and the message loop live in app/startup.
#include <windows.h>

#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) { return app::RunApplication(showCommand); }
