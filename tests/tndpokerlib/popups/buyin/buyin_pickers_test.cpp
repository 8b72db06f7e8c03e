#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/animation/juggler.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "tests/tndpokerlib/popups/buyin/buyin_double_fixture.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/combo_box_helper.h"
#include "tndpokerlib/popups/buyin/popup_avatar_selector.h"

namespace buyintest {
namespace {

using tndpokerlib::CPopupAvatarSelector;
using tndpokerlib::CTndComboBoxHelper;

// The plate, arrow and list of a selector with four item slots, and a
// combo with its drop-down list, as a popup's definition lays them out.
constexpr const char* kPickers = R"({
  "type": "framelayout", "name": "pickers", "layout_width": "match_parent", "layout_height": "match_parent",
  "children": [
    {"type": "framelayout", "name": "pickAvatarSelector", "layout_width": 240, "layout_height": 300,
     "tag": {"objPatterns": {"plateTouchObj": "0", "avatarObj": "1", "nicknameText": "2", "arrowIndicator": "3",
                             "avatarsContainer": "4"}},
     "children": [
       {"type": "framelayout", "layout_width": 240, "layout_height": 56},
       {"type": "tndpokeravatar", "layout_width": 48, "layout_height": 48},
       {"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 150, "layout_height": 20},
       {"type": "framelayout", "layout_width": 16, "layout_height": 16},
       {"type": "linearlayout", "orientation": "vertical", "layout_width": 240, "layout_height": 224,
        "layout_marginTop": 58, "children": [
          {"type": "framelayout", "layout_width": 240, "layout_height": 56,
           "tag": {"objPatterns": {"avatarTexture": "0", "nicknameText": "1"}},
           "children": [{"type": "tndpokeravatar", "layout_width": 40, "layout_height": 40},
                        {"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 150,
                         "layout_height": 20}]},
          {"type": "framelayout", "layout_width": 240, "layout_height": 56,
           "tag": {"objPatterns": {"avatarTexture": "0", "nicknameText": "1"}},
           "children": [{"type": "tndpokeravatar", "layout_width": 40, "layout_height": 40},
                        {"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 150,
                         "layout_height": 20}]},
          {"type": "framelayout", "layout_width": 240, "layout_height": 56,
           "tag": {"objPatterns": {"avatarTexture": "0", "nicknameText": "1"}},
           "children": [{"type": "tndpokeravatar", "layout_width": 40, "layout_height": 40},
                        {"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 150,
                         "layout_height": 20}]},
          {"type": "framelayout", "layout_width": 240, "layout_height": 56,
           "tag": {"objPatterns": {"avatarTexture": "0", "nicknameText": "1"}},
           "children": [{"type": "tndpokeravatar", "layout_width": 40, "layout_height": 40},
                        {"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 150,
                         "layout_height": 20}]}
       ]}
     ]},
    {"type": "framelayout", "name": "pickCombo", "layout_width": 200, "layout_height": 30, "layout_marginLeft": 300,
     "tag": {"objPatterns": {"textObj": "0", "openImgObj": "1"}, "dropDownContainerObjId": "pickComboDrop",
             "dropDownListViewId": "pickComboList", "dropDownCloseButtonId": "pickComboClose"},
     "children": [{"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 160, "layout_height": 20},
                  {"type": "framelayout", "layout_width": 16, "layout_height": 16}]},
    {"type": "framelayout", "name": "pickComboDrop", "layout_width": 200, "layout_height": 120,
     "layout_marginLeft": 300, "layout_marginTop": 200, "children": [
       {"type": "listview", "name": "pickComboList", "orientation": "vertical", "layout_width": 200,
        "layout_height": 100},
       {"type": "framelayout", "name": "pickComboClose", "layout_width": 20, "layout_height": 20}]},
    {"type": "framelayout", "name": "bareCombo", "layout_width": 200, "layout_height": 30,
     "tag": {"objPatterns": {"textObj": "0"}}, "children": [
       {"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 160, "layout_height": 20}]}
  ]
})";

// Rows of plain text.
class CRows : public libvint::CTndListDataProviderBase {
 public:
  int32_t GetCount() override { return 3; }
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override {
    if (position < 0 || position >= 3) return nullptr;
    if (reuse) return reuse;
    return GetCreator()->CreateFromDefinition(
        ParseJson(R"({"type": "text", "font": "DejaVuSans", "font_size": 14, "layout_width": 200, "layout_height": 30,
                     "text": "row"})"));
  }
};

class BuyInPickersTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/cashGameBuyInPopup.rdf.bin");
    if (HasFatalFailure()) return;
    m_screen = Creator().CreateFromDefinition(ParseJson(kPickers));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    Lay();
  }
  void TearDown() override {
    m_selector.reset();
    m_combo.reset();
    if (m_second) {
      m_second->RemoveChildren(0, -1);
      m_second->Unlock();
    }
    CBuyInPopupTest::TearDown();
  }
  // The session allowing `maxIdentities` and the profile "Ann" with the identities in order.
  void Profile(const std::string& identities, int32_t maxIdentities) {
    CTndVariant session = ParseJson(R"({"jurisdiction": "MT"})");
    if (maxIdentities > 0) session.SetKey("maxidentities", maxIdentities);
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, session);
    Feed(R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["Ann", 11], )" + identities +
         R"(, 0, 0, [[], [], []], [[], [], [], []], [], [0, 0]]}})");
  }
  void MakeSelector() {
    m_selector = std::make_shared<CPopupAvatarSelector>();
    m_selector->SetJuggler(&m_juggler);
    ASSERT_TRUE(m_selector->Create(m_stage->FindObjectByNameShared("pickAvatarSelector"), CTndVariant()));
    m_selector->SetLocked(false);
    ASSERT_TRUE(m_selector->Show(true));
  }
  libvint::CDisplayObject* Item(size_t index, libvint::IStage* stage = nullptr) {
    auto* root =
        dynamic_cast<libvint::CDisplayObject*>((stage ? stage : m_stage.get())->FindObjectByName("pickAvatarSelector"));
    auto list = root->GetChildAt(4);
    return dynamic_cast<libvint::CDisplayObject*>(list->GetChildAt(static_cast<int32_t>(index)).get());
  }
  std::string ItemAlias(size_t index) {
    return dynamic_cast<libvint::CTextField*>(Item(index)->GetChildAt(1).get())->GetText().c_str();
  }
  libvint::CDisplayObject* Plate(libvint::IStage* stage = nullptr) {
    auto* root =
        dynamic_cast<libvint::CDisplayObject*>((stage ? stage : m_stage.get())->FindObjectByName("pickAvatarSelector"));
    return dynamic_cast<libvint::CDisplayObject*>(root->GetChildAt(0).get());
  }
  libvint::CDisplayObject* Arrow() {
    return dynamic_cast<libvint::CDisplayObject*>(Named("pickAvatarSelector")->GetChildAt(3).get());
  }
  std::string PlateAlias() {
    return dynamic_cast<libvint::CTextField*>(Named("pickAvatarSelector")->GetChildAt(2).get())->GetText().c_str();
  }
  void OpenList() {
    ASSERT_EQ(m_selector->OnMessage(Plate(), 514, CTndVariant()), 0);
    ASSERT_TRUE(m_selector->IsAnimating());
    m_juggler.AdvanceTime(200);
    ASSERT_FALSE(m_selector->IsAnimating());
    ASSERT_TRUE(m_selector->IsListOpen());
  }
  // A second stage holding the same objects, as the other orientation's.
  libvint::CStage* SecondStage() {
    m_second = std::make_shared<libvint::CStage>(Window(0).Get());
    m_second->SetSize(800, 600);
    m_second->Lock();
    auto screen = Creator().CreateFromDefinition(ParseJson(kPickers));
    m_second->AddChild(screen);
    screen->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    screen->Layout(0, 0, 800, 600);
    return m_second.get();
  }

