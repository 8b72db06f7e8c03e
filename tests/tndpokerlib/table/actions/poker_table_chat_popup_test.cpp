#include "tndpokerlib/table/actions/poker_table_chat_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/page_switch.h"
#include "tests/tndpokerlib/table/actions/table_chat_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_groups_list_data_provider.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_items_list_data_provider.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup_page.h"

namespace {

using tndpokerlib::CTndPokerTableChatPopup;

// Rows of five animation cells and of four picture cells, 60 wide each, an
// empty row past two rows; group names at child "0" of their row.
std::string ChatPopupDefinitions(const std::string& pageConfig = "") {
  const auto cells = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text +=
          "{type: \"framelayout\", layout_width: 56, layout_height: 56, layout_marginLeft: " + std::to_string(i * 60) +
          ", children: [{type: \"image\", layout_width: 48, layout_height: 48}]},";
    }
    return text;
  };
  const std::string page = pageConfig.empty()
                               ? "pageConfig: {pageContainerDefPrefix: \"defTableChatPage\", assetsListData: "
                                 "{itemDefPrefix: \"defTableChatRow\", maxRowsWithoutEmptyRow: 2, "
                                 "assetsCountPerRowByType: [[5, 5], [4, 4]], itemImageObjectPatternByType: [[\"0\", "
                                 "\"0\"], [\"0\", \"0\"]]}},"
                               : pageConfig;
  return "{defTableChatPopupConfig: {" + page +
         "assetsGroupsListConfig: {itemDefPrefix: \"defTableChatGroupRow\", childrenPatterns: {landscape: "
         "{textName: \"0\"}}, colorItemNormal: 4286019447, colorItemSelected: \"white\"},"
         "showNextRequestAvailabilityTime: true},"
         "defTableChatGroupRowLandscape: {type: \"framelayout\", layout_width: 200, layout_height: 40, children: "
         "[{type: \"text\", font: \"DejaVuSans\", font_size: 16, layout_width: 200, layout_height: 40}]},"
         "defTableChatPageLandscape: {type: \"framelayout\", name: \"tableChatPage\", layout_width: 400, "
         "layout_height: 240, children: [{type: \"listview\", name: \"tableChatPageListView\", layout_width: 400, "
         "layout_height: 240}]},"
         "defTableChatRow0Landscape: {type: \"framelayout\", layout_width: 400, layout_height: 60, children: [" +
         cells(5) +
         "]},"
         "defTableChatRow1Landscape: {type: \"framelayout\", layout_width: 400, layout_height: 60, children: [" +
         cells(4) +
         "]},"
         "defTableChatRow2Landscape: {type: \"framelayout\", layout_width: 400, layout_height: 20}}";
}

constexpr const char* kChatObjects =
    "{type: \"framelayout\", name: \"tableChatPopup\", tag: {popupConfigDefId: \"defTableChatPopupConfig\"}, "
    "children: ["
    "{type: \"listview\", name: \"tableChatPopupListGroups\", layout_width: 200, layout_height: 240},"
    "{type: \"pageswitch\", name: \"tableChatPopupPageSwitch\", layout_width: 400, layout_height: 240, "
    "layout_marginLeft: 200},"
    "{type: \"framelayout\", name: \"tableChatPopupContainerAvailableRequestsIndicator\", layout_width: 100, "
    "layout_height: 30, layout_marginTop: 250, children: [{type: \"text\", name: "
    "\"tableChatPopupTextAvailableRequests\", "
    "font: \"DejaVuSans\", font_size: 16, layout_width: 100, layout_height: 30}]},"
    "{type: \"framelayout\", name: \"tableChatPopupCoverItemsNoAccess\", layout_width: 400, layout_height: 240, "
    "layout_marginLeft: 200},"
    "{type: \"quad\", name: \"tableChatPopupButtonMute\", layout_width: 30, layout_height: 30, layout_marginLeft: 500, "
    "layout_marginTop: 250},"
    "{type: \"quad\", name: \"tableChatPopupButtonUnmute\", layout_width: 30, layout_height: 30, layout_marginLeft: "
    "540, layout_marginTop: 250},"
    "{type: \"quad\", name: \"tableChatPopupButtonClose\", layout_width: 30, layout_height: 30, layout_marginLeft: "
    "580, "
    "layout_marginTop: 250}]}";

