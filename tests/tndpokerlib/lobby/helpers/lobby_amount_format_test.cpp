#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"

namespace tndpokerlib {
namespace {

using testing::CInstalledLobbyContainer;
using testing::CLobbyTestContainer;

// The formatter with its built-in number forms: 250 is written 2.50.
class BigBlindTextTest : public ::testing::Test {
 protected:
  BigBlindTextTest() : m_formatter(CTndVariant(), nullptr), m_installed(Container()) {
    m_formatter.ConfigureForLanguage("en_US");
    m_container->formatter = &m_formatter;
  }

  std::shared_ptr<CLobbyTestContainer> Container() {
    m_container = std::make_shared<CLobbyTestContainer>();
    return m_container;
  }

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
    EXPECT_EQ(TndFormatBigBlindValue(text, c.value, c.mode, false), c.expected) << c.value << " mode " << c.mode;
  }
}

TEST_F(BigBlindTextTest, AmountsAreDividedByTheBigBlind) {
  struct SCase {
    int64_t amount;
    int64_t bigBlind;
    int32_t mode;
    bool precise;
    const char* expected;
  };
  const SCase cases[] = {
      // 2.5 big blinds in hundredths.
      {500, 200, 1, true, "2.5 BB"},
      {1200, 100, 1, true, "12 BB"},
      // One third: 33.33 hundredths round to 33, then to tens.
      {100, 300, 1, true, "0.3 BB"},
      // The whole form: 2.5 rounds away from zero to 3 hundredths.
      {500, 200, 0, false, "0.03"},
      // The tables pass amount x 100 for whole big blinds.
      {200 * 3 * 100, 200, 2, false, "3BB"},
      // Nothing is divided for amounts of 0 or less, nor rounded below 10.
      {-1234, 100, 1, true, "-12.34 BB"},
      {0, 100, 1, false, "0 BB"},
  };
  for (const SCase& c : cases) {
    const TTndString<char> text = c.precise ? TndFormatAmountInBigBlindsPrecise(c.amount, c.bigBlind, c.mode)
                                            : TndFormatAmountInBigBlinds(c.amount, c.bigBlind, c.mode);
    EXPECT_EQ(text, c.expected) << c.amount << "/" << c.bigBlind << " mode " << c.mode;
  }
}

TEST_F(BigBlindTextTest, ABigBlindOfZeroOrNoFormatterGivesEmptyTexts) {
  EXPECT_EQ(TndFormatAmountInBigBlinds(500, 0, 1), "");
  EXPECT_EQ(TndFormatAmountInBigBlindsPrecise(500, 0, 1), "");
  m_container->formatter = nullptr;
  TndForgetLobbyHelperLookups();
  EXPECT_EQ(TndFormatAmountInBigBlinds(500, 100, 1), "");
  TTndString<char> text = "stale";
  EXPECT_EQ(TndFormatBigBlindValue(text, 250, 1, false), "");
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
