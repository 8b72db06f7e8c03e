#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::Body;
using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;
using tndpokerlib::testing::kHandJid;

class PokerTableEquityGraphHookupTest : public CTableHandTest {
 protected:
  // Whether the graph was built from its definition (its elements exist only
  // then) and whether the UI-layout stage shows it.
  static std::pair<bool, bool> Graph(CHandTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    libvint::IStage* stage = table.GetUILayoutStage();
    const bool made = stage->FindObjectByName("tableAllInEquityGraphElements") != nullptr;
    auto* root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tableAllInEquityGraph"));
    return {made, made && root != nullptr && root->IsVisible()};
  }
  void Settle(CHandTable& table) {
    constexpr uint32_t kSettled = 0x7ffe0004;
    const int before = table.Count(kSettled);
    m_window->PostMessage(nullptr, kSettled, CTndVariant());
    ASSERT_TRUE(PassUntil([&] { return table.Count(kSettled) > before; }));
  }
  void ChangeSetting(CHandTable& table, bool showEquity) {
    CTndVariant change;
    change.SetKey("showAllInEquity", showEquity);
    m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, change);
    // The table announces the change with a message of its own: once for
    // the setting, once for the announcement.
    Settle(table);
    Settle(table);
  }

  static std::string ShownAllIn() {
    return GameState("showcards", Compact(6, {{5, "\"AhKh|QsQd||||\""}}), "\"aie\":[38.5,61.5,null,null,null,null]");
  }
};

TEST_F(PokerTableEquityGraphHookupTest, ShownAllInCardsShowTheHerosEquityWhileTheSettingAllowsIt) {
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, GameState("init", Compact(6))}});
  Settle(*table);
  EXPECT_EQ(Graph(*table), std::make_pair(false, false)) << "no shown cards, no graph";

  Deliver(*table, {{kHandJid, ShownAllIn()}});
  Settle(*table);
  EXPECT_EQ(Graph(*table), std::make_pair(true, true)) << "made from its definition and shown";

  ChangeSetting(*table, false);
  EXPECT_EQ(Graph(*table), std::make_pair(true, false)) << "switched off: hidden, kept";
  ChangeSetting(*table, true);
  EXPECT_EQ(Graph(*table), std::make_pair(true, true)) << "switched on again: shown at once";
}

TEST_F(PokerTableEquityGraphHookupTest, RailTablesAndHandsWithoutTheHerosEquityShowNone) {
  ITndPokerTable::CPokerTableParameters rail = ScriptTable();
  rail.rail = true;
  rail.tableId = 12;
  std::shared_ptr<CHandTable> railing = OpenHandTable(rail);
  ASSERT_TRUE(railing);
  Deliver(*railing, {{kHandJid, ShownAllIn()}});
  Settle(*railing);
  EXPECT_EQ(Graph(*railing), std::make_pair(false, false)) << "a rail table";
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);

  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, GameState("showcards", Compact(6, {{5, "\"AhKh|QsQd||||\""}}),
                                        "\"aie\":[null,61.5,null,null,null,null]")}});
  Settle(*table);
  EXPECT_EQ(Graph(*table), std::make_pair(false, false)) << "the hero has no equity";
}

}  // namespace
}  // namespace tabletest
