#include "tndpokerlib/table/actions/poker_table_info_ctrl.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTableInfoCtrl;
using tndpokerlib::testing::Body;
using tndpokerlib::testing::Compact;

// The information line as the asset set places it.
constexpr const char* kLine =
    "{type: \"framelayout\", name: \"tableInfoLine\", children: [{type: \"text\", name: \"textCurrentHandId\", "
    "layout_width: 200, layout_height: 20}, {type: \"text\", name: \"textPreviousHandId\", layout_width: 200, "
    "layout_height: 20}, {type: \"quad\", name: \"buttonOpenReplayerTable\", layout_width: 20, layout_height: 20}, "
    "{type: \"text\", name: \"textGameTypeInfo\", layout_width: 200, layout_height: 20}, {type: \"text\", name: "
    "\"textGameStakeInfo\", layout_width: 200, layout_height: 20}]}";

// A new hand `hid` at the six-seat table; `changes` as Compact's.
std::string Hand(uint64_t hid, const std::map<int, std::string>& changes = {}) {
  return Body("init",
              "\"hid\":" + std::to_string(hid) + ",\"tid\":5,\"p\":[\"inst\",0,0],\"c\":" + Compact(6, changes));
}

class CTableInfoCtrlTest : public chrometest::CChromeTest {
 protected:
  void SetUp() override {
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    Language("Hand #", "Previous #", "Hold'em");
    Place<libvint::CDisplayObject>(kLine, 10, 10, 400, 100);
  }
  void Language(const std::string& hand, const std::string& previous, const std::string& texas) {
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_NE(texts, nullptr);
    CTndVariant table;
    table.SetKey("handId", seatstest::Def("{hand: \"" + hand + "\", previous: \"" + previous + "\"}"));
    table.SetKey("gameType", seatstest::Def("{texas: \"" + texas + "\", omaha: \"Omaha\"}"));
    CTndVariant root;
    root.SetKey("table", table);
    root.SetKey("common",
                seatstest::Def("{variant: {lumoraTexas: \"Lumora Hold'em\", lumoraOmaha: \"Lumora Omaha\"}}"));
    ASSERT_TRUE(texts->AddTexts(root, ""));
  }
  std::shared_ptr<CTndPokerTableInfoCtrl> Make() {
    auto info = std::make_shared<CTndPokerTableInfoCtrl>(&m_chrome);
    EXPECT_TRUE(info->Create(m_stage->FindObjectByNameShared("textCurrentHandId"), CTndVariant()));
    return info;
  }
  libvint::CTextField* Text(const char* name) {
    return dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName(name));
  }
  libvint::CDisplayObject* Object(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  std::vector<CTndVariant> ReplayerRequests() {
    std::vector<CTndVariant> requests;
    for (const auto& message : Posted()) {
      if (message.id == tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE) requests.push_back(message.data);
    }
    return requests;
  }
};

