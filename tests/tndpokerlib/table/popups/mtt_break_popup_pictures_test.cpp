#include <gtest/gtest.h>

#include <cstdint>

#include "tests/tndpokerlib/table/popups/break_popup_fixture.h"
#include "tndpokerlib/media/panel_textures.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr const char* kPanel = "table/break_panel";

// The break popup on a table whose pictures did not include its panel's:
// the popup loads them itself when it shows.
class CBreakPopupPicturesTest : public breakpopuptest::CBreakPopupTest {
 protected:
  void SetUp() override {
    m_preloadPanelPictures = false;
    CBreakPopupTest::SetUp();
  }
  void DeliverLoadEnd() { HandOverLoadEnd(*m_popup); }
  platform::gpu::SRgbaImage Drawn() {
    Lay();
    return Frame();
  }
};

TEST_F(CBreakPopupPicturesTest, DecodesItsPanelOnlyWhenShownDrawsItAsWhenLoadedWithTheTableAndLetsItGo) {
  MakePopup();
  EXPECT_EQ(Texture(kPanel), nullptr) << "not decoded with the table";
  const platform::gpu::SRgbaImage hidden = Drawn();
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_FALSE(Root()->IsVisible()) << "no frame shows it without its panel";
  EXPECT_EQ(Drawn().pixels, hidden.pixels);
  ASSERT_NO_FATAL_FAILURE(DeliverLoadEnd());
  ASSERT_NE(Texture(kPanel), nullptr);
  EXPECT_TRUE(Root()->IsVisible());
  const platform::gpu::SRgbaImage loadedOnShow = Drawn();
  ASSERT_TRUE(m_popup->Show(false));
  EXPECT_EQ(Texture(kPanel), nullptr) << "let go when it closes";
  EXPECT_EQ(tndpokerlib::CTndPanelTextures::CountHolds("panel/mttBreakPopup"), 0);

  // The same popup with its panel loaded up front, as tables once did: it
  // shows at once, draws the same frame and leaves the picture to its loader.
  ASSERT_NO_FATAL_FAILURE(LoadPanelPictures());
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(Root()->IsVisible());
  const platform::gpu::SRgbaImage loadedBefore = Drawn();
  EXPECT_NE(loadedBefore.pixels, hidden.pixels);
  EXPECT_EQ(loadedOnShow.pixels, loadedBefore.pixels);
  ASSERT_TRUE(m_popup->Show(false));
  EXPECT_NE(Texture(kPanel), nullptr);
}

TEST_F(CBreakPopupPicturesTest, ClosedOrTurnedBeforeItsPanelArrivesItShowsNothingUntilItShouldBeSeen) {
  MakePopup();
  // Closed before the load ended: the late end shows nothing.
  ASSERT_TRUE(m_popup->Show(true));
  ASSERT_TRUE(m_popup->Show(false));
  EXPECT_FALSE(Root()->IsVisible());
  // Opened again: an orientation change while it waits does not bring the
  // root back early; the panel's arrival does.
  ASSERT_TRUE(m_popup->Show(true));
  m_popup->SetOrientation(1);
  m_popup->Resize(2, m_stage.get());
  EXPECT_FALSE(Root()->IsVisible());
  ASSERT_NO_FATAL_FAILURE(DeliverLoadEnd());
  EXPECT_TRUE(Root()->IsVisible());
  EXPECT_NE(Texture(kPanel), nullptr);
}

}  // namespace
