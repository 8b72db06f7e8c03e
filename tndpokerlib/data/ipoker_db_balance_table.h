#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

inline constexpr const char* kBalanceTableGuid = "013fdd21-c0e2-440b-9abc-e71e8443fbc8";

// The player's balance and bonus points as the server last pushed them; any thread.
class ITndPokerDBBalanceTable {
 public:
  virtual ~ITndPokerDBBalanceTable() = default;

  // Empty before the first push or when the push had no text "currency".
  virtual TTndString<char> GetCurrency() = 0;
  virtual int64_t GetEurAmount() = 0;
  virtual int64_t GetNativeAmount() = 0;
  virtual float GetCurrencyRate() = 0;
  // "currencyrate" at full precision, for converting amounts; 0 when absent.
  virtual double GetCurrencyRateDouble() = 0;
  // -1 when the balance has no (or an empty) "odamount".
  virtual int64_t GetOdAmount() = 0;
  virtual int64_t GetBonusPoints() = 0;
};

}  // namespace tndpokerlib
