#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/variants/tridora_table_fixture.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup_dialog.h"

namespace {

using tndpokerlib::CTournamentPlayAgainPopup;

// Three jackpot tickets of 1.00, queue 401's buy-in and tag.
constexpr const char* kJackpotTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
    [7101, "Jackpot 1.00", 4102444800, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000],
    [7102, "Jackpot 1.00", 4102444900, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000],
    [7103, "Jackpot 1.00", 4102445000, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000]]}})";

// The jackpot sit-and-go table of queue 401 with the real result dialog
// behind its factory entry, on the jackpot definition's dialog: the table
// fills the dialog's buy-in queue from its own parameters, and the buy-in
// area's answer joins the queue again.
class TournamentPlayAgainJackpotTest : public tridoratabletest::CTridoraQueueTest {
 protected:
  void SetUp() override {
    CTridoraQueueTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.tournamentPlayAgainPopup = [this](tndpokerlib::ITndPokerTable& table) {
      const std::lock_guard lock(m_popupMutex);
      m_popup = std::make_shared<CTournamentPlayAgainPopup>(table);
      return m_popup;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_table.reset();
    CTridoraQueueTest::TearDown();
    m_popup.reset();
  }
  std::shared_ptr<CTournamentPlayAgainPopup> Popup() {
    const std::lock_guard lock(m_popupMutex);
    return m_popup;
  }
  libvint::CDisplayObject* Part(const char* suffix) {
    const auto popup = Popup();
    const auto root = popup ? popup->GetRootObject() : nullptr;
    libvint::IStage* stage = root ? root->GetStage() : nullptr;
    return stage == nullptr ? nullptr
                            : dynamic_cast<libvint::CDisplayObject*>(
                                  stage->FindObjectByName((std::string("tridoraPlayAgainPopup") + suffix).c_str()));
  }
  bool Visible(const char* suffix) {
    libvint::CDisplayObject* object = Part(suffix);
    return object != nullptr && object->IsVisible();
  }
  std::string Text(const char* suffix) {
    auto* field = dynamic_cast<libvint::CTextField*>(Part(suffix));
    return field != nullptr ? field->GetText().c_str() : "(none)";
  }
  void Click(const char* suffix) {
    libvint::CDisplayObject* object = nullptr;
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      object = Part(suffix);
    }
    ASSERT_NE(object, nullptr) << suffix;
    m_table->GetWindow()->PostMessage(object->GetSharedPtr(), 514, CTndVariant());
    Settle(*m_table);
  }
  // The server's end of the player's tournament at this table.
  void Eliminated() {
    Deliver(*m_table, R"({"tags": ["leave"], "payLoad": {"instance": "jp0000a1", "errorcode": "ELIMINATED",
        "phs": ["2", "€0.00"]}})");
    Settle(*m_table);
  }

  std::mutex m_popupMutex;
  std::shared_ptr<CTournamentPlayAgainPopup> m_popup;
  std::shared_ptr<tridoratabletest::CTestTridoraTable> m_table;
};

TEST_F(TournamentPlayAgainJackpotTest, TheBuyInAreaOffersTheTablesQueueWithItsTicketsAndJoinsItAgain) {
  Receive(kJackpotTickets);
  m_table = OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000a1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(m_table);
  ASSERT_TRUE(Popup()) << "the definition's play-again popup";
  const size_t joinsBefore = Joins().size();
  Eliminated();
  ASSERT_TRUE(Popup()->IsShown());
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_EQ(Popup()->GetParams().buyInSngId, 401u) << "the table's own queue";
    EXPECT_TRUE(Visible("ContainerBuyIn"));
    EXPECT_FALSE(Visible("ContainerButtons"));
    EXPECT_EQ(Text("TextBuyInValue"), std::string(m_formatter->FormatEuro(100, 0).c_str()));
    EXPECT_TRUE(Visible("PaymentMethodSubLayout"));
    auto* ticket = dynamic_cast<tndpokerlib::CCheckBox2*>(Part("PaymentMethodTicketButton"));
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(std::string(ticket->GetAuxTextField()->GetText().c_str()), "(3)");
    EXPECT_TRUE(ticket->IsSelected());
  }
  Click("ButtonBuyInConfirm");
  EXPECT_FALSE(Popup()->IsShown());
  ASSERT_TRUE(PassUntil([&] { return Joins().size() > joinsBefore; }));
  const std::string join = Joins().back();
  EXPECT_NE(join.find("401"), std::string::npos) << join;
  EXPECT_NE(join.find("7101"), std::string::npos) << "the first usable ticket pays: " << join;
}

// Paying by cash joins the queue without a ticket.
TEST_F(TournamentPlayAgainJackpotTest, PayingByCashJoinsWithoutATicket) {
  Receive(kJackpotTickets);
  m_table = OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000a1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(m_table && Popup());
  const size_t joinsBefore = Joins().size();
  Eliminated();
  ASSERT_TRUE(Popup()->IsShown());
  Click("PaymentMethodCashButton");
  EXPECT_TRUE(Popup()->PaysByCash());
  Click("ButtonBuyInConfirm");
  ASSERT_TRUE(PassUntil([&] { return Joins().size() > joinsBefore; }));
  const std::string join = Joins().back();
  EXPECT_NE(join.find("401"), std::string::npos) << join;
  EXPECT_EQ(join.find("710"), std::string::npos) << "no ticket: " << join;
}

}  // namespace