  libvint::CJuggler m_juggler;
  std::shared_ptr<CPopupAvatarSelector> m_selector;
  std::unique_ptr<CTndComboBoxHelper> m_combo;
  std::shared_ptr<libvint::CStage> m_second;
};

TEST_F(BuyInPickersTest, ListShowsTheOtherIdentitiesWithinTheSessionsLimit) {
  const std::string five = R"([["Bob", 12], ["Ann", 11], ["Cid", 13], ["Dan", 14], ["Eve", 15]])";
  struct SCase {
    const char* name;
    int32_t maxIdentities;
    std::vector<std::string> shown;
  };
  const SCase cases[] = {
      {"three: two besides the current one", 3, {"Bob", "Cid"}},
      {"absent: none", 0, {}},
      {"one: none", 1, {}},
      {"more than the slots: every slot", 9, {"Bob", "Cid", "Dan", "Eve"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Profile(five, c.maxIdentities);
    MakeSelector();
    EXPECT_TRUE(Plate()->IsTouchable());
    EXPECT_TRUE(Arrow()->IsVisible());
    EXPECT_EQ(PlateAlias(), "Ann");
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(Item(i)->IsVisible(), i < c.shown.size()) << i;
      if (i < c.shown.size()) {
        EXPECT_EQ(ItemAlias(i), c.shown[i]);
      }
    }
  }
}

TEST_F(BuyInPickersTest, OneIdentityOffersNothingToChoose) {
  Profile(R"([["Ann", 11]])", 3);
  MakeSelector();
  EXPECT_FALSE(Plate()->IsTouchable());
  EXPECT_FALSE(Arrow()->IsVisible());
  // The plate's click is still consumed, and changes nothing.
  EXPECT_EQ(m_selector->OnMessage(Plate(), 514, CTndVariant()), 0);
  EXPECT_FALSE(m_selector->IsListOpen());
  EXPECT_FALSE(m_selector->IsAnimating());
}

TEST_F(BuyInPickersTest, OfflineSelectionChangesOnlyThePlate) {
  Profile(R"([["Ann", 11], ["Bob", 12], ["Cid", 13]])", 3);
  MakeSelector();
  m_selector->SetOfflineSelection(true);
  OpenList();
  // A click while the list moves is not taken.
  ASSERT_EQ(m_selector->OnMessage(Plate(), 514, CTndVariant()), 0);
  EXPECT_EQ(m_selector->OnMessage(Item(1), 514, CTndVariant()), -1);
  m_juggler.AdvanceTime(200);
  OpenList();
  EXPECT_EQ(m_selector->OnMessage(Item(1), 514, CTndVariant()), 0);
  EXPECT_EQ(m_selector->GetAvatarId(), 13);
  EXPECT_EQ(PlateAlias(), "Cid");
  // Nothing was sent, so no identity change is remembered.
  EXPECT_EQ(Setting("userIdentityChangedAt").GetType(), CTndVariant::TYPE_EMPTY);
}

TEST_F(BuyInPickersTest, LockedSelectorShowsTheSeatedIdentityUntilUnlocked) {
  Profile(R"([["Ann", 11], ["Bob", 12]])", 3);
  MakeSelector();
  m_selector->SetLocked(true);
  m_selector->ShowFixedIdentity("", 12);
  m_selector->ShowFixedIdentity("Bob", 0);
  EXPECT_EQ(PlateAlias(), "Ann");
  m_selector->ShowFixedIdentity("Bob", 12);
  EXPECT_EQ(PlateAlias(), "Bob");
  EXPECT_FALSE(Plate()->IsTouchable());
  EXPECT_FALSE(Arrow()->IsVisible());
  Feed(R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["Zed", 19], [["Zed", 19], ["Bob", 12]], 0,
          0, [[], [], []], [[], [], [], []], [], [0, 0]]}})");
  EXPECT_EQ(m_selector->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED, CTndVariant()), -1);
  EXPECT_EQ(PlateAlias(), "Bob");
  EXPECT_EQ(m_selector->OnMessage(Plate(), 514, CTndVariant()), -1);
  m_selector->SetLocked(false);
  EXPECT_EQ(PlateAlias(), "Zed");
  EXPECT_TRUE(Plate()->IsTouchable());
}

