#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"
#include "tndpokerlib/table/promowidgets/tridora21_table_progress_nudge.h"
#include "tndpokerlib/table/promowidgets/tridora_boost_prize_info_popup.h"

namespace {

using tndpokerlib::CTridora21TableProgressNudge;
using tndpokerlib::CTridoraBoostPrizeInfoPopup;

constexpr uint32_t kLanguageLoaded = 4108;

// The jackpot definition's promotion widgets on the views' stage, made
// through the factory entries the start-up fills.
class CTablePromotionWidgetsTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::TndRegisterTablePromotionWidgets(m_factories);
    ASSERT_TRUE(PlaceList("tridoraPromotionWidgetsUIObjects", 800, 600));
    // The creator shows every object; each test shows only its own widget.
    for (const char* name : {"tridoraBoostPromoPrizePopup", "tridora21TableProgressNudge", "tridoraPlayAgainPopup",
                             "tridora21TokenWinAnimation"}) {
      ASSERT_NE(Object(name), nullptr) << name;
      Object(name)->SetVisible(false);
    }
    Posted();
  }
  std::shared_ptr<libvint::IDisplayObject> Root(const char* name) {
    return std::dynamic_pointer_cast<libvint::IDisplayObject>(m_stage->FindObjectByNameShared(name));
  }
  libvint::CDisplayObject* Object(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  std::string Text(const char* name) {
    auto* text = dynamic_cast<libvint::CTextField*>(Object(name));
    return text ? std::string(text->GetText().c_str()) : "(none)";
  }
  // Pixels of the frame inside the box that satisfy the test.
  template <class TTest>
  static int32_t Count(const platform::gpu::SRgbaImage& frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       TTest test) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) count += test(PixelAt(frame, x, y)) ? 1 : 0;
    }
    return count;
  }
};

