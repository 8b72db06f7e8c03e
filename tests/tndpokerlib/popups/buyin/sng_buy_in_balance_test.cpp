#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"

namespace buyintest {
namespace {

using tndpokerlib::CTndPokerSngBuyInPopup;

constexpr const char* kQueue = R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
  {"sngid": 303, "playing": 18, "queued": 0, "rules": {"buyIn": 200, "minimumPlayers": 6, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng"], "levelLength": 60, "levelTimeUnits": "seconds",
   "stack": 2000, "type": "NL"}}]}})";

// The balance a player keeps hidden: the sit-and-go buy-in dialog at a table,
// on the asset set's record with a real data store.
class CSngBuyInBalanceTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/sngBuyInPopup.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(kQueue);
    Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 12345, "currency": "EUR"}}})");
    SetSetting("showBalance", CTndVariant(false));
    AddScreen();
    m_popup = std::make_shared<CTndPokerSngBuyInPopup>();
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("sngBuyInPopup"), CTndVariant()));
  }
  void TearDown() override {
    m_popup.reset();
    CBuyInPopupTest::TearDown();
  }
  void OpenAtTable() {
    m_popup->Open(303, 0);
    Lay();
  }
  int32_t Click(const std::string& suffix) {
    return m_popup->OnMessage(Named("sngBuyInPopup" + suffix), 514, CTndVariant());
  }
  // The balance is on screen, and the hidden-balance indicator is not.
  bool BalanceShown() const {
    const bool value = Visible("sngBuyInPopupBalanceValueText");
    EXPECT_NE(value, Visible("sngBuyInPopupBalanceHiddenIndicator"));
    return value;
  }

  std::shared_ptr<CTndPokerSngBuyInPopup> m_popup;
};

TEST_F(CSngBuyInBalanceTest, AClickRevealsItForOneOpeningAndTheSettingDecidesTheNext) {
  OpenAtTable();
  EXPECT_FALSE(BalanceShown());
  EXPECT_EQ(Click("BalanceLayout"), 0) << "a click on the hidden balance's area reveals it";
  EXPECT_TRUE(BalanceShown());
  EXPECT_NE(TextOf("sngBuyInPopupBalanceValueText").find("123"), std::string::npos);
  EXPECT_EQ(Click("BalanceLayout"), -1) << "once shown the area is no button";

  m_popup->Show(false);
  OpenAtTable();
  EXPECT_FALSE(BalanceShown()) << "the reveal lasts one opening";
  EXPECT_EQ(Click("BalanceHiddenIndicator"), 0);
  EXPECT_TRUE(BalanceShown());

  m_popup->Show(false);
  OpenAtTable();
  CTndVariant unchanged;
  unchanged.SetKey("showBalance", false);
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, unchanged);
  EXPECT_FALSE(BalanceShown());
  CTndVariant shown;
  shown.SetKey("showBalance", true);
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, shown);
  EXPECT_TRUE(BalanceShown()) << "the player's setting turned on while open";
}

}  // namespace
}  // namespace buyintest