TEST_F(BuyInPickersTest, SelectorKeepsItsOpenListAcrossStages) {
  Profile(R"([["Ann", 11], ["Bob", 12], ["Cid", 13]])", 3);
  MakeSelector();
  OpenList();
  m_selector->SetOrientation(2);
  EXPECT_FALSE(Named("pickAvatarSelector")->IsVisible());
  libvint::CStage* second = SecondStage();
  m_selector->Resize(1, second);
  auto* root = dynamic_cast<libvint::CDisplayObject*>(second->FindObjectByName("pickAvatarSelector"));
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsVisible());
  auto* list = dynamic_cast<libvint::CDisplayObject*>(root->GetChildAt(4).get());
  EXPECT_TRUE(list->IsVisible());
  EXPECT_FLOAT_EQ(list->GetScaleY(), 1.0f);
  EXPECT_TRUE(Item(0, second)->IsVisible());
  // The new stage's items take the clicks.
  m_selector->SetOfflineSelection(true);
  EXPECT_EQ(m_selector->OnMessage(Item(0, second), 514, CTndVariant()), 0);
  EXPECT_EQ(m_selector->GetAvatarId(), 12);
}

TEST_F(BuyInPickersTest, ComboOpensOnlyWhenEnabledAndRepostsTheChoiceFromItsRoot) {
  m_combo = std::make_unique<CTndComboBoxHelper>();
  ASSERT_TRUE(m_combo->Create(m_stage->FindObjectByNameShared("pickCombo"), CTndVariant()));
  ASSERT_TRUE(m_combo->Show(true));
  auto rows = std::make_shared<CRows>();
  m_combo->SetDataProvider(rows);
  m_combo->SetText("Welcome ticket");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("pickCombo")->GetChildAt(0).get())->GetText(), "Welcome ticket");
  m_combo->SetEnabled(false);
  EXPECT_EQ(m_combo->OnMessage(Named("pickCombo"), 514, CTndVariant()), -1);
  EXPECT_FALSE(Visible("pickComboDrop"));
  m_combo->SetEnabled(true);
  EXPECT_EQ(m_combo->OnMessage(Named("pickCombo"), 514, CTndVariant()), 0);
  EXPECT_TRUE(Visible("pickComboDrop"));
  // Disabling an open list closes it.
  m_combo->SetEnabled(false);
  EXPECT_FALSE(Visible("pickComboDrop"));
  m_combo->SetEnabled(true);
  m_combo->OnMessage(Named("pickCombo"), 514, CTndVariant());
  EXPECT_EQ(m_combo->OnMessage(Named("pickComboClose"), 514, CTndVariant()), 0);
  EXPECT_FALSE(Visible("pickComboDrop"));
  m_combo->OnMessage(Named("pickCombo"), 514, CTndVariant());
  PostedMessages();
  CTndVariant choice = ParseJson(R"({"selection": 2})");
  EXPECT_EQ(m_combo->OnMessage(Named("pickComboList"), 4098, choice), 0);
  EXPECT_FALSE(Visible("pickComboDrop"));
  bool reposted = false;
  for (const auto& message : PostedMessages()) {
    if (message.id != 4098) continue;
    reposted = true;
    CTndVariant* selection = nullptr;
    ASSERT_TRUE(message.data.TryGet("selection", &selection));
    EXPECT_EQ(selection->ToInt32(), 2);
  }
  EXPECT_TRUE(reposted);
}

