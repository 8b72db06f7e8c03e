#include "tndpokerlib/services/poker_currency_formatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using Formatter = CTndPokerCurrencyFormatter;
using testing::CDataStoreHarness;
using testing::DrainStore;
using testing::ParseJson;
using testing::ServerMessage;

// A real store whose 108694 posts reach the formatter as the container hands
// them on, and whose balance comes from real server pushes.
class CurrencyFormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_harness.poster.onPost = [this](const testing::SPosted& post) {
      if (Formatter* formatter = m_forwardTo.load()) TndForwardToPokerCurrencyFormatter(formatter, post.id, "");
    };
    m_store = std::make_unique<CTalmirDB>(m_harness.Context());
  }
  void TearDown() override {
    m_forwardTo = nullptr;
    m_store.reset();
  }

  std::unique_ptr<Formatter> Make(const std::string& configurationJson = "", const std::string& language = "en_US") {
    auto formatter = std::make_unique<Formatter>(
        configurationJson.empty() ? CTndVariant() : ParseJson(configurationJson), m_store.get());
    formatter->ConfigureForLanguage(language);
    return formatter;
  }

  ITndCommonDBUserSettingsTable* Settings() {
    void* found = nullptr;
    EXPECT_TRUE(m_store->QueryTable(kUserSettingsTableGuid, &found));
    return static_cast<ITndCommonDBUserSettingsTable*>(found);
  }

  void PushBalance(const std::string& balanceJson) {
    m_store->OnMessage(
        nullptr, 108996,
        ServerMessage(R"({"tags": ["notify", "balance"], "payLoad": {"balance": )" + balanceJson + "}}"));
    ASSERT_TRUE(DrainStore(*m_store, m_harness.poster, "balance-" + std::to_string(++m_pushes)));
  }

  CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  std::atomic<Formatter*> m_forwardTo{nullptr};
  int m_pushes = 0;
};

TEST_F(CurrencyFormatterTest, BuiltInDefaultsGiveTheSpecifiedTexts) {
  const auto formatter = Make();
  struct SCase {
    const char* call;
    std::string text;
    const char* expected;
  };
  const SCase cases[] = {
      {"euro 123456 kind 0", formatter->FormatEuro(123456, 0), "€1234.56"},
      {"euro 120000 kind 0", formatter->FormatEuro(120000, 0), "€1200"},
      {"euro 123456 kind 1", formatter->FormatEuro(123456, 1), "€1,234.56"},
      {"euro 120000 kind 1", formatter->FormatEuro(120000, 1), "€1,200"},
      {"euro 99 kind 0", formatter->FormatEuro(99, 0), "€0.99"},
      {"euro 250000 kind 4", formatter->FormatEuro(250000, 4), "€2.5K"},
      {"euro 300000000 kind 4", formatter->FormatEuro(300000000, 4), "€3M"},
      {"euro 12345 kind 4", formatter->FormatEuro(12345, 4), "€123.45"},
      {"euro -150 kind 0", formatter->FormatEuro(-150, 0), "-€1.50"},
      {"euro -50 kind 1", formatter->FormatEuro(-50, 1), "-€0.50"},
      {"credits 123456 kind 1", formatter->FormatCredits(123456, 1), "1,234.56"},
      {"native 123456 kind 1", formatter->FormatNative(123456, 1), "1,234.56 kr."},
      {"style 0", formatter->FormatAmount(123456, Formatter::kStyleMoney, false, false), "€1,234.56"},
      {"style 0 inUnits", formatter->FormatAmount(123456, Formatter::kStyleMoney, true, false), "1,234.56"},
      {"style 1", formatter->FormatAmount(123456, Formatter::kStylePlain, false, false), "1,234.56"},
      {"style 2", formatter->FormatAmount(123456, Formatter::kStyleMoneyIgnoringCents, false, false), "€1,234.56"},
      {"style 2 withoutSymbol", formatter->FormatAmount(123456, 2, false, true), "1,234.56"},
      {"style 4", formatter->FormatAmount(123456, Formatter::kStylePlainIgnoringCents, false, false), "1,234.56"},
      {"style 6", formatter->FormatAmount(150, Formatter::kStyleCredits, false, false), "1.50"},
      {"style 7", formatter->FormatAmount(250000, Formatter::kStyleCompact, false, false), "2.5K"},
      {"style 3 without crowns", formatter->FormatAmount(1000, Formatter::kStyleMoneyWithNative, false, false), "€10"},
      {"style 5 without crowns", formatter->FormatAmount(1000, Formatter::kStyleNativeOnly, false, false), ""},
      {"negative style 0", formatter->FormatAmount(-123456, 0, false, false), "-€1,234.56"},
      {"negative style 7 is never compacted", formatter->FormatAmount(-250000, 7, false, false), "-2500"},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.expected, c.text) << c.call;
}

