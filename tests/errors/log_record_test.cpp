#include <gtest/gtest.h>

#include <string>

#include "logic/errors_report_text.h"
#include "platform/text_codec.h"

namespace errors {
namespace {

// The log record with the system's code page: Chinese is written in code page 936.
TEST(LogRecordText, SystemCodePage) {
  const std::string rule(100, '=');
  const std::string record =
      LogRecord(true, L"2024/3/9 14:05:01", L"拒绝访问.  \r\n\r\nline two\t \nlast", platform::SystemEncoding());
  const std::string date = "= 2024/3/9 14:05:01" + std::string(96 - 17, ' ') + " =";
  ASSERT_EQ(date.size(), 100u);
  EXPECT_EQ(record, rule + "\r\n" + date + "\r\n" + rule + "\r\n" + "\xBE\xDC\xBE\xF8\xB7\xC3\xCE\xCA.\r\n\r\n" +
                        "line two\r\nlast\r\n");
}

}  // namespace
}  // namespace errors
