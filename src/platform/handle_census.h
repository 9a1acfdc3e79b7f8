// Counts the kernel handles our own process holds, from the system's handle table
// (the process's handle-count counter reads 0 on some systems, so it cannot be trusted).
#pragma once
#include <cstddef>
#include <optional>

namespace platform {

// nullopt when the system does not give its handle table.
std::optional<size_t> CountOwnHandles();

}  // namespace platform
