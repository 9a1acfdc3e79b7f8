// The hosts file as lines: splitting its bytes at any line end and joining them for the editor,
// in the file's own order.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace logic {

struct HostsLines {
  std::vector<std::string> lines;
  bool endsWithBreak = false;  // the last line had a line end of its own
};

// A line ends at CR LF, LF or CR. An empty file has no lines.
HostsLines SplitHostsLines(std::string_view bytes);

// The lines in order, separated by CR LF, with a final CR LF when the file had one: a file
// written with CR LF line ends comes back byte for byte.
std::string JoinHostsLines(const HostsLines& lines);

}  // namespace logic
