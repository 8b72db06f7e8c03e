#include "tndpokerlib/lobby/generic_slide_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "libvint/animation/juggler.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

const char* const kMenu = R"({
  "type": "framelayout", "name": "lobbySlideMenu",
  "layout_width": 200, "layout_height": "match_parent", "layout_marginLeft": -200,
  "tag": {"itemsDefPrefix": "lobbyMenu", "menuListPattern": "0", "marginStart": -200, "marginNormal": 0},
  "children": [{"type": "listview", "layout_width": "match_parent", "layout_height": "match_parent"}]})";

// Cashier posts its action, help opens a link, a filtered entry is left out,
// and an entry without either stays open.
const char* const kDefinitions = R"({
  "lobbyMenuItemsList": [
    {"textId": "lobby.slideMenu.cashier", "actionId": 110405},
    {"text": "Hidden", "actionId": 110406, "availabilityFilter": [{"available": false}]},
    {"text": "Help", "linkId": "helpPage"},
    {"text": "Nothing", "actionId": 0},
    {"text": "Everyone", "actionId": 110407, "broadcastAction": true}],
  "lobbyMenuItemObjectLandscape": {"type": "framelayout", "tag": {"patterns": {"text": "0", "icon": "1"}},
    "children": [{"type": "text"}, {"type": "image"}]}})";

class SlideMenuTest : public testing::CLobbyWindowTest {
 protected:
  SlideMenuTest() : m_installed(m_container) {}

  void SetUp() override {
    CLobbyWindowTest::SetUp();
    m_object = Add(kMenu);
    ASSERT_NE(m_object, nullptr);
    m_menu->SetJuggler(&m_juggler);
    ASSERT_TRUE(m_menu->Create(m_object, ParseJson(kDefinitions)));
    m_menu->GetDataProvider()->SetCreator(&m_creator);
  }

  void Advance(int64_t ms) {
    m_stage->Lock();
    m_juggler.AdvanceTime(ms);
    m_stage->Unlock();
  }
  float Margin() const { return m_object->GetLayoutParams()->m_leftMargin; }
  void Click(int32_t selection) {
    CTndVariant record;
    record.SetKey("selection", selection);
    auto* list = dynamic_cast<libvint::CListView*>(m_object->GetChildAt(0).get());
    list->DispatchEventWith("listview_selected_item_clicked", false, &record);
  }
  void SlideIn() {
    ASSERT_TRUE(m_menu->Show(true));
    Advance(300);
    ASSERT_TRUE(m_menu->IsShown());
  }

  std::shared_ptr<testing::CLobbyTestContainer> m_container = std::make_shared<testing::CLobbyTestContainer>();
  testing::CInstalledLobbyContainer m_installed;
  libvint::CJuggler m_juggler;
  std::shared_ptr<libvint::CDisplayObject> m_object;
  std::shared_ptr<CTndGenericSlideMenu> m_menu = std::make_shared<CTndGenericSlideMenu>();
};

TEST_F(SlideMenuTest, SlidesInOverThreeHundredMillisecondsAndOut) {
  EXPECT_EQ(m_menu->GetDataProvider()->GetCount(), 4) << "the filtered entry is left out";
  const CTndVariant item = m_menu->GetDataProvider()->GetItem(1);
  CTndVariant* text = nullptr;
  ASSERT_TRUE(item.TryGet("text", &text));
  EXPECT_EQ(text->ToString(), "Help") << "visible indexes skip the filtered entry";
  ASSERT_TRUE(m_menu->Show(true));
  EXPECT_FALSE(m_menu->IsShown()) << "shown only once the slide ended";
  EXPECT_TRUE(m_object->IsVisible());
  Advance(150);
  EXPECT_NEAR(Margin(), -100.0f, 1.0f) << "linear, half way";
  EXPECT_TRUE(m_menu->IsSliding());
  Advance(150);
  EXPECT_TRUE(m_menu->IsShown());
  EXPECT_FLOAT_EQ(Margin(), 0.0f);
  EXPECT_FALSE(m_menu->Show(true)) << "already shown";
  EXPECT_TRUE(m_menu->ContainsObject(m_object.get()));
  ASSERT_TRUE(m_menu->Show(false));
  Advance(299);
  EXPECT_TRUE(m_menu->IsShown());
  Advance(1);
  EXPECT_FALSE(m_menu->IsShown());
  EXPECT_FALSE(m_object->IsVisible());
  EXPECT_EQ(PostedIds(2), (std::vector<uint32_t>{VRM_TNDPOKERLIB_OPEN_SLIDE_MENU, VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU}));
}

TEST_F(SlideMenuTest, ClicksPostActionsOpenLinksAndClose) {
  SlideIn();
  Click(2);
  EXPECT_TRUE(m_menu->IsShown()) << "no action and no link: it stays open";
  EXPECT_FALSE(m_menu->IsSliding());
  Click(0);
  EXPECT_TRUE(m_menu->IsSliding()) << "an action closes it";
  Advance(300);
  EXPECT_FALSE(m_menu->IsShown());
  SlideIn();
  Click(1);
  Advance(300);
  EXPECT_EQ(m_container->Links(), (std::vector<std::string>{"helpPage"}));
  EXPECT_FALSE(m_menu->IsShown());
  Click(9);
  EXPECT_EQ(PostedIds(5),
            (std::vector<uint32_t>{VRM_TNDPOKERLIB_OPEN_SLIDE_MENU, 110405, VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU,
                                   VRM_TNDPOKERLIB_OPEN_SLIDE_MENU, VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU}));
}

