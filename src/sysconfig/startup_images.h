// The startup tab's state images (PriorityImagesList): 3 marks a registry entry, 4 a
// startup-folder entry; 0 to 2 are empty.
#pragma once
#include "platform/unique_handle.h"

namespace sysconfig {

platform::UniqueImageList CreatePriorityImagesList();

}  // namespace sysconfig
