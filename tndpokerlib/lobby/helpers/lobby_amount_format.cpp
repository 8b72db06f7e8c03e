#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"

#include <cmath>

#include "foundation/numeric_cast.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {
namespace {

// The arithmetic is single precision, as the texts of the server's other
// clients are; the conversion back is clamped so that no amount overflows.
int64_t RoundFloat(float x) { return TndClampToInteger<int64_t>(static_cast<double>(std::round(x))); }

bool EndsWithZero(const TTndString<char>& text) { return !text.empty() && text.back() == '0'; }

void DropLast(TTndString<char>& text, size_t count) { text.resize(text.size() > count ? text.size() - count : 0); }

}  // namespace

TTndString<char>& TndFormatBigBlindValue(TTndString<char>& out, int64_t value, int32_t mode) {
  out.clear();
  CTndPokerCurrencyFormatter* formatter = TndLobbyCurrencyFormatter();
  if (formatter == nullptr) return out;
  if (mode == 2 || value > 9) {
    const float tens = std::round(static_cast<float>(value) / 10.0f);
    value = TndClampToInteger<int64_t>(static_cast<double>(tens) * 10.0);
  }
  // A count of big blinds is no money: "playInCents" must not write it in cents.
  out = formatter->FormatAmount(value, CTndPokerCurrencyFormatter::kStylePlain, true, false);
  if (value % 100 != 0) {
    if (EndsWithZero(out) || mode == 2) DropLast(out, 1);
    if (EndsWithZero(out)) DropLast(out, 2);
  }
  if (mode == 1) out += " BB";
  if (mode == 2) out += "BB";
  return out;
}

TTndString<char>& TndFormatAmountInBigBlinds(TTndString<char>& out, int64_t amount, int64_t bigBlind, int32_t mode) {
  out.clear();
  if (TndLobbyCurrencyFormatter() == nullptr || bigBlind == 0) return out;
  int64_t value = amount;
  if (amount > 0) {
    const int64_t bigBlinds = RoundFloat(static_cast<float>(amount) / static_cast<float>(bigBlind));
    value = TndClampToInteger<int64_t>(static_cast<double>(bigBlinds) * 100.0);
  }
  return TndFormatBigBlindValue(out, value, mode);
}

TTndString<char> TndFormatAmountInBigBlinds(int64_t amount, int64_t bigBlind, int32_t mode) {
  TTndString<char> text;
  return TndFormatAmountInBigBlinds(text, amount, bigBlind, mode);
}

TTndString<char>& TndFormatAmountInBigBlindsPrecise(TTndString<char>& out, int64_t amount, int64_t bigBlind,
                                                    int32_t mode) {
  out.clear();
  if (TndLobbyCurrencyFormatter() == nullptr || bigBlind == 0) return out;
  int64_t value = amount;
  if (amount > 0) {
    const float x = static_cast<float>(amount) * 100.0f / static_cast<float>(bigBlind);
    const float truncated = std::trunc(x);
    value = std::fabs(x - truncated) >= 0.0001f ? RoundFloat(x)
                                                : TndClampToInteger<int64_t>(static_cast<double>(truncated));
  }
  return TndFormatBigBlindValue(out, value, mode);
}

TTndString<char> TndFormatAmountInBigBlindsPrecise(int64_t amount, int64_t bigBlind, int32_t mode) {
  TTndString<char> text;
  return TndFormatAmountInBigBlindsPrecise(text, amount, bigBlind, mode);
}

int64_t TndRoundUpToHundreds(int64_t amount) {
  if (amount < 1000 || amount % 100 == 0) return amount;
  return TndClampToInteger<int64_t>(std::ceil(static_cast<double>(amount) / 100.0) * 100.0);
}

}  // namespace tndpokerlib

namespace tndpokerlib {

bool TndNativeAmount(int64_t amount, double rate, int64_t& out) {
  if (!std::isfinite(rate) || rate <= 0.0) return false;
  out = TndClampToInteger<int64_t>(static_cast<double>(amount) / rate);
  return true;
}

}  // namespace tndpokerlib