// A hide asked for while the menu slides in wins: the menu turns back from
// where it is at the same pace and ends hidden, without ever posting that it
// opened. An entry clicked during the slide-in closes it the same way.
TEST_F(SlideMenuTest, AHideDuringTheSlideInTurnsTheMenuBack) {
  ASSERT_TRUE(m_menu->Show(true));
  Advance(100);
  EXPECT_NEAR(Margin(), -133.3f, 1.0f);
  ASSERT_TRUE(m_menu->Show(false)) << "the hide is taken while the menu slides in";
  EXPECT_FALSE(m_menu->Show(false)) << "already sliding out";
  Advance(97);
  EXPECT_TRUE(m_menu->IsSliding()) << "back over the 67 pixels it came, at 2/3 pixel a millisecond";
  EXPECT_LT(Margin(), -190.0f);
  Advance(5);
  EXPECT_FALSE(m_menu->IsSliding());
  EXPECT_FALSE(m_menu->IsShown());
  EXPECT_FALSE(m_object->IsVisible());
  EXPECT_FLOAT_EQ(Margin(), -200.0f);
  Advance(300);
  EXPECT_FALSE(m_menu->IsShown()) << "no slide-in was left running";

  ASSERT_TRUE(m_menu->Show(true));
  Advance(50);
  Click(0);
  EXPECT_TRUE(m_menu->IsSliding());
  Advance(300);
  EXPECT_FALSE(m_menu->IsShown()) << "a clicked entry closes the menu while it slides in";
  EXPECT_FALSE(m_object->IsVisible());
  EXPECT_EQ(PostedIds(3),
            (std::vector<uint32_t>{VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU, 110405, VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU}));
}

// Asking again for the way the menu already slides changes nothing; asking
// for a show while it slides out turns it back in.
TEST_F(SlideMenuTest, AShowDuringASlideDoesNotStartAnother) {
  ASSERT_TRUE(m_menu->Show(true));
  Advance(200);
  EXPECT_FALSE(m_menu->Show(true)) << "already sliding in";
  Advance(100);
  EXPECT_TRUE(m_menu->IsShown()) << "the first slide ended on time";
  EXPECT_FALSE(m_menu->IsSliding());
  ASSERT_TRUE(m_menu->Show(false));
  Advance(150);
  ASSERT_TRUE(m_menu->Show(true)) << "the show is taken while the menu slides out";
  Advance(149);
  EXPECT_TRUE(m_menu->IsSliding());
  Advance(1);
  EXPECT_TRUE(m_menu->IsShown());
  EXPECT_TRUE(m_object->IsVisible());
  EXPECT_FLOAT_EQ(Margin(), 0.0f);
  EXPECT_EQ(PostedIds(2), (std::vector<uint32_t>{VRM_TNDPOKERLIB_OPEN_SLIDE_MENU, VRM_TNDPOKERLIB_OPEN_SLIDE_MENU}));
}

TEST_F(SlideMenuTest, TheItemViewsShowTheEntryTexts) {
  auto view = m_menu->GetDataProvider()->GetView(1, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(view->GetChildAt(0).get())->GetText(), "Help");
  auto first = m_menu->GetDataProvider()->GetView(0, nullptr);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(first->GetChildAt(0).get())->GetLangIdText(), "lobby.slideMenu.cashier");
  EXPECT_EQ(m_menu->GetDataProvider()->GetView(4, nullptr), nullptr);
  EXPECT_TRUE(m_menu->GetDataProvider()->SetOrientation(1));
  EXPECT_EQ(m_menu->GetDataProvider()->GetView(1, nullptr), nullptr) << "no portrait item definition";
}

TEST_F(SlideMenuTest, AnOrientationChangeFinishesTheSlideAndResizePlacesTheMenuAtOnce) {
  ASSERT_TRUE(m_menu->Show(true));
  Advance(100);
  m_menu->SetOrientation(1);
  EXPECT_TRUE(m_menu->IsShown()) << "the slide was finished";
  EXPECT_FALSE(m_object->IsVisible());
  auto* portraitStage = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
  auto portrait = Add(kMenu, portraitStage);
  m_menu->Resize(1, portraitStage);
  EXPECT_TRUE(portrait->IsVisible());
  EXPECT_FLOAT_EQ(portrait->GetLayoutParams()->m_leftMargin, 0.0f);
  EXPECT_FALSE(m_menu->IsSliding());
}

TEST_F(SlideMenuTest, CreateNeedsTheTagKeysAndTheItems) {
  auto plain = Add(R"({"type": "framelayout", "name": "otherMenu"})");
  EXPECT_FALSE(std::make_shared<CTndGenericSlideMenu>()->Create(plain, ParseJson(kDefinitions)));
  auto tagged = Add(R"({"type": "framelayout", "name": "thirdMenu",
                        "tag": {"itemsDefPrefix": "none", "menuListPattern": "0"}})");
  EXPECT_FALSE(std::make_shared<CTndGenericSlideMenu>()->Create(tagged, ParseJson(kDefinitions)));
  EXPECT_FALSE(std::make_shared<CTndGenericSlideMenu>()->Create(m_object, CTndVariant()));
}

}  // namespace
}  // namespace tndpokerlib
