/*
 * Builds the memory map's model in order. WalkRegions queries the address space region by region.
 * GroupAllocations then marks each kept region as its allocation's first or a continuation, and
 * whether that allocation is a module. SumRegions, RegionStatusTexts, RegionImageIndex and
 * RegionRowTexts read those records for the status bar, the icons and the list rows. ModuleNameAt
 * matches regions to the module list by exact base address.
 */
#include "logic/memory_regions.h"

#include "logic/memory_names.h"

namespace logic {

RegionWalk WalkRegions(const RegionQuery& query) {
  RegionWalk walk;
  uint32_t address = 0;
  std::optional<RegionInfo> region = query(address);
  walk.firstQueryFailed = !region;
  while (region) {
    // Regions whose allocation base is 0 are not kept, but their size still advances the address.
    if (region->allocationBase != 0) walk.regions.push_back({*region, false, false});
    const uint32_t next = address + region->regionSize;  // wraps at the end of the address space
    // At 0xFFFF0000 with size 0x10000 the sum wraps to 0, which is not above, so the walk stops; a
    // size of 0 stops it the same way.
    if (next <= address) break;
    address = next;
    region = query(address);
  }
  return walk;
}

const std::wstring* ModuleNameAt(const std::vector<ModuleName>& modules, uint32_t base) {
  for (const ModuleName& module : modules)
    if (module.baseAddress == base) return &module.name;
  return nullptr;
}

AllocationTree GroupAllocations(std::vector<RegionRecord>& regions, const std::vector<ModuleName>& modules) {
  AllocationTree tree;
  std::optional<uint32_t> previousBase;
  for (size_t i = 0; i < regions.size(); ++i) {
    RegionRecord& region = regions[i];
    const int index = static_cast<int>(i);
    // Only the directly preceding region is compared, so an allocation forms one node only while
    // its regions sit next to each other in the vector. A continuation copies its predecessor's
    // module mark instead of searching the modules again.
    if (previousBase && *previousBase == region.info.allocationBase) {
      region.isContinuation = true;
      region.inModule = regions[i - 1].inModule;
    } else {
      tree.allocations.push_back({HexAddress(region.info.allocationBase), index});
      region.isContinuation = false;
      const std::wstring* name = ModuleNameAt(modules, region.info.allocationBase);
      region.inModule = name != nullptr;
      if (name) tree.modules.push_back({*name, index});
    }
    previousBase = region.info.allocationBase;
  }
  return tree;
}

RegionTotals SumRegions(const std::vector<RegionRecord>& regions) {
  RegionTotals totals;
  for (const RegionRecord& region : regions) {
    // Regions in any other state add to neither total.
    if (region.info.state == kMemCommit) totals.committed += region.info.regionSize;
    if (region.info.state == kMemReserve) totals.reserved += region.info.regionSize;
  }
  return totals;
}

std::vector<std::wstring> RegionStatusTexts(size_t regionCount, const RegionTotals& totals,
                                            const std::wstring& thousandsSeparator) {
  return {L"Count: " + std::to_wstring(regionCount),
          L"Comitted: " + GroupThousands(totals.committed, thousandsSeparator),
          L"Reserved: " + GroupThousands(totals.reserved, thousandsSeparator)};
}

int RegionImageIndex(const RegionRecord& region) {
  if (region.inModule) return 6;
  return region.isContinuation ? 21 : 19;
}

std::vector<std::wstring> RegionRowTexts(const RegionRecord& region, const std::vector<ModuleName>& modules,
                                         const std::wstring& thousandsSeparator) {
  const RegionInfo& r = region.info;
  // The allocation base is looked up again here, so every region of a module's allocation, not
  // only its first, shows the module name.
  const std::wstring* module = ModuleNameAt(modules, r.allocationBase);
  return {HexAddress(r.baseAddress),
          ProtectionName(r.protect),
          HexAddress(r.allocationBase),
          ProtectionName(r.allocationProtect),
          GroupThousands(r.regionSize, thousandsSeparator),
          StateName(r.state),
          module ? *module : std::wstring(),
          TypeName(r.type)};
}

}  // namespace logic
