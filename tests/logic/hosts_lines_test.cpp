// Splitting the hosts file into lines and joining them back, in the file's own order.
#include "logic/hosts_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(HostsLinesTest, SplitsAtEveryLineEndInOrder) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    bool endsWithBreak;
    std::string joined;
  };
  // "# \xD6\xD0\xCE\xC4" is a comment with two Chinese characters in code page 936.
  const Case cases[] = {
      {"", {}, false, ""},
      {"A", {"A"}, false, "A"},
      {"A\r\nB\r\nC\r\n", {"A", "B", "C"}, true, "A\r\nB\r\nC\r\n"},
      {"A\nB\rC", {"A", "B", "C"}, false, "A\r\nB\r\nC"},
      {"# \xD6\xD0\xCE\xC4\r\n127.0.0.1 a\n\r\n",
       {"# \xD6\xD0\xCE\xC4", "127.0.0.1 a", ""},
       true,
       "# \xD6\xD0\xCE\xC4\r\n127.0.0.1 a\r\n\r\n"},
      {"\r\n", {""}, true, "\r\n"},
      {"\n\r", {"", ""}, true, "\r\n\r\n"},
      {"A\r\r\nB", {"A", "", "B"}, false, "A\r\n\r\nB"},
  };
  for (const Case& c : cases) {
    const logic::HostsLines lines = logic::SplitHostsLines(c.bytes);
    EXPECT_EQ(lines.lines, c.lines) << c.bytes;
    EXPECT_EQ(lines.endsWithBreak, c.endsWithBreak) << c.bytes;
    EXPECT_EQ(logic::JoinHostsLines(lines), c.joined) << c.bytes;
  }
}

}  // namespace
