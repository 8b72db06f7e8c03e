#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_view_filter_selector_popup.h"
#include "app/common/app_message_ids.h"
#include "foundation/object.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "platform/folders.h"
#include "platform/window_messages.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/app/bonusshop/bonus_shop_test_support.h"
#include "tests/libvint/widgets/button_test_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using bonusshoptest::CSenderQueue;

constexpr const char* kPopupName = "bonusShopFilterSelectorPopup";
constexpr uint32_t kOwnResultId = 60123;
constexpr uint32_t kMarker = 60001;
constexpr uint32_t kNormalBack = 0xFF2E3B4A;
constexpr uint32_t kSelectedBack = 0xFF1E88E5;

std::vector<SFilterSelectorItem> Items(size_t count) {
  std::vector<SFilterSelectorItem> items;
  for (size_t i = 0; i < count; ++i) {
    SFilterSelectorItem item;
    item.id = static_cast<int64_t>(100 + i);
    item.text = TTndString<char>::Format("Item %zu", i);
    item.count = static_cast<int64_t>(i);
    items.push_back(item);
  }
  return items;
}

// The popup on the asset set's bonus shop screen (eight buttons, back child
// "0", label "1"), on a running window whose messages the test hands to the
// popup as its owner would, with the English test texts as the localizer.
class CFilterSelectorPopupTest : public buttontest::CButtonTest {
 protected:
  void SetUp() override {
    buttontest::CButtonTest::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/bonusShop.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    CTndVariant definitions(definition.GetEntries());
    m_screen = Creator().CreateFromDefinition(*definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    Window(0).Get()->AddMessageCallback(m_queue);
    ASSERT_TRUE(m_texts.LoadFile(LanguageFile("en_US").c_str(), "en_US", false));
    // The load's announcement reaches the window later; it is no message of the popup's.
    m_queue->TakeUntil(libvint::VRM_LIBVINT_LANGUAGE_LOADED);
    libvint::TndSetLocalizerOverride(&m_texts);
    m_popup = MakePopup(m_screen);
    ASSERT_NE(m_popup, nullptr);
  }
  void TearDown() override {
    m_popup.reset();
    Window(0).Get()->RemoveMessageCallback(m_queue);
    libvint::TndSetLocalizerOverride(nullptr);
    buttontest::CButtonTest::TearDown();
  }

  static std::string LanguageFile(const char* language) {
    return std::string(TND_TEST_DATA_DIR) + "/bonusshop/language/" + language + ".txt";
  }
  std::shared_ptr<CBonusShopViewFilterSelectorPopup> MakePopup(const std::shared_ptr<libvint::CDisplayObject>& root) {
    auto popup = std::make_shared<CBonusShopViewFilterSelectorPopup>();
    popup->SetParentObject(root);
    libvint::IStage* stage = root->GetStage();
    if (!popup->Create(stage->FindObjectByNameUnderShared(kPopupName, root.get()), CTndVariant())) return nullptr;
    return popup;
  }
  libvint::CDisplayObject* Named(const std::string& name) const {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
  }
  libvint::CDisplayObject* Button(int32_t index) const {
    return Named(kPopupName + std::string("Button") + std::to_string(index));
  }
  TTndString<char> Label(int32_t index) const {
    auto* text = dynamic_cast<libvint::CTextField*>(Button(index)->GetChildAt(1).get());
    return text ? text->GetText() : TTndString<char>("<no label>");
  }
  uint32_t BackColor(int32_t index) const {
    return dynamic_cast<libvint::CDisplayObject*>(Button(index)->GetChildAt(0).get())->GetColor();
  }
  // Opens the popup as the bonus shop view does.
  void Open(int64_t selected, size_t itemCount, bool keep) {
    m_popup->SetSelectedId(selected);
    m_popup->TakeItems(Items(itemCount));
    m_popup->SetKeepSelectionOnRetap(keep);
    ASSERT_TRUE(m_popup->Show(true));
  }
  // A real click in the middle of the button, taken by the first object
  // under the point or above it that handles it, as the window's input walk.
  void Tap(int32_t index) {
    m_screen->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_screen->Layout(0, 0, 800, 600);
    libvint::SRect bounds;
    Button(index)->GetBounds(nullptr, bounds);
    const int32_t x = (bounds.left + bounds.right) / 2;
    const int32_t y = (bounds.top + bounds.bottom) / 2;
    for (libvint::IDisplayObject* object = m_stage->FindObjectAtPoint(m_stage.get(), {x, y}); object != nullptr;
         object = object->GetParent()) {
      if (!object->OnTouchBegin(buttontest::Pointer(x, y))) continue;
      object->OnTouchEnd(buttontest::Pointer(x, y));
      return;
    }
    ADD_FAILURE() << "nothing takes a click on button " << index;
  }
  // Hands what reached the window since the last call to the popup; the
  // ids of what arrived and the popup's answers to the button releases.
  std::vector<CSenderQueue::SMessage> Exchange(std::vector<int32_t>* releaseAnswers = nullptr) {
    m_stage->PostMessage(kMarker, CTndVariant());
    std::vector<CSenderQueue::SMessage> messages = m_queue->TakeUntil(kMarker);
    for (const CSenderQueue::SMessage& message : messages) {
      const int32_t answer = m_popup->OnMessage(message.sender, message.id, message.data);
      if (releaseAnswers && message.id == platform::kMsgLeftButtonUp) releaseAnswers->push_back(answer);
    }
    return messages;
  }
  static std::vector<uint32_t> Ids(const std::vector<CSenderQueue::SMessage>& messages) {
    std::vector<uint32_t> ids;
    for (const CSenderQueue::SMessage& message : messages) {
      if (message.id != platform::kMsgLeftButtonDown && message.id != platform::kMsgLeftButtonUp)
        ids.push_back(message.id);
    }
    return ids;
  }
  // The result a tap on the button reported, the popup's posts after it.
  std::vector<CSenderQueue::SMessage> TapAndAnswer(int32_t index, std::vector<int32_t>* answers = nullptr) {
    Tap(index);
    Exchange(answers);
    return Exchange();
  }

  libvint::CLangLocalizer m_texts;
  std::shared_ptr<libvint::CDisplayObject> m_screen;
  std::shared_ptr<CSenderQueue> m_queue = std::make_shared<CSenderQueue>();
  std::shared_ptr<CBonusShopViewFilterSelectorPopup> m_popup;
};

TEST_F(CFilterSelectorPopupTest, ShowLabelsColoursAndHidesSpareButtonsThenAnnouncesBothWays) {
  std::vector<SFilterSelectorItem> items(3);
  items[0] = {7, "bonusShop.filter.cashGames", "ignored", 12};
  items[1] = {8, "", "Play bonus", 5000000000};
  items[2] = {9, "bonusShop.filter.noSuchText", "", 3};
  m_popup->SetSelectedId(8);
  m_popup->TakeItems(std::move(items));
  EXPECT_FALSE(Named(kPopupName)->IsVisible());
  EXPECT_EQ(Ids(Exchange()), std::vector<uint32_t>{});

  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_TRUE(Named(kPopupName)->IsVisible());
  EXPECT_EQ(Label(0), "Cash games (12)");
  EXPECT_EQ(Label(1), "Play bonus (5000000000)");
  EXPECT_EQ(Label(2), " (3)") << "a language id the file lacks gives an empty label";
  EXPECT_EQ(BackColor(0), kNormalBack);
  EXPECT_EQ(BackColor(1), kSelectedBack);
  EXPECT_EQ(BackColor(2), kNormalBack);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(Button(i)->IsVisible()) << i;
  for (int32_t i = 3; i < 8; ++i) EXPECT_FALSE(Button(i)->IsVisible()) << i;
  EXPECT_FALSE(m_popup->Show(true)) << "already shown";
  EXPECT_EQ(Ids(Exchange()), std::vector<uint32_t>{GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_SHOWN});

  m_popup->SetShowCounts(false);
  EXPECT_EQ(Label(0), "Cash games");
  m_popup->SetSelectedId(7);
  EXPECT_EQ(BackColor(0), kSelectedBack);
  EXPECT_EQ(BackColor(1), kNormalBack);

  ASSERT_TRUE(m_popup->Show(false));
  EXPECT_FALSE(Named(kPopupName)->IsVisible());
  EXPECT_FALSE(m_popup->Show(false));
  EXPECT_EQ(Ids(Exchange()), std::vector<uint32_t>{GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_HIDDEN});
}

TEST_F(CFilterSelectorPopupTest, TapReportsTheChoiceAndARetapTakesItBackUnlessKept) {
  struct SCase {
    const char* name;
    bool keep;
    int32_t resultId;
    int64_t selected;
    int32_t tapped;
    int64_t reported;
  };
  const SCase cases[] = {
      {"another item", false, 0, 101, 2, 102},
      {"retap takes back", false, 0, 101, 1, -1},
      {"retap kept", true, 0, 101, 1, 101},
      {"nothing selected", false, 0, -1, 0, 100},
      {"own result id", false, kOwnResultId, 101, 3, 103},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_popup->SetResultMessageId(c.resultId);
    ASSERT_NO_FATAL_FAILURE(Open(c.selected, 5, c.keep));
    EXPECT_EQ(m_popup->GetPreviousSelectedId(), -1);
    Exchange();
    std::vector<int32_t> answers;
    const std::vector<CSenderQueue::SMessage> posted = TapAndAnswer(c.tapped, &answers);
    EXPECT_EQ(answers, std::vector<int32_t>{0}) << "the release is consumed";
    const uint32_t resultId = c.resultId > 0 ? static_cast<uint32_t>(c.resultId) : GM_TNDPOKER_SDI_VIEW_STEP_210327;
    ASSERT_EQ(Ids(posted), (std::vector<uint32_t>{resultId, GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_HIDDEN}));
    EXPECT_EQ(posted[0].data.GetType(), CTndVariant::TYPE_INT64);
    EXPECT_EQ(posted[0].data.ToInt64(), c.reported);
    EXPECT_EQ(m_popup->GetSelectedId(), c.reported);
    EXPECT_EQ(m_popup->GetPreviousSelectedId(), c.selected);
    EXPECT_FALSE(m_popup->IsShown());
  }
  ASSERT_NO_FATAL_FAILURE(Open(101, 5, false));
  EXPECT_EQ(m_popup->GetPreviousSelectedId(), -1) << "showing forgets the previous id";
}

TEST_F(CFilterSelectorPopupTest, ReleasesThatAreNotOnAShownButtonOrComeWhileHiddenAreLeft) {
  ASSERT_NO_FATAL_FAILURE(Open(100, 3, false));
  Exchange();
  CTndVariant none;
  EXPECT_EQ(m_popup->OnMessage(Button(4), platform::kMsgLeftButtonUp, none), -1) << "a hidden button";
  EXPECT_EQ(m_popup->OnMessage(Named(kPopupName), platform::kMsgLeftButtonUp, none), -1) << "the panel";
  EXPECT_EQ(m_popup->OnMessage(nullptr, platform::kMsgLeftButtonUp, none), -1) << "no sender";
  EXPECT_EQ(m_popup->OnMessage(Button(0), platform::kMsgLeftButtonDown, none), -1) << "a press";
  EXPECT_EQ(Ids(Exchange()), std::vector<uint32_t>{});
  EXPECT_TRUE(m_popup->IsShown());
  ASSERT_TRUE(m_popup->Show(false));
  Exchange();
  EXPECT_EQ(m_popup->OnMessage(Button(0), platform::kMsgLeftButtonUp, none), -1) << "while hidden";
  EXPECT_EQ(m_popup->GetSelectedId(), 100);
  EXPECT_EQ(Ids(Exchange()), std::vector<uint32_t>{});
}

TEST_F(CFilterSelectorPopupTest, MoreItemsThanButtonsShowsOnlyWhatTheButtonsHold) {
  ASSERT_NO_FATAL_FAILURE(Open(-1, 11, false));
  for (int32_t i = 0; i < 8; ++i) EXPECT_TRUE(Button(i)->IsVisible()) << i;
  EXPECT_EQ(Label(7), "Item 7 (7)");
  Exchange();
  const std::vector<CSenderQueue::SMessage> posted = TapAndAnswer(7);
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted[0].data.ToInt64(), 107);
  m_popup->SetItems(Items(2));
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(Button(1)->IsVisible());
  EXPECT_FALSE(Button(2)->IsVisible()) << "a shorter list hides the buttons it no longer fills";
}

