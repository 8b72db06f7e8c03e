#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "libvint/animation/juggler.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/lobby/clock_text_control.h"
#include "tndpokerlib/lobby/generic_slide_menu.h"
#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

// One generic view: its layout on a stage, the same root with none of its
// children, how to give it state and how to read that state back on a stage.
struct SViewCase {
  const char* name;
  const char* rootName;
  const char* layout;
  const char* bare;
  std::function<std::shared_ptr<ITndAppCommonUIView>()> make;
  CTndVariant definitions;
  // Gives the view state and shows it.
  std::function<void(ITndAppCommonUIView&)> prepare;
  // The state as the stage shows it.
  std::function<std::string(libvint::IStage&)> state;
};

libvint::CTextField* TextOn(libvint::IStage& stage, const char* name) {
  return dynamic_cast<libvint::CTextField*>(stage.FindObjectByName(name));
}

std::string TextOf(libvint::IStage& stage, const char* name) {
  libvint::CTextField* field = TextOn(stage, name);
  return field != nullptr ? std::string(field->GetText()) : "<none>";
}

std::string Visible(libvint::IStage& stage, const char* name) {
  auto* object = stage.FindObjectByName(name);
  return object == nullptr ? "<none>" : object->IsVisible() ? "shown" : "hidden";
}

libvint::CJuggler g_juggler;

std::vector<SViewCase> Cases() {
  return {
      {"messageBox", "fullScreenMsgBox",
       R"({"type": "framelayout", "name": "fullScreenMsgBox", "tag": {"childrenPatterns": {"text": "0",
           "buttons": ["1"]}}, "children": [{"type": "text", "name": "boxText"}, {"type": "quad", "name": "boxOk"}]})",
       R"({"type": "framelayout", "name": "fullScreenMsgBox", "tag": {"childrenPatterns": {"text": "0",
           "buttons": ["1"]}}})",
       [] { return std::make_shared<CTndFullScreenMsgBox>(); }, CTndVariant(),
       [](ITndAppCommonUIView& view) {
         dynamic_cast<CTndFullScreenMsgBox&>(view).ShowMessage("Table closed", 1, "", nullptr);
       },
       [](libvint::IStage& stage) {
         return Visible(stage, "fullScreenMsgBox") + " " + TextOf(stage, "boxText") + " " + Visible(stage, "boxOk");
       }},
      {"disconnection", "disconnected_indicator",
       R"({"type": "framelayout", "name": "disconnected_indicator", "children": [
           {"type": "text", "name": "disconnected_indicatorTextMessage"},
           {"type": "text", "name": "disconnected_indicatorTextAttemptsLeft"}]})",
       R"({"type": "framelayout", "name": "disconnected_indicator"})",
       [] { return CTndDisconnectionView::MakeShared(); }, CTndVariant(),
       [](ITndAppCommonUIView& view) {
         auto& indicator = dynamic_cast<CTndDisconnectionView&>(view);
         indicator.SetMessageText("Lost");
         view.Show(true);
         indicator.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT,
                             ParseJson(R"({"maxAttempts": 20, "currentAttempt": 4})"));
       },
       [](libvint::IStage& stage) {
         return Visible(stage, "disconnected_indicator") + " " + TextOf(stage, "disconnected_indicatorTextMessage") +
                " " + Visible(stage, "disconnected_indicatorTextAttemptsLeft");
       }},
      {"clock", "lobbyClock", R"({"type": "text", "name": "lobbyClock", "visible": false})",
       R"({"type": "quad", "name": "lobbyClock", "visible": false})", [] { return CTndClockTextControl::MakeShared(); },
       CTndVariant(), [](ITndAppCommonUIView& view) { view.Show(true); },
       [](libvint::IStage& stage) {
         return Visible(stage, "lobbyClock") + " " + (TextOf(stage, "lobbyClock").empty() ? "empty" : "time");
       }},
      {"bottomBarButton", "bottomBarHelp",
       R"({"type": "framelayout", "name": "bottomBarHelp", "children": [
           {"type": "quad", "name": "bottomBarHelpAttentionIndicator", "visible": false}]})",
       R"({"type": "framelayout", "name": "bottomBarHelp"})",
       [] { return CTndPokerLobbyBottomBarButton::MakeShared(); }, CTndVariant(),
       [](ITndAppCommonUIView& view) {
         auto& button = dynamic_cast<CTndPokerLobbyBottomBarButton&>(view);
         button.AddAttentionTrigger(7001, 7002, 7003);
         button.SetSelected(true);
         button.OnMessage(nullptr, 7001, CTndVariant());
       },
       [](libvint::IStage& stage) {
         auto* container = stage.FindObjectByName("bottomBarHelp");
         const bool selected = dynamic_cast<libvint::CDisplayObject*>(container)->IsSelected();
         return Visible(stage, "bottomBarHelp") + (selected ? " selected " : " plain ") +
                Visible(stage, "bottomBarHelpAttentionIndicator");
       }},
      {"slideMenu", "tableSlideMenu",
       R"({"type": "framelayout", "name": "tableSlideMenu", "visible": false, "layout_marginLeft": -100,
           "tag": {"itemsDefPrefix": "table", "menuListPattern": "0", "marginStart": -100, "marginNormal": 0}})",
       R"({"type": "framelayout", "name": "tableSlideMenu", "visible": false,
           "tag": {"itemsDefPrefix": "table", "menuListPattern": "0"}})",
       [] {
         auto menu = std::make_shared<CTndGenericSlideMenu>();
         menu->SetJuggler(&g_juggler);
         return menu;
       },
       ParseJson(R"({"tableItemsList": [{"text": "Leave"}], "tableItemObjectLandscape": {"type": "framelayout"}})"),
       [](ITndAppCommonUIView& view) {
         view.Show(true);
         g_juggler.AdvanceTime(300);
       },
       [](libvint::IStage& stage) {
         auto* menu = dynamic_cast<libvint::CDisplayObject*>(stage.FindObjectByName("tableSlideMenu"));
         return Visible(stage, "tableSlideMenu") + " " + std::to_string(menu->GetLayoutParams()->m_leftMargin);
       }},
  };
}

