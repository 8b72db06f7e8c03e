#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "foundation/format_amount.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::CTndPokerCurrencyFormatter;

constexpr int64_t kAmount = 123456789;

// A Danish crown account, so that styles 3 and 5 convert as they do for such players.
class CCrownBalance : public tndpokerlib::ITndPokerDBBalanceTable {
 public:
  TTndString<char> GetCurrency() override { return "DKK"; }
  int64_t GetEurAmount() override { return 0; }
  int64_t GetNativeAmount() override { return 0; }
  float GetCurrencyRate() override { return 0.5f; }
  double GetCurrencyRateDouble() override { return 0.5; }
  int64_t GetOdAmount() override { return -1; }
  int64_t GetBonusPoints() override { return 0; }
};

class CBalanceStore : public tndpokerlib::ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, tndpokerlib::kBalanceTableGuid) != 0) return false;
    *out = static_cast<tndpokerlib::ITndPokerDBBalanceTable*>(&m_balance);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

 private:
  CCrownBalance m_balance;
};

libvint::CTndFormatAmount Configured(const char* currency) {
  libvint::CTndFormatAmount format;
  format.Configure({{"currency", currency}, {"long_cents", ".%02d"}, {"long_thousands", ",%03d%s"}});
  return format;
}

// Views format every amount they show through the formatter: its snapshot
// and its style rules must cost a small fraction of the formats themselves.
void BM_CurrencyFormatter_FormatAmount(benchmark::State& state) {
  CBalanceStore store;
  CTndPokerCurrencyFormatter formatter(CTndVariant(), &store);
  formatter.ConfigureForLanguage("da_DK");
  formatter.SetJurisdiction("DK");
  const auto style = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(formatter.FormatAmount(kAmount, style, false, false));
}
BENCHMARK(BM_CurrencyFormatter_FormatAmount)->DenseRange(0, 7);

// The peer: the same texts made by bare amount formats, style by style.
void BM_CurrencyFormatter_BareFormat(benchmark::State& state) {
  const libvint::CTndFormatAmount euro = Configured("€{amount}");
  const libvint::CTndFormatAmount credits = Configured("{amount}");
  const libvint::CTndFormatAmount native = Configured("{amount} kr.");
  const auto style = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    switch (style) {
      case 1:
      case 4:
        benchmark::DoNotOptimize(credits.Format(kAmount, 1));
        break;
      case 3:
        benchmark::DoNotOptimize(
            TTndString<char>(euro.Format(kAmount, 1) + " (" + native.Format(kAmount * 2, 0) + ")"));
        break;
      case 5:
        benchmark::DoNotOptimize(native.Format(kAmount * 2, 0));
        break;
      case 6:
        benchmark::DoNotOptimize(credits.Format(kAmount, 0));
        break;
      case 7:
        benchmark::DoNotOptimize(credits.Format(kAmount, 4));
        break;
      default:
        benchmark::DoNotOptimize(euro.Format(kAmount, 1));
        break;
    }
  }
}
BENCHMARK(BM_CurrencyFormatter_BareFormat)->DenseRange(0, 7);

}  // namespace
