// The memory calls of the running system: thin wrappers over the region query, process reads
// and the tool-help heap functions.
#include <windows.h>
#include <tlhelp32.h>

#include "platform/memory_api.h"
#include "platform/unique_handle.h"

namespace platform {
namespace {

// Owns the opened process handle. Query and Read store the system error of their latest failure
// for LastError; a success does not clear it.
class Win32ProcessMemory final : public ProcessMemory {
 public:
  explicit Win32ProcessMemory(UniqueHandle handle) : handle_(std::move(handle)) {}

  std::optional<logic::RegionInfo> Query(uint32_t address) override {
    MEMORY_BASIC_INFORMATION mbi{};
    const SIZE_T got =
        ::VirtualQueryEx(handle_.get(), reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &mbi, sizeof mbi);
    // A short or zero return counts as a failure; only a full record is converted.
    if (got != sizeof mbi) {
      lastError_ = ::GetLastError();
      return std::nullopt;
    }
    // Each address and handle value is cut to its low 32 bits, so any address above 4 GiB would
    // lose its high bits.
    auto u32 = [](auto v) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v)); };
    return logic::RegionInfo{u32(mbi.BaseAddress),
                             u32(mbi.AllocationBase),
                             mbi.AllocationProtect,
                             static_cast<uint32_t>(mbi.RegionSize),
                             mbi.State,
                             mbi.Protect,
                             mbi.Type};
  }

  size_t Read(uint32_t address, void* buffer, size_t size) override {
    SIZE_T read = 0;
    if (!::ReadProcessMemory(handle_.get(), reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), buffer,
                             size, &read)) {
      lastError_ = ::GetLastError();
      // On failure the result is 0 even if some bytes were copied, since the count the call
      // reported is not returned.
      return 0;
    }
    return read;
  }

  uint32_t LastError() const override { return lastError_; }

 private:
  UniqueHandle handle_;
  uint32_t lastError_ = 0;
};

// Heap32Next continues from the previous record, so HeapNext rebuilds that record from the
// HeapBlock; every field must survive the round trip through FromRecord.
HEAPENTRY32 ToRecord(const logic::HeapBlock& b) {
  HEAPENTRY32 e{};
  e.dwSize = sizeof e;
  e.hHandle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(b.handle));
  e.dwAddress = b.address;
  e.dwBlockSize = b.blockSize;
  e.dwFlags = b.flags;
  e.dwLockCount = b.lockCount;
  e.dwResvd = b.reserved;
  e.th32ProcessID = b.processId;
  e.th32HeapID = b.heapId;
  return e;
}

// Pointer-sized fields are narrowed to 32 bits, matching the HeapBlock layout.
logic::HeapBlock FromRecord(const HEAPENTRY32& e) {
  return {static_cast<uint32_t>(e.dwSize),
          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.hHandle)),
          static_cast<uint32_t>(e.dwAddress),
          static_cast<uint32_t>(e.dwBlockSize),
          e.dwFlags,
          e.dwLockCount,
          e.dwResvd,
          e.th32ProcessID,
          static_cast<uint32_t>(e.th32HeapID)};
}

class Win32MemoryApi final : public MemoryApi {
 public:
  std::unique_ptr<ProcessMemory> OpenMemory(uint32_t pid, uint32_t access, uint32_t& error) override {
    UniqueHandle handle(::OpenProcess(access, FALSE, pid));
    if (!handle) {
      error = ::GetLastError();
      return nullptr;
    }
    // error is always written, 0 on success, so a caller can test it without first checking the
    // pointer.
    error = 0;
    return std::make_unique<Win32ProcessMemory>(std::move(handle));
  }

  std::optional<std::vector<logic::HeapListEntry>> SnapshotHeapList(uint32_t pid) override {
    UniqueHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, pid));
    if (!snap) return std::nullopt;
    std::vector<logic::HeapListEntry> heaps;
    HEAPLIST32 hl{};
    hl.dwSize = sizeof hl;
    // Heap IDs and flags come in snapshot order; a snapshot with no heap lists gives an empty
    // vector, not nullopt.
    for (BOOL more = ::Heap32ListFirst(snap.get(), &hl); more; more = ::Heap32ListNext(snap.get(), &hl))
      heaps.push_back({static_cast<uint32_t>(hl.th32HeapID), hl.dwFlags});
    return heaps;
  }

  // A walk is HeapFirst for a heap, then HeapNext with the block it filled, until either returns
  // false.
  bool HeapFirst(logic::HeapBlock& block, uint32_t pid, uint32_t heapId) override {
    HEAPENTRY32 e{};
    e.dwSize = sizeof e;
    if (!::Heap32First(&e, pid, heapId)) return false;
    block = FromRecord(e);
    return true;
  }

  bool HeapNext(logic::HeapBlock& block) override {
    HEAPENTRY32 e = ToRecord(block);
    if (!::Heap32Next(&e)) return false;
    block = FromRecord(e);
    return true;
  }

  std::optional<size_t> ReadById(uint32_t pid, uint32_t address, void* buffer, size_t size) override {
    SIZE_T read = 0;
    // This reads by process ID, with no handle opened by the caller.
    if (!::Toolhelp32ReadProcessMemory(pid, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), buffer,
                                       size, &read))
      return std::nullopt;
    return read;
  }

  // The high bit of GetAsyncKeyState is set while the key is held down at the moment of the call.
  bool EscapeDown() override { return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
};

}  // namespace

MemoryApi& RealMemoryApi() {
  static Win32MemoryApi api;
  return api;
}

}  // namespace platform