TEST_F(CurrencyFormatterTest, ExtremeAmountsFormatWithoutOverflow) {
  const auto formatter = Make();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  EXPECT_EQ("€92,233,720,368,547,758.07", formatter->FormatEuro(kMax, 1));
  EXPECT_EQ("-€92,233,720,368,547,758.08", formatter->FormatEuro(kMin, 1));
  EXPECT_EQ("-92233720368547758.08", formatter->FormatAmount(kMin, Formatter::kStyleCompact, false, false));
  for (uint32_t style = 0; style <= 8; ++style) {
    for (int64_t amount : {kMin, kMax, int64_t{0}, int64_t{-1}}) {
      SCOPED_TRACE(std::to_string(style) + " " + std::to_string(amount));
      EXPECT_LT(formatter->FormatAmount(amount, style, false, false).size(), 64u);
    }
  }
}

TEST_F(CurrencyFormatterTest, PlayInCentsFollowsRealSettingsChanges) {
  const auto formatter = Make();
  m_forwardTo = formatter.get();
  EXPECT_EQ("€1,234.56", formatter->FormatAmount(123456, Formatter::kStyleMoney, false, false));

  Settings()->SetValues(ParseJson(R"({"playInCents": true})"), false);
  ASSERT_TRUE(m_harness.poster.WaitFor(
      [](const testing::SPosted& post) { return post.id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED; }));
  struct SCase {
    int64_t amount;
    uint32_t style;
    bool inUnits;
    const char* expected;
  };
  const SCase cases[] = {
      {123456, Formatter::kStyleMoney, false, "123,456"},
      {123456, Formatter::kStylePlain, false, "123,456"},
      {123456, Formatter::kStyleMoney, true, "1,234.56"},
      {123456, Formatter::kStyleMoneyIgnoringCents, false, "€1,234.56"},
      {123456, Formatter::kStylePlainIgnoringCents, false, "1,234.56"},
      {150, Formatter::kStyleCredits, false, "150"},
      {150, Formatter::kStyleCredits, true, "1.50"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.expected, formatter->FormatAmount(c.amount, c.style, c.inUnits, false))
        << c.amount << " style " << c.style << (c.inUnits ? " inUnits" : "");

  // A change of another key leaves the flag; the key's removal too (absent keeps the value).
  Settings()->SetValues(ParseJson(R"({"soundVolume": 2})"), false);
  formatter->ReloadUserSettings();
  EXPECT_EQ("123,456", formatter->FormatAmount(123456, Formatter::kStyleMoney, false, false));
  Settings()->SetValues(ParseJson(R"({"playInCents": false})"), false);
  formatter->ReloadUserSettings();
  EXPECT_EQ("€1,234.56", formatter->FormatAmount(123456, Formatter::kStyleMoney, false, false));
}

TEST_F(CurrencyFormatterTest, PlayInCentsIsReadAtConstruction) {
  Settings()->SetValue("playInCents", CTndVariant(true));
  EXPECT_EQ("123,456", Make()->FormatAmount(123456, Formatter::kStyleMoney, false, false));
}

TEST_F(CurrencyFormatterTest, CrownsFromTheRealBalancePush) {
  const auto formatter = Make();
  struct SCase {
    const char* balance;
    const char* jurisdiction;
    const char* withNative;
    const char* nativeOnly;
  };
  const SCase cases[] = {
      {R"({"currency": "DKK", "eur": 1, "currencyrate": 0.5})", "DK", "€10 (20 kr.)", "20 kr."},
      {R"({"currency": "SEK", "eur": 1, "currencyrate": "0.25"})", "SE", "€10 (40 kr.)", "40 kr."},
      {R"({"currency": "DKK", "eur": 1, "currencyrate": 0.5})", "dk", "€10", ""},
      {R"({"currency": "DKK", "eur": 1, "currencyrate": 0.5})", "SE", "€10", ""},
      {R"({"currency": "dkk", "eur": 1, "currencyrate": 0.5})", "DK", "€10", ""},
      {R"({"currency": "DKK", "eur": 1, "currencyrate": 0})", "DK", "€10", ""},
      {R"({"currency": "DKK", "eur": 1, "currencyrate": -2})", "DK", "€10", ""},
      {R"({"currency": "DKK", "eur": 1, "currencyrate": "nan"})", "DK", "€10", ""},
      {R"({"currency": "DKK", "eur": 1, "currencyrate": "inf"})", "DK", "€10", ""},
      {R"({"currency": "DKK", "eur": 1})", "DK", "€10", ""},
      {R"({"currency": "EUR", "eur": 1, "currencyrate": 0.5})", "FR", "€10", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.balance) + " " + c.jurisdiction);
    PushBalance(c.balance);
    formatter->SetJurisdiction(c.jurisdiction);
    EXPECT_EQ(c.withNative, formatter->FormatAmount(1000, Formatter::kStyleMoneyWithNative, false, false));
    EXPECT_EQ(c.nativeOnly, formatter->FormatAmount(1000, Formatter::kStyleNativeOnly, false, false));
  }
}

