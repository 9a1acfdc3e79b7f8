// The memory map's model: the region walk, the grouping of regions into allocations and
// modules, the totals and the per-row texts of the region list.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace logic {

// One region as the 28-byte region query of a 32-bit process reports it.
struct RegionInfo {
  uint32_t baseAddress = 0;
  uint32_t allocationBase = 0;
  uint32_t allocationProtect = 0;
  uint32_t regionSize = 0;
  uint32_t state = 0;
  uint32_t protect = 0;
  uint32_t type = 0;
};

struct RegionRecord {
  RegionInfo info;
  bool isContinuation = false;  // not the first region of its allocation
  bool inModule = false;        // the allocation's base is a module's base address
};

// A module of the process: its name and base address, in snapshot order.
struct ModuleName {
  std::wstring name;
  uint32_t baseAddress = 0;
};

// Queries the region at an address; nullopt when the query does not give a whole record.
using RegionQuery = std::function<std::optional<RegionInfo>(uint32_t address)>;

struct RegionWalk {
  bool firstQueryFailed = false;
  std::vector<RegionRecord> regions;  // allocated regions only, ascending, flags cleared
};

// Queries from address 0 on, each next address the previous one plus its region's size, and
// keeps every region that belongs to an allocation. Ends at the first failing query, and also
// when the next address would not be above the current one (a zero size or the end of the
// address space), so a query that keeps answering cannot make it run for ever.
RegionWalk WalkRegions(const RegionQuery& query);

// The name of the first module whose base is exactly this address, or null.
const std::wstring* ModuleNameAt(const std::vector<ModuleName>& modules, uint32_t base);

// A node under one of the tree's two roots: its text and the index of the region it shows.
struct TreeNode {
  std::wstring text;
  int region = 0;
};

struct AllocationTree {
  std::vector<TreeNode> allocations;  // one per allocation: its base as eight hex digits
  std::vector<TreeNode> modules;      // one per allocation whose base is a module's base
};

// Sets each region's continuation and module marks and lists each allocation once, at its first
// region, in region order (the tree sorts its children by text itself).
AllocationTree GroupAllocations(std::vector<RegionRecord>& regions, const std::vector<ModuleName>& modules);

struct RegionTotals {
  uint64_t committed = 0;
  uint64_t reserved = 0;
};
RegionTotals SumRegions(const std::vector<RegionRecord>& regions);
// The first three status panels: "Count: %d", "Comitted: %.0n", "Reserved: %.0n".
std::vector<std::wstring> RegionStatusTexts(size_t regionCount, const RegionTotals& totals,
                                            const std::wstring& thousandsSeparator);

// The row icon: the module icon (6) for a region of a module, the continuation icon (21), else
// the allocation icon (19).
int RegionImageIndex(const RegionRecord& region);

// The eight cells of the region list's row, left to right.
std::vector<std::wstring> RegionRowTexts(const RegionRecord& region, const std::vector<ModuleName>& modules,
                                         const std::wstring& thousandsSeparator);

// A region can be shown and saved unless its pages cannot be accessed at all.
inline bool RegionReadable(const RegionInfo& info) { return info.protect != 0x01; }
// Selecting a row fills the dump only for such a region that has an allocation protection.
inline bool RegionDumpable(const RegionInfo& info) { return RegionReadable(info) && info.allocationProtect != 0; }

}  // namespace logic
