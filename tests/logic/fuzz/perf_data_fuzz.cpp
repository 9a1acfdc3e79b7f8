// libFuzzer entry for the performance-data parser, built natively:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     tests/logic/fuzz/perf_data_fuzz.cpp src/logic/meters_perf_data.cpp -o perf_data_fuzz
//   ./perf_data_fuzz -max_total_time=60
// Any input must return without a read outside the buffer and with no more values than the
// buffer can hold.
#include <cstdlib>

#include "logic/meters_perf_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const logic::PerfCpuData result = logic::ParseProcessorTimes(data, size);
  if (result.values.size() > size / 28) std::abort();
  logic::SystemTimeToTicks(result.systemTime);
  return 0;
}