TEST_F(CurrencyFormatterTest, CrownsKeepEveryCentOfLargeAmounts) {
  const auto formatter = Make();
  PushBalance(R"({"currency": "DKK", "eur": 1, "currencyrate": 0.5})");
  formatter->SetJurisdiction("DK");
  // 2^24 + 1 cents: a single-precision conversion would give 335544.32.
  EXPECT_EQ("335544.34 kr.", formatter->FormatAmount(16777217, Formatter::kStyleNativeOnly, false, false));
  EXPECT_EQ("", Make()->FormatAmount(16777217, Formatter::kStyleNativeOnly, false, false))
      << "no jurisdiction, no conversion";
}

TEST_F(CurrencyFormatterTest, WithoutTablesTheNativePartAndPlayInCentsAreSkipped) {
  Formatter formatter(CTndVariant(), nullptr);
  formatter.ConfigureForLanguage("da_DK");
  formatter.SetJurisdiction("DK");
  formatter.ReloadUserSettings();
  EXPECT_EQ("€10", formatter.FormatAmount(1000, Formatter::kStyleMoneyWithNative, false, false));
  EXPECT_EQ("", formatter.FormatAmount(1000, Formatter::kStyleNativeOnly, false, false));
  EXPECT_EQ("€1,234.56", formatter.FormatAmount(123456, Formatter::kStyleMoney, false, false));
}

TEST_F(CurrencyFormatterTest, ConfigurationVariants) {
  struct SCase {
    const char* name;
    std::string configuration;
    const char* language;
    int64_t amount;
    int32_t kind;
    const char* euro;
  };
  const std::string krDefault = R"({"euro": {"default": {"currency": "{amount} kr."}}})";
  const std::string byCountry =
      R"({"euro": {"default": {"currency": "D{amount}"}, "fr": {"currency": "{amount} €", "long_thousands": " %03d%s"}}})";
  const SCase cases[] = {
      {"default entry, kind 0", krDefault, "en_US", 120000, 0, "1200 kr."},
      {"default entry, kind 1", krDefault, "en_US", 123456, 1, "1,234.56 kr."},
      {"country entry wins over default", byCountry, "fr_FR", 123456, 1, "1 234.56 €"},
      {"other country takes default", byCountry, "de_DE", 123456, 1, "D1,234.56"},
      {"short code used whole", byCountry, "FR", 123456, 1, "1 234.56 €"},
      {"no euro section keeps the construction values", R"({"credits": {}})", "en_US", 120000, 0, "$1200"},
      {"configuration not an object", R"(["euro"])", "en_US", 120000, 0, "€1200"},
      {"non-string template gives empty text", R"({"euro": {"default": {"currency": 5}}})", "en_US", 120000, 0, ""},
      {"entry not an object falls back to default", R"({"euro": {"fr": "x", "default": {"currency": "D{amount}"}}})",
       "fr_FR", 120000, 0, "D1200"},
      {"no usable entry gives the built-in default", R"({"euro": {"default": 3}})", "en_US", 120000, 0, "€1200"},
      {"empty entry gives the built-in default", R"({"euro": {"default": {}}})", "en_US", 120000, 0, "€1200"},
      {"section not an object gives the built-in default", R"({"euro": 7})", "en_US", 120000, 0, "€1200"},
      {"a foreign printf conversion falls back", R"({"euro": {"default": {"long_cents": ".%s"}}})", "en_US", 150, 0,
       "$1.50"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.euro, Make(c.configuration, c.language)->FormatEuro(c.amount, c.kind));
  }
}

// "{amount}" alone is left for 1 to 99 cents under "currency_nd".
TEST_F(CurrencyFormatterTest, SubunitTemplateServesOneToNinetyNineCents) {
  const auto formatter = Make(R"({"euro": {"default": {"currency": "€{amount}", "currency_nd": "{amount}c"}}})");
  struct SCase {
    int64_t amount;
    const char* expected;
  };
  const SCase cases[] = {{1, "1c"}, {99, "99c"}, {100, "€1"}, {0, "€0"}, {-5, "-€0.05"}, {150, "€1.50"}};
  for (const SCase& c : cases) EXPECT_EQ(c.expected, formatter->FormatEuro(c.amount, 0)) << c.amount;
}

