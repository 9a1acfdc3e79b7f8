// ImageList2: the small pictures of the services and drivers lists (0 stopped, 1 running,
// 2 a driver), drawn once per list.
#pragma once
#include "platform/unique_handle.h"

namespace sysconfig {

inline constexpr int kImageStopped = 0;
inline constexpr int kImageRunning = 1;
inline constexpr int kImageDriver = 2;

// A new 16 × 16 image list with the three pictures; empty when it cannot be made.
platform::UniqueImageList CreateServiceImageList();

}  // namespace sysconfig