class GenericViewsTest : public testing::CLobbyWindowTest, public ::testing::WithParamInterface<SViewCase> {};

TEST_P(GenericViewsTest, ARoundTripOverTwoStagesKeepsTheState) {
  const SViewCase& c = GetParam();
  ASSERT_NE(Add(c.layout), nullptr);
  std::shared_ptr<ITndAppCommonUIView> view = c.make();
  ASSERT_TRUE(view->Create(m_stage->FindObjectByNameShared(c.rootName), c.definitions));
  c.prepare(*view);
  ASSERT_TRUE(view->IsShown());
  const std::string before = c.state(*m_stage);
  EXPECT_EQ(before.find("<none>"), std::string::npos) << before;
  EXPECT_EQ(before.find("shown"), 0u) << before;

  auto* portrait = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
  ASSERT_NE(Add(c.layout, portrait), nullptr);
  view->SetOrientation(2);
  view->Resize(1, portrait);
  EXPECT_TRUE(view->IsShown());
  EXPECT_EQ(c.state(*portrait), before) << "on the second stage";
  view->SetOrientation(1);
  view->Resize(2, m_stage);
  EXPECT_EQ(c.state(*m_stage), before) << "back on the first";
}

TEST_P(GenericViewsTest, ALayoutMissingEveryChildIsSkipped) {
  const SViewCase& c = GetParam();
  ASSERT_NE(Add(c.bare), nullptr);
  std::shared_ptr<ITndAppCommonUIView> view = c.make();
  ASSERT_TRUE(view->Create(m_stage->FindObjectByNameShared(c.rootName), c.definitions));
  c.prepare(*view);
  auto* window = dynamic_cast<libvint::IWindowMessageCallback*>(view.get());
  for (uint32_t id : {275u, 514u, 2304u, 675u, 109021u, 108694u}) {
    window->OnMessage(m_stage->FindObjectByName(c.rootName), id, CTndVariant());
    window->OnMessage(nullptr, id, ParseJson(R"({"timeZone": "x", "maxAttempts": 2})"));
  }
  view->SetOrientation(1);
  view->Resize(1, m_stage);
  view->Show(false);
  g_juggler.AdvanceTime(300);
  EXPECT_FALSE(view->IsShown());
}

INSTANTIATE_TEST_SUITE_P(Views, GenericViewsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SViewCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tndpokerlib