TEST_F(CTableInfoCtrlTest, HandIdsShiftAndTheReplayerButtonAsksForThePreviousHandWithFiveKeys) {
  m_chrome.parameters->cashGameId = 31;
  m_chrome.parameters->mttTournamentId = 5550001;
  m_chrome.parameters->extraTournamentId = 6660002;
  const auto info = Make();
  libvint::CDisplayObject* replayer = Object("buttonOpenReplayerTable");
  EXPECT_FALSE(Object("textCurrentHandId")->IsVisible()) << "no hand yet";
  EXPECT_FALSE(Object("textPreviousHandId")->IsVisible());
  EXPECT_FALSE(replayer->IsVisible());

  // Hand ids past 32 bits print whole.
  ASSERT_TRUE(m_chrome.Apply(Hand(5000000001)));
  EXPECT_EQ(Text("textCurrentHandId")->GetText(), "Hand #5000000001");
  EXPECT_EQ(Text("textGameTypeInfo")->GetText(), "Hold'em");
  EXPECT_TRUE(Object("textCurrentHandId")->IsVisible());
  EXPECT_FALSE(Object("textPreviousHandId")->IsVisible()) << "the first hand has no previous hand";
  EXPECT_FALSE(replayer->IsVisible());

  ASSERT_TRUE(m_chrome.Apply(Hand(5000000002)));
  EXPECT_EQ(Text("textCurrentHandId")->GetText(), "Hand #5000000002");
  EXPECT_EQ(Text("textPreviousHandId")->GetText(), "Previous #5000000001");
  EXPECT_TRUE(Object("textPreviousHandId")->IsVisible());
  EXPECT_FALSE(replayer->IsVisible()) << "the history does not hold the hand";
  EXPECT_EQ(info->OnMessage(replayer, platform::kMsgLeftButtonUp, CTndVariant()), 0);
  const auto early = ReplayerRequests();
  ASSERT_EQ(early.size(), 1u) << "a click asks even while the history lags";

  m_store.RecordHand(5000000001);
  EXPECT_EQ(info->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant()), -1);
  EXPECT_TRUE(replayer->IsVisible()) << "redrawn on 109209, the hand stored";
  EXPECT_EQ(info->OnMessage(replayer, platform::kMsgLeftButtonUp, CTndVariant()), 0);
  const auto requests = ReplayerRequests();
  ASSERT_EQ(requests.size(), 1u);
  const CTndVariant& request = requests[0];
  EXPECT_EQ(request.Count(), 5u);
  EXPECT_EQ(Param(request, "handId").GetType(), CTndVariant::TYPE_UINT64);
  EXPECT_EQ(Param(request, "handId").ToUInt64(), 5000000001u);
  EXPECT_EQ(Param(request, "instanceId").ToString(), "rpinst");
  EXPECT_EQ(Param(request, "mttTournamentId").ToUInt64(), 5550001u);
  EXPECT_EQ(Param(request, "sngTournamentId").ToUInt64(), 6660002u);
  EXPECT_EQ(Param(request, "cashgameId").GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(Param(request, "cashgameId").ToInt32(), 31);
  EXPECT_EQ(info->OnMessage(Object("textPreviousHandId"), platform::kMsgLeftButtonUp, CTndVariant()), -1)
      << "another object's click";

  info->Reset();
  EXPECT_FALSE(Object("textCurrentHandId")->IsVisible());
  EXPECT_FALSE(Object("textPreviousHandId")->IsVisible());
  EXPECT_FALSE(replayer->IsVisible());
  EXPECT_EQ(info->OnMessage(replayer, platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_TRUE(ReplayerRequests().empty()) << "no previous hand, no request";
  ASSERT_TRUE(m_chrome.Apply(Hand(5000000003)));
  EXPECT_FALSE(Object("textPreviousHandId")->IsVisible()) << "after a reset the next hand is a first hand again";
}

TEST_F(CTableInfoCtrlTest, TheReplayerButtonNeedsALivePlayedTableWithRoomInTheOneWindow) {
  chrometest::COneWindowManagerDouble oneWindow;
  struct SCase {
    const char* name;
    bool replayer;
    bool rail;
    bool stored;
    bool oneWindowMode;
    int64_t tables;
    bool previousShown;
    bool buttonShown;
  };
  const SCase cases[] = {
      {"played table", false, false, true, false, 0, true, true},
      {"replayer", true, false, true, false, 0, false, false},
      {"rail", false, true, true, false, 0, true, false},
      {"not stored", false, false, false, false, 0, true, false},
      {"one window with room", false, false, true, true, 3, true, true},
      {"one window full", false, false, true, true, 4, true, false},
  };
  uint64_t hand = 100;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_chrome.replayer = c.replayer;
    m_chrome.parameters->rail = c.rail;
    m_container->oneWindow = c.oneWindowMode ? &oneWindow : nullptr;
    oneWindow.tables = c.tables;
    const auto info = Make();
    ASSERT_TRUE(m_chrome.Apply(Hand(++hand)));
    if (c.stored) m_store.RecordHand(hand);
    ASSERT_TRUE(m_chrome.Apply(Hand(++hand)));
    EXPECT_EQ(Object("textPreviousHandId")->IsVisible(), c.previousShown);
    EXPECT_EQ(Object("buttonOpenReplayerTable")->IsVisible(), c.buttonShown);
    if (c.oneWindowMode && !c.buttonShown) {
      oneWindow.tables = 3;
      info->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant());
      EXPECT_TRUE(Object("buttonOpenReplayerTable")->IsVisible()) << "a table closed: room again";
    }
  }
}

TEST_F(CTableInfoCtrlTest, ALanguageChangeRewritesTheHandLinesButTheGameTypeOnlyAfterAReset) {
  const auto info = Make();
  info->SetStakeText("$1/$2");
  EXPECT_EQ(Text("textGameStakeInfo")->GetText(), "$1/$2");
  ASSERT_TRUE(m_chrome.Apply(Hand(7)));
  ASSERT_TRUE(m_chrome.Apply(Hand(8)));
  Language("Main ", "Vorige ", "Texas");
  EXPECT_EQ(info->OnMessage(nullptr, 4108, CTndVariant()), -1);
  EXPECT_EQ(Text("textCurrentHandId")->GetText(), "Main 8");
  EXPECT_EQ(Text("textPreviousHandId")->GetText(), "Vorige 7");
  EXPECT_EQ(Text("textGameTypeInfo")->GetText(), "Hold'em") << "worked out once";
  info->Reset();
  EXPECT_EQ(Text("textGameTypeInfo")->GetText(), "Texas");
  EXPECT_EQ(Text("textGameStakeInfo")->GetText(), "") << "the stake goes with a reset";
}

TEST_F(CTableInfoCtrlTest, TheGameTypeFollowsTheFormatAndVariant) {
  struct SCase {
    const char* format;
    int32_t variant;
    const char* text;
  };
  const SCase cases[] = {
      {"0", 0, "Hold'em"},        {"0", 1, "Omaha"},          {"2", 1, "Lumora Omaha"},
      {"2", 0, "Lumora Hold'em"}, {"2", 5, "Lumora Hold'em"}, {"0", 5, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.format) + "/" + std::to_string(c.variant));
    ASSERT_TRUE(m_chrome.Apply(Hand(900, {{11, c.format}})));
    m_chrome.GetDataTableState()->SetGameVariant(c.variant);
    const auto info = Make();
    EXPECT_EQ(Text("textGameTypeInfo")->GetText(), c.text);
    EXPECT_EQ(info->GetGameTypeText(), c.text);
  }
}

}  // namespace
