/*
 * Splits the hosts file's bytes into lines and joins them again, noting whether the last line had
 * its own line end so that the join can restore it.
 */
#include "logic/hosts_lines.h"

namespace logic {

HostsLines SplitHostsLines(std::string_view bytes) {
  HostsLines result;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    result.lines.emplace_back(bytes.substr(start, i - start));
    // "a\r\r\nb" gives "a", "", "b": a lone CR ends one line and the CR LF after it ends the next.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) {
    result.lines.emplace_back(bytes.substr(start));
  } else {
    // "a\n" gives ["a"] with the flag set; "\n" gives [""] with the flag set; empty input gives no
    // lines.
    result.endsWithBreak = !bytes.empty();
  }
  return result;
}

std::string JoinHostsLines(const HostsLines& lines) {
  std::string text;
  for (size_t i = 0; i < lines.lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines.lines[i];
  }
  // Every line end is written as CR LF, so a file that used LF alone comes back changed.
  if (lines.endsWithBreak && !lines.lines.empty()) text += "\r\n";
  return text;
}

}  // namespace logic
