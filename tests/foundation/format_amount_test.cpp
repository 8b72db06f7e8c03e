#include "foundation/format_amount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using libvint::CTndFormatAmount;

struct SAmountCase {
  int64_t amount;
  int32_t kind;
  const char* expected;
};

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

void ExpectCases(const CTndFormatAmount& format, const std::vector<SAmountCase>& cases) {
  for (const SAmountCase& c : cases) {
    EXPECT_EQ(format.Format(c.amount, c.kind), c.expected) << "amount " << c.amount << ", kind " << c.kind;
  }
}

CTndFormatAmount Configured(const CTndFormatAmount::Settings& settings) {
  CTndFormatAmount format;
  format.Configure(settings);
  return format;
}

// European grouping, so that every template visibly takes part.
const CTndFormatAmount::Settings kEuro = {{"currency", "{amount} EUR"},
                                          {"long", "%d%s"},
                                          {"long_cents", ",%02d"},
                                          {"long_thousands", ".%03d%s"},
                                          {"credits", "{amount} cr"}};

}  // namespace

TEST(FormatAmount, DefaultsFormatEveryKind) {
  ExpectCases(CTndFormatAmount(), {
                                      {123456, 0, "$1234.56"},
                                      {123400, 0, "$1234"},
                                      {-200, 0, "-$2"},
                                      {-250, 0, "-$2.50"},
                                      {0, 0, "$0"},
                                      {5, 0, "$0.05"},
                                      {123456789, 1, "$1,234,567.89"},
                                      {100000000, 1, "$1,000,000"},
                                      {-50, 1, "-$0.50"},
                                      {123456, 2, "$1234"},
                                      {-199, 2, "-$1"},
                                      {100000000, 3, "$1,000,000"},
                                      {99900, 3, "$999"},
                                      {100050, 3, "$1,000"},
                                      {-123456789, 3, "-$1,234,567"},
                                      {250000, 4, "$2.5K"},
                                      {100000, 4, "$1K"},
                                      {99900, 4, "$999"},
                                      {-500000, 4, "-$5000"},
                                      {250050, 4, "$2500.50"},
                                      {123400, 5, "$1234.00"},
                                      {-150, 5, "-$1.50"},
                                      {-50, 5, "-$0.50"},
                                      {12345678901, 5, "$123456789.01"},
                                      {-50, 6, "-$0.50"},
                                      {99999, 6, "$999.99"},
                                      {100000001, 6, "$1,000,000.01"},
                                      {-100000, 6, "-$1,000.00"},
                                      {-123456, 7, "$(1,234.56)"},
                                      {-50, 7, "$(0.50)"},
                                      {50, 7, "$0.50"},
                                      {-100000000, 7, "$(1,000,000.00)"},
                                      {50, 8, "$0.50"},
                                      {12300, 8, "$123"},
                                      {-50, 8, "-$0.50"},
                                      {1234567, 9, "1234567"},
                                      {-5, 9, "-5"},
                                      {999, 10, "999"},
                                      {-999, 10, "-999"},
                                      {1000, 10, "1,000"},
                                      {-1234567, 10, "-1,234,567"},
                                  });
}

// Negative values are never compacted; the fraction is computed in single
// precision, which is why 1050 reads 1.0K and 1115000 reads 1.12M.
TEST(FormatAmount, CompactCreditsUseKAndMInSinglePrecision) {
  ExpectCases(CTndFormatAmount(), {
                                      {999, 11, "999"},
                                      {1000, 11, "1K"},
                                      {1500, 11, "1.5K"},
                                      {1050, 11, "1.0K"},
                                      {999999, 11, "1000.0K"},
                                      {1000000, 11, "1M"},
                                      {2000000, 11, "2M"},
                                      {1250000, 11, "1.25M"},
                                      {1115000, 11, "1.12M"},
                                      {-5000, 11, "-5000"},
                                      {5000000000000000, 11, "5000000000M"},
                                  });
}

