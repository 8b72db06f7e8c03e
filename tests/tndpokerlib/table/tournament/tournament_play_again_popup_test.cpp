#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tests/tndpokerlib/table/variants/sng_table_fixture.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup_dialog.h"

namespace tabletest {
namespace {

using tndpokerlib::CTournamentPlayAgainPopup;
using tndpokerlib::STournamentPlayAgainParams;

// The asset set's "placeColors" of the trophy.
constexpr uint32_t kGold = 0xFFFFD54F;
constexpr uint32_t kSilver = 0xFFCFD8DC;

// The parts of the dialog on the stage that holds it.
class CPlayAgainParts {
 public:
  explicit CPlayAgainParts(libvint::IStage* stage) : m_stage(stage) {}
  libvint::CDisplayObject* Part(const char* suffix) const {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByName((std::string("tridoraPlayAgainPopup") + suffix).c_str()));
  }
  bool Visible(const char* suffix) const {
    libvint::CDisplayObject* object = Part(suffix);
    return object != nullptr && object->IsVisible();
  }
  std::string Text(const char* suffix) const {
    auto* field = dynamic_cast<libvint::CTextField*>(Part(suffix));
    return field != nullptr ? field->GetText().c_str() : "";
  }

 private:
  libvint::IStage* m_stage;
};

// The tournament table with the real result dialog behind its factory
// entry, on the asset set's definition, ended by the server's "leave".
class MttPlayAgainPopupTest : public CMttTableTest {
 protected:
  void SetUp() override {
    CMttTableTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.tournamentPlayAgainPopup = [this](ITndPokerTable& table) {
      m_popup = std::make_shared<CTournamentPlayAgainPopup>(table);
      return m_popup;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_popup.reset();
    CMttTableTest::TearDown();
  }
  void Click(CTestMttTable& table, libvint::CDisplayObject* object) {
    ASSERT_NE(object, nullptr);
    m_window->PostMessage(object->GetSharedPtr(), 514, CTndVariant());
    SettleMtt(table);
  }

  // Whether the dialog shows; the table's thread changes it under the module mutex.
  bool Shown(CTestMttTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    return m_popup->IsShown();
  }

  std::shared_ptr<CTournamentPlayAgainPopup> m_popup;
};

TEST_F(MttPlayAgainPopupTest, ATournamentWinShowsTheTrophyInGoldAndOffersTheLastHand) {
  const struct {
    const char* name;
    bool playHand;
  } cases[] = {{"after a hand the history holds", true}, {"before any hand", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tournament("");
    const auto table = OpenMttTable();
    ASSERT_TRUE(table && m_popup);
    if (c.playHand) PlayScriptedHand(*table);
    FromTable(*table, R"({"tags": ["leave"], "payLoad": {"instance": "cg000001", "errorcode": "TOURWIN",
        "phs": ["1", "250.00", "-"]}})");
    ASSERT_TRUE(m_popup->IsShown());
    const CPlayAgainParts parts(table->GetUILayoutStage());
    {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_TRUE(parts.Visible(""));
      EXPECT_TRUE(parts.Visible("YouWonTournamentText"));
      EXPECT_EQ(m_popup->GetPlaceColor(), kGold);
      EXPECT_EQ(parts.Text("YouWonAmountText"), "You won 250.00") << "the prize text, not the formatted amount";
      EXPECT_EQ(parts.Text("PlacePlayAgainText"), "Congratulations, you won the tournament! Place 1, prize 250.00.");
      EXPECT_FALSE(parts.Visible("PlayAgainQuestionText")) << "a tournament is not played again";
      EXPECT_TRUE(parts.Visible("PlayAgainLayout"));
      EXPECT_FALSE(parts.Visible("TrorphyLayout"));
      EXPECT_TRUE(parts.Visible("ContainerButtons"));
      EXPECT_FALSE(parts.Visible("ContainerBuyIn"));
      EXPECT_EQ(parts.Visible("ReplayerContainer"), c.playHand);
      EXPECT_EQ(m_popup->GetParams().lastHandId != 0, c.playHand);
    }
    // The replay keeps the dialog open here (no one-window mode); the
    // answer after it still reaches the table, which then closes it.
    Click(*table, parts.Part("ReplayerContainer"));
    EXPECT_TRUE(m_popup->IsShown());
    EXPECT_TRUE(static_cast<bool>(m_popup->GetParams().resultCallback));
    // The table may close itself on this answer: the dialog's end is waited for.
    m_window->PostMessage(parts.Part("ButtonYes")->GetSharedPtr(), 514, CTndVariant());
    EXPECT_TRUE(PassUntil([&] { return !Shown(*table); }));
    {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_FALSE(static_cast<bool>(m_popup->GetParams().resultCallback)) << "used up";
    }
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    m_popup.reset();
  }
}

// The sit-and-go table with the real result dialog; its buy-in area offers
// queue 301 (buy-in 5.00, tags "sng") again.
class SngPlayAgainPopupTest : public CSngTableTest {
 protected:
  void SetUp() override {
    m_withPlayAgainPopup = false;
    CSngTableTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.tournamentPlayAgainPopup = [this](ITndPokerTable& table) {
      m_popup = std::make_shared<CTournamentPlayAgainPopup>(table);
      return m_popup;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_popup.reset();
    CSngTableTest::TearDown();
  }
  std::shared_ptr<CTestSngTable> OpenAndHello(const char* instance) {
    std::shared_ptr<CTestSngTable> table = OpenSngTable(std::string(R"({"sngId": 301, "instance": ")") + instance +
                                                        R"(", "specific": {"skipbuyinpopup": true}})");
    if (!table) return nullptr;
    FromTable(*table,
              std::string(R"({"tags": ["hello", "ok"], "payLoad": {"tid": 4711, "refid": 9001, "instance": ")") +
                  instance + R"("}})");
    Settle(*table);
    return table;
  }
  void Click(CTestSngTable& table, libvint::CDisplayObject* object) {
    ASSERT_NE(object, nullptr);
    table.GetWindow()->PostMessage(object->GetSharedPtr(), 514, CTndVariant());
    Settle(table);
  }
  // Esc as the window posts a key no object took.
  void PressEsc(CTestSngTable& table) {
    CTndVariant key(TndVariantMap{});
    key.SetKey("message", 256);
    key.SetKey("key", 27);
    table.GetWindow()->PostMessage(nullptr, 256, key);
    Settle(table);
  }
  // Opens the dialog with the record, its answers recorded.
  void OpenWith(CTestSngTable& table, STournamentPlayAgainParams params) {
    params.resultCallback = [this](int32_t choice, const CTndVariant& data) {
      const std::lock_guard lock(m_answersMutex);
      m_answers.push_back(std::to_string(choice) + " " + JsonOf(data));
    };
    const std::lock_guard lock(table.GetModuleMutex());
    m_popup->Open(params);
  }
  std::vector<std::string> Answers() {
    const std::lock_guard lock(m_answersMutex);
    return m_answers;
  }

  std::shared_ptr<CTournamentPlayAgainPopup> m_popup;
  std::mutex m_answersMutex;
  std::vector<std::string> m_answers;
};

