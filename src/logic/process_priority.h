// The priority dialog's four choices and the priority classes they stand for.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace logic {

struct PriorityChoice {
  const wchar_t* caption;
  uint32_t priorityClass;
};

inline constexpr std::array<PriorityChoice, 4> kPriorityChoices{{
    {L"空闲", 0x40},   // IDLE_PRIORITY_CLASS
    {L"正常", 0x20},   // NORMAL_PRIORITY_CLASS
    {L"高", 0x80},     // HIGH_PRIORITY_CLASS
    {L"实时", 0x100},  // REALTIME_PRIORITY_CLASS
}};

inline constexpr int kNormalChoice = 1;

// The choice that stands for the class; "正常" for any other class (below or above normal) and
// for 0, the value of a process that could not be asked.
int PriorityChoiceOf(uint32_t priorityClass);

// The class of a choice; the normal class for an index out of range.
uint32_t PriorityClassOf(int choice);

}  // namespace logic
