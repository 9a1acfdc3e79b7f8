// Builds performance-data blocks by hand for the parser's tests: objects with counter
// definitions and instances, laid out as the system lays them out.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace perf_test {

struct Object {
  uint32_t titleIndex = 238;
  std::vector<uint32_t> counters = {6};  // title indexes; each counter is 8 bytes in the block
  std::vector<int64_t> instances;        // the value of the first counter with index 6
};

struct Block {
  std::vector<uint8_t> bytes;
  std::vector<size_t> objectAt;  // where each object begins
};

inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
inline void Put64(std::vector<uint8_t>& b, size_t at, int64_t v) { std::memcpy(b.data() + at, &v, 8); }
inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// 2026-12-12 21:30:15.250 unless told.
inline Block Build(const std::vector<Object>& objects,
                   std::vector<uint16_t> systemTime = {2026, 12, 6, 12, 21, 30, 15, 250}) {
  Block block;
  auto& b = block.bytes;
  b.assign(88, 0);
  const char16_t sig[4] = {u'P', u'E', u'R', u'F'};
  std::memcpy(b.data(), sig, 8);
  Put32(b, 8, 1);
  Put32(b, 24, 88);
  Put32(b, 28, static_cast<uint32_t>(objects.size()));
  for (int i = 0; i < 8; ++i) Put16(b, 36 + 2 * i, systemTime[i]);
  for (const Object& o : objects) {
    const size_t at = b.size();
    block.objectAt.push_back(at);
    const uint32_t nc = static_cast<uint32_t>(o.counters.size());
    const uint32_t definition = 64 + 40 * nc;
    b.resize(at + definition, 0);
    Put32(b, at + 4, definition);
    Put32(b, at + 8, 64);
    Put32(b, at + 12, o.titleIndex);
    Put32(b, at + 32, nc);
    Put32(b, at + 40, static_cast<uint32_t>(o.instances.size()));
    for (uint32_t c = 0; c < nc; ++c) {
      const size_t d = at + 64 + 40 * c;
      Put32(b, d, 40);
      Put32(b, d + 4, o.counters[c]);
      Put32(b, d + 32, 8);
      Put32(b, d + 36, 8 + 8 * c);  // block: ByteLength, padding, then the counters
    }
    for (size_t i = 0; i < o.instances.size(); ++i) {
      const size_t inst = b.size();
      const uint32_t instanceLength = 24 + 16;  // definition and a short name
      b.resize(inst + instanceLength, 0);
      Put32(b, inst, instanceLength);
      Put32(b, inst + 16, 24);
      Put32(b, inst + 20, 4);
      const size_t counterBlock = b.size();
      const uint32_t blockLength = 8 + 8 * nc;
      b.resize(counterBlock + blockLength, 0);
      Put32(b, counterBlock, blockLength);
      for (uint32_t c = 0; c < nc; ++c)
        Put64(b, counterBlock + 8 + 8 * c, o.counters[c] == 6 ? o.instances[i] : 0x1111111111111111LL * (c + 1));
    }
    Put32(b, at, static_cast<uint32_t>(b.size() - at));
  }
  Put32(b, 20, static_cast<uint32_t>(b.size()));
  return block;
}

}  // namespace perf_test
