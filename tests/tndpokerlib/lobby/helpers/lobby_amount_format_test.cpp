#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::CInstalledLobbyContainer;
using testing::CLobbyTestContainer;

// The formatter with its built-in number forms (250 is written 2.50), over a
// real store whose user settings can turn "playInCents" on.
class BigBlindTextTest : public ::testing::Test {
 protected:
  BigBlindTextTest() : m_store(m_harness.Context()), m_formatter(CTndVariant(), &m_store), m_installed(Container()) {
    m_formatter.ConfigureForLanguage("en_US");
    m_container->formatter = &m_formatter;
  }

  std::shared_ptr<CLobbyTestContainer> Container() {
    m_container = std::make_shared<CLobbyTestContainer>();
    return m_container;
  }

  void SetPlayInCents(bool on) {
    void* found = nullptr;
    ASSERT_TRUE(m_store.QueryTable(kUserSettingsTableGuid, &found));
    static_cast<ITndCommonDBUserSettingsTable*>(found)->SetValue("playInCents", CTndVariant(on));
    m_formatter.ReloadUserSettings();
  }

  CDataStoreHarness m_harness;
  CTalmirDB m_store;
  CTndPokerCurrencyFormatter m_formatter;
  std::shared_ptr<CLobbyTestContainer> m_container;
  CInstalledLobbyContainer m_installed;
};

TEST_F(BigBlindTextTest, ValuesInHundredthsAreRoundedTrimmedAndSuffixed) {
  struct SCase {
    int64_t value;
    int32_t mode;
    const char* expected;
  };
  const SCase cases[] = {
      {250, 1, "2.5 BB"},  {1234, 1, "12.3 BB"}, {7, 1, "0.07 BB"},  {7, 2, "0.1BB"},    {1200, 1, "12 BB"},
      {10, 1, "0.1 BB"},   {250, 0, "2.5"},      {253, 1, "2.5 BB"}, {255, 1, "2.6 BB"}, {5, 2, "0.1BB"},
      {1230, 2, "12.3BB"}, {9, 1, "0.09 BB"},    {0, 1, "0 BB"},
  };
  for (const SCase& c : cases) {
    TTndString<char> text = "stale";
    EXPECT_EQ(TndFormatBigBlindValue(text, c.value, c.mode), c.expected) << c.value << " mode " << c.mode;
  }
}

struct SAmountCase {
  int64_t amount;
  int64_t bigBlind;
  int32_t mode;
  bool precise;
  const char* expected;
};

void ExpectTexts(const SAmountCase* begin, const SAmountCase* end) {
  for (const SAmountCase* c = begin; c != end; ++c) {
    const TTndString<char> text = c->precise ? TndFormatAmountInBigBlindsPrecise(c->amount, c->bigBlind, c->mode)
                                             : TndFormatAmountInBigBlinds(c->amount, c->bigBlind, c->mode);
    EXPECT_EQ(text, c->expected) << c->amount << "/" << c->bigBlind << " mode " << c->mode
                                 << (c->precise ? " precise" : " whole");
  }
}

// The whole form counts whole big blinds, the precise one hundredths of one.
const SAmountCase kAmountCases[] = {
    {1200, 100, 1, false, "12 BB"},
    {1234, 100, 1, false, "12 BB"},
    // 1.5 and 2.5 big blinds round away from zero.
    {150, 100, 1, false, "2 BB"},
    {500, 200, 0, false, "3"},
    {500, 200, 1, true, "2.5 BB"},
    {1200, 100, 1, true, "12 BB"},
    {150, 100, 1, true, "1.5 BB"},
    {1234, 200, 1, true, "6.2 BB"},
    // One third: 33.33 hundredths round to 33, then to tens.
    {100, 300, 1, true, "0.3 BB"},
    // Tens of big blinds and more keep their digits.
    {98765, 100, 1, false, "988 BB"},
    {250000, 100, 2, false, "2,500BB"},
    // Nothing is divided for amounts of 0 or less, nor rounded below 10.
    {-1234, 100, 1, true, "-12.34 BB"},
    {0, 100, 1, false, "0 BB"},
};

TEST_F(BigBlindTextTest, AmountsAreDividedByTheBigBlind) {
  ExpectTexts(std::begin(kAmountCases), std::end(kAmountCases));
}

// A count of big blinds is no money: "playInCents" leaves every text as it is.
TEST_F(BigBlindTextTest, PlayInCentsLeavesBigBlindCountsInUnits) {
  SetPlayInCents(true);
  ASSERT_EQ(m_formatter.FormatAmount(123456, CTndPokerCurrencyFormatter::kStylePlain, false, false), "123,456");
  ExpectTexts(std::begin(kAmountCases), std::end(kAmountCases));
  TTndString<char> text;
  EXPECT_EQ(TndFormatBigBlindValue(text, 250, 1), "2.5 BB");
}

TEST_F(BigBlindTextTest, ABigBlindOfZeroOrNoFormatterGivesEmptyTexts) {
  EXPECT_EQ(TndFormatAmountInBigBlinds(500, 0, 1), "");
  EXPECT_EQ(TndFormatAmountInBigBlindsPrecise(500, 0, 1), "");
  m_container->formatter = nullptr;
  TndForgetLobbyHelperLookups();
  EXPECT_EQ(TndFormatAmountInBigBlinds(500, 100, 1), "");
  TTndString<char> text = "stale";
  EXPECT_EQ(TndFormatBigBlindValue(text, 250, 1), "");
}

TEST_F(BigBlindTextTest, ExtremeAmountsStayInRange) {
  const int64_t max = std::numeric_limits<int64_t>::max();
  EXPECT_FALSE(TndFormatAmountInBigBlindsPrecise(max, 1, 1).empty());
  EXPECT_FALSE(TndFormatAmountInBigBlinds(max, -1, 1).empty());
  EXPECT_FALSE(TndFormatAmountInBigBlinds(std::numeric_limits<int64_t>::min(), 1, 2).empty());
}

TEST(RoundUpToHundredsTest, OnlyAmountsFromAThousandGoUp) {
  struct SCase {
    int64_t amount;
    int64_t expected;
  };
  const SCase cases[] = {{1234, 1300}, {1200, 1200},
                         {999, 999},   {1001, 1100},
                         {1000, 1000}, {-1234, -1234},
                         {0, 0},       {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()}};
  for (const SCase& c : cases) EXPECT_EQ(TndRoundUpToHundreds(c.amount), c.expected) << c.amount;
}

}  // namespace
}  // namespace tndpokerlib
