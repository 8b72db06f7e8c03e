#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"

#include <gtest/gtest.h>

#include "tests/tndpokerlib/lobby/lobby_window.h"

namespace tndpokerlib {
namespace {

const char* const kButton = R"({
  "type": "framelayout", "name": "bottomBarCashier",
  "tag": {"colorNormalState": 4286611584, "colorSelectedState": 4294951424, "colorHoverSelectedState": 4294967040},
  "children": [{"type": "quad", "name": "bottomBarCashierImage"},
               {"type": "quad", "name": "bottomBarCashierAttentionIndicator", "visible": false}]})";

class BottomBarButtonTest : public testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    ASSERT_NE(Add(kButton), nullptr);
    ASSERT_TRUE(m_button->Create(m_stage->FindObjectByNameShared("bottomBarCashier"), CTndVariant()));
  }
  uint32_t ImageColor() const { return Named("bottomBarCashierImage")->GetColor(); }
  bool Badge() const { return Named("bottomBarCashierAttentionIndicator")->IsVisible(); }
  int32_t From(const char* name, uint32_t id) { return m_button->OnMessage(Named(name), id, CTndVariant()); }

  std::shared_ptr<CTndPokerLobbyBottomBarButton> m_button = CTndPokerLobbyBottomBarButton::MakeShared();
};

TEST_F(BottomBarButtonTest, ColoursFollowSelectionAndHover) {
  EXPECT_TRUE(m_button->IsShown());
  EXPECT_EQ(ImageColor(), 0xFF808080u) << "normal";
  EXPECT_EQ(From("bottomBarCashier", 2304), 0);
  EXPECT_EQ(ImageColor(), 0xFF808080u) << "colorNormalState alone sets the hover normal colour";
  m_button->SetSelected(true);
  EXPECT_EQ(ImageColor(), 0xFFFFFF00u) << "hover selected";
  EXPECT_EQ(From("bottomBarCashier", 675), 0);
  EXPECT_EQ(ImageColor(), 0xFFFFC200u) << "selected";
  m_button->SetSelectMessageId(110400);
  m_button->SetDeselectMessageId(110401);
  m_button->OnMessage(nullptr, 110401, CTndVariant());
  EXPECT_FALSE(m_button->IsSelected());
  m_button->OnMessage(nullptr, 110400, CTndVariant());
  EXPECT_TRUE(m_button->IsSelected());
}

TEST_F(BottomBarButtonTest, ClicksPostTheirMessageOnlyWhileShown) {
  EXPECT_EQ(From("bottomBarCashier", 514), 0) << "no click id: handled, nothing posted";
  m_button->SetClickAction(110405, false);
  EXPECT_EQ(From("bottomBarCashierImage", 514), -1) << "not the container";
  EXPECT_TRUE(m_button->Show(false));
  EXPECT_EQ(From("bottomBarCashier", 514), -1) << "hidden";
  EXPECT_TRUE(m_button->Show(true));
  EXPECT_EQ(From("bottomBarCashier", 514), 0);
  EXPECT_EQ(PostedIds(1), (std::vector<uint32_t>{110405}));
}

TEST_F(BottomBarButtonTest, AttentionTriggersSetClearAndReset) {
  EXPECT_TRUE(m_button->AddAttentionTrigger(1001, 1002, 1003));
  EXPECT_FALSE(m_button->AddAttentionTrigger(2001, 1002, 2003)) << "an id already used";
  EXPECT_FALSE(m_button->AddAttentionTrigger(0, 2002, 2003));
  EXPECT_TRUE(m_button->AddAttentionTrigger(2001, 2002, 2003)) << "nothing was added by the refusals";
  const struct {
    uint32_t id;
    bool badge;
  } steps[] = {{1001, true}, {1002, false}, {1001, false}, {1003, false},
               {1001, true}, {2001, true},  {1002, true},  {2002, false}};
  for (const auto& step : steps) {
    m_button->OnMessage(nullptr, step.id, CTndVariant());
    EXPECT_EQ(Badge(), step.badge) << step.id;
  }
  m_button->OnMessage(nullptr, 2003, CTndVariant());
  m_button->OnMessage(nullptr, 2001, CTndVariant());
  EXPECT_TRUE(Badge());
  m_button->ClearAttention();
  EXPECT_FALSE(Badge());
}

TEST_F(BottomBarButtonTest, AButtonWidgetKeepsItsOwnHoverAndAPlainContainerShowsSelection) {
  ASSERT_NE(Add(R"({"type": "button", "name": "bottomBarHelp"})"), nullptr);
  auto widget = CTndPokerLobbyBottomBarButton::MakeShared();
  ASSERT_TRUE(widget->Create(m_stage->FindObjectByNameShared("bottomBarHelp"), CTndVariant()));
  EXPECT_EQ(widget->OnMessage(Named("bottomBarHelp"), 2304, CTndVariant()), -1);
  EXPECT_FALSE(widget->IsHovered());
  widget->SetSelected(true);
  EXPECT_TRUE(Named("bottomBarHelp")->IsSelected()) << "no image: the container's selected state";
}

}  // namespace
}  // namespace tndpokerlib