class CChatPopupTest : public chattest::CTableChatTest {
 protected:
  void Build(const std::string& definitions = ChatPopupDefinitions()) {
    m_root = Place<libvint::CDisplayObject>(kChatObjects, 0, 0, 640, 300);
    m_popup = std::make_shared<CTndPokerTableChatPopup>(&m_chrome);
    ASSERT_TRUE(m_popup->Create(m_root, seatstest::Def(definitions)));
    Posted();
  }
  libvint::CDisplayObject* Named(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  // Lays the popup out again and hands the page switch's page reports to it,
  // as the table window's message thread does.
  std::vector<SPosted> Deliver() {
    m_root->Measure(widgettest::Exactly(640), widgettest::Exactly(300));
    m_root->Layout(0, 0, 640, 300);
    std::vector<SPosted> posted = Posted();
    for (const SPosted& message : posted) {
      if (message.id == 4111) m_popup->OnMessage(Named("tableChatPopupPageSwitch"), 4111, message.data);
    }
    m_root->Measure(widgettest::Exactly(640), widgettest::Exactly(300));
    m_root->Layout(0, 0, 640, 300);
    return posted;
  }
  static bool Has(const std::vector<SPosted>& posted, uint32_t id, CTndVariant* data = nullptr) {
    for (const SPosted& message : posted) {
      if (message.id != id) continue;
      if (data != nullptr) *data = message.data;
      return true;
    }
    return false;
  }
  std::shared_ptr<tndpokerlib::CTndPokerTableChatPopupPage> Page(int32_t index) {
    auto& pages = m_popup->GetPages();
    return index < static_cast<int32_t>(pages.size()) ? pages[static_cast<size_t>(index)] : nullptr;
  }
  std::string RequestText() {
    return dynamic_cast<libvint::CTextField*>(Named("tableChatPopupTextAvailableRequests"))->GetText().c_str();
  }
  std::vector<std::string> Emotes() {
    std::vector<std::string> emotes;
    for (const auto& sent : Sent()) {
      if (ActionOf(sent) == "emote") emotes.push_back(std::to_string(Param(sent.params, "assetid").ToInt32()));
    }
    return emotes;
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerTableChatPopup> m_popup;
};

TEST_F(CChatPopupTest, TheFirstGroupWithItemsOpensAndItsRowsHoldAnimationsThenPictures) {
  StartChat();
  Build();
  EXPECT_FALSE(m_root->IsVisible()) << "hidden until shown";
  ASSERT_EQ(m_popup->GetGroupCount(), 4);
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_FALSE(m_popup->Show(true));
  const auto posted = Deliver();
  EXPECT_TRUE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_SHOWN));
  EXPECT_EQ(m_popup->GetCurrentPage(), 1) << "the recent group is still empty: the second group";
  const auto page = Page(1);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsShown());
  std::vector<int32_t> ids;
  for (const auto* item : page->GetItems()) ids.push_back(item->id);
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 3, 4})) << "the animation first, then the pictures without a category";
  auto* items = page->GetItemList();
  EXPECT_EQ(items->GetCount(), 2);
  EXPECT_EQ(items->GetViewTypeCount(), 2);
  const auto animations = items->GetView(0, nullptr);
  const auto pictures = items->GetView(1, nullptr);
  ASSERT_TRUE(animations && pictures);
  EXPECT_TRUE(animations->GetChildObjectAt(0)->IsVisible());
  EXPECT_EQ(chrometest::CChromeTest::Param(animations->GetChildObjectAt(0)->GetTag(), "assetId").ToInt32(), 5);
  for (int32_t i = 1; i < 5; ++i) EXPECT_FALSE(animations->GetChildObjectAt(i)->IsVisible()) << i;
  EXPECT_EQ(chrometest::CChromeTest::Param(pictures->GetChildObjectAt(1)->GetTag(), "assetId").ToInt32(), 4);
  EXPECT_FALSE(pictures->GetChildObjectAt(2)->IsVisible());

  auto* groups = m_popup->GetGroupList();
  const auto second = groups->GetView(1, nullptr);
  const auto first = groups->GetView(0, nullptr);
  auto* secondName = dynamic_cast<libvint::CTextField*>(second->GetChildObjectAt(0));
  EXPECT_EQ(secondName->GetLangIdText(), "tableChat.groups.all");
  EXPECT_EQ(secondName->GetColor(), 0xFFFFFFFFu) << "a colour that is no number reads as absent";
  EXPECT_EQ(first->GetChildObjectAt(0)->GetColor(), 4286019447u);

  EXPECT_EQ(RequestText(), "0/5");
  EXPECT_TRUE(Named("tableChatPopupButtonMute")->IsVisible());
  EXPECT_FALSE(Named("tableChatPopupButtonUnmute")->IsVisible());
  EXPECT_FALSE(Named("tableChatPopupCoverItemsNoAccess")->IsVisible());

  // The player picks the fourth group, closes and opens again.
  CTndVariant selection;
  selection.SetKey("selection", 3);
  EXPECT_EQ(m_popup->OnMessage(Named("tableChatPopupListGroups"), 4098, selection), 0);
  m_juggler.AdvanceTime(1000);
  for (int i = 0; i < 10 && m_popup->GetCurrentPage() != 3; ++i) {
    dynamic_cast<libvint::CPageSwitch*>(Named("tableChatPopupPageSwitch"))->AdvanceTime(100);
    Deliver();
  }
  EXPECT_EQ(m_popup->GetCurrentPage(), 3);
  EXPECT_FALSE(Page(1)->IsShown()) << "the page let go is hidden";
  EXPECT_EQ(m_popup->OnMessage(Named("tableChatPopupButtonClose"), 514, CTndVariant()), 0);
  CTndVariant hidden;
  EXPECT_TRUE(Has(Deliver(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, &hidden));
  EXPECT_FALSE(chrometest::CChromeTest::Param(hidden, "emotion").ToBool());
  EXPECT_FALSE(Page(3)->IsShown());
  ASSERT_TRUE(m_popup->Show(true));
  Deliver();
  EXPECT_EQ(m_popup->GetCurrentPage(), 3) << "reopening returns to the last page";
}

