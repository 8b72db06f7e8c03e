#include "tndpokerlib/lobby/helpers/lobby_text_format.h"

#include <gtest/gtest.h>

namespace {

using tndpokerlib::TndFormatDataText;

// Downloaded texts are filled without printf: only "{n}" and integer
// conversions take values, every other conversion stays as written.
TEST(LobbyTextFormatTest, FillsPlaceholdersAndIntegerConversionsOnly) {
  const struct {
    const char* text;
    std::vector<int64_t> values;
    const char* expected;
  } cases[] = {
      {"{0} of {1} tables", {3, 4}, "3 of 4 tables"},
      {"{1}, then {0}, then {1}", {1, 2}, "2, then 1, then 2"},
      {"Limit: %d tables", {4}, "Limit: 4 tables"},
      {"%d of %i, %u", {1, -2, 3}, "1 of -2, 3"},
      {"[%5d] [%-4d] [%05d] [%+d] [% d]", {42, 7, -3, 5, 6}, "[   42] [7   ] [-0003] [+5] [ 6]"},
      {"%ld and %lld and %hd and %zu", {1, 2, 3, 4}, "1 and 2 and 3 and 4"},
      {"%u", {-1}, "18446744073709551615"},
      {"100%% of %d", {5}, "100% of 5"},
      {"%s %n %x %p %f", {1, 2, 3, 4, 5}, "%s %n %x %p %f"},
      {"%d %d", {1}, "1 %d"},
      {"{2} {x} {} {0", {9}, "{2} {x} {} {0"},
      {"%999999999d", {1}, "%999999999d"},
      {"%", {1}, "%"},
      {"", {1}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TndFormatDataText(c.text, c.values), c.expected) << c.text;
}

}  // namespace
