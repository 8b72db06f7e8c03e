#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tndpokerlib/table/actions/table_x11_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace actionstest {
namespace {

using tndpokerlib::testing::kHandJid;
using tndpokerlib::testing::kTableJid;

constexpr uint32_t kKeyDown = 256;
constexpr int32_t kF12 = 123;
constexpr uint32_t kDrained = 0x7ffe0002;
constexpr const char* kCheckOrRaise = "[[0],[1],[3,200,9900,[]]]";
constexpr const char* kCallOrRaise = "[[0],[2,300],[3,600,9700,[]]]";

// The scripted cash hand up to the hero's first turn, played into a table in
// an X11 window; each case gives the hero a turn again with its choices and
// performs its input with XTest.
class CActionShortcutsTest : public CActionsX11Test {
 protected:
  std::shared_ptr<CActionsTable> OpenAtTheHerosTurn(const std::string& settings, const std::string& configuration) {
    const CTndVariant values = ParseJson(settings);
    for (const auto& [key, value] : values.GetMap()) m_store.settings.SetValue(key.c_str(), *value);
    if (!configuration.empty()) {
      EXPECT_TRUE(m_store.config.Update(configuration));
    }
    std::shared_ptr<CActionsTable> table = OpenActionsTable(ScriptTable());
    if (!table) return nullptr;
    std::vector<std::pair<std::string, std::string>> bodies;
    for (const auto& line : tndpokerlib::testing::ReadTableScript("e2e_hand.jsonl")) {
      if (line.body.empty()) continue;
      bodies.emplace_back(line.from == "table" ? kTableJid : kHandJid, line.body);
      if (line.body.find(kCheckOrRaise) != std::string::npos) {
        m_herosTurn = line.body;
        break;
      }
    }
    Deliver(*table, bodies);
    return table;
  }
  // The hero's turn again with these choices; waits until the panel shows them.
  void GiveTurn(CActionsTable& table, const std::string& allowed, const char* shownButton) {
    std::string body = m_herosTurn;
    body.replace(body.find(kCheckOrRaise), std::string(kCheckOrRaise).size(), allowed);
    Deliver(table, {{kHandJid, body}});
    platform::SPoint point;
    ASSERT_TRUE(PassUntil([&] { return ScreenPointOf(PanelStage(), shownButton, 0.5f, 0.5f, point); }));
    // The pointer rests on the panel, over no button.
    ASSERT_TRUE(PassUntil([&] { return ScreenPointOf(PanelStage(), "tableActionUI", 0.5f, 0.1f, point); }));
    Move(point);
  }
  // What the table sent for the input: a key the panel does not know (F12)
  // follows it, and once the window has handled it and a later message, the
  // commands the input caused have left.
  std::vector<std::string> SentAfter(CActionsTable& table, const std::function<void()>& input) {
    const size_t before = m_master->Sent().size();
    const auto keys = [&] {
      int count = 0;
      for (const CTndVariant& data : table.Payloads(kKeyDown)) count += Member(data, "key") == kF12 ? 1 : 0;
      return count;
    };
    const int sentinels = keys();
    input();
    Key(XK_F12);
    EXPECT_TRUE(PassUntil([&] { return keys() > sentinels; }));
    const int drained = table.Count(kDrained);
    m_window->PostMessage(nullptr, kDrained, CTndVariant());
    EXPECT_TRUE(PassUntil([&] { return table.Count(kDrained) > drained; }));
    std::vector<std::string> actions;
    const auto sent = m_master->Sent();
    for (size_t i = before; i < sent.size(); ++i) {
      CTndObject command(sent[i].json.c_str());
      TTndString<char> action;
      command.GetString("action", action);
      actions.push_back(std::string(action.c_str()) + (sent[i].params.HasKey("coord") ? " with coord" : ""));
    }
    return actions;
  }
  static int32_t Member(const CTndVariant& record, const char* key) {
    CTndVariant* value = nullptr;
    return record.TryGet(key, &value) ? value->ToInt32() : -1;
  }
  std::function<void()> KeyInput(KeySym key, std::vector<KeySym> modifiers = {}) {
    return [this, key, modifiers] { Key(key, modifiers); };
  }
  std::function<void()> RightClickOn(const char* button, std::vector<KeySym> modifiers = {}) {
    return [this, button, modifiers] {
      platform::SPoint point;
      ASSERT_TRUE(ScreenPointOf(PanelStage(), button, 0.5f, 0.5f, point));
      for (KeySym modifier : modifiers) XTestFakeKeyEvent(m_peer, XKeysymToKeycode(m_peer, modifier), True, 0);
      Click(point, 3);
      for (KeySym modifier : modifiers) XTestFakeKeyEvent(m_peer, XKeysymToKeycode(m_peer, modifier), False, 0);
      XSync(m_peer, False);
    };
  }

