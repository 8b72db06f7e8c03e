#include "tests/app/e2e/dealer_table_checks.h"

#include <map>
#include <string>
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

namespace {

// The seat views that show a player, by server seat.
std::map<int32_t, tndpokerlib::CTndPokerTablePlayerContainer*> SeatsOf(tndpokerlib::CTndPokerTableBase& table) {
  std::map<int32_t, tndpokerlib::CTndPokerTablePlayerContainer*> seats;
  for (uint32_t i = 0; i < table.GetSeatViewCount(); ++i) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
    if (!table.GetPlayerContainer(static_cast<int32_t>(i), view) || !view) continue;
    // A view no player was given (a table of fewer seats than views) stands for no seat.
    auto* seat = dynamic_cast<tndpokerlib::CTndPokerTablePlayerContainer*>(view.get());
    if (seat != nullptr && seat->GetPlayerIndex() >= 0) seats[seat->GetPlayerIndex()] = seat;
  }
  return seats;
}

std::string WithSeparators(int64_t whole) {
  std::string digits = std::to_string(whole);
  for (int32_t at = static_cast<int32_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

}  // namespace

std::string StackDifferences(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& stacks) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto seats = SeatsOf(table);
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

std::string WholeChipDifferences(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& stacks) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto seats = SeatsOf(table);
  std::string why;
  for (const auto& [s, seat] : seats) {
    if (static_cast<size_t>(s) >= stacks.Count() ||
        stacks.GetVector()[static_cast<size_t>(s)]->GetType() == CTndVariant::TYPE_EMPTY)
      continue;
    const std::string expected = WithSeparators(stacks.GetVector()[static_cast<size_t>(s)]->ToInt64() / 100);
    const std::string shown = seat->GetBalanceText().c_str();
    if (shown != expected) why += "seat " + std::to_string(s) + " shows " + shown + ", not " + expected + " chips; ";
  }
  return why;
}

int64_t SumOfStacks(const CTndVariant& stacks) {
  int64_t sum = 0;
  for (const auto& stack : stacks.GetVector()) sum += stack ? stack->ToInt64() : 0;
  return sum;
}

}  // namespace e2etest
