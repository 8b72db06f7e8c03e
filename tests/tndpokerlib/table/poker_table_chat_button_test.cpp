#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/istage.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;
using tndpokerlib::testing::kHandJid;

// The chat service as a table asks it: whether chat runs, the table's mute
// flag and the emote cool-down.
class CChatServiceDouble : public tndpokerlib::ITndPokerTableChatService {
 public:
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool IsActive() override { return active; }
  int32_t GetItemVisibilityTime() override { return 6; }
  int32_t GetRecentGroupId() override { return 0; }
  const std::vector<tndpokerlib::STableChatGroup>& GetGroups() override { return m_groups; }
  bool GetGroupsForTable(int32_t, uint64_t, std::vector<tndpokerlib::STableChatGroup>&) override { return false; }
  int32_t GetGroupAssetCount(int32_t) override { return 0; }
  bool GetGroupAssets(int32_t, int32_t, std::vector<const tndpokerlib::STableChatAsset*>&) override { return false; }
  bool GetAsset(int32_t, tndpokerlib::STableChatAsset&) override { return false; }
  void TrimGroupAssets(const tndpokerlib::STableChatGroup&,
                       std::vector<const tndpokerlib::STableChatAsset*>&) override {}
  bool MatchTableTags(const CTndVariant*, const std::vector<TndVariantPtr>&) override { return true; }
  bool IsTableMuted(const TTndString<char>&) override { return muted; }
  void SetTableMuted(const TTndString<char>&, bool mute) override { muted = mute; }
  std::pair<int32_t, int32_t> GetRequestCount(const TTndString<char>&) override { return {0, 3}; }
  int64_t GetNextRequestExpiry(const TTndString<char>&) override { return 0; }
  bool SendEmote(uint64_t, const TTndString<char>&, const TTndString<char>&, int32_t) override { return false; }

  std::atomic<bool> active{true};
  std::atomic<bool> muted{false};

 private:
  std::vector<tndpokerlib::STableChatGroup> m_groups;
};

struct SButton {
  bool visible = false;
  bool selected = false;
  int32_t timerMs = 0;
  libvint::SPoint position;
};

class PokerTableChatButtonTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    // The client registers the widgets at start-up; the chat-open button is one.
    libvint::RegisterWidgetCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kPokerTableChatServiceGuid, m_chat));
  }

  static SButton Button(CHandTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    // The render thread lays the button out under the stage's lock.
    const tndpokerlib::CTndStageLock stageLock(table.GetGameStage());
    SButton facts;
    auto* button =
        dynamic_cast<libvint::CDisplayObject*>(table.GetGameStage()->FindObjectByName("pokerTableChatOpenButton"));
    EXPECT_NE(button, nullptr) << "the game stage has the button";
    if (button == nullptr) return facts;
    facts = {button->IsVisible(), button->IsSelected(), button->GetTimerInterval(), button->GetPosition()};
    return facts;
  }
  // Posts the message as the table's own views do, from its game stage (or
  // as a broadcast, without a sender), and waits until the table has handled
  // it and what it posted meanwhile.
  void PostAndSettle(CHandTable& table, uint32_t id, const CTndVariant& data = CTndVariant(), bool broadcast = false) {
    std::shared_ptr<libvint::IDisplayObject> sender;
    if (!broadcast) {
      const std::lock_guard lock(table.GetModuleMutex());
      if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(table.GetGameStage())) sender = stage->GetSharedPtr();
    }
    m_window->PostMessage(sender, id, data);
    for (uint32_t settled : {0x7ffe0005u, 0x7ffe0006u}) {
      const int before = table.Count(settled);
      m_window->PostMessage(nullptr, settled, CTndVariant());
      ASSERT_TRUE(PassUntil([&] { return table.Count(settled) > before; }));
    }
  }
  // The hero at server seat 0 with this status ("5" sitting in, "1" playing).
  static std::string HeroStatus(const char* status, const char* variant = "0") {
    return GameState("init", Compact(6, {{1, std::string("[") + status + ",1,1,1,1,1]"}, {12, variant}}));
  }

  std::shared_ptr<CChatServiceDouble> m_chat = std::make_shared<CChatServiceDouble>();
};

TEST_F(PokerTableChatButtonTest, TheButtonComesOnceTheHeroPlaysAndStaysShowingTheMuteFlag) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, HeroStatus("5")}});
  PostAndSettle(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED);
  EXPECT_FALSE(Button(*table).visible) << "sitting in";

  Deliver(*table, {{kHandJid, HeroStatus("1")}});
  m_chat->muted = true;
  PostAndSettle(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED);
  EXPECT_TRUE(Button(*table).visible) << "the hero plays";
  EXPECT_TRUE(Button(*table).selected) << "muted";

  Deliver(*table, {{kHandJid, HeroStatus("5")}});
  m_chat->muted = false;
  PostAndSettle(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED);
  EXPECT_TRUE(Button(*table).visible) << "once shown it stays";
  EXPECT_FALSE(Button(*table).selected);

  m_chat->active = false;
  PostAndSettle(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED, CTndVariant(false), true);
  EXPECT_FALSE(Button(*table).visible) << "chat switched off";
}

TEST_F(PokerTableChatButtonTest, AClickOpensThePopupAndAnEmoteStartsTheCooldown) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, HeroStatus("1")}});
  PostAndSettle(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED);
  ASSERT_TRUE(Button(*table).visible);
  EXPECT_EQ(Button(*table).position, (libvint::SPoint{810, 1040})) << "beside two hole cards";

  std::shared_ptr<libvint::IDisplayObject> button;
  {
    const std::lock_guard lock(table->GetModuleMutex());
    button = table->GetGameStage()->FindObjectByNameShared("pokerTableChatOpenButton");
  }
  const int opened = table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP);
  m_window->PostMessage(button, 514, CTndVariant());
  PostAndSettle(*table, 0x7ffe0007, CTndVariant(), true);
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP), opened + 1)
      << "the chat popup is asked for";
  EXPECT_FALSE(Button(*table).visible);

  CTndVariant hidden;
  hidden.SetKey("emotion", true);
  PostAndSettle(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, hidden);
  EXPECT_EQ(Button(*table).timerMs, 6000) << "the cool-down: the service's seconds";
  PostAndSettle(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED);
  EXPECT_FALSE(Button(*table).visible) << "hidden while the cool-down runs";
}

TEST_F(PokerTableChatButtonTest, RailTablesNeverShowItAndOmahaMovesIt) {
  ITndPokerTable::CPokerTableParameters rail = ScriptTable();
  rail.rail = true;
  rail.tableId = 12;
  std::shared_ptr<CHandTable> railing = OpenHandTable(rail);
  ASSERT_TRUE(railing);
  Deliver(*railing, {{kHandJid, HeroStatus("1")}});
  PostAndSettle(*railing, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED);
  EXPECT_FALSE(Button(*railing).visible);
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);

  ITndPokerTable::CPokerTableParameters omaha = ScriptTable();
  omaha.gameType = "Omaha";
  std::shared_ptr<CHandTable> table = OpenHandTable(omaha);
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, HeroStatus("1", "1")}});
  PostAndSettle(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED);
  EXPECT_EQ(Button(*table).position, (libvint::SPoint{800, 1040})) << "beside four hole cards";
}

}  // namespace
}  // namespace tabletest
