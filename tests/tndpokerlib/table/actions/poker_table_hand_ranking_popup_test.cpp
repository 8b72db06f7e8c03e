#include "tndpokerlib/table/actions/poker_table_hand_ranking_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_table_hand_ranking_popup_list_data_provider.h"

namespace {

using tndpokerlib::CTndPokerTableHandRankingPopup;

// Ten combinations, the fourth with three example cards, rows of five card images.
std::string RankingDefinitions() {
  std::string items;
  for (int i = 0; i < 10; ++i) items += i == 3 ? "{textures: [\"as\", \"ad\", \"ah\"]}," : "{},";
  std::string images;
  for (int i = 0; i < 5; ++i) images += "{type: \"image\"},";
  return "{defPopupHandRankingListItems: [" + items +
         "], defPopupHandRankingListItemObjLandscape: {type: \"framelayout\", children: [{type: \"image\"}, {type: "
         "\"framelayout\", children: [" +
         images + "]}, {type: \"text\", tag: {textColor: 4294967040}}]}}";
}

class CHandRankingPopupTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_root = Place<libvint::CDisplayObject>(
        "{type: \"framelayout\", name: \"tableHandRankingPopup\", visible: false, "
        "tag: {listenCloseMessages: [109202, \"x\"]}, "
        "children: [{type: \"listview\", name: \"tableHandRankingPopupList\", layout_width: 300, layout_height: 300}, "
        "{type: \"quad\", name: \"tableHandRankingPopupCloseButton\", layout_width: 20, layout_height: 20}, {type: "
        "\"quad\", name: \"tableHandRankingPopupInfoButton\", layout_width: 20, layout_height: 20}]}",
        100, 100, 400, 400);
    m_root->SetVisible(false);
    ASSERT_TRUE(m_popup.Create(m_root, seatstest::Def(RankingDefinitions())));
    Posted();
  }
  std::vector<uint32_t> Announced() {
    return PostedOf({tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED,
                     tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_CLOSED});
  }
  std::shared_ptr<libvint::CDisplayObject> Row(int32_t position) {
    return m_popup.GetProvider()->GetView(position, nullptr);
  }
  static libvint::CImage* Card(const std::shared_ptr<libvint::CDisplayObject>& row, int32_t i) {
    return dynamic_cast<libvint::CImage*>(row->GetChildObjectAt(1)->GetChildObjectAt(i));
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  CTndPokerTableHandRankingPopup m_popup;
};

TEST_F(CHandRankingPopupTest, ShowTogglesAndCloseMessagesCloseOnlyAnOpenPopup) {
  EXPECT_FALSE(CTndPokerTableHandRankingPopup().Create(m_root, CTndVariant())) << "no definitions";
  ASSERT_NE(m_popup.GetList(), nullptr);
  EXPECT_EQ(m_popup.GetList()->GetDataProvider().get(), m_popup.GetProvider());
  EXPECT_TRUE(m_popup.Show(true));
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_TRUE(m_popup.Show(true)) << "a second toggle closes";
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_EQ(Announced(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED,
                                                tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_CLOSED}));
  EXPECT_EQ(m_popup.OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant()), -1);
  EXPECT_TRUE(Announced().empty()) << "closed: 109202 is ignored";
  m_popup.Show(true);
  EXPECT_EQ(m_popup.OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant()), -1);
  EXPECT_FALSE(m_popup.IsShown());
  EXPECT_EQ(Announced(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED,
                                                tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_CLOSED}));
  m_popup.Show(true);
  auto* info = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("tableHandRankingPopupInfoButton"));
  auto* close = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("tableHandRankingPopupCloseButton"));
  EXPECT_EQ(m_popup.OnMessage(info, 514, CTndVariant()), 0) << "the info click is swallowed";
  EXPECT_TRUE(m_popup.IsShown());
  EXPECT_EQ(m_popup.OnMessage(close, 514, CTndVariant()), 0);
  EXPECT_FALSE(m_popup.IsShown());
}

TEST_F(CHandRankingPopupTest, RowsCountDownTheirNamesAndDrawTheDecksCards) {
  EXPECT_EQ(m_popup.GetProvider()->GetCount(), 10);
  const auto first = Row(0);
  const auto last = Row(9);
  auto* firstName = dynamic_cast<libvint::CTextField*>(first->GetChildObjectAt(2));
  ASSERT_NE(firstName, nullptr);
  EXPECT_EQ(firstName->GetLangIdText(), "handRankingPopup.text.combination9");
  EXPECT_EQ(firstName->GetColor(), 4294967040u) << "the tag's text colour";
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(last->GetChildObjectAt(2))->GetLangIdText(),
            "handRankingPopup.text.combination0");
  EXPECT_FALSE(first->GetChildObjectAt(0)->IsVisible());
  EXPECT_FALSE(first->GetChildObjectAt(1)->IsVisible()) << "a row without textures shows no cards";
  EXPECT_EQ(Row(10), nullptr);

  m_popup.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED, CTndVariant("elsewhere"));
  EXPECT_EQ(Card(Row(3), 0)->GetTexture(), nullptr) << "a deck without the pictures";
  m_popup.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED, CTndVariant("normal"));
  const auto trips = Row(3);
  EXPECT_TRUE(trips->GetChildObjectAt(1)->IsVisible());
  EXPECT_EQ(Card(trips, 0)->GetTextureName(), "normal/card-as");
  EXPECT_EQ(Card(trips, 2)->GetTextureName(), "normal/card-ah");
  EXPECT_FALSE(Card(trips, 2)->GetBWState());
  for (int32_t i : {3, 4}) {
    EXPECT_TRUE(Card(trips, i)->GetBWState()) << "the cards past the listed ones: the back in black and white";
  }
  EXPECT_EQ(m_popup.GetProvider()->GetCardDeck(), "normal");
}

}  // namespace