TEST_F(CFilterSelectorPopupTest, LanguageLoadedRelabelsAnOpenPopup) {
  std::vector<SFilterSelectorItem> items(2);
  items[0] = {1, "bonusShop.filter.cashGames", "", 4};
  items[1] = {2, "bonusShop.filter.jackpot", "", 0};
  m_popup->SetSelectedId(1);
  m_popup->TakeItems(std::move(items));
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(Label(0), "Cash games (4)");
  Exchange();

  ASSERT_TRUE(m_texts.LoadFile(LanguageFile("fr_FR").c_str(), "fr_FR", false));
  std::vector<CSenderQueue::SMessage> arrived = m_queue->TakeUntil(libvint::VRM_LIBVINT_LANGUAGE_LOADED);
  EXPECT_EQ(Label(0), "Cash games (4)") << "the labels wait for the message";
  EXPECT_EQ(m_popup->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant()), -1);
  EXPECT_EQ(Label(0), "Parties cash (4)");
  EXPECT_EQ(Label(1), "Tickets jackpot (0)");
  EXPECT_EQ(BackColor(0), kSelectedBack);
}

TEST_F(CFilterSelectorPopupTest, ContainsTheRootAndTheShownButtonsOnly) {
  EXPECT_FALSE(m_popup->ContainsObject(Named(kPopupName))) << "no buttons before the first show";
  ASSERT_NO_FATAL_FAILURE(Open(-1, 3, false));
  EXPECT_TRUE(m_popup->ContainsObject(Named(kPopupName)));
  EXPECT_TRUE(m_popup->ContainsObject(Button(0)));
  EXPECT_TRUE(m_popup->ContainsObject(Button(2)));
  EXPECT_FALSE(m_popup->ContainsObject(Button(3)));
  EXPECT_FALSE(m_popup->ContainsObject(m_screen.get()));
  EXPECT_FALSE(m_popup->ContainsObject(nullptr));
  m_popup->CloseByOutsideTouch();
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_EQ(Ids(Exchange()), (std::vector<uint32_t>{GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_SHOWN,
                                                    GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_HIDDEN}));
}