TEST(FormatAmount, UnknownKindGivesEmptyText) {
  CTndFormatAmount format;
  for (int32_t kind : {-1, 12, 1000}) {
    EXPECT_EQ(format.Format(123456, kind), "") << kind;
  }
}

TEST(FormatAmount, ExtremeAmountsKeepEveryDigit) {
  ExpectCases(CTndFormatAmount(), {
                                      {kMin, 0, "-$92233720368547758.08"},
                                      {kMin, 1, "-$92,233,720,368,547,758.08"},
                                      {kMin, 2, "-$92233720368547758"},
                                      {kMin, 3, "-$92,233,720,368,547,758"},
                                      {kMin, 4, "-$92233720368547758.08"},
                                      {kMin, 7, "$(92,233,720,368,547,758.08)"},
                                      {kMin, 9, "-9223372036854775808"},
                                      {kMin, 10, "-9,223,372,036,854,775,808"},
                                      {kMin, 11, "-9223372036854775808"},
                                      {kMax, 1, "$92,233,720,368,547,758.07"},
                                      {kMax, 10, "9,223,372,036,854,775,807"},
                                  });
  EXPECT_EQ(Configured({{"coinsize_cent", "%d c"}}).Format(kMin, 8), "-2147483648 c");
}

TEST(FormatAmount, ConfiguredTemplatesShapeGroupsCentsAndCredits) {
  ExpectCases(Configured(kEuro), {
                                     {123456789, 1, "1.234.567,89 EUR"},
                                     {-123456789, 1, "-1.234.567,89 EUR"},
                                     {-50, 6, "-0,50 EUR"},
                                     {123456, 5, "1234,56 EUR"},
                                     {-123456, 7, "(1.234,56) EUR"},
                                     {100000000, 3, "1.000.000 EUR"},
                                     {1234567, 10, "1.234.567 cr"},
                                     {1500, 9, "1500 cr"},
                                     {1500, 11, "1.5K cr"},
                                     {250000, 4, "2.5K cr EUR"},
                                 });
}

// The sign of a negative amount leads: before the unit where the pattern
// puts the unit first, before the number where the unit follows it; never
// between them. Accounting amounts keep their parentheses instead.
TEST(FormatAmount, TheSignLeadsTheUnitOrTheNumberWhicheverComesFirst) {
  const CTndFormatAmount::Settings english = {{"currency", "€{amount}"}};
  const CTndFormatAmount::Settings german = {
      {"currency", "{amount} €"}, {"long_cents", ",%02d"}, {"long_thousands", ".%03d%s"}};
  const CTndFormatAmount::Settings danish = {
      {"currency", "{amount} kr."}, {"long_cents", ",%02d"}, {"long_thousands", ".%03d%s"}};
  const CTndFormatAmount::Settings swiss = {{"currency", "CHF {amount}"}, {"long_thousands", "'%03d%s"}};
  const struct {
    const char* locale;
    const CTndFormatAmount::Settings& settings;
    std::vector<SAmountCase> cases;
  } locales[] = {
      {"en",
       english,
       {{-1, 1, "-€0.01"},
        {1, 1, "€0.01"},
        {0, 1, "€0"},
        {-150, 0, "-€1.50"},
        {-123456789012, 1, "-€1,234,567,890.12"},
        {123456789012, 1, "€1,234,567,890.12"},
        {-500000, 4, "-€5000"},
        {-50, 7, "€(0.50)"},
        {kMin, 1, "-€92,233,720,368,547,758.08"}}},
      {"de",
       german,
       {{-1, 1, "-0,01 €"},
        {1, 1, "0,01 €"},
        {-123456789012, 1, "-1.234.567.890,12 €"},
        {-200, 0, "-2 €"},
        {-50, 7, "(0,50) €"}}},
      {"da", danish, {{-1, 6, "-0,01 kr."}, {-100000, 6, "-1.000,00 kr."}, {100000, 6, "1.000,00 kr."}}},
      {"de-CH", swiss, {{-1, 1, "-CHF 0.01"}, {-123456789, 1, "-CHF 1'234'567.89"}, {123456789, 3, "CHF 1'234'567"}}},
  };
  for (const auto& entry : locales) {
    SCOPED_TRACE(entry.locale);
    ExpectCases(Configured(entry.settings), entry.cases);
  }
}

