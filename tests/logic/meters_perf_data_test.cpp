// The performance-data parser against hand-built blocks, damaged blocks and random bytes.
#include "logic/meters_perf_data.h"

#include <gtest/gtest.h>

#include <random>

#include "perf_block_builder.h"

namespace {

using logic::ParseProcessorTimes;
using logic::PerfCpuData;
using perf_test::Build;
using perf_test::Object;

PerfCpuData Parse(const std::vector<uint8_t>& b) { return ParseProcessorTimes(b.data(), b.size()); }

TEST(PerfDataTest, ReadsEveryInstanceOfTheProcessorObject) {
  for (int processors : {1, 2, 4, 8}) {
    Object cpu;
    for (int i = 0; i <= processors; ++i) cpu.instances.push_back(1000000LL * (i + 1) + 7);  // the last: total
    // Another object before it and more counters around the processor time.
    cpu.counters = {142, 6, 144};
    const auto block = Build({Object{230, {1, 2}, {5, 6}}, cpu});
    const PerfCpuData data = Parse(block.bytes);
    ASSERT_EQ(data.status, PerfCpuData::Status::Ok) << processors;
    EXPECT_EQ(data.values, cpu.instances) << processors;
    EXPECT_EQ(data.systemTime.year, 2026);
    EXPECT_EQ(data.systemTime.milliseconds, 250);
  }
}

TEST(PerfDataTest, MissingObjectOrCounterIsToldApart) {
  // As Wine gives it: a valid header without object types.
  EXPECT_EQ(Parse(Build({}).bytes).status, PerfCpuData::Status::ObjectMissing);
  EXPECT_EQ(Parse(Build({Object{230, {6}, {1, 2}}}).bytes).status, PerfCpuData::Status::ObjectMissing);
  EXPECT_EQ(Parse(Build({Object{238, {142, 144}, {1, 2}}}).bytes).status, PerfCpuData::Status::CounterMissing);
  EXPECT_EQ(Parse(Build({Object{238, {}, {1, 2}}}).bytes).status, PerfCpuData::Status::CounterMissing);
  // An object without instances reads as no values at all.
  const PerfCpuData none = Parse(Build({Object{238, {6}, {}}}).bytes);
  EXPECT_EQ(none.status, PerfCpuData::Status::Ok);
  EXPECT_TRUE(none.values.empty());
}

TEST(PerfDataTest, MalformedLengthsAreRefusedWithoutReadingOutside) {
  Object cpu;
  cpu.instances = {10, 20, 30};
  cpu.counters = {142, 6};  // the walk steps over one definition
  const auto good = Build({Object{230, {1}, {5}}, cpu});
  const size_t first = good.objectAt[0], second = good.objectAt[1];
  const size_t timeCounter = second + 64 + 40;
  const size_t firstInstance = second + 64 + 80;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  const Case cases[] = {
      {"header length past the end", 24, 0x7FFFFFF0},
      {"object length zero", first, 0},
      {"object length past the end", first, 0xFFFFFFF0},
      {"counter header past the object", second + 8, 0x10000},
      {"counter definition length zero", second + 64, 0},
      {"definition length past the end", second + 4, 0xFFFFFF00},
      {"huge instance count", second + 40, 0x7FFFFFFF},
      {"instance length zero", firstInstance, 0},
      {"instance length past the end", firstInstance, 0xFFFFFFF8},
      {"counter block length zero", firstInstance + 40, 0},
      {"counter block length past the end", firstInstance + 40, 0x80000000},
      {"counter offset outside its block", timeCounter + 36, 0xFFFFFFFC},
      {"counter offset at the block's last bytes", timeCounter + 36, 20},
  };
  for (const Case& c : cases) {
    auto bytes = good.bytes;
    perf_test::Put32(bytes, c.at, c.value);
    EXPECT_EQ(Parse(bytes).status, PerfCpuData::Status::Malformed) << c.what;
  }
  // Cut short anywhere: never a value read from beyond the cut.
  for (size_t cut = 0; cut < good.bytes.size(); ++cut) {
    const std::vector<uint8_t> part(good.bytes.begin(), good.bytes.begin() + cut);
    const PerfCpuData data = Parse(part);
    EXPECT_NE(data.status, PerfCpuData::Status::Ok) << cut;
  }
  EXPECT_EQ(ParseProcessorTimes(nullptr, 100).status, PerfCpuData::Status::Malformed);
  auto notPerf = good.bytes;
  notPerf[0] = 'X';
  EXPECT_EQ(Parse(notPerf).status, PerfCpuData::Status::Malformed);
}

// Random damage to valid blocks and random bytes behind a valid header: the parser returns,
// and the sanitizers of the native build see no read outside the buffer.
TEST(PerfDataTest, SurvivesRandomBuffers) {
  std::mt19937 random(20261212);
  Object cpu;
  cpu.instances = {1, 2, 3, 4, 5};
  cpu.counters = {142, 6};
  const auto good = Build({Object{230, {1}, {5, 6}}, cpu});
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> bytes;
    if (round % 4 == 0) {
      // Header kept, the rest random, random length.
      bytes.assign(good.bytes.begin(), good.bytes.begin() + 88);
      bytes.resize(88 + random() % 600);
      for (size_t i = 36; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(random());
      perf_test::Put32(bytes, 24, 88 + random() % 64);
    } else {
      bytes = good.bytes;
      const int flips = 1 + random() % 6;
      for (int f = 0; f < flips; ++f) {
        const size_t at = random() % (bytes.size() - 3);
        if (random() % 2)
          perf_test::Put32(bytes, at, random() % 3 == 0 ? 0xFFFFFFFFu - random() % 64 : random() % 512);
        else
          bytes[at] = static_cast<uint8_t>(random());
      }
      bytes.resize(bytes.size() - random() % 16);
    }
    // A heap copy of exactly the size, so an overread hits the sanitizer's redzone.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    const PerfCpuData data = ParseProcessorTimes(exact.get(), bytes.size());
    ASSERT_LE(data.values.size(), bytes.size() / 28);
  }
}

TEST(PerfDataTest, SystemTimeConvertsToFileTimeTicks) {
  // 1601-01-01 is tick 0; 1970-01-01 is 116444736000000000.
  EXPECT_EQ(logic::SystemTimeToTicks({1601, 1, 1, 1, 0, 0, 0, 0}), 0u);
  EXPECT_EQ(logic::SystemTimeToTicks({1970, 1, 4, 1, 0, 0, 0, 0}), 116444736000000000ull);
  EXPECT_EQ(logic::SystemTimeToTicks({2000, 2, 2, 29, 23, 59, 59, 999}),
            *logic::SystemTimeToTicks({2000, 3, 3, 1, 0, 0, 0, 0}) - 10000u);
  EXPECT_FALSE(logic::SystemTimeToTicks({2001, 2, 0, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(logic::SystemTimeToTicks({1600, 12, 0, 31, 0, 0, 0, 0}));
  EXPECT_FALSE(logic::SystemTimeToTicks({2026, 13, 0, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(logic::SystemTimeToTicks({2026, 1, 0, 1, 24, 0, 0, 0}));
}

}  // namespace
