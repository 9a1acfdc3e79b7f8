// The region walk, the grouping into allocations and modules, totals and row texts.
#include "logic/memory_regions.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using logic::RegionInfo;

// State and type values that the memory-name tables map to Commit, Reserve, Free, Private and
// Image.
constexpr uint32_t kCommit = 0x1000, kReserve = 0x2000, kFree = 0x10000, kPrivate = 0x20000, kImage = 0x1000000;

// Fields in order: base, allocation base, third field (4 when there is an allocation base, else
// 0), size, state, protection, type; the defaults give a committed, read-write, private region.
RegionInfo Region(uint32_t base, uint32_t allocation, uint32_t size, uint32_t state = kCommit, uint32_t protect = 4,
                  uint32_t type = kPrivate) {
  return {base, allocation, allocation ? 4u : 0u, size, state, protect, type};
}

// A fake address space: regions by base address; queries elsewhere fail.
struct AddressSpace {
  std::map<uint32_t, RegionInfo> regions;
  int queries = 0;
  // The query captures this, so the AddressSpace must outlive the walk; every call is counted in
  // queries.
  logic::RegionQuery Query() {
    return [this](uint32_t address) -> std::optional<RegionInfo> {
      ++queries;
      auto it = regions.find(address);
      if (it == regions.end()) return std::nullopt;
      return it->second;
    };
  }
  void Add(const RegionInfo& r) { regions[r.baseAddress] = r; }
};

// Each next address is base plus size: 0, 0x10000, 0x11000, 0x13000, 0x20000, then 0x30000, which
// is unmapped and ends the walk. The free ranges at 0 and 0x13000 are skipped, while the reserved
// region stays.
TEST(RegionWalk, KeepsAllocatedRegionsInOrderAndSkipsFreeRanges) {
  AddressSpace space;
  space.Add(Region(0, 0, 0x10000, kFree, 1));
  space.Add(Region(0x10000, 0x10000, 0x1000));
  space.Add(Region(0x11000, 0x10000, 0x2000, kReserve, 0));
  space.Add(Region(0x13000, 0, 0xD000, kFree, 1));
  space.Add(Region(0x20000, 0x20000, 0x10000));
  const logic::RegionWalk walk = logic::WalkRegions(space.Query());
  EXPECT_FALSE(walk.firstQueryFailed);
  ASSERT_EQ(walk.regions.size(), 3u);
  EXPECT_EQ(walk.regions[0].info.baseAddress, 0x10000u);
  EXPECT_EQ(walk.regions[1].info.baseAddress, 0x11000u);
  EXPECT_EQ(walk.regions[2].info.baseAddress, 0x20000u);
  EXPECT_EQ(space.queries, 6);  // the sixth, at 0x30000, ends the walk
}

TEST(RegionWalk, FirstQueryFailing) {
  AddressSpace space;
  // With an empty space the query at address 0 fails, which is reported separately from a walk
  // that found nothing.
  const logic::RegionWalk walk = logic::WalkRegions(space.Query());
  EXPECT_TRUE(walk.firstQueryFailed);
  EXPECT_TRUE(walk.regions.empty());
}

TEST(RegionWalk, EndsWhenTheNextAddressDoesNotGrow) {
  // A query that answers every address: a zero size, and a size that wraps past 4 GB.
  int calls = 0;
  const auto zeroSize = logic::WalkRegions([&](uint32_t a) -> std::optional<RegionInfo> {
    ++calls;
    // A zero size makes the next address equal the base, so the walk stops after one region.
    return Region(a, 0x10000, 0);
  });
  EXPECT_EQ(zeroSize.regions.size(), 1u);
  EXPECT_EQ(calls, 1);

  calls = 0;
  const auto wrapping = logic::WalkRegions([&](uint32_t a) -> std::optional<RegionInfo> {
    ++calls;
    // 0 + 2 GB = 0x80000000, then 0x80000000 + 2 GB wraps to 0, which is not above the last base,
    // so two regions and two calls.
    return Region(a, 0x10000, 0x80000000u);
  });
  EXPECT_EQ(wrapping.regions.size(), 2u);  // at 0 and at 2 GB; 2 GB + 2 GB wraps to 0
  EXPECT_EQ(calls, 2);
}

