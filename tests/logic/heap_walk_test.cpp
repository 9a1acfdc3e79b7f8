// The heap walk: polling every 200 blocks, totals by kind, block rows, the memo text rule.
#include "logic/heap_walk.h"

#include <gtest/gtest.h>

namespace {

using logic::HeapBlock;

// A heap of `count` blocks cycling through the kinds fixed, free, moveable and an unknown 8.
struct FakeHeap {
  // Number of blocks in the fake heap; with 0, First fails at once, so the walk sees no block.
  uint32_t count;
  bool First(HeapBlock& b) { return Fill(b, 0); }
  // Next resumes from the reserved field that Fill wrote into the block it receives, so the walker
  // must pass back the block it was last given.
  bool Next(HeapBlock& b) { return Fill(b, b.reserved + 1); }
  bool Fill(HeapBlock& b, uint32_t index) {
    if (index >= count) return false;
    static constexpr uint32_t kKinds[] = {1, 2, 4, 8};
    b.reserved = index;
    b.address = 0x100000 + index * 0x20;
    b.blockSize = 10;
    // Kinds repeat every four indices, so 1200 blocks hold 300 each of flags 1, 2 and 4 at size 10
    // (3000 bytes per kind); flag 8 adds to none of the totals.
    b.flags = kKinds[index % 4];
    return true;
  }
};

logic::HeapWalkResult Walk(FakeHeap& heap, const std::function<bool(const logic::HeapWalkResult&)>& poll) {
  return logic::WalkHeap([&](HeapBlock& b) { return heap.First(b); }, [&](HeapBlock& b) { return heap.Next(b); }, poll);
}

TEST(HeapWalk, PollsEvery200BlocksAndStopsThere) {
  FakeHeap heap{10000};
  std::vector<size_t> polledAt;
  const auto result = Walk(heap, [&](const logic::HeapWalkResult& soFar) {
    polledAt.push_back(soFar.blocks.size());
    // Polls come after every 200 blocks: at 1000 this returns false, at 1200 true, so the walk
    // stops with 1200 blocks and six polls.
    return soFar.blocks.size() >= 1100;  // Esc pressed after block 1000 is seen at 1200
  });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.blocks.size(), 1200u);
  EXPECT_EQ(polledAt, (std::vector<size_t>{200, 400, 600, 800, 1000, 1200}));
  EXPECT_EQ(result.totals.fixed, 300u * 10);
  EXPECT_EQ(result.totals.free, 300u * 10);
  EXPECT_EQ(result.totals.moveable, 300u * 10);
}

TEST(HeapWalk, WholeHeapWithoutEscAndEmptyHeap) {
  FakeHeap heap{10001};
  int polls = 0;
  // 10001 blocks give 10000 / 200 = 50 polls; the single block after the last full batch of 200
  // brings no poll of its own.
  const auto result = Walk(heap, [&](const logic::HeapWalkResult&) { return ++polls, false; });
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.blocks.size(), 10001u);
  EXPECT_EQ(polls, 50);
  EXPECT_EQ(result.blocks.back().reserved, 10000u);

  FakeHeap empty{0};
  // With no block the poll is never reached, so returning true cannot stop anything and the result
  // stays empty.
  const auto none = Walk(empty, [](const logic::HeapWalkResult&) { return true; });
  EXPECT_TRUE(none.blocks.empty());
  EXPECT_EQ(none.totals.fixed + none.totals.free + none.totals.moveable, 0u);
  EXPECT_EQ(logic::HeapStatusTexts(0, none.totals, L","),
            (std::vector<std::wstring>{L"Heap Entries: 0", L"Fixed: 0", L"Moveable: 0", L"Free: 0"}));
}

TEST(HeapWalk, NamesAndBlockRows) {
  EXPECT_EQ(logic::HeapKindName(1), L"Default");
  EXPECT_EQ(logic::HeapKindName(2), L"Shared");
  EXPECT_EQ(logic::HeapKindName(0), L"Normal");
  EXPECT_EQ(logic::HeapKindName(3), L"Normal");
  const std::pair<uint32_t, const wchar_t*> kinds[] = {
      {1, L"Fixed"}, {2, L"Free"}, {4, L"Moveable"}, {0, L""}, {3, L""}};
  for (const auto& [flags, name] : kinds) EXPECT_EQ(logic::BlockKindName(flags), name) << flags;

  HeapBlock block;
  block.handle = 0xAB;
  block.address = 0x00150000;
  block.blockSize = 1048576;
  block.flags = 4;
  block.lockCount = 3;
  // The end cell is address plus size: 0x150000 + 0x100000 = 0x250000; handle and addresses are
  // eight hex digits, and the size is grouped with the given separator.
  EXPECT_EQ(logic::BlockRowTexts(block, L","),
            (std::vector<std::wstring>{L"000000AB", L"00150000", L"1,048,576", L"00250000", L"Moveable", L"3"}));
}

TEST(HeapWalk, MemoShowsOneByteLessThanItReadsUpTo32767) {
  // The count shown is one less than the block size, capped at 32767; a size of 0 gives 0 rather
  // than wrapping below zero.
  EXPECT_EQ(logic::BlockBytesToShow(100), 99u);
  EXPECT_EQ(logic::BlockBytesToShow(1048576), 32767u);
  EXPECT_EQ(logic::BlockBytesToShow(32768), 32767u);
  EXPECT_EQ(logic::BlockBytesToShow(1), 0u);
  EXPECT_EQ(logic::BlockBytesToShow(0), 0u);  // an empty block reads nothing

  // Zero bytes become "|", bytes below 0x20 become ".", and 0x20 and above stay, so
  // 'a',0,'b',0,1,0x1F,0x20,B0,A1 gives "a|b|.. " followed by B0 A1.
  const uint8_t utf16[] = {'a', 0, 'b', 0, 0x01, 0x1F, 0x20, 0xB0, 0xA1};
  EXPECT_EQ(logic::BlockMemoBytes(utf16), std::string("a|b|.. \xB0\xA1"));
}

}  // namespace