  struct SCase {
    const char* what;
    const char* allowed;
    const char* shownButton;
    std::function<void()> input;
    std::vector<std::string> sent;
  };
  void Run(CActionsTable& table, const std::vector<SCase>& cases) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(c.what);
      GiveTurn(table, c.allowed, c.shownButton);
      if (HasFatalFailure()) return;
      EXPECT_EQ(SentAfter(table, c.input), c.sent);
    }
  }

  std::string m_herosTurn;
};

TEST_F(CActionShortcutsTest, FunctionKeysAndRightClickThroughTheWindowsInput) {
  std::shared_ptr<CActionsTable> table = OpenAtTheHerosTurn(
      R"({"tableFeatureRightClickFold": true, "tableFeatureActionKeyboardShortcuts": true,
          "tableFeatureActionKeyboardShortcutsInstantBet": false})",
      "");
  ASSERT_TRUE(table);
  const char* check = "buttonTablePlayerActionCheck";
  const char* fold = "buttonTablePlayerActionFold";
  Run(*table,
      {
          {"F2 checks", kCheckOrRaise, check, KeyInput(XK_F2), {"check"}},
          {"shift F2 does nothing", kCheckOrRaise, check, KeyInput(XK_F2, {XK_Shift_L}), {}},
          {"ctrl F2 does nothing", kCheckOrRaise, check, KeyInput(XK_F2, {XK_Control_L}), {}},
          {"alt F2 does nothing", kCheckOrRaise, check, KeyInput(XK_F2, {XK_Alt_L}), {}},
          {"F2 calls when check is not offered", kCallOrRaise, fold, KeyInput(XK_F2), {"call"}},
          {"F3 raises", kCallOrRaise, fold, KeyInput(XK_F3), {"bet"}},
          {"F3 calls when neither bet nor raise shows", "[[0],[2,300]]", fold, KeyInput(XK_F3), {"call"}},
          {"F1 folds, without a click position", kCallOrRaise, fold, KeyInput(XK_F1), {"fold"}},
          {"F4 without instant bet only moves the amount", kCheckOrRaise, check, KeyInput(XK_F4), {}},
          {"a right click with fold hidden checks", kCheckOrRaise, check, RightClickOn(check), {"check"}},
          {"a right click folds", kCallOrRaise, fold, RightClickOn(fold), {"fold"}},
          {"a right click with ctrl folds too", kCallOrRaise, fold, RightClickOn(fold, {XK_Control_L}), {"fold"}},
      });
  // The amounts the keys sent: the raise's minimum, the call's amount.
  const auto bets = SentOf("bet");
  ASSERT_EQ(bets.size(), 1u);
  EXPECT_EQ(ParamOf(bets[0], "cost"), 600);
  // F4 left the amount at the maximum: the next F3 raises all in.
  GiveTurn(*table, kCheckOrRaise, check);
  Key(XK_F4);
  EXPECT_EQ(SentAfter(*table, KeyInput(XK_F3)), std::vector<std::string>{"bet"});
  EXPECT_EQ(ParamOf(SentOf("bet").back(), "cost"), 9900);

  // The settings change while the table is open.
  const auto change = [&](const char* json) {
    m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, ParseJson(json));
  };
  change(R"({"tableFeatureActionKeyboardShortcutsInstantBet": true})");
  Run(*table, {{"F4 with instant bet raises all in", kCheckOrRaise, check, KeyInput(XK_F4), {"bet"}}});
  EXPECT_EQ(ParamOf(SentOf("bet").back(), "cost"), 9900);
  change(R"({"tableFeatureActionKeyboardShortcuts": false, "tableFeatureRightClickFold": false})");
  Run(*table, {
                  {"keys switched off", kCheckOrRaise, check, KeyInput(XK_F2), {}},
                  {"right click switched off", kCallOrRaise, fold, RightClickOn(fold), {}},
              });
}

TEST_F(CActionShortcutsTest, ExcludedJurisdictionsDisableTheShortcutsWhateverTheSettings) {
  std::shared_ptr<CActionsTable> table = OpenAtTheHerosTurn(
      R"({"tableFeatureRightClickFold": true, "tableFeatureActionKeyboardShortcuts": true,
          "tableFeatureActionKeyboardShortcutsInstantBet": true})",
      R"({"tableFeatureRightClickFoldExcludedJurisdictions": ["yy", "xx"],
          "tableFeatureActionKeyboardShortcutsExcludedJurisdictions": "all"})");
  ASSERT_TRUE(table);
  Run(*table,
      {
          {"F2", kCheckOrRaise, "buttonTablePlayerActionCheck", KeyInput(XK_F2), {}},
          {"F4", kCheckOrRaise, "buttonTablePlayerActionCheck", KeyInput(XK_F4), {}},
          {"right click", kCallOrRaise, "buttonTablePlayerActionFold", RightClickOn("buttonTablePlayerActionFold"), {}},
      });
}

}  // namespace
}  // namespace actionstest