TEST_F(CFilterSelectorPopupTest, ButtonsEndAtTheFirstMissingName) {
  auto gap = Creator().CreateFromDefinition(widgettest::Def(
      "{ type: \"framelayout\", name: \"gapRoot\", children: [ { type: \"framelayout\", name: \"gapPopup\","
      " tag: { buttonTextChildPattern: \"0\", selectedButtonColor: 0xFF00FF00 }, children: ["
      " { type: \"framelayout\", name: \"gapPopupButton0\", touchable: true, children: [ { type: \"text\" } ] },"
      " { type: \"framelayout\", name: \"gapPopupButton1\", touchable: true, children: [ { type: \"text\" } ] },"
      " { type: \"framelayout\", name: \"gapPopupButton2\", touchable: true, children: [ { type: \"text\" } ] },"
      " { type: \"framelayout\", name: \"gapPopupButton4\", touchable: true, children: [ { type: \"text\" } ] }"
      " ] } ] }"));
  ASSERT_NE(gap, nullptr);
  m_stage->AddChild(gap);
  CBonusShopViewFilterSelectorPopup popup;
  popup.SetParentObject(gap);
  ASSERT_TRUE(popup.Create(m_stage->FindObjectByNameUnderShared("gapPopup", gap.get()), CTndVariant()));
  popup.SetSelectedId(101);
  popup.TakeItems(Items(5));
  ASSERT_TRUE(popup.Show(true));
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(Named("gapPopupButton" + std::to_string(i))->IsVisible()) << i;
  auto* fourth = Named("gapPopupButton4");
  EXPECT_TRUE(fourth->IsVisible()) << "not a button of the popup, left as defined";
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(fourth->GetChildAt(0).get())->GetText(), "");
  EXPECT_EQ(popup.OnMessage(fourth, platform::kMsgLeftButtonUp, CTndVariant()), -1);
  EXPECT_FALSE(popup.ContainsObject(fourth));
  // No back child: the button itself takes the colour; a missing colour is transparent.
  EXPECT_EQ(Named("gapPopupButton1")->GetColor(), 0xFF00FF00u);
  EXPECT_EQ(Named("gapPopupButton0")->GetColor(), 0u);
}

