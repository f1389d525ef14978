/*
 * Tests percentDecode: %XX escapes in either case become bytes, '+' stays as it is, and a
 * truncated or non-hex escape is an error.
 */
#include "bridge/percent_decode.h"

#include <gtest/gtest.h>

namespace gearloom {
namespace {

TEST(PercentDecodeTest, DecodesComponents) {
  EXPECT_EQ(percentDecode("a%20b+c").value(), "a b+c");
  EXPECT_EQ(percentDecode("%E4%B8%AD%e6%96%87").value(), "中文");
  EXPECT_EQ(percentDecode("%2Fhome%2Fuser").value(), "/home/user");
  for (const char* broken : {"%", "%4", "%G0", "abc%"})
    EXPECT_FALSE(percentDecode(broken).ok()) << broken;
}

}  // namespace
}  // namespace gearloom