constexpr const char* kSngTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
    [7001, "Sit-and-go 5.00", 4102444800, 500, {"trnids": [], "tags": ["sng"]}, "active", 1767000000],
    [7002, "Sit-and-go 5.00", 4102444900, 500, {"trnids": [], "tags": ["sng"]}, "active", 1767000000],
    [7003, "Sit-and-go 5.00", 4102445000, 500, {"trnids": [], "tags": ["sng"]}, "active", 1767000000]]}})";

TEST_F(SngPlayAgainPopupTest, AnEliminationInSecondPlaceAsksToPlayAgainInSilver) {
  const auto table = OpenAndHello("sg0000p1");
  ASSERT_TRUE(table && m_popup);
  FromTable(*table, R"({"tags": ["leave"], "payLoad": {"instance": "sg0000p1", "errorcode": "ELIMINATED",
                        "phs": ["2", "€10.00"]}})");
  ASSERT_TRUE(m_popup->IsShown());
  const CPlayAgainParts parts(table->GetUILayoutStage());
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(m_popup->GetPlaceColor(), kSilver);
  EXPECT_FALSE(parts.Visible("YouWonTournamentText"));
  EXPECT_TRUE(parts.Visible("PlayAgainQuestionText"));
  EXPECT_EQ(parts.Text("PlacePlayAgainText"), "You were eliminated in place 2.");
  EXPECT_FALSE(parts.Visible("ReplayerContainer")) << "no hand was played";
}

