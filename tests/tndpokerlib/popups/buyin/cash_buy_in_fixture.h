#pragma once

#include <memory>
#include <string>

#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tests/tndpokerlib/popups/buyin/buyin_test_table.h"
#include "tndpokerlib/popups/buyin/combo_box_helper.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"

namespace buyintest {

// The cash buy-in popup of the asset set on a test table of cash game 77
// (Hold'em NL 0.10/0.20, buy-in range 20.00-100.00), with the balance the
// test feeds.
class CCashBuyInTest : public CBuyInPopupTest {
 protected:
  static constexpr const char* kGame =
      R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [[77, "Dublin", "trad", "Hold'em", "NL", 10, 20,
          2000, 10000, 2, "", 0], [78, "Lumora", "lumora", "Hold'em", "NL", 10, 20, 2000, 10000, 2, "", 0]]}})";

  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/cashGameBuyInPopup.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(kGame);
    m_table.Parameters().cashGameId = 77;
    m_table.Parameters().tableId = 4711;
    m_table.Parameters().instance = "c1001";
    m_table.Parameters().tableJid = "table-4711@poker.localhost";
  }
  void TearDown() override {
    m_popup.reset();
    CBuyInPopupTest::TearDown();
  }
  void Balance(int64_t cents) {
    Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": )" + std::to_string(cents) +
         R"(, "currency": "EUR"}}})");
  }
  template <class TPopup = tndpokerlib::CTndPokerCashGameBuyInPopup>
  void MakePopup() {
    AddScreen();
    auto popup = std::make_shared<TPopup>(&m_table);
    ASSERT_TRUE(popup->Create(m_stage->FindObjectByNameShared("cashGameBuyInPopup"), m_definitions));
    m_popup = popup;
    m_table.SetPopup(m_popup.get());
  }
  void Deliver(const std::string& json) {
    m_table.Deliver(ParseJson(json));
    Lay();
  }
  void OfferBuyIn(const std::string& extra = "") {
    Deliver(R"({"tags": ["onestep", "buyin"], "payLoad": {"instance": "c1001")" + extra + "}}");
  }
  int32_t Click(const std::string& suffix) {
    return m_popup->OnMessage(Named("cashGameBuyInPopup" + suffix), 514, CTndVariant());
  }
  std::string Part(const std::string& suffix) const { return TextOf("cashGameBuyInPopup" + suffix); }
  bool Shows(const std::string& suffix) const { return Visible("cashGameBuyInPopup" + suffix); }

  CBuyInTestTable m_table;
  std::shared_ptr<tndpokerlib::CTndPokerCashGameBuyInPopup> m_popup;
};

}  // namespace buyintest
