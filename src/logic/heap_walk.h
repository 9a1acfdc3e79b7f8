// The heap walk window's model: heap and block records, the walk with its Esc polling, the
// totals by block kind, the block list's texts and the memo text of a block's bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace logic {

// One heap of the heap-list snapshot.
struct HeapListEntry {
  uint32_t heapId = 0;
  uint32_t flags = 0;  // 1 default heap, 2 shared heap
};

// "Default" for 1, "Shared" for 2, "Normal" for any other value.
std::wstring HeapKindName(uint32_t flags);

// One block as the heap-entry record reports it (all nine 32-bit fields, kept whole).
struct HeapBlock {
  uint32_t size = 36;  // the record's size, set before the first call
  uint32_t handle = 0;
  uint32_t address = 0;
  uint32_t blockSize = 0;
  uint32_t flags = 0;  // 1 fixed, 2 free, 4 moveable
  uint32_t lockCount = 0;
  uint32_t reserved = 0;
  uint32_t processId = 0;
  uint32_t heapId = 0;
};

inline constexpr uint32_t kBlockFixed = 1, kBlockFree = 2, kBlockMoveable = 4;

// "Fixed", "Free", "Moveable"; empty for any other value.
std::wstring BlockKindName(uint32_t flags);

struct HeapTotals {
  uint64_t fixed = 0;
  uint64_t free = 0;
  uint64_t moveable = 0;
};

struct HeapWalkResult {
  std::vector<HeapBlock> blocks;
  HeapTotals totals;
  bool cancelled = false;  // stopped by the poll before the heap's end
};

// How often the walk reports its running counts and asks whether to stop.
inline constexpr size_t kHeapPollInterval = 200;

// Walks one heap: `first` and `next` fill the record and say whether there was a block. Every
// kHeapPollInterval blocks `poll` sees the blocks so far and returns true to stop the walk there.
HeapWalkResult WalkHeap(const std::function<bool(HeapBlock&)>& first, const std::function<bool(HeapBlock&)>& next,
                        const std::function<bool(const HeapWalkResult&)>& poll);

// The six cells of the block list's row, left to right.
std::vector<std::wstring> BlockRowTexts(const HeapBlock& block, const std::wstring& thousandsSeparator);

// The memo shows at most this many bytes of a block, one less than it reads into.
inline constexpr uint32_t kBlockShowLimit = 0x8000;
// How many bytes of a block to read for the memo: one less than its size capped at 32768; 0 for
// an empty block (nothing to read).
uint32_t BlockBytesToShow(uint32_t blockSize);
// The memo's bytes (ANSI text): a zero byte becomes "|", bytes 1 to 31 become ".".
std::string BlockMemoBytes(std::span<const uint8_t> bytes);

// The four status panels: the block count and the fixed, moveable and free totals.
std::vector<std::wstring> HeapStatusTexts(size_t blockCount, const HeapTotals& totals,
                                          const std::wstring& thousandsSeparator);

}  // namespace logic