TEST_F(CChatPopupTest, MuteAndUnmuteCloseThePopupAndFollowTheService) {
  StartChat();
  Build();
  ASSERT_TRUE(m_popup->Show(true));
  Deliver();
  EXPECT_EQ(m_popup->OnMessage(Named("tableChatPopupButtonMute"), 514, CTndVariant()), 0);
  EXPECT_TRUE(m_chat->IsMuted("inst"));
  EXPECT_FALSE(m_popup->IsShown());
  CTndVariant hidden;
  const auto posted = Deliver();
  EXPECT_TRUE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_MUTE_CHANGED)) << "the service tells every window";
  EXPECT_TRUE(Has(posted, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, &hidden));
  EXPECT_FALSE(chrometest::CChromeTest::Param(hidden, "emotion").ToBool());
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_FALSE(Named("tableChatPopupButtonMute")->IsVisible());
  EXPECT_TRUE(Named("tableChatPopupButtonUnmute")->IsVisible());
  CTndVariant other;
  other.SetKey("instance", "elsewhere");
  other.SetKey("mute", false);
  Named("tableChatPopupButtonUnmute")->SetVisible(false);
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_MUTE_CHANGED, other);
  EXPECT_FALSE(Named("tableChatPopupButtonUnmute")->IsVisible()) << "another table's change is not this table's";
  EXPECT_EQ(m_popup->OnMessage(Named("tableChatPopupButtonUnmute"), 514, CTndVariant()), 0);
  EXPECT_FALSE(m_chat->IsMuted("inst"));
  EXPECT_FALSE(m_popup->IsShown());
}

