/*
 * Load figures come from per-query queues that stick on their last entry, while counters record
 * how often each query ran and how large the data buffer grew.
 */
#include "fakes/fake_load_api.h"

#include <algorithm>

namespace fakes {
namespace {

// Example: a queue [a, b] yields a, b, b, b and so on; an empty queue yields T{}, which is nullopt
// for both queues here.
template <class T>
T Take(std::deque<T>& queue) {
  if (queue.empty()) return T{};
  T front = queue.front();
  if (queue.size() > 1) queue.pop_front();
  return front;
}

}  // namespace

std::optional<size_t> FakeLoadApi::QueryPerformanceData(const std::wstring& item, std::vector<uint8_t>& buffer) {
  ++performanceQueries;
  if (item != L"238") return std::nullopt;
  const auto data = Take(performanceData);
  if (!data) return std::nullopt;
  // As the system does: the caller's buffer grows in steps of 4096 until the data fits.
  if (buffer.size() < 8192) buffer.resize(8192);
  while (buffer.size() < data->size()) buffer.resize(buffer.size() + 4096);
  std::copy(data->begin(), data->end(), buffer.begin());
  largestBuffer = std::max(largestBuffer, buffer.size());
  // The answer is the data's size, not the possibly larger buffer size.
  return data->size();
}

std::optional<std::vector<logic::ProcessorTimes>> FakeLoadApi::QueryProcessorTimes() {
  ++processorQueries;
  return Take(processorTimes);
}

}  // namespace fakes
