/*
 * Process memory is simulated over a FakeAddressSpace: OpenMemory hands out an object bound to the
 * space of a listed PID, and that object answers region queries and byte reads from the space's
 * regions. Heap walks step through scripted block lists, keeping each block's position in its
 * reserved field between HeapFirst and HeapNext. Counters record what was asked, and openMemories
 * rises and falls with each memory object's lifetime.
 */
#include "fakes/fake_memory_api.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace fakes {
namespace {

class FakeProcessMemory final : public platform::ProcessMemory {
 public:
  FakeProcessMemory(FakeMemoryApi& api, const FakeAddressSpace& space) : api_(api), space_(space) {
    ++api_.openMemories;
  }
  ~FakeProcessMemory() override { --api_.openMemories; }

  std::optional<logic::RegionInfo> Query(uint32_t address) override {
    ++api_.queries;
    // The first region containing the address wins, and a zero-size region still matches its own
    // base address.
    for (const logic::RegionInfo& r : space_.regions)
      if (address == r.baseAddress || (address > r.baseAddress && address - r.baseAddress < r.regionSize)) return r;
    lastError_ = space_.queryError;
    return std::nullopt;
  }

  size_t Read(uint32_t address, void* buffer, size_t size) override {
    ++api_.reads;
    auto* out = static_cast<uint8_t*>(buffer);
    // Reads are all or nothing: one unreadable byte returns 0, though the bytes before it are
    // already written to the buffer.
    for (size_t i = 0; i < size; ++i) {
      const uint32_t a = address + static_cast<uint32_t>(i);
      if (!Readable(a)) {
        lastError_ = 299;  // a partial copy
        return 0;
      }
      out[i] = space_.byteAt(a);
    }
    return size;
  }

  uint32_t LastError() const override { return lastError_; }

 private:
  bool Readable(uint32_t a) const {
    // Only the first region containing the address decides: readable means state 0x1000, a
    // protection other than 0x01 and bit 0x100 clear. An address outside every region is
    // unreadable.
    for (const logic::RegionInfo& r : space_.regions)
      if (a >= r.baseAddress && a - r.baseAddress < r.regionSize)
        return r.state == 0x1000 && r.protect != 0x01 && (r.protect & 0x100) == 0;
    return false;
  }

  FakeMemoryApi& api_;
  const FakeAddressSpace& space_;
  uint32_t lastError_ = 0;
};

}  // namespace

void FakeAddressSpace::AddRegion(uint32_t size, uint32_t protect, uint32_t state, bool newAllocation) {
  // Example: on an empty space, AddRegion(0x2000) first adds the region at 0 of size 0x10000 and
  // then one at 0x10000. A following AddRegion(0x3000, 4, 0x1000, false) lands at 0x12000 with
  // allocation base 0x10000.
  if (regions.empty()) regions.push_back({0, 0, 0, 0x10000, 0x10000, 0x01, 0});  // free, as on a real system
  const uint32_t base = regions.empty() ? 0x10000 : regions.back().baseAddress + regions.back().regionSize;
  const uint32_t allocation = newAllocation || regions.empty() ? base : regions.back().allocationBase;
  // Protection is kept only for state 0x1000; any other state stores 0.
  regions.push_back({base, allocation, 4, size, state, state == 0x1000 ? protect : 0, 0x20000});
}

std::unique_ptr<platform::ProcessMemory> FakeMemoryApi::OpenMemory(uint32_t pid, uint32_t, uint32_t& error) {
  ++opens;
  auto it = spaces.find(pid);
  if (it == spaces.end()) {
    error = openError;
    return nullptr;
  }
  error = 0;
  // The object keeps a reference to this map entry, so the entry and this api must outlive it.
  return std::make_unique<FakeProcessMemory>(*this, it->second);
}

std::optional<std::vector<logic::HeapListEntry>> FakeMemoryApi::SnapshotHeapList(uint32_t pid) {
  auto it = heapLists.find(pid);
  if (it == heapLists.end()) return std::nullopt;
  return it->second;
}

bool FakeMemoryApi::HeapFirst(logic::HeapBlock& block, uint32_t pid, uint32_t heapId) {
  heapFirstCalls.emplace_back(pid, heapId);
  // Like the system that ends the caller: a heap the list did not give is a fault of the caller.
  auto list = heapLists.find(pid);
  if (list == heapLists.end() || std::none_of(list->second.begin(), list->second.end(),
                                              [&](const logic::HeapListEntry& h) { return h.heapId == heapId; }))
    throw std::logic_error("Heap32First on a heap that was not listed");
  auto it = heapBlocks.find(heapId);
  if (it == heapBlocks.end() || it->second.empty()) return false;
  block = it->second.front();
  // reserved holds index 0 as the cursor HeapNext advances, and the pid and heap ID are stamped
  // over whatever the scripted block held.
  block.reserved = 0;
  block.processId = pid;
  block.heapId = heapId;
  return true;
}

bool FakeMemoryApi::HeapNext(logic::HeapBlock& block) {
  auto it = heapBlocks.find(block.heapId);
  const uint32_t index = block.reserved + 1;
  // Example: blocks [A, B] give A (reserved 0), then B (reserved 1), then false because index 2 is
  // past the end.
  if (it == heapBlocks.end() || index >= it->second.size()) return false;
  const uint32_t pid = block.processId, heap = block.heapId;
  block = it->second[index];
  block.reserved = index;
  block.processId = pid;
  block.heapId = heap;
  return true;
}

std::optional<size_t> FakeMemoryApi::ReadById(uint32_t, uint32_t address, void* buffer, size_t size) {
  readByIdSizes.push_back(size);
  auto it = blockBytes.find(address);
  if (it == blockBytes.end()) return std::nullopt;
  // At most the stored bytes are copied: with 16 stored and 64 asked, 16 are copied and returned.
  const size_t n = std::min(size, it->second.size());
  std::memcpy(buffer, it->second.data(), n);
  return n;
}

}  // namespace fakes
