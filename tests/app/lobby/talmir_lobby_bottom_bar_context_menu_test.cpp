#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/lobby/talmir_lobby_bottom_bar_context_menu.h"
#include "app/lobby/talmir_lobby_bottom_bar_context_menu_data_provider.h"
#include "libvint/display/text_field.h"
#include "tests/app/lobby/sdi_container_fixture.h"

namespace lobbytest {
namespace {

const char* const kContextMenuLayout = R"({"layout": [{"type": "framelayout", "name": "ctx", "layout_width": 400,
  "layout_height": 300, "tag": {"itemsDefPrefix": "ctx", "menuListPattern": "1",
                                "messageAttentionIndicatorGlobalReset": "700"},
  "children": [{"type": "framelayout"}, {"type": "listview", "layout_width": 400, "layout_height": 300}]}],
  "ctxItemObjectLandscape": {"type": "framelayout", "layout_width": 400, "layout_height": 60,
    "tag": {"patterns": {"icon": "0", "text": "1", "attentionIndicator": "2"}},
    "children": [{"type": "image"}, {"type": "text", "text": "row"},
                 {"type": "framelayout", "layout_width": 8, "layout_height": 8}]}})";

// A context menu of the test's own: its entries per test, promotions as the
// test says.
class TalmirLobbyBottomBarContextMenuTest : public CSDIContainerFixture {
 protected:
  void MakeMenu(const char* entries) {
    CTndVariant definitions = jsontest::ParseJson(kContextMenuLayout);
    definitions.SetKey("ctxItemsList", jsontest::ParseJson(entries));
    ASSERT_TRUE(LayOut(definitions, "layout"));
    m_menu = std::make_shared<CTalmirLobbyBottomBarContextMenu>([this] { return m_promotions; }, &m_creator);
    ASSERT_TRUE(m_menu->Create(m_stage->FindObjectByNameShared("ctx"), m_definitions));
  }
  std::shared_ptr<CTalmirLobbyBottomBarContextMenuDataProvider> Provider() {
    return std::dynamic_pointer_cast<CTalmirLobbyBottomBarContextMenuDataProvider>(m_menu->GetDataProvider());
  }
  // Each visible entry's text and whether its indicator shows ("a*").
  std::string Rows() {
    std::string rows;
    for (int32_t i = 0; i < Provider()->GetCount(); ++i) {
      const auto view = Provider()->GetView(i, nullptr);
      const auto* text = dynamic_cast<libvint::CTextField*>(view->GetChildAt(1).get());
      const bool indicator = view->GetChildAt(2)->IsVisible();
      EXPECT_EQ(indicator, Provider()->HasAttention(i));
      rows += (rows.empty() ? "" : " ") + std::string(text->GetText().c_str()) + (indicator ? "*" : "");
    }
    return rows;
  }
  void TearDown() override {
    m_menu.reset();
    CSDIContainerFixture::TearDown();
  }

  bool m_promotions = false;
  std::shared_ptr<CTalmirLobbyBottomBarContextMenu> m_menu;
};

TEST_F(TalmirLobbyBottomBarContextMenuTest, AttentionStatesFollowTheirMessages) {
  struct SCase {
    const char* what;
    uint32_t id;
    const char* rows;
  };
  // "b" raises on 700, the reset id; "c" has two ids and "d" four, so
  // neither reacts.
  const SCase cases[] = {
      {"raise a", 100, "a* b c d"},
      {"mark a as seen", 101, "a b c d"},
      {"raise after seen does nothing", 100, "a b c d"},
      {"clear a", 102, "a b c d"},
      {"raise a again", 100, "a* b c d"},
      {"the reset clears a, then raises b", 700, "a b* c d"},
      {"mark b as seen", 201, "a b c d"},
      {"the reset turns seen off, so the raise holds", 700, "a b* c d"},
      {"two ids of c", 300, "a b* c d"},
      {"four ids of d", 400, "a b* c d"},
      {"an unknown id", 999, "a b* c d"},
  };
  MakeMenu(R"([{"text": "a", "attentionSignUpdateMessages": [100, 101, 102]},
               {"text": "b", "attentionSignUpdateMessages": [700, 201, 202]},
               {"text": "c", "attentionSignUpdateMessages": [300, 301]},
               {"text": "d", "attentionSignUpdateMessages": [400, 401, 402, 403]}])");
  ASSERT_EQ(Rows(), "a b c d");
  for (const SCase& row : cases) {
    EXPECT_EQ(m_menu->OnMessage(nullptr, row.id, CTndVariant()), -1) << row.what;
    EXPECT_EQ(Rows(), row.rows) << row.what;
  }
}

TEST_F(TalmirLobbyBottomBarContextMenuTest, PromotionEntriesWaitForARunningPromotionAndKeepTheirState) {
  MakeMenu(R"([{"text": "promo", "showFilterConditionType": 0, "attentionSignUpdateMessages": [10, 11, 12]},
               {"text": "always", "showFilterConditionType": 1},
               {"text": "odd", "showFilterConditionType": [1]},
               {"text": "plain"}])");
  EXPECT_EQ(Rows(), "always plain");
  m_menu->OnMessage(nullptr, 10, CTndVariant());
  m_promotions = true;
  Provider()->Refresh();
  EXPECT_EQ(Rows(), "promo* always odd plain") << "the raise made while hidden stays with its entry";
  m_promotions = false;
  Provider()->Refresh();
  EXPECT_EQ(Rows(), "always plain");
}

TEST_F(TalmirLobbyBottomBarContextMenuTest, RowsShowTheirIconTextAndColour) {
  MakeMenu(R"([{"text": "with icon", "icon": "lobby/cashierIcon", "mainTextColor": 4278255360},
               {"textId": "lobby.contextMenu.cashier"}, {}])");
  const auto first = Provider()->GetView(0, nullptr);
  EXPECT_TRUE(first->GetChildAt(0)->IsVisible());
  EXPECT_EQ(dynamic_cast<libvint::CDisplayObject*>(first->GetChildAt(1).get())->GetColor(), 4278255360u);
  const auto second = Provider()->GetView(1, nullptr);
  EXPECT_FALSE(second->GetChildAt(0)->IsVisible()) << "no icon";
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(second->GetChildAt(1).get())->GetLangIdText(),
            "lobby.contextMenu.cashier");
  const auto third = Provider()->GetView(2, nullptr);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(third->GetChildAt(1).get())->GetText(), "") << "no text at all";
}

}  // namespace
}  // namespace lobbytest
