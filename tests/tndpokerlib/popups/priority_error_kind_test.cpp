#include "tndpokerlib/popups/compliance/priority_error_kind.h"

#include <gtest/gtest.h>

namespace tndpokerlib {
namespace {

TEST(PriorityErrorKindTest, ExactCodesOnly) {
  const struct {
    const char* code;
    uint32_t kind;
  } cases[] = {{"FR_TIMELIMIT_NOT_SET", 1},
               {"TIMELIMIT_NOT_SET", 1},
               {"BETLIMIT_NOT_SET", 2},
               {"PLAYER_SELF_EXCLUDED", 3},
               {"timelimit_not_set", 0},
               {"BETLIMIT_NOT_SET ", 0},
               {"", 0},
               {"INSUFFICIENT_FUNDS", 0}};
  for (const auto& c : cases) EXPECT_EQ(TndPriorityErrorKind(c.code), c.kind) << c.code;
}

}  // namespace
}  // namespace tndpokerlib
