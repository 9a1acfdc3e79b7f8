// The operating-system calls of the memory map and heap walk windows: regions and bytes of a
// process through an open handle, and the tool-help heap snapshots by process ID.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "logic/heap_walk.h"
#include "logic/memory_regions.h"

namespace platform {

// A process opened for its memory; the handle is closed when this object goes.
class ProcessMemory {
 public:
  virtual ~ProcessMemory() = default;
  // The region at an address (VirtualQueryEx); nullopt when the call does not give a whole
  // 28-byte record, with the system's error in LastError().
  virtual std::optional<logic::RegionInfo> Query(uint32_t address) = 0;
  // Reads up to `size` bytes (ReadProcessMemory); the number of bytes read, 0 when the call failed.
  virtual size_t Read(uint32_t address, void* buffer, size_t size) = 0;
  // The system's error code of the last call that failed.
  virtual uint32_t LastError() const = 0;
};

class MemoryApi {
 public:
  virtual ~MemoryApi() = default;

  // nullptr when the process cannot be opened; `error` then holds the system's error code.
  virtual std::unique_ptr<ProcessMemory> OpenMemory(uint32_t pid, uint32_t access, uint32_t& error) = 0;

  // The heaps of a process; nullopt when the heap-list snapshot cannot be taken.
  virtual std::optional<std::vector<logic::HeapListEntry>> SnapshotHeapList(uint32_t pid) = 0;
  // The first block of a heap of that list (Heap32First) and the block after `block`
  // (Heap32Next); false when there is none. Only ever ask about a heap the list gave: on some
  // systems asking about any other heap ends the calling process.
  virtual bool HeapFirst(logic::HeapBlock& block, uint32_t pid, uint32_t heapId) = 0;
  virtual bool HeapNext(logic::HeapBlock& block) = 0;
  // Reads bytes of a process by its ID (Toolhelp32ReadProcessMemory); the bytes read, or nullopt
  // when the call failed.
  virtual std::optional<size_t> ReadById(uint32_t pid, uint32_t address, void* buffer, size_t size) = 0;

  // True while the Esc key is down (the high bit of its asynchronous state).
  virtual bool EscapeDown() = 0;
};

// The memory calls of the running system.
MemoryApi& RealMemoryApi();

}  // namespace platform