TEST_F(CChatPopupTest, AnItemClickSendsTheEmoteAndClosesWithEmotionUntilTheAllowanceIsUsedUp) {
  StartChat("app:/assets/chat", R"(, "maxItemsToRequest": 1)");
  Build();
  ASSERT_TRUE(m_popup->Show(true));
  Deliver();
  const auto page = Page(1);
  ASSERT_NE(page, nullptr);
  libvint::CListView* list = page->GetList();
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->GetNumChildren(), 1) << "the rows are laid out";
  list->SetSelection(1);
  Deliver();
  ASSERT_NE(list->GetSelectedItemView(), nullptr) << "the pictures' row selected";
  libvint::SRect row;
  list->GetSelectedItemView()->GetBounds(&m_stage->GetStageObject(), row);
  CTndVariant between;
  between.SetKey("selection", 1);
  between.SetKey("x", row.left + 58);
  EXPECT_EQ(m_popup->OnMessage(list, 4098, between), 0);
  EXPECT_TRUE(m_popup->IsShown()) << "a click between two cells sends nothing";
  EXPECT_TRUE(Emotes().empty());
  CTndVariant click;
  click.SetKey("selection", 1);
  click.SetKey("x", row.left + 60 + 20);
  EXPECT_EQ(m_popup->OnMessage(list, 4098, click), 0);
  EXPECT_EQ(Emotes(), (std::vector<std::string>{"4"})) << "the second picture of the row";
  EXPECT_EQ(Sent().back().address, "table7001@tables.test");
  EXPECT_FALSE(m_popup->IsShown());
  CTndVariant hidden;
  EXPECT_TRUE(Has(Deliver(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, &hidden));
  EXPECT_TRUE(chrometest::CChromeTest::Param(hidden, "emotion").ToBool()) << "closed because an item was sent";

  ASSERT_TRUE(m_popup->Show(true));
  Deliver();
  EXPECT_TRUE(Named("tableChatPopupCoverItemsNoAccess")->IsVisible()) << "1 of 1 made";
  EXPECT_TRUE(Named("tableChatPopupContainerAvailableRequestsIndicator")->IsVisible());
  EXPECT_FALSE(RequestText().empty()) << "the time until the next request";
  EXPECT_NE(RequestText(), "1/1");
  EXPECT_EQ(Named("tableChatPopupTextAvailableRequests")->GetTimerInterval(), 500);
  m_popup->CloseByOutsideTouch();
  EXPECT_TRUE(Has(Deliver(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_POPUP_HIDDEN, &hidden));
  EXPECT_FALSE(chrometest::CChromeTest::Param(hidden, "emotion").ToBool()) << "a touch outside sends nothing";
}

TEST_F(CChatPopupTest, CreateFailsWithoutItsConfigurationOrAChatService) {
  m_root = Place<libvint::CDisplayObject>(kChatObjects, 0, 0, 640, 300);
  EXPECT_FALSE(CTndPokerTableChatPopup(&m_chrome).Create(m_root, seatstest::Def(ChatPopupDefinitions())))
      << "no chat service";
  StartChat();
  EXPECT_FALSE(CTndPokerTableChatPopup(&m_chrome).Create(m_root, seatstest::Def(ChatPopupDefinitions("x: 1,"))))
      << "no \"pageConfig\"";
  CTndPokerTableChatPopup failed(&m_chrome);
  EXPECT_FALSE(failed.Create(m_root, seatstest::Def("{}")));
  EXPECT_FALSE(failed.Show(true)) << "a failed Create leaves nothing to show";
  CTndPokerTableChatPopup popup(&m_chrome);
  EXPECT_TRUE(popup.Create(m_root, seatstest::Def(ChatPopupDefinitions())));
  EXPECT_FALSE(popup.Create(m_root, seatstest::Def(ChatPopupDefinitions()))) << "a second Create";
}

}  // namespace