TEST_F(CurrencyFormatterTest, JurisdictionDrivesTheNativeFormat) {
  const auto formatter = Make(
      R"({"native": {"default": {"currency": "N{amount}"}, "dk": {"currency": "{amount} DKK"}, "se": {"currency": "{amount} SEK"}}})",
      "sv_SE");
  EXPECT_EQ("12 SEK", formatter->FormatNative(1200, 0)) << "language decides while no jurisdiction is set";
  formatter->SetJurisdiction("DK");
  EXPECT_EQ("12 DKK", formatter->FormatNative(1200, 0));
  formatter->ConfigureForLanguage("sv_SE");
  EXPECT_EQ("12 DKK", formatter->FormatNative(1200, 0)) << "a set jurisdiction keeps the native format";
  formatter->SetJurisdiction("dk");
  EXPECT_EQ("12 DKK", formatter->FormatNative(1200, 0)) << "lower-case code picks the same entry";
  formatter->SetJurisdiction("");
  EXPECT_EQ("N12", formatter->FormatNative(1200, 0)) << "an empty code takes the default entry";
}

TEST_F(CurrencyFormatterTest, AnUnchangedJurisdictionReconfiguresNothing) {
  PushBalance(R"({"currency": "DKK", "eur": 1, "currencyrate": 0.5})");
  // The native format comes from the language's entry; a reconfiguration by
  // the empty jurisdiction would take the "default" entry instead.
  const auto formatter =
      Make(R"({"native": {"default": {"currency": "N{amount}"}, "dk": {"currency": "{amount} DKK"}}})", "da_DK");
  formatter->SetJurisdiction("");
  EXPECT_EQ("12 DKK", formatter->FormatNative(1200, 0)) << "empty is the code at construction";
  formatter->SetJurisdiction("DK");
  formatter->SetJurisdiction("DK");
  EXPECT_EQ("20 DKK", formatter->FormatAmount(1000, Formatter::kStyleNativeOnly, false, false));
  formatter->SetJurisdiction("");
  EXPECT_EQ("N12", formatter->FormatNative(1200, 0)) << "empty after a code takes the default entry";
  EXPECT_EQ("", formatter->FormatAmount(1000, Formatter::kStyleNativeOnly, false, false));
}

TEST_F(CurrencyFormatterTest, CountryOfCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR", "fr"}, {"da_DK", "dk"}, {"en_US_x", "us"}, {"DK", "dk"}, {"abcd", "abcd"}, {"", ""}, {"zz-ZZ", "zz"}};
  for (const auto& [code, country] : cases) EXPECT_EQ(country, Formatter::CountryOfCode(code)) << code;
}

TEST_F(CurrencyFormatterTest, AliasesGiveTheirTargetsAnswers) {
  const auto formatter =
      Make(R"({"credits": {"default": {"currency": "C{amount}"}}, "native": {"default": {"currency": "{amount}N"}}})");
  const Formatter& f = *formatter;
  struct SCase {
    const char* alias;
    std::string aliasText;
    std::string targetText;
  };
  std::vector<SCase> cases;
  for (int64_t amount : {int64_t{123456}, int64_t{-50}, int64_t{250000}}) {
    for (int32_t kind : {0, 1, 4, 9}) {
      TTndString<char> out;
      cases.push_back({"FormatMoney", f.FormatMoney(amount, kind), f.FormatEuro(amount, kind)});
      cases.push_back({"FormatAmount(amount, kind)", f.FormatAmount(amount, kind), f.FormatEuro(amount, kind)});
      f.FormatAmount(out, amount, kind);
      cases.push_back({"FormatAmount(out, amount, kind)", out, f.FormatEuro(amount, kind)});
      f.FormatCredits(out, amount, kind);
      cases.push_back({"FormatCredits(out, ...)", out, f.FormatCredits(amount, kind)});
      f.FormatSecondAmount(out, amount, kind);
      cases.push_back({"FormatSecondAmount", out, f.FormatCredits(amount, kind)});
      cases.push_back({"FormatChips", f.FormatChips(amount, kind), f.FormatCredits(amount, kind)});
      f.FormatNative(out, amount, kind);
      cases.push_back({"FormatNative(out, ...)", out, f.FormatNative(amount, kind)});
      cases.push_back({"FormatAmountLocal", f.FormatAmountLocal(amount, kind), f.FormatNative(amount, kind)});
    }
    for (uint32_t style = 0; style <= 7; ++style) {
      TTndString<char> out;
      f.FormatAmountOfKind(out, amount, style, style % 2 == 0, style == 2);
      cases.push_back({"FormatAmountOfKind", out, f.FormatAmount(amount, style, style % 2 == 0, style == 2)});
    }
  }
  for (const SCase& c : cases) EXPECT_EQ(c.targetText, c.aliasText) << c.alias;
  EXPECT_NE(f.FormatEuro(123456, 1), f.FormatCredits(123456, 1)) << "the table tells the formats apart";
}

