/*
 * Models a heap walk. WalkHeap drives the first/next callbacks it is given, copies each block,
 * adds its size to the total for its kind, and every kHeapPollInterval blocks lets poll stop it.
 * The other functions turn blocks and totals into the texts of the block list, the status panels
 * and the memo, using GroupThousands for sizes and HexAddress for addresses.
 */
#include "logic/heap_walk.h"

#include <algorithm>

#include "logic/memory_names.h"

namespace logic {

std::wstring HeapKindName(uint32_t flags) {
  if (flags == 1) return L"Default";
  if (flags == 2) return L"Shared";
  return L"Normal";
}

std::wstring BlockKindName(uint32_t flags) {
  switch (flags) {
    case kBlockFixed:
      return L"Fixed";
    case kBlockFree:
      return L"Free";
    case kBlockMoveable:
      return L"Moveable";
    default:
      return {};
  }
}

HeapWalkResult WalkHeap(const std::function<bool(HeapBlock&)>& first, const std::function<bool(HeapBlock&)>& next,
                        const std::function<bool(const HeapWalkResult&)>& poll) {
  HeapWalkResult result;
  HeapBlock block;
  // A single record is refilled by each call, and push_back stores a copy of it.
  for (bool more = first(block); more; more = next(block)) {
    result.blocks.push_back(block);
    // Exact comparisons: a block whose flags hold any other value is listed but counts in no
    // total.
    if (block.flags == kBlockFixed) result.totals.fixed += block.blockSize;
    if (block.flags == kBlockFree) result.totals.free += block.blockSize;
    if (block.flags == kBlockMoveable) result.totals.moveable += block.blockSize;
    // Polls after blocks 200, 400 and so on; a cancelled result keeps the blocks collected so far.
    if (result.blocks.size() % kHeapPollInterval == 0 && poll(result)) {
      result.cancelled = true;
      break;
    }
  }
  return result;
}

std::vector<std::wstring> BlockRowTexts(const HeapBlock& block, const std::wstring& thousandsSeparator) {
  return {HexAddress(block.handle),
          HexAddress(block.address),
          GroupThousands(block.blockSize, thousandsSeparator),
          HexAddress(block.address + block.blockSize),
          BlockKindName(block.flags),
          std::to_wstring(static_cast<int32_t>(block.lockCount))};
}

uint32_t BlockBytesToShow(uint32_t blockSize) {
  const uint32_t buffer = std::min(blockSize, kBlockShowLimit);
  // A size of 10 reads 9 bytes, 40000 reads 32767, and 0 reads none.
  return buffer == 0 ? 0 : buffer - 1;
}

std::string BlockMemoBytes(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  // Bytes from 0x20 up pass through unchanged, including 0x7F and bytes above it.
  for (uint8_t b : bytes) text += b == 0 ? '|' : (b < 0x20 ? '.' : static_cast<char>(b));
  return text;
}

std::vector<std::wstring> HeapStatusTexts(size_t blockCount, const HeapTotals& totals,
                                          const std::wstring& thousandsSeparator) {
  return {L"Heap Entries: " + std::to_wstring(blockCount),
          L"Fixed: " + GroupThousands(totals.fixed, thousandsSeparator),
          L"Moveable: " + GroupThousands(totals.moveable, thousandsSeparator),
          L"Free: " + GroupThousands(totals.free, thousandsSeparator)};
}

}  // namespace logic
