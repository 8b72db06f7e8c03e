#include "tndpokerlib/table/actions/bet_amount_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/table/actions/action_panel_fixture.h"

namespace {

using tndpokerlib::STndBetAmountContext;

struct SAmountCase {
  const char* what;
  const char* text;
  STndBetAmountContext context;
  int64_t expected;
};

STndBetAmountContext Cash(int64_t roundBet = 0) {
  STndBetAmountContext context;
  context.maximum = 1'000'000;
  context.roundBet = roundBet;
  return context;
}
STndBetAmountContext Cents(int64_t roundBet) {
  STndBetAmountContext context = Cash(roundBet);
  context.playInCents = true;
  return context;
}
STndBetAmountContext InBigBlinds(bool tournament, int64_t bigBlind, int64_t maximum = 100'000'000) {
  STndBetAmountContext context;
  context.tournament = tournament;
  context.inBigBlinds = true;
  context.bigBlindForDisplay = bigBlind;
  context.maximum = maximum;
  return context;
}
STndBetAmountContext Tournament(int64_t maximum) {
  STndBetAmountContext context;
  context.tournament = true;
  context.maximum = maximum;
  return context;
}

// What the edit box's text gives, as the bet entry reads it (cleaned, then
// parsed), and what a keypad entry gives (parsed as it is).
const std::vector<SAmountCase>& TypedCases() {
  static const std::vector<SAmountCase> cases = {
      {"a decimal comma", "12,5", Cash(), 1250},
      {"a decimal point", "12.5", Cash(), 1250},
      {"two decimals", "12.50", Cash(), 1250},
      {"three digits after a point read as thousands", "0.125", Cash(), 12500},
      {"the round bet is taken off", "12.5", Cash(250), 1000},
      {"the thousands separator and the BB suffix", "1.000 BB", InBigBlinds(false, 10), 10000},
      {"a thousands comma", "1,234.56", Cash(), 123456},
      {"big blinds at a cash table (big blind 10)", "2.5", InBigBlinds(false, 10), 25},
      {"a fraction of a cent goes up", "0.15", InBigBlinds(false, 10), 2},
      {"big blinds at a tournament (display big blind 200)", "2.5", InBigBlinds(true, 200), 50000},
      {"big blinds stop at the maximum", "9999", InBigBlinds(false, 10, 5000), 5000},
      {"whole cents with playInCents", "250", Cents(40), 210},
      {"cents ignore decimals", "250.75", Cents(0), 250},
      {"text that is no number", "abc", Cash(), 0},
      {"no number, less the round bet", "abc", Cash(100), -100},
      {"leading spaces", "  7", Cash(), 700},
      {"a tournament amount is cut to whole chips", "12.34", Tournament(100'000), 1200},
      {"not at the maximum", "12.34", Tournament(1234), 1234},
      {"digits beyond any stack saturate", "99999999999999999999999999", Cash(), std::numeric_limits<int64_t>::max()},
      {"a negative amount stays negative for the range to clamp", "-5", Cash(), -500},
  };
  return cases;
}

void ExpectTypedCases() {
  for (const SAmountCase& c : TypedCases()) {
    EXPECT_EQ(tndpokerlib::TndParseBetAmount(tndpokerlib::TndCleanTypedBetText(c.text), c.context), c.expected)
        << c.what << ": \"" << c.text << "\"";
  }
}

TEST(BetAmountTextTest, TypedAmountsAsTheBetEntryReadsThem) { ExpectTypedCases(); }

TEST(BetAmountTextTest, CleaningCutsTheSuffixAndOneThousandsSeparator) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1.000 BB", "1000"}, {"12,5", "12.5"}, {"12.50", "12.50"}, {"1.000.000", "1000.000"},
      {"2.5 BB", "2.5"},    {"BB", "BB"},     {"", ""},           {"1,234.56", "1234.56"},
  };
  for (const auto& [text, cleaned] : cases) {
    EXPECT_EQ(tndpokerlib::TndCleanTypedBetText(text), cleaned) << text;
  }
}

TEST(BetAmountTextTest, KeypadEntriesAreParsedWithoutCleaning) {
  EXPECT_EQ(tndpokerlib::TndParseBetAmount("12.5", Cash()), 1250);
  EXPECT_EQ(tndpokerlib::TndParseBetAmount("12.", Cash()), 1200);
  EXPECT_EQ(tndpokerlib::TndParseBetAmount("1.000", Cash()), 100) << "no separator is taken out of an entry";
  EXPECT_EQ(tndpokerlib::TndParseBetAmount("2.5", InBigBlinds(true, 200)), 50000);
}

// A process locale with a decimal comma changes no amount.
TEST(BetAmountTextTest, TheGermanNumericLocaleChangesNoAmount) {
  CTempDir folder;
  if (!actionstest::SetCommaLocale(folder)) {
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "the system has no de_DE locale and cannot make one";
  }
  EXPECT_EQ(std::strtod("2.5", nullptr), 2.0) << "the locale is in force for the C library";
  ExpectTypedCases();
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
