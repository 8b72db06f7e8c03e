#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/stage.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/promotion_widget_control.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

namespace {

using tndpokerlib::CTndPromotionWidgetControl;

constexpr const char* kContainerName = "promotionWidgetControlContainer";

// A hub whose "switched on since" answer the test sets.
class CActivatingHub : public promotest::CPromotionsHubDouble {
 public:
  bool HasActivatedItems() override { return activated; }
  bool activated = false;
};

// The table definition's promotions button on the views' stage (its
// picture at x 656-720, y 0-64 of the 800 x 600 frame), the control made
// through the factory entry the start-up fills.
class CPromotionWidgetControlTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
    ASSERT_TRUE(m_factories.promotionWidgetControl);
    ASSERT_TRUE(PlaceList("promotionWidgetControlUIObjects", 800, 600));
    m_control = std::dynamic_pointer_cast<CTndPromotionWidgetControl>(m_factories.promotionWidgetControl(m_table));
    ASSERT_TRUE(m_control);
    ASSERT_TRUE(m_control->Create(Root(), m_definitions));
    Posted();
  }
  std::shared_ptr<libvint::IDisplayObject> Root() {
    return std::dynamic_pointer_cast<libvint::IDisplayObject>(m_stage->FindObjectByNameShared(kContainerName));
  }
  libvint::CDisplayObject* Object(const std::string& suffix, libvint::IStage* stage = nullptr) {
    libvint::IStage* on = stage != nullptr ? stage : m_stage.get();
    return dynamic_cast<libvint::CDisplayObject*>(on->FindObjectByName((kContainerName + suffix).c_str()));
  }
  bool IndicatorShown() { return Object("HighlightIndicator")->IsVisible(); }
  int32_t Press(libvint::IDisplayObject* sender) {
    return m_control->OnMessage(sender, platform::kMsgLeftButtonDown, CTndVariant());
  }
  int32_t Broadcast(uint32_t id) { return m_control->OnMessage(nullptr, id, CTndVariant()); }
  // The picture's plain part left of the box, as drawn in the frame.
  SPixel Picture() { return PixelAt(LockedFrame(), 666, 32); }

  std::shared_ptr<CActivatingHub> m_hub = std::make_shared<CActivatingHub>();
  std::shared_ptr<CTndPromotionWidgetControl> m_control;
};

TEST_F(CPromotionWidgetControlTest, CreateNeedsANamedContainerOnAStage) {
  CTndPromotionWidgetControl control;
  EXPECT_FALSE(control.Create(nullptr, m_definitions));
  auto loose = std::make_shared<libvint::CDisplayObject>();
  loose->SetName(kContainerName);
  EXPECT_FALSE(control.Create(loose, m_definitions)) << "not on a stage";
  auto unnamed = std::make_shared<libvint::CDisplayObject>();
  m_stage->Lock();
  m_stage->AddChild(unnamed);
  m_stage->Unlock();
  EXPECT_FALSE(control.Create(unnamed, m_definitions)) << "no name to find its parts by";
  EXPECT_FALSE(control.Show(true)) << "nothing without a stage";
  m_stage->Lock();
  m_stage->RemoveChild(unnamed.get());
  m_stage->Unlock();
}

TEST_F(CPromotionWidgetControlTest, ShowingFollowsTheHubAndTheImageTakesTheStateColours) {
  libvint::CDisplayObject* button = Object("");
  EXPECT_FALSE(button->IsVisible()) << "hidden until the table shows it";
  EXPECT_EQ(Press(button), -1) << "a hidden button takes no press";

  m_hub->activated = true;
  ASSERT_TRUE(m_control->Show(true));
  EXPECT_FALSE(m_control->Show(true)) << "unchanged";
  EXPECT_TRUE(m_control->IsShown());
  EXPECT_TRUE(button->IsVisible());
  EXPECT_TRUE(IndicatorShown()) << "an item was switched on since";
  const SPixel normal = Picture();
  EXPECT_GT(normal.r, 200);
  EXPECT_GT(normal.g, 200);
  EXPECT_GT(normal.b, 200) << "colorNormalState is white: the picture as drawn";

  // A press hides the indicator and asks the table once; only the button's.
  EXPECT_EQ(Press(Object("Image")), -1);
  EXPECT_EQ(Press(nullptr), -1);
  EXPECT_EQ(Press(button), 0);
  EXPECT_FALSE(IndicatorShown());
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION}),
            std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION});

  // The opened view selects: the picture takes colorSelectedState (gold).
  EXPECT_EQ(Broadcast(tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL), -1);
  EXPECT_TRUE(m_control->IsSelected());
  EXPECT_EQ(Object("Image")->GetColor(), 0xFFFFC107u);
  const SPixel selected = Picture();
  EXPECT_GT(selected.r, 200);
  EXPECT_GT(selected.g, 140);
  EXPECT_LT(selected.g, 200);
  EXPECT_LT(selected.b, 40);

  // Hiding forces the normal colour back, even from an unselected state.
  ASSERT_TRUE(m_control->Show(false));
  EXPECT_FALSE(button->IsVisible());
  EXPECT_FALSE(m_control->IsSelected());
  EXPECT_EQ(Object("Image")->GetColor(), 0xFFFFFFFFu);
  Object("Image")->SetColor(0xFF000000);
  ASSERT_TRUE(m_control->Show(true));
  ASSERT_TRUE(m_control->Show(false));
  EXPECT_EQ(Object("Image")->GetColor(), 0xFFFFFFFFu) << "forced although already unselected";
}

