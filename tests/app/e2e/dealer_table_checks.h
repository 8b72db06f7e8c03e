#pragma once

#include <cstdint>
#include <string>

#include "foundation/variant.h"

class COperatorDouble;

namespace tndpokerlib {
class CTndPokerTableBase;
}  // namespace tndpokerlib

namespace e2etest {

// The dealer's first table as the double's control route shows it; empty
// while it has none.
CTndVariant DealerTable(COperatorDouble& operatorDouble);

// What differs between the stacks the table's seats show and the dealer's
// stacks (one per seat, empty where no one sits); empty when nothing does.
std::string StackDifferences(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& stacks);

// What differs between the tournament table's seats and the dealer's stacks
// (in hundredths of a chip) read as whole chips with thousands separators,
// as a player counts them ("1,500"); empty when nothing does.
std::string WholeChipDifferences(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& stacks);

// The sum of the stacks, empty seats counting nothing.
int64_t SumOfStacks(const CTndVariant& stacks);

}  // namespace e2etest