TEST_F(SngPlayAgainPopupTest, EachAnswerReachesTheCallbackWithItsData) {
  Receive(kSngTickets);
  const auto table = OpenAndHello("sg0000p2");
  ASSERT_TRUE(table && m_popup);
  const CPlayAgainParts parts(table->GetUILayoutStage());
  const struct {
    const char* name;
    uint32_t sngId;
    bool closeAfterReplay;
    std::vector<const char*> clicks;
    std::vector<std::string> answers;
    bool openAfter;
  } cases[] = {
      {"yes", 0, true, {"ButtonYes", "ButtonNo"}, {R"(0 {"v":null})"}, false},
      {"no", 0, true, {"ButtonNo"}, {R"(1 {"v":null})"}, false},
      {"Esc, as no", 0, true, {"Esc", "ButtonYes"}, {R"(1 {"v":null})"}, false},
      {"Esc at the buy-in, as its cancel", 301, true, {"Esc"}, {R"(1 {"v":null})"}, false},
      {"a replay that keeps it open, then no",
       0,
       false,
       {"ReplayerContainer", "ButtonNo"},
       {R"(2 {"v":null})", R"(1 {"v":null})"},
       false},
      {"a replay that closes it", 0, true, {"ReplayerStartLayout", "ButtonYes"}, {R"(2 {"v":null})"}, false},
      {"the bonus time keeps it open", 0, true, {"BonusTimePromoButtonPlay"}, {R"(3 {"v":null})"}, true},
      {"the buy-in cancelled", 301, true, {"ButtonBuyInCancel"}, {R"(1 {"v":null})"}, false},
      {"the buy-in with a ticket", 301, true, {"ButtonBuyInConfirm"}, {R"(4 {"v":{"id":301,"ticket":7001}})"}, false},
      {"the buy-in by cash",
       301,
       true,
       {"PaymentMethodCashButton", "ButtonBuyInConfirm"},
       {R"(4 {"v":{"id":301}})"},
       false},
      {"an unknown queue", 999, true, {"ButtonBuyInConfirm"}, {R"(4 {"v":null})"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const std::lock_guard lock(m_answersMutex);
      m_answers.clear();
    }
    STournamentPlayAgainParams params;
    params.place = 3;
    params.message = "message.ELIMINATED";
    params.values = {CTndVariant("3"), CTndVariant("€2.00")};
    params.buyInSngId = c.sngId;
    params.closeAfterReplay = c.closeAfterReplay;
    params.bonusTimeOffer = true;
    OpenWith(*table, params);
    ASSERT_TRUE(m_popup->IsShown());
    for (const char* click : c.clicks) {
      if (std::string_view(click) == "Esc") {
        PressEsc(*table);
      } else {
        Click(*table, parts.Part(click));
      }
    }
    EXPECT_EQ(Answers(), c.answers);
    EXPECT_EQ(m_popup->IsShown(), c.openAfter);
    if (m_popup->IsShown()) {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_FALSE(parts.Visible("BonusTimePromoContainer")) << "the bonus time is offered once";
      m_popup->Show(false);
    }
  }
}

TEST_F(SngPlayAgainPopupTest, TheBuyInAreaShowsTheTicketsAndTheDanishAmount) {
  Receive(kSngTickets);
  const auto table = OpenAndHello("sg0000p3");
  ASSERT_TRUE(table && m_popup);
  const CPlayAgainParts parts(table->GetUILayoutStage());
  const struct {
    const char* currency;
    const char* rate;
    bool converted;
  } cases[] = {{"DKK", "0.134", true}, {"EUR", "1", false}, {"DKK", "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currency + std::string(" ") + c.rate);
    Receive(std::string(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 50000, "currency": ")") +
            c.currency + R"(", "currencyrate": )" + c.rate + "}}}");
    STournamentPlayAgainParams params;
    params.place = 4;
    params.message = "message.ELIMINATED";
    params.values = {CTndVariant("4"), CTndVariant("€0.00")};
    params.buyInSngId = 301;
    OpenWith(*table, params);
    ASSERT_TRUE(m_popup->IsShown());
    std::string expected = m_formatter->FormatEuro(500, 0).c_str();
    if (c.converted) {
      TTndString<char> second;
      m_formatter->FormatSecondAmount(second, static_cast<int64_t>(500 / 0.134), 0);
      expected += std::string("\n(") + second.c_str() + ")";
    }
    {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_EQ(parts.Text("TextBuyInValue"), expected);
      EXPECT_TRUE(parts.Visible("ContainerBuyIn"));
      EXPECT_FALSE(parts.Visible("ContainerButtons"));
      EXPECT_TRUE(parts.Visible("PaymentMethodSubLayout"));
      auto* ticket = dynamic_cast<tndpokerlib::CCheckBox2*>(parts.Part("PaymentMethodTicketButton"));
      ASSERT_NE(ticket, nullptr);
      EXPECT_EQ(std::string(ticket->GetAuxTextField()->GetText().c_str()), "(3)");
      EXPECT_TRUE(ticket->IsSelected()) << "a ticket pays by default after every opening";
      EXPECT_FALSE(m_popup->PaysByCash());
      m_popup->Show(false);
    }
  }
  // Without a usable ticket cash pays and the choice is hidden.
  Receive(R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": []}})");
  STournamentPlayAgainParams params;
  params.buyInSngId = 301;
  OpenWith(*table, params);
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_TRUE(m_popup->PaysByCash());
  EXPECT_FALSE(parts.Visible("PaymentMethodSubLayout"));
}

TEST(TournamentPlayAgainPopupAmounts, TheConvertedBuyInNeedsAPositiveFiniteRate) {
  const struct {
    uint64_t buyIn;
    double rate;
    bool converted;
    int64_t amount;
  } cases[] = {{500, 0.134, true, 3731},
               {1677721601, 1.0, true, 1677721601},
               {1000, 0.0, false, 0},
               {1000, -2.0, false, 0},
               {1000, std::numeric_limits<double>::quiet_NaN(), false, 0},
               {1000, std::numeric_limits<double>::infinity(), false, 0}};
  for (const auto& c : cases) {
    int64_t amount = 0;
    EXPECT_EQ(CTournamentPlayAgainPopup::ConvertBuyIn(c.buyIn, c.rate, amount), c.converted) << c.rate;
    if (c.converted) {
      EXPECT_EQ(amount, c.amount);
    }
  }
}

}  // namespace
}  // namespace tabletest