TEST_F(CTablePromotionWidgetsTest, ThePrizePopupShowsThePrizeUntilClosedAndForgetsIt) {
  ASSERT_TRUE(m_factories.tridoraBoostPrizeInfoPopup);
  auto popup = std::dynamic_pointer_cast<CTridoraBoostPrizeInfoPopup>(m_factories.tridoraBoostPrizeInfoPopup(m_table));
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->Create(nullptr, m_definitions));
  ASSERT_TRUE(popup->Create(Root("tridoraBoostPromoPrizePopup"), m_definitions));
  libvint::CDisplayObject* root = Object("tridoraBoostPromoPrizePopup");
  EXPECT_FALSE(root->IsVisible()) << "waits hidden for its prize";
  EXPECT_FALSE(popup->Show(true)) << "no prize: nothing to show";
  EXPECT_FALSE(popup->IsShown());

  popup->SetPrizeIndex(2);
  EXPECT_TRUE(popup->Show(true));
  EXPECT_FALSE(popup->Show(true)) << "unchanged";
  EXPECT_TRUE(root->IsVisible());
  EXPECT_EQ(Text("tridoraBoostPromoPrizePopupTextPrize"), "Boost prize: a free jackpot ticket");
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "tridora_boost_prize_popup.png");
  // The prize text in gold and the red close button, inside the popup's box.
  EXPECT_GT(Count(frame, 210, 290, 590, 350, [](const SPixel& p) { return p.r > 200 && p.g > 170 && p.b < 140; }), 60);
  EXPECT_GT(Count(frame, 562, 230, 590, 258, [](const SPixel& p) { return p.r > 150 && p.g < 80 && p.b < 80; }), 200);
  EXPECT_EQ(Count(frame, 0, 0, 190, 600, [](const SPixel& p) { return p.r > 200 && p.g > 170 && p.b < 140; }), 0)
      << "nothing beside the popup";
  EXPECT_GT(Count(frame, 212, 228, 260, 276, [](const SPixel& p) { return p.r > 200 && p.g > 170 && p.b < 90; }), 400)
      << "the boost group's gold star badge at the popup's top left";

  popup->SetPrizeIndex(0);
  EXPECT_EQ(Text("tridoraBoostPromoPrizePopupTextPrize"), "") << "no prize on a shown popup clears the text";
  popup->SetPrizeIndex(3);
  EXPECT_EQ(Text("tridoraBoostPromoPrizePopupTextPrize"), "Boost prize: bonus points");
  EXPECT_EQ(popup->OnMessage(nullptr, kLanguageLoaded, CTndVariant()), -1) << "the language change is not taken";

  libvint::CDisplayObject* close = Object("tridoraBoostPromoPrizePopupButtonClose");
  EXPECT_TRUE(popup->ContainsObject(root));
  EXPECT_TRUE(popup->ContainsObject(close));
  EXPECT_FALSE(popup->ContainsObject(Object("tridora21TableProgressNudge")));
  EXPECT_EQ(popup->OnMessage(root, platform::kMsgLeftButtonUp, CTndVariant()), -1) << "only the close button closes";
  EXPECT_EQ(popup->OnMessage(close, platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(root->IsVisible());
  EXPECT_EQ(popup->GetPrizeIndex(), 0) << "showing again needs a new prize";
  EXPECT_FALSE(popup->ContainsObject(root)) << "a hidden popup owns no touch";
  EXPECT_FALSE(popup->Show(true));

  popup->SetPrizeIndex(1);
  ASSERT_TRUE(popup->Show(true));
  popup->CloseByOutsideTouch();
  EXPECT_FALSE(popup->IsShown());
  EXPECT_TRUE(Posted().empty()) << "the popup posts nothing";
}

TEST_F(CTablePromotionWidgetsTest, TheNudgeShowsOnlyWhileTheTokenWheelRuns) {
  ASSERT_TRUE(m_factories.tridora21TableProgressNudge);
  auto nudge =
      std::dynamic_pointer_cast<CTridora21TableProgressNudge>(m_factories.tridora21TableProgressNudge(m_table));
  ASSERT_TRUE(nudge);
  ASSERT_TRUE(nudge->Create(Root("tridora21TableProgressNudge"), m_definitions));
  EXPECT_FALSE(nudge->Create(Root("tridora21TableProgressNudge"), m_definitions)) << "made once";
  libvint::CDisplayObject* root = Object("tridora21TableProgressNudge");
  EXPECT_FALSE(root->IsVisible());
  EXPECT_FALSE(nudge->Show(true)) << "no promotions hub";

  auto hub = std::make_shared<promotest::CPromotionsHubDouble>();
  promotest::CTridora21ItemDouble item;
  hub->items.push_back(&item);
  ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub));
  item.attemptsLeft = false;
  EXPECT_FALSE(nudge->Show(true)) << "the promotion has nothing open";
  item.attemptsLeft = true;
  nudge->SetInstanceId("jp7");
  EXPECT_TRUE(nudge->Show(true));
  EXPECT_EQ(nudge->GetInstanceId(), "jp7");
  EXPECT_TRUE(root->IsVisible());
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_SHOWN,
                      tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_HIDDEN}),
            std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_SHOWN});
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "tridora21_table_progress_nudge.png");
  // The teal close button and the light-cyan title in the top's middle,
  // clear of the launch countdown's bottom-left corner (8 to 192 across,
  // from 466 down).
  EXPECT_GT(Count(frame, 522, 16, 542, 36, [](const SPixel& p) { return p.r < 40 && p.g > 110 && p.b > 120; }), 300);
  EXPECT_GT(Count(frame, 262, 8, 512, 48, [](const SPixel& p) { return p.r > 100 && p.g > 200 && p.b > 200; }), 40);
  EXPECT_EQ(Count(frame, 8, 466, 192, 592, [](const SPixel& p) { return p.r > 100 && p.g > 200 && p.b > 200; }), 0);

  // A progress while the promotion still runs keeps it; its end hides it.
  EXPECT_EQ(nudge->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant()), -1);
  EXPECT_TRUE(nudge->IsShown());
  item.attemptsLeft = false;
  nudge->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
  EXPECT_FALSE(nudge->IsShown());
  EXPECT_FALSE(root->IsVisible());

  // After a disconnection the borrowed item is gone; the next progress
  // asks the hub again instead of the lost item.
  item.attemptsLeft = true;
  ASSERT_TRUE(nudge->Show(true));
  nudge->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  hub->items.clear();
  nudge->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
  EXPECT_FALSE(nudge->IsShown()) << "no item left in the hub";

  hub->items.push_back(&item);
  ASSERT_TRUE(nudge->Show(true));
  Posted();
  libvint::CDisplayObject* close = Object("tridora21TableProgressNudgeButtonClose");
  EXPECT_EQ(nudge->OnMessage(root, platform::kMsgLeftButtonUp, CTndVariant()), -1);
  EXPECT_EQ(nudge->OnMessage(close, platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_FALSE(nudge->IsShown());
  EXPECT_EQ(PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_SHOWN,
                      tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_HIDDEN}),
            std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_HIDDEN});
}

}  // namespace
