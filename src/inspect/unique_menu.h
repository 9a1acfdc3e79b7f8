// Owner of a menu built for one popup: destroyed when the popup is done.
#pragma once
#include <windows.h>

#include "platform/unique_handle.h"

namespace inspect {

struct MenuTraits {
  using Handle = HMENU;
  static Handle Empty() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { ::DestroyMenu(h); }
};
using UniqueMenu = platform::UniqueResource<MenuTraits>;

}  // namespace inspect