TEST(FormatAmount, PlaceholdersOtherThanAmountStayAndAMissingOneDropsTheNumber) {
  EXPECT_EQ(Configured({{"currency", "{symbol}{amount}"}}).Format(123456, 0), "{symbol}1234.56");
  EXPECT_EQ(Configured({{"currency", "n/a"}}).Format(123456, 0), "n/a");
  EXPECT_EQ(Configured({{"credits", "{amount}{amount}"}}).Format(7, 9), "77");
}

TEST(FormatAmount, SubunitTemplateWrapsAmountsBelowOneUnit) {
  ExpectCases(Configured({{"currency_nd", "{amount}c"}}), {
                                                              {50, 0, "50c"},
                                                              {1, 0, "1c"},
                                                              {99, 5, "99c"},
                                                              {50, 1, "50c"},
                                                              {50, 2, "50c"},
                                                              {50, 4, "50c"},
                                                              {50, 6, "50c"},
                                                              {50, 8, "50c"},
                                                              {50, 7, "$0.50"},
                                                              {50, 9, "50"},
                                                              {150, 0, "$1.50"},
                                                              {100, 0, "$1"},
                                                              {-50, 0, "-$0.50"},
                                                              {0, 0, "$0"},
                                                          });
}

TEST(FormatAmount, CoinKindUsesTheCoinTemplatesWhenConfigured) {
  ExpectCases(Configured({{"coinsize", "%.2f coins"}, {"coinsize_cent", "%d cents"}}), {
                                                                                           {250, 8, "2.50 coins"},
                                                                                           {100, 8, "1.00 coins"},
                                                                                           {50, 8, "50 cents"},
                                                                                           {0, 8, "0 cents"},
                                                                                           {-50, 8, "-50 cents"},
                                                                                           {-500, 8, "-500 cents"},
                                                                                       });
  ExpectCases(Configured({{"coinsize", "%.2f coins"}}), {{50, 8, "0.50 coins"}, {0, 8, "0.00 coins"}});
  ExpectCases(Configured({{"coinsize_cent", "%d cents"}}), {{250, 8, "$2.50"}, {50, 8, "50 cents"}});
  ExpectCases(Configured({{"coinsize_cent", "%d cents"}, {"currency_nd", "{amount}c"}}),
              {{50, 8, "50c"}, {0, 8, "0 cents"}});
}

TEST(FormatAmount, ConfigureResetsEveryTemplateItDoesNotName) {
  CTndFormatAmount format;
  format.Configure(kEuro);
  format.Configure({{"currency", "EUR {amount}"}});
  EXPECT_EQ(format.Format(123456789, 1), "EUR 1,234,567.89");
  EXPECT_EQ(format.Format(1500, 9), "1500");

  format.Configure({});
  ExpectCases(format, {{123456789, 1, "$1,234,567.89"}, {1500, 11, "1.5K"}, {50, 8, "$0.50"}});
}

TEST(FormatAmount, PresentEmptyTemplateIsKept) {
  EXPECT_EQ(Configured({{"integer", ""}}).Format(123400, 0), "$");
  EXPECT_EQ(Configured({{"currency", ""}}).Format(123400, 0), "");
  EXPECT_EQ(Configured({{"long_cents", ""}}).Format(123456, 6), "$1,234");
}