TEST(AllocationGrouping, EachAllocationOnceModulesByExactBase) {
  std::vector<logic::RegionRecord> regions;
  for (const RegionInfo& r :
       {Region(0x10000, 0x10000, 0x1000), Region(0x11000, 0x10000, 0x1000),
        Region(0x400000, 0x400000, 0x1000, kCommit, 2, kImage),
        Region(0x401000, 0x400000, 0x3000, kCommit, 0x20, kImage),
        Region(0x404000, 0x400000, 0x1000, kCommit, 4, kImage), Region(0x500000, 0x500000, 0x1000)})
    regions.push_back({r, true, true});  // stale marks must be replaced
  const std::vector<logic::ModuleName> modules = {
      {L"sleeper.exe", 0x400000}, {L"other.dll", 0x400000}, {L"inside.dll", 0x401000}};
  // One allocation entry per allocation base, placed at its first region (0, 2 and 5). A module is
  // attached only where its base equals an allocation base; the first of the two modules at
  // 0x400000 wins.
  const logic::AllocationTree tree = logic::GroupAllocations(regions, modules);

  ASSERT_EQ(tree.allocations.size(), 3u);
  EXPECT_EQ(tree.allocations[0].text, L"00010000");
  EXPECT_EQ(tree.allocations[1].text, L"00400000");
  EXPECT_EQ(tree.allocations[1].region, 2);
  EXPECT_EQ(tree.allocations[2].region, 5);
  ASSERT_EQ(tree.modules.size(), 1u);  // the first module with the base wins; 0x401000 is no base
  EXPECT_EQ(tree.modules[0].text, L"sleeper.exe");
  EXPECT_EQ(tree.modules[0].region, 2);

  // Icon indices as the grouping leaves them: 19 for the first region of an allocation outside a
  // module, 21 for a later region of it, and 6 for each region of the module.
  const int expectedIcons[] = {19, 21, 6, 6, 6, 19};
  for (size_t i = 0; i < regions.size(); ++i) EXPECT_EQ(logic::RegionImageIndex(regions[i]), expectedIcons[i]) << i;
  EXPECT_FALSE(regions[0].isContinuation);
  EXPECT_TRUE(regions[1].isContinuation);
  EXPECT_FALSE(regions[1].inModule);
  EXPECT_TRUE(regions[3].isContinuation);
  EXPECT_FALSE(regions[5].inModule);
}

TEST(RegionTotals, CommittedAndReservedAsUnsignedSums) {
  // The committed sum is 64-bit: 0x80000000 + 0x7FFE0000 = 0xFFFE0000 = 4,294,836,224. The
  // reserved region adds 0x2000 = 8,192, and state 0x4000 counts in neither sum.
  std::vector<logic::RegionRecord> regions = {{Region(0x10000, 0x10000, 0x80000000u)},
                                              {Region(0x80010000u, 0x80010000u, 0x7FFE0000u)},
                                              {Region(0x1000, 0x1000, 0x2000, kReserve, 0)},
                                              {Region(0x3000, 0x3000, 0x1000, 0x4000)}};
  const logic::RegionTotals totals = logic::SumRegions(regions);
  EXPECT_EQ(totals.committed, 0xFFFE0000ull);
  EXPECT_EQ(totals.reserved, 0x2000u);
  EXPECT_EQ(logic::RegionStatusTexts(4, totals, L","),
            (std::vector<std::wstring>{L"Count: 4", L"Comitted: 4,294,836,224", L"Reserved: 8,192"}));
}

TEST(RegionRow, CellsOfARegion) {
  // Cells in order: base, protection name (empty for 0), allocation base, name of the third field
  // (0x40 is ExecReadWrite), grouped size, state, module found by allocation base, and type.
  logic::RegionRecord reserved{{0x7FFD0000u, 0x7FFC0000u, 0x40, 0x200000, kReserve, 0, kPrivate}};
  EXPECT_EQ(logic::RegionRowTexts(reserved, {{L"a.dll", 0x7FFC0000u}}, L","),
            (std::vector<std::wstring>{L"7FFD0000", L"", L"7FFC0000", L"ExecReadWrite", L"2,097,152", L"Reserve",
                                       L"a.dll", L"Private"}));
  logic::RegionRecord guarded{{0x1000, 0x1000, 4, 0x1000, kCommit, 0x104, 0x40000}};
  // Protection 0x104 is a combination, so its cell is empty; with no modules the module cell is
  // empty too.
  EXPECT_EQ(logic::RegionRowTexts(guarded, {}, L",")[1], L"");
  EXPECT_EQ(logic::RegionRowTexts(guarded, {}, L",")[6], L"");
  // A committed region with protection 1 (NoAccess) is not readable. Dumpable follows the third
  // field: 0 gives false, and 4 gives true even for a reserved region with protection 0.
  EXPECT_FALSE(logic::RegionReadable({0, 0, 4, 0, kCommit, 1, 0}));
  EXPECT_FALSE(logic::RegionDumpable({0, 0, 0, 0, kCommit, 4, 0}));
  EXPECT_TRUE(logic::RegionDumpable({0, 0, 4, 0, kReserve, 0, 0}));
}

}  // namespace
