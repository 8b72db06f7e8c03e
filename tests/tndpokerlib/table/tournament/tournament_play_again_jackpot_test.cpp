#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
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
// behind its factory entry: the table fills the dialog's buy-in queue from
// its own parameters, and the buy-in area's answer joins the queue again.
class TournamentPlayAgainJackpotTest : public tridoratabletest::CTridoraQueueTest {
 protected:
  void SetUp() override {
    CTridoraQueueTest::SetUp();
    if (HasFatalFailure()) return;
    WithTournamentDialog();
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
  static CTndVariant Definition(const std::string& file) {
    CTndObject loaded;
    tnddefparser::CTndDefinitionParser2 parser{TTndString<char>(AssetFile(file.c_str()).c_str())};
    EXPECT_TRUE(parser.LoadBinary(loaded)) << file;
    return CTndVariant(loaded.GetEntries());
  }
  static CTndVariant* Named(CTndVariant& record, const char* name) {
    if (record.GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& item : record.GetVector()) {
        if (CTndVariant* found = item ? Named(*item, name) : nullptr) return found;
      }
      return nullptr;
    }
    if (record.GetType() != CTndVariant::TYPE_MAP) return nullptr;
    CTndVariant* own = nullptr;
    if (record.TryGet("name", &own) && own->ToString() == name) return &record;
    for (const auto& [key, value] : record.GetMap()) {
      if (CTndVariant* found = value ? Named(*value, name) : nullptr) return found;
    }
    return nullptr;
  }
  // The jackpot definition holds only a stand-in object for the dialog: the
  // table's copy gets the tournament definition's dialog in its place.
  void WithTournamentDialog() {
    CTndVariant jackpot = Definition("table/quorvelTable-Desktop.rdf.bin");
    CTndVariant tournament = Definition("table/mttPokerTable-Desktop.rdf.bin");
    const CTndVariant* dialog = Named(tournament, "tridoraPlayAgainPopup");
    ASSERT_NE(dialog, nullptr);
    int replaced = 0;
    for (const auto& [key, value] : jackpot.GetMap()) {
      CTndVariant* standIn = key.starts_with("stage") && value ? Named(*value, "tridoraPlayAgainPopup") : nullptr;
      if (standIn == nullptr) continue;
      standIn->DeepCopyFrom(*dialog);
      ++replaced;
    }
    ASSERT_GT(replaced, 0);
    std::vector<uint8_t> bytes = {0x02, 0x01};
    const auto append = [&bytes](uint32_t value) {
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    append(static_cast<uint32_t>(jackpot.GetMap().size()));
    for (const auto& [key, value] : jackpot.GetMap()) {
      append(static_cast<uint32_t>(key.size()));
      bytes.insert(bytes.end(), key.begin(), key.end());
      value->WriteBinary(bytes);
    }
    const std::filesystem::path copy =
        std::filesystem::path(m_app.Path()) / "assets" / "table" / "quorvelTable-Desktop.rdf.bin";
    std::filesystem::remove(copy);
    m_app.WriteFile("assets/table/quorvelTable-Desktop.rdf.bin", std::string(bytes.begin(), bytes.end()));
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