// Sets LC_NUMERIC to a locale whose decimal point is a comma, compiling
// de_DE into the folder with localedef when the system has none installed.
bool SetCommaLocale(const CTempDir& folder) {
  auto tryLocale = [](const char* name) {
    return std::setlocale(LC_NUMERIC, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
  };
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "da_DK.UTF-8"})
    if (tryLocale(name)) return true;
  const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.Path() + "de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", folder.Path().c_str(), 1);
  const bool set = tryLocale("de_DE.UTF-8");
  unsetenv("LOCPATH");
  return set;
}

// A comma locale must not reach the amounts: printf runs in the "C" locale.
TEST_F(CurrencyFormatterTest, DecimalPointIgnoresTheProcessLocale) {
  CTempDir folder;
  if (!SetCommaLocale(folder)) {
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "the system has no locale with a decimal comma";
  }
  char probe[16];
  std::snprintf(probe, sizeof(probe), "%.1f", 2.5);
  EXPECT_STREQ("2,5", probe) << "the locale is in force for plain printf";
  const auto formatter =
      Make(R"({"euro": {"default": {"currency": "€{amount}", "coinsize": "%.2f"}}, "credits": {"default": {}}})");
  EXPECT_EQ("€2.5K", formatter->FormatEuro(250000, 4));
  EXPECT_EQ("€1.23M", formatter->FormatEuro(123000000, 4));
  EXPECT_EQ("1.50", formatter->FormatEuro(150, 8));
  EXPECT_EQ("2.5K", formatter->FormatAmount(250000, Formatter::kStyleCompact, false, false));
  std::setlocale(LC_NUMERIC, "C");
}

// Four threads format while one reconfigures: every text belongs to one of
// the two configurations, never to a mix, and the sanitizers see no race.
TEST_F(CurrencyFormatterTest, FormattingDuringReconfigurationReadsOneSnapshot) {
  const auto formatter = Make(
      R"({"euro": {"default": {"currency": "A{amount}"}, "fr": {"currency": "{amount}B", "long_thousands": " %03d%s"}}})");
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const TTndString<char> text = formatter->FormatEuro(123456, 1);
        if (text != "A1,234.56" && text != "1 234.56B") ++torn;
        formatter->FormatAmount(1000, Formatter::kStyleMoneyWithNative, false, false);
      }
    });
  }
  for (int round = 0; round < 2000; ++round) {
    formatter->ConfigureForLanguage(round % 2 == 0 ? "fr_FR" : "en_US");
    formatter->SetJurisdiction(round % 3 == 0 ? "DK" : "");
    formatter->ReloadUserSettings();
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(0, torn.load());
}

TEST_F(CurrencyFormatterTest, RegisterBuildsConfiguresAndPublishesTheFormatter) {
  const CTndVariant client = ParseJson(
      R"({"poker_format_amounts_data": {"euro": {"default": {"currency": "E{amount}"}}, "native": {"default": {}}}})");
  const auto formatter = RegisterPokerCurrencyFormatter(client, m_store.get(), "en_US");
  EXPECT_EQ(formatter, TndGetPokerCurrencyFormatter());
  EXPECT_EQ("E12", formatter->FormatEuro(1200, 0));
  PushBalance(R"({"currency": "DKK", "eur": 1, "currencyrate": 0.5})");
  TndForwardToPokerCurrencyFormatter(formatter.get(), 108993, "DK");
  EXPECT_EQ("20 kr.", formatter->FormatAmount(1000, Formatter::kStyleNativeOnly, false, false));
  TndForwardToPokerCurrencyFormatter(formatter.get(), 108992, "DK");
  EXPECT_EQ("", formatter->FormatAmount(1000, Formatter::kStyleNativeOnly, false, false));
  TndReleasePokerCurrencyFormatter();
  EXPECT_EQ(nullptr, TndGetPokerCurrencyFormatter());
}

}  // namespace
}  // namespace tndpokerlib
