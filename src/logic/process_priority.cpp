/*
 * Maps between a priority class and its index in kPriorityChoices by linear search, falling back
 * to kNormalChoice in both directions.
 */
#include "logic/process_priority.h"

namespace logic {

int PriorityChoiceOf(uint32_t priorityClass) {
  for (std::size_t i = 0; i < kPriorityChoices.size(); ++i)
    if (kPriorityChoices[i].priorityClass == priorityClass) return static_cast<int>(i);
  return kNormalChoice;
}

uint32_t PriorityClassOf(int choice) {
  // Both out-of-range directions clamp: a choice of -1 or 4 gives the normal class.
  if (choice < 0 || choice >= static_cast<int>(kPriorityChoices.size())) choice = kNormalChoice;
  return kPriorityChoices[choice].priorityClass;
}

}  // namespace logic
