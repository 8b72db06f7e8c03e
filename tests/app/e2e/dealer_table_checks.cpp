#include "tests/app/e2e/dealer_table_checks.h"

#include <map>
#include <memory>
#include <mutex>

#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"

namespace e2etest {

using jsontest::Member;
using jsontest::ParseJson;

CTndVariant DealerTable(COperatorDouble& operatorDouble) {
  const CTndVariant dealer = ParseJson(operatorDouble.Control("GET", "dealer", ""));
  const CTndVariant& tables = Member(dealer, "tables");
  return tables.Count() > 0 ? *tables.GetVector()[0] : CTndVariant();
}

std::string StackDifferences(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& stacks) {
  const std::lock_guard lock(table.GetModuleMutex());
  std::map<int32_t, tndpokerlib::CTndPokerTablePlayerContainer*> seats;
  for (uint32_t i = 0; i < table.GetSeatViewCount(); ++i) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
    if (!table.GetPlayerContainer(static_cast<int32_t>(i), view) || !view) continue;
    if (auto* seat = dynamic_cast<tndpokerlib::CTndPokerTablePlayerContainer*>(view.get())) {
      seats[seat->GetServerSeat()] = seat;
    }
  }
  std::string why;
  for (size_t s = 0; s < stacks.Count(); ++s) {
    const CTndVariant& stack = *stacks.GetVector()[s];
    if (stack.GetType() == CTndVariant::TYPE_EMPTY) continue;
    const auto found = seats.find(static_cast<int32_t>(s));
    if (found == seats.end()) {
      why += "seat " + std::to_string(s) + " has no view; ";
      continue;
    }
    const std::string shown = found->second->GetBalanceText().c_str();
    const std::string expected = table.FormatAmount(stack.ToInt64(), 0, 1).c_str();
    if (shown != expected || found->second->GetStack() != stack.ToInt64()) {
      why += "seat " + std::to_string(s) + " shows " + shown + " (" + std::to_string(found->second->GetStack()) +
             "), the dealer has " + expected + "; ";
    }
  }
  return why;
}

int64_t SumOfStacks(const CTndVariant& stacks) {
  int64_t sum = 0;
  for (const auto& stack : stacks.GetVector()) sum += stack ? stack->ToInt64() : 0;
  return sum;
}

}  // namespace e2etest
