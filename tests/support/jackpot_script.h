#pragma once

#include <fstream>
#include <string>

#include "foundation/variant.h"
#include "tests/support/json_variant.h"

namespace jsontest {

// The draw the operator double's jackpot table script greets with: the
// "lotteryDetails" of its "hello"/"init" (an empty variant when the script
// has none), read from the script the double plays.
inline CTndVariant JackpotScriptDraw() {
  std::ifstream script(std::string(TND_TEST_DATA_DIR) + "/../../tools/operatord/scripts/jackpot_table.jsonl");
  for (std::string line; std::getline(script, line);) {
    if (line.empty()) continue;
    const CTndVariant record = ParseJson(line);
    const CTndVariant& details = Member(Member(Member(record, "body"), "payLoad"), "lotteryDetails");
    if (details.GetType() == CTndVariant::TYPE_MAP) return details;
  }
  return CTndVariant();
}

}  // namespace jsontest