TEST_F(BuyInPickersTest, ComboWithoutDropDownNeverOpens) {
  m_combo = std::make_unique<CTndComboBoxHelper>();
  ASSERT_TRUE(m_combo->Create(m_stage->FindObjectByNameShared("bareCombo"), CTndVariant()));
  ASSERT_TRUE(m_combo->Show(true));
  EXPECT_EQ(m_combo->OnMessage(Named("bareCombo"), 514, CTndVariant()), 0);
  EXPECT_FALSE(m_combo->IsListOpen());
}

TEST_F(BuyInPickersTest, ComboKeepsItsOpenListProviderAndRowAcrossStages) {
  m_combo = std::make_unique<CTndComboBoxHelper>();
  ASSERT_TRUE(m_combo->Create(m_stage->FindObjectByNameShared("pickCombo"), CTndVariant()));
  ASSERT_TRUE(m_combo->Show(true));
  auto rows = std::make_shared<CRows>();
  m_combo->SetDataProvider(rows);
  Lay();
  Named<libvint::CListView>("pickComboList")->SetSelection(1);
  m_combo->OnMessage(Named("pickCombo"), 514, CTndVariant());
  m_combo->SetText("Ticket B");
  m_combo->SetOrientation(2);
  EXPECT_FALSE(Visible("pickCombo"));
  EXPECT_FALSE(Visible("pickComboDrop"));
  EXPECT_EQ(Named<libvint::CListView>("pickComboList")->GetDataProvider(), nullptr);
  libvint::CStage* second = SecondStage();
  m_combo->Resize(1, second);
  auto* list = dynamic_cast<libvint::CListView*>(second->FindObjectByName("pickComboList"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetDataProvider(), rows);
  EXPECT_EQ(list->GetSelectedPosition(), 1);
  EXPECT_TRUE(dynamic_cast<libvint::CDisplayObject*>(second->FindObjectByName("pickComboDrop"))->IsVisible());
  auto* root = dynamic_cast<libvint::CDisplayObject*>(second->FindObjectByName("pickCombo"));
  EXPECT_TRUE(root->IsVisible());
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(root->GetChildAt(0).get())->GetText(), "Ticket B");
}

using PickersAtTheDoubleTest = TBuyInDoubleTest<BuyInPickersTest>;

TEST_F(PickersAtTheDoubleTest, ChoosingAnIdentitySendsSetIdentityAndRemembersWhen) {
  Connect();
  Profile(R"([["Ann", 11], ["Bob", 12], ["Cid", 13]])", 3);
  MakeSelector();
  OpenList();
  EXPECT_EQ(m_selector->OnMessage(Item(0), 514, CTndVariant()), 0);
  const CTndVariant commands = Commands("setidentity", 1);
  ASSERT_EQ(commands.Count(), 1u);
  EXPECT_EQ(commands.GetVector()[0]->GetMap().at("params")->GetMap().at("alias")->ToString(), "Bob");
  EXPECT_GT(Setting("userIdentityChangedAt").ToInt64(), 0);
  // The plate follows the server's answer, not the click.
  EXPECT_EQ(PlateAlias(), "Ann");
}

}  // namespace
}  // namespace buyintest
