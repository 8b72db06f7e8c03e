#include "tndpokerlib/table/actions/bet_amount_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "foundation/numeric_cast.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

// A leading number of the text (after spaces); 0 when there is none.
double ReadDecimal(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0.0;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  (void)end;
  if (error != std::errc() || std::isnan(value)) return 0.0;
  return value;
}

int64_t ReadWhole(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

int64_t CutToWholeChips(int64_t amount, const STndBetAmountContext& context) {
  if (!context.tournament || amount >= context.maximum) return amount;
  return amount - amount % 100;
}

}  // namespace

TTndString<char> TndCleanTypedBetText(const TTndString<char>& text) {
  std::string cleaned = text.c_str();
  std::replace(cleaned.begin(), cleaned.end(), ',', '.');
  const size_t suffix = cleaned.rfind(" BB");
  if (cleaned.size() >= 3 && suffix != std::string::npos) cleaned.resize(suffix);
  if (cleaned.size() > 1) {
    const size_t separator = cleaned.find_first_not_of("0123456789", 1);
    if (separator != std::string::npos && cleaned.size() - separator - 1 >= 3) cleaned.erase(separator, 1);
  }
  return TTndString<char>(cleaned);
}

int64_t TndParseBetAmount(const TTndString<char>& text, const STndBetAmountContext& context) {
  std::string number = text.c_str();
  std::replace(number.begin(), number.end(), ',', '.');
  if (!context.tournament && context.playInCents) {
    return TndSubtractSaturated(ReadWhole(number), context.roundBet);
  }
  const double x = ReadDecimal(number);
  int64_t amount = 0;
  if (context.inBigBlinds && context.bigBlindForDisplay != 0) {
    int64_t total = TndClampToInteger<int64_t>(static_cast<double>(context.bigBlindForDisplay) * x * 100.0);
    // At cash tables the big blind is in cents already: whole cents, up.
    if (!context.tournament) total = total / 100 + (total % 100 > 0 ? 1 : 0);
    amount = std::min(TndSubtractSaturated(total, context.roundBet), context.maximum);
  } else {
    amount = TndSubtractSaturated(TndClampToInteger<int64_t>(std::floor(x * 100.0 + 0.5)), context.roundBet);
  }
  return CutToWholeChips(amount, context);
}

}  // namespace tndpokerlib
