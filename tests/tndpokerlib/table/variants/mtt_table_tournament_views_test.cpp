#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup.h"
#include "tndpokerlib/table/tournament/poker_mtt_notification_simple_popup.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup_view.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"
#include "tndpokerlib/server_time.h"

namespace {

using tabletest::CTestMttTable;
using tndpokerlib::CTndPokerMttBreakSimplePopup;
using tndpokerlib::CTndPokerMttNotificationSimplePopup;
using tndpokerlib::CTndPokerTournamentInfoPopup;

// The tournament table with its real information popup and notices, fed
// with the double's tournament texts (tools/operatord/scripts/mtt_notices.jsonl).
class CMttTableTournamentViewsTest : public tabletest::CMttTableTest {
 protected:
  void SetUp() override {
    tabletest::CMttTableTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories real;
    tndpokerlib::TndRegisterTournamentTableViews(real);
    factories.tournamentInfoPopup = [this, real](tndpokerlib::ITndPokerTable& table) {
      m_info = std::dynamic_pointer_cast<CTndPokerTournamentInfoPopup>(real.tournamentInfoPopup(table));
      return m_info;
    };
    factories.mttNotificationPopup = [this, real](tndpokerlib::ITndPokerTable& table) {
      m_notice = std::dynamic_pointer_cast<CTndPokerMttNotificationSimplePopup>(real.mttNotificationPopup(table));
      return m_notice;
    };
    factories.mttBreakSimplePopup = [this, real](tndpokerlib::ITndPokerTable& table) {
      m_break = std::dynamic_pointer_cast<CTndPokerMttBreakSimplePopup>(real.mttBreakSimplePopup(table));
      return m_break;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    Receive(R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["hero", 7], [["hero", 7]], "", 21,
            [[], [], []], [[], [], [], []], []]}})");
  }
  void TearDown() override {
    // The table and its views go before the engine.
    m_table.reset();
    m_info.reset();
    m_notice.reset();
    m_break.reset();
    tabletest::CMttTableTest::TearDown();
  }
  // The double's texts in order, at this table's instance and with its
  // times on the server's clock (the fake wall clock and the login's
  // offset): "from" and body.
  std::vector<std::pair<std::string, std::string>> DoubleTexts() {
    m_serverNow = tndpokerlib::TndGetServerTime();
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& line :
         tndpokerlib::testing::ReadTableScript("../../../tools/operatord/scripts/mtt_notices.jsonl")) {
      if (line.body.empty()) continue;
      std::string body = line.body;
      const std::pair<std::string, std::string> names[] = {{"$instance", "cg000001"},
                                                           {"\"$nextLevel\"", std::to_string(m_serverNow + 59)},
                                                           {"\"$nextBreak\"", std::to_string(m_serverNow + 1800)},
                                                           {"\"$breakIn90\"", std::to_string(m_serverNow + 90)}};
      for (const auto& [name, value] : names) {
        for (size_t at = body.find(name); at != std::string::npos; at = body.find(name)) {
          body.replace(at, name.size(), value);
        }
      }
      texts.emplace_back(line.from, body);
    }
    return texts;
  }
  void Play(CTestMttTable& table, const std::pair<std::string, std::string>& text) {
    if (text.second.find("\"trnupdate\"") != std::string::npos) {
      Receive(text.second);
      return;
    }
    Deliver(table,
            {{text.first == "hand" ? tndpokerlib::testing::kHandJid : tndpokerlib::testing::kTableJid, text.second}});
  }
  std::string Text(const char* name) {
    auto* stage = GetModal();
    auto* text = stage ? dynamic_cast<libvint::CTextField*>(stage->FindObjectByName(name)) : nullptr;
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  libvint::IStage* GetModal() { return m_table ? m_table->GetModalStage() : nullptr; }

  int64_t m_serverNow = 0;
  std::shared_ptr<CTestMttTable> m_table;
  std::shared_ptr<CTndPokerTournamentInfoPopup> m_info;
  std::shared_ptr<CTndPokerMttNotificationSimplePopup> m_notice;
  std::shared_ptr<CTndPokerMttBreakSimplePopup> m_break;
};

TEST_F(CMttTableTournamentViewsTest, TheSideBarOpensTheInformationPopupOnTheDoublesRecord) {
  const auto texts = DoubleTexts();
  ASSERT_EQ(texts.size(), 7u);
  Receive(texts[0].second);
  m_table = OpenMttTable();
  ASSERT_TRUE(m_table);
  EXPECT_FALSE(m_info) << "made on the first demand";
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED);
  ASSERT_TRUE(m_info);
  EXPECT_TRUE(m_info->IsShown());
  EXPECT_TRUE(m_info->GetRootObject()->IsVisible());
  EXPECT_GT(m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN), 0u);
  TTndString<char> text;
  m_info->GetItemText(0, text);
  EXPECT_EQ(text, "12/150 (320)");
  text.clear();
  m_info->GetItemText(7, text);
  EXPECT_EQ(text, "€25.00 (135)");
  // The double's later record: 20 left, 15 paid; the table's refresh runs
  // on its message thread.
  Play(*m_table, texts[4]);
  m_info->Refresh();
  SettleMtt(*m_table);
  text.clear();
  m_info->GetItemText(7, text);
  EXPECT_EQ(text, "€25.00 (5)");
  text.clear();
  m_info->GetItemText(0, text);
  EXPECT_EQ(text, "12/20 (320)");
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED);
  EXPECT_FALSE(m_info->IsShown()) << "the side bar toggles it";
  EXPECT_FALSE(m_info->GetRootObject()->IsVisible());
}

TEST_F(CMttTableTournamentViewsTest, NoticesFromTheDoubleUntilANewHandAndTheBreakCountdown) {
  const auto texts = DoubleTexts();
  ASSERT_EQ(texts.size(), 7u);
  m_table = OpenMttTable();
  ASSERT_TRUE(m_table);
  ASSERT_TRUE(m_notice);
  Play(*m_table, texts[1]);
  EXPECT_TRUE(m_notice->IsShown());
  EXPECT_EQ(Text("mttNotificationSimplePopupText"), "Waiting for players from other tables");
  Play(*m_table, texts[2]);
  EXPECT_TRUE(m_notice->IsShown());
  EXPECT_EQ(Text("mttNotificationSimplePopupText"), "Hand-for-hand play: every table plays one hand at a time");
  Play(*m_table, texts[3]);
  EXPECT_FALSE(m_notice->IsShown()) << "the new hand closes it";
  EXPECT_FALSE(m_notice->GetRootObject()->IsVisible());

  Play(*m_table, texts[4]);
  Play(*m_table, texts[5]);
  ASSERT_TRUE(m_break);
  EXPECT_TRUE(m_break->IsShown());
  EXPECT_EQ(m_break->GetBreakEnd(), m_serverNow + 90);
  EXPECT_EQ(Text("mttBreakSimplePopupTextRemaining"), "Break: play continues in 1:30");
  EXPECT_TRUE(m_break->GetRootObject()->IsVisible());
  // The break's add-on offer, and only it, asks for the rebuy and add-on dialog.
  EXPECT_EQ(m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED), 0u);
  Play(*m_table, texts[6]);
  EXPECT_EQ(m_table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED), 1u);
}

}  // namespace