// Windows-era "%ld" for a 32-bit value, "%lf" and flags are accepted and give
// the same digits as their exact forms.
TEST(FormatAmount, AcceptsTemplatesWhoseConversionsMatchTheirArguments) {
  ExpectCases(Configured({{"integer", "%ld"}}), {{1234567, 9, "1234567"}, {kMin, 9, "-9223372036854775808"}});
  ExpectCases(Configured({{"integer", "%08lld"}}), {{42, 9, "00000042"}});
  ExpectCases(Configured({{"integer", "%+lli"}}), {{42, 9, "+42"}});
  ExpectCases(Configured({{"integer", "100%% of %lld"}}), {{42, 9, "100% of 42"}});
  ExpectCases(Configured({{"long_cents", ",%02ld"}}), {{123456, 6, "$1,234,56"}});
  ExpectCases(Configured({{"long", "%-3d%.5s"}, {"long_thousands", " %03i%s"}}), {{123456789, 6, "$1   234 "}});
  ExpectCases(Configured({{"coinsize", "%lf"}}), {{250, 8, "2.500000"}});
  ExpectCases(Configured({{"coinsize_cent", "%+05d"}}), {{-7, 8, "-0007"}});
}

// A template that printf would read wrongly (a text or a count pointer in place
// of a number, a missing or extra argument, a star width) falls back to its
// default; the other keys of the same configuration still apply.
TEST(FormatAmount, RejectsHostileTemplatesForTheirDefaults) {
  struct SHostile {
    const char* key;
    const char* pattern;
  };
  const std::vector<SHostile> hostile = {
      {"integer", "%s"},       {"integer", "%n"},         {"integer", "%lld%lld"},    {"integer", "%d"},
      {"integer", "%*lld"},    {"integer", "%1$lld"},     {"integer", "%lld%n"},      {"integer", "%llld"},
      {"integer", "%"},        {"integer", "%lld%"},      {"integer", "%hhd"},        {"integer", "%#lld"},
      {"integer", "%llx"},     {"integer", "%c"},         {"integer", "no number"},   {"integer", "%300lld"},
      {"integer", "%.300lld"}, {"integer", "%Lf"},        {"long", "%s%d"},           {"long", "%d"},
      {"long", "%d%s%s"},      {"long", "%d%n"},          {"long", "%lld%s"},         {"long", "%d%ls"},
      {"long", "%d%0s"},       {"long_cents", "%s"},      {"long_cents", "%f"},       {"long_cents", "%d%d"},
      {"long_cents", "%lld"},  {"long_thousands", "%d"},  {"long_thousands", "%s%s"}, {"coinsize", "%d"},
      {"coinsize", "%s"},      {"coinsize", "%Lf"},       {"coinsize", "%f%f"},       {"coinsize", "%n"},
      {"coinsize_cent", "%s"}, {"coinsize_cent", "%lld"}, {"coinsize_cent", "%f"},
  };
  const CTndFormatAmount defaults;
  const std::vector<std::pair<int64_t, int32_t>> probes = {{123456789, 1}, {-123456, 7}, {123456, 5},  {50, 8},
                                                           {250, 8},       {1234567, 9}, {1234567, 10}};
  for (const SHostile& h : hostile) {
    const CTndFormatAmount format = Configured({{h.key, h.pattern}, {"credits", "<{amount}>"}});
    for (const auto& [amount, kind] : probes) {
      const std::string expected =
          kind >= 9 ? "<" + defaults.Format(amount, kind) + ">" : std::string(defaults.Format(amount, kind));
      EXPECT_EQ(format.Format(amount, kind), expected) << h.key << " = \"" << h.pattern << "\", kind " << kind;
    }
  }
}

TEST(FormatAmount, PrintfOutputIsCutAt255Bytes) {
  const std::string text = Configured({{"integer", "x%0255lld"}}).Format(1, 9);
  ASSERT_EQ(text.size(), 255u);
  EXPECT_EQ(text.substr(0, 3), "x00");
}
