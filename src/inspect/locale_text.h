// The user's number format and the system's ANSI code page, as the dump and status texts use them.
#pragma once
#include <string>

#include "logic/memory_dump.h"

namespace inspect {

// The user's thousands separator (what "%.0n" puts between groups of three digits).
std::wstring UserThousandsSeparator();
// Conversions through the system's ANSI code page (CP_ACP): bytes to text, and one UTF-16 unit
// into a one-byte buffer.
const logic::CodePage& SystemCodePage();

}  // namespace inspect