TEST_F(CPromotionWidgetControlTest, TheIndicatorTellsOfItemsSwitchedOnWhileTheViewWasClosed) {
  // Rows: the broadcast, whether the view is open at that time, the
  // indicator after it.
  struct SCase {
    uint32_t id;
    bool viewOpen;
    bool indicator;
  };
  const SCase cases[] = {
      {tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED, false, true},
      {tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED, false, false},
      {tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED, true, false},
  };
  ASSERT_TRUE(m_control->Show(true));
  EXPECT_FALSE(IndicatorShown()) << "nothing switched on";
  for (const SCase& row : cases) {
    Broadcast(row.viewOpen ? tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL
                           : tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_HIDDEN_LOCAL);
    EXPECT_EQ(Broadcast(row.id), -1);
    EXPECT_EQ(IndicatorShown(), row.indicator) << row.id << (row.viewOpen ? " open" : " closed");
  }
  // Closing the view leaves the indicator hidden until the next activation.
  Broadcast(tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_HIDDEN_LOCAL);
  EXPECT_FALSE(IndicatorShown());
  // An activation sent by an object is not the hub's broadcast.
  EXPECT_EQ(m_control->OnMessage(Object(""), tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED, CTndVariant()), -1);
  EXPECT_FALSE(IndicatorShown());
  Broadcast(tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED);
  EXPECT_TRUE(IndicatorShown());
}

TEST_F(CPromotionWidgetControlTest, ADisconnectionHidesTheButtonUntilTheTableShowsItAgain) {
  ASSERT_TRUE(m_control->Show(true));
  Broadcast(tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL);
  EXPECT_EQ(Broadcast(tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED), -1);
  EXPECT_FALSE(m_control->IsShown());
  EXPECT_FALSE(Object("")->IsVisible());
  EXPECT_FALSE(m_control->IsSelected());
  Broadcast(tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED);
  Broadcast(tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL);
  EXPECT_FALSE(Object("")->IsVisible()) << "nothing but the table shows it again";
  EXPECT_FALSE(m_control->IsSelected()) << "a hidden control takes no messages";
  ASSERT_TRUE(m_control->Show(true));
  EXPECT_TRUE(Object("")->IsVisible());
}

TEST_F(CPromotionWidgetControlTest, ALayoutChangeMovesTheStateToTheNewStagesObjects) {
  // The other orientation's stage: the same button without its picture.
  auto other = std::make_shared<libvint::CStage>(Window(0).Get());
  other->SetSize(800, 600);
  other->Lock();
  ASSERT_TRUE(PlaceOn(*other, "promotionWidgetControlUIObjects", 800, 600));
  libvint::CDisplayObject* otherImage = Object("Image", other.get());
  ASSERT_NE(otherImage, nullptr);
  dynamic_cast<libvint::CDisplayObject*>(otherImage->GetParent())->RemoveChild(otherImage);
  other->Unlock();

  m_control->SetOrientation(2);
  m_control->Resize(1, other.get());
  EXPECT_FALSE(Object("", other.get())->IsVisible()) << "a hidden control only takes the stage";
  m_hub->activated = true;
  ASSERT_TRUE(m_control->Show(true));
  Broadcast(tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL);
  EXPECT_TRUE(Object("", other.get())->IsSelected()) << "without a picture the button itself is selected";
  EXPECT_TRUE(Object("HighlightIndicator", other.get())->IsVisible()) << "the hub's answer at Show";

  m_control->SetOrientation(1);
  EXPECT_FALSE(Object("", other.get())->IsVisible()) << "hidden while the layout changes";
  EXPECT_TRUE(m_control->IsShown());
  m_control->Resize(2, m_stage.get());
  EXPECT_TRUE(Object("")->IsVisible());
  EXPECT_EQ(Object("Image")->GetColor(), 0xFFFFC107u) << "the selection follows to the first stage's picture";
  EXPECT_FALSE(IndicatorShown()) << "selected: the hub is not asked";

  Broadcast(tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_VIEW_HIDDEN_LOCAL);
  m_control->SetOrientation(2);
  m_control->Resize(1, other.get());
  EXPECT_FALSE(Object("", other.get())->IsSelected());
  EXPECT_TRUE(Object("HighlightIndicator", other.get())->IsVisible()) << "unselected: the hub's answer again";
  EXPECT_EQ(Press(Object("")), -1) << "the first stage's button is not the current one";
  EXPECT_EQ(Press(Object("", other.get())), 0);
  other->Lock();
  other->RemoveChildren(0, -1);
  other->Unlock();
}

}  // namespace
