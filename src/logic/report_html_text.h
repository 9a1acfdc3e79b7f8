// The text of the HTML report of a list: one bordered table with a header row of the captions.
#pragma once
#include <string>
#include <string_view>

#include "logic/report_list.h"
#include "logic/text_encoding.h"

namespace report {

// < > & and " as character references, so a process name or window title stays text in the
// reader's browser; every other character as it stands.
std::wstring HtmlEscape(std::wstring_view text);

// The report's bytes in the ANSI code page, CR LF line ends.
std::string HtmlReportText(const ReportList& list, bool centredHeader, const logic::TextEncoding& encoding);

}  // namespace report
