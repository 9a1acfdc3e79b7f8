#include "logic/meters_perf_data.h"

#include <cstring>

namespace logic {
namespace {

namespace L = perf_layout;

// A bounded view of the buffer: reads give nullopt past its end.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t size() const { return size_; }
  bool Has(size_t offset, size_t length) const { return offset <= size_ && length <= size_ - offset; }
  std::optional<uint32_t> U32(size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    uint32_t v;
    std::memcpy(&v, data_ + offset, 4);
    return v;
  }
  std::optional<uint16_t> U16(size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    uint16_t v;
    std::memcpy(&v, data_ + offset, 2);
    return v;
  }
  std::optional<int64_t> I64(size_t offset) const {
    if (!Has(offset, 8)) return std::nullopt;
    int64_t v;
    std::memcpy(&v, data_ + offset, 8);
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

// offset + delta, or nullopt when that leaves the buffer.
std::optional<size_t> Advance(const Bytes& b, size_t offset, uint32_t delta) {
  if (!b.Has(offset, delta)) return std::nullopt;
  return offset + delta;
}

}  // namespace

PerfCpuData ParseProcessorTimes(const uint8_t* data, size_t size, uint32_t objectIndex, uint32_t counterIndex) {
  PerfCpuData result;
  if (data == nullptr) return result;
  const Bytes b(data, size);
  if (!b.Has(0, L::kBlockHeaderMin)) return result;
  static constexpr uint8_t kSignature[8] = {'P', 0, 'E', 0, 'R', 0, 'F', 0};
  if (std::memcmp(data, kSignature, sizeof kSignature) != 0) return result;

  uint16_t* const fields[8] = {&result.systemTime.year,   &result.systemTime.month,       &result.systemTime.dayOfWeek,
                               &result.systemTime.day,    &result.systemTime.hour,        &result.systemTime.minute,
                               &result.systemTime.second, &result.systemTime.milliseconds};
  for (int i = 0; i < 8; ++i) *fields[i] = *b.U16(L::kBlockSystemTime + 2 * i);

  // 1. The object types: the first at HeaderLength, each next TotalByteLength further on.
  const uint32_t numObjects = *b.U32(L::kBlockNumObjectTypes);
  auto object = Advance(b, 0, *b.U32(L::kBlockHeaderLength));
  if (!object) return result;
  std::optional<size_t> found;
  for (uint32_t n = 0; n < numObjects; ++n) {
    if (!b.Has(*object, L::kObjectHeaderMin)) return result;
    if (*b.U32(*object + L::kObjectNameTitleIndex) == objectIndex) {
      found = object;
      break;
    }
    const uint32_t length = *b.U32(*object + L::kObjectTotalByteLength);
    if (length < L::kObjectHeaderMin) return result;  // would not move on
    object = Advance(b, *object, length);
    if (!object) return result;
  }
  if (!found) {
    result.status = PerfCpuData::Status::ObjectMissing;
    return result;
  }
  const size_t obj = *found;
  const uint32_t objectLength = *b.U32(obj + L::kObjectTotalByteLength);
  // The object's own extent bounds everything inside it (the whole buffer when it claims more).
  const size_t objectEnd = b.Has(obj, objectLength) && objectLength >= L::kObjectHeaderMin ? obj + objectLength : size;
  const Bytes inObject(data, objectEnd);

  // 2. The counter definitions: the first at HeaderLength, each next ByteLength further on.
  const uint32_t numCounters = *b.U32(obj + L::kObjectNumCounters);
  auto counter = Advance(inObject, obj, *b.U32(obj + L::kObjectHeaderLength));
  if (!counter) return result;
  std::optional<uint32_t> counterOffset;
  for (uint32_t n = 0; n < numCounters; ++n) {
    if (!inObject.Has(*counter, L::kCounterDefinitionMin)) return result;
    if (*inObject.U32(*counter + L::kCounterNameTitleIndex) == counterIndex) {
      counterOffset = *inObject.U32(*counter + L::kCounterOffset);
      break;
    }
    const uint32_t length = *inObject.U32(*counter + L::kCounterByteLength);
    if (length < L::kCounterDefinitionMin) return result;
    counter = Advance(inObject, *counter, length);
    // The last definition may end exactly at the object's end.
    if (!counter) return result;
  }
  if (!counterOffset) {
    result.status = PerfCpuData::Status::CounterMissing;
    return result;
  }

  // 3. The instances: the first at DefinitionLength; its counter block follows at its
  //    ByteLength, the next instance follows the block at the block's ByteLength.
  const int32_t numInstances = static_cast<int32_t>(*b.U32(obj + L::kObjectNumInstances));
  auto instance = Advance(inObject, obj, *b.U32(obj + L::kObjectDefinitionLength));
  if (!instance) return result;
  std::vector<int64_t> values;
  // Each instance takes at least a definition and a counter block: a count larger than the
  // object can hold is malformed, whatever it claims.
  const size_t room = (objectEnd - obj) / (L::kInstanceMin + L::kCounterBlockMin);
  if (numInstances > 0 && static_cast<size_t>(numInstances) > room) return result;
  for (int32_t n = 0; n < numInstances; ++n) {
    if (!inObject.Has(*instance, L::kInstanceMin)) return result;
    const uint32_t instanceLength = *inObject.U32(*instance + L::kInstanceByteLength);
    if (instanceLength < L::kInstanceMin) return result;
    const auto block = Advance(inObject, *instance, instanceLength);
    if (!block || !inObject.Has(*block, L::kCounterBlockMin)) return result;
    const uint32_t blockLength = *inObject.U32(*block);
    if (blockLength < L::kCounterBlockMin || !inObject.Has(*block, blockLength)) return result;
    if (*counterOffset > blockLength || blockLength - *counterOffset < 8) return result;
    values.push_back(*inObject.I64(*block + *counterOffset));
    instance = *block + blockLength;
  }
  result.values = std::move(values);
  result.status = PerfCpuData::Status::Ok;
  return result;
}

std::optional<uint64_t> SystemTimeToTicks(const PerfSystemTime& t) {
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 ||
      t.second > 59 || t.milliseconds > 999)
    return std::nullopt;
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int monthDays = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
  if (t.day > monthDays) return std::nullopt;
  // Days from 1601-01-01 by the civil-calendar count (March-based years).
  auto daysFromCivil = [](int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = y / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
  };
  const int64_t days = daysFromCivil(t.year, t.month, t.day) - daysFromCivil(1601, 1, 1);
  const uint64_t seconds = static_cast<uint64_t>(days) * 86400u + t.hour * 3600u + t.minute * 60u + t.second;
  return seconds * 10000000u + t.milliseconds * 10000u;
}

}  // namespace logic
