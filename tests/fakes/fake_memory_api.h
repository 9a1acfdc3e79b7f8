// A scriptable stand-in for the memory platform: address spaces of fake processes (regions whose
// committed, accessible bytes read as a pattern), heaps with their blocks, the Esc key, and
// counts of what was asked.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/memory_api.h"

namespace fakes {

struct FakeAddressSpace {
  std::vector<logic::RegionInfo> regions;  // ascending, covering what the walk should see
  uint32_t queryError = 87;                // the error a query past the last region gives
  // Byte at an address of a readable region; the default is the address's low byte.
  std::function<uint8_t(uint32_t)> byteAt = [](uint32_t a) { return static_cast<uint8_t>(a); };

  // Appends a region right after the last one (after a free range at 0 for the first), a new
  // allocation or a continuation of the last.
  void AddRegion(uint32_t size, uint32_t protect = 4, uint32_t state = 0x1000, bool newAllocation = true);
};

class FakeMemoryApi : public platform::MemoryApi {
 public:
  std::map<uint32_t, FakeAddressSpace> spaces;  // by process ID
  uint32_t openError = 5;                       // for a process without a space

  std::map<uint32_t, std::vector<logic::HeapListEntry>> heapLists;  // by process ID; missing: snapshot fails
  std::map<uint32_t, std::vector<logic::HeapBlock>> heapBlocks;     // by heap ID
  std::map<uint32_t, std::vector<uint8_t>> blockBytes;              // by block address

  // Answers EscapeDown; the default: never down.
  std::function<bool()> escape = [] { return false; };

  // What was asked.
  int opens = 0;
  int openMemories = 0;  // opened and not yet closed
  int queries = 0;
  int reads = 0;                                              // ReadProcessMemory calls
  std::vector<std::pair<uint32_t, uint32_t>> heapFirstCalls;  // (pid, heap ID)
  int escapePolls = 0;
  std::vector<size_t> readByIdSizes;

  std::unique_ptr<platform::ProcessMemory> OpenMemory(uint32_t pid, uint32_t access, uint32_t& error) override;
  std::optional<std::vector<logic::HeapListEntry>> SnapshotHeapList(uint32_t pid) override;
  bool HeapFirst(logic::HeapBlock& block, uint32_t pid, uint32_t heapId) override;
  bool HeapNext(logic::HeapBlock& block) override;
  std::optional<size_t> ReadById(uint32_t pid, uint32_t address, void* buffer, size_t size) override;
  bool EscapeDown() override {
    ++escapePolls;
    return escape();
  }
};

}  // namespace fakes