TEST_F(CFilterSelectorPopupTest, CreateNeedsANamedObjectOnAStage) {
  CBonusShopViewFilterSelectorPopup popup;
  EXPECT_FALSE(popup.Create(nullptr, CTndVariant()));
  EXPECT_FALSE(popup.Show(true)) << "no stage known";
  auto loose = Creator().CreateFromDefinition(widgettest::Def("{ type: \"framelayout\", name: \"loosePopup\" }"));
  EXPECT_FALSE(popup.Create(loose, CTndVariant())) << "not on a stage";
  auto nameless = Creator().CreateFromDefinition(widgettest::Def("{ type: \"framelayout\" }"));
  m_stage->AddChild(nameless);
  EXPECT_FALSE(popup.Create(nameless, CTndVariant()));
}

TEST_F(CFilterSelectorPopupTest, ResizeFollowsTheStageAndHidesWhereTheRootIsMissing) {
  ASSERT_NO_FATAL_FAILURE(Open(100, 2, false));
  m_popup->SetOrientation(1);
  EXPECT_FALSE(Named(kPopupName)->IsVisible());
  EXPECT_TRUE(m_popup->IsShown()) << "an orientation change keeps the shown state";
  m_popup->Resize(1, m_stage.get());
  EXPECT_TRUE(Named(kPopupName)->IsVisible());
  Exchange();

  auto other = std::make_shared<libvint::CStage>(Window(0).Get());
  other->SetSize(800, 600);
  const tndpokerlib::CTndStageLock lock(other.get());
  auto empty = Creator().CreateFromDefinition(widgettest::Def("{ type: \"framelayout\", name: \"otherRoot\" }"));
  other->AddChild(empty);
  m_popup->SetParentObject(empty);
  m_popup->Resize(2, other.get());
  EXPECT_FALSE(m_popup->IsShown()) << "no root on that stage";
  EXPECT_EQ(Ids(Exchange()), std::vector<uint32_t>{GM_TNDPOKER_BONUS_SHOP_FILTER_POPUP_HIDDEN});
}

}  // namespace
