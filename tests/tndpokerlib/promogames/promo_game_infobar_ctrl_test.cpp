#include "tndpokerlib/promogames/promo_game_infobar_ctrl.h"

#include <gtest/gtest.h>

#include <memory>

#include "libvint/core/boss.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "libvint/display/tree_lock.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/tndpokerlib/parse_json.h"

namespace tndpokerlib::testing {
namespace {

constexpr const char* kInfobar = R"([{"type": "framelayout", "name": "infobar", "children": [
    {"type": "text", "name": "infobarTextMessage", "color": [255, 16, 32, 48]}]}])";

// The bar on a stage of the engine's main window; the bar hears the
// window's messages as its module would register it.
class PromoGameInfobarTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    m_stage = m_window->CreateStage();
    // Timers run on a stage in use.
    m_stage->SetInUse(true);
    m_stage->SetActive(true);
    auto* root = dynamic_cast<libvint::CDisplayObject*>(m_stage);
    root->Lock();
    libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateChildren(root, ParseJson(kInfobar));
    root->Unlock();
    m_bar = std::make_shared<CTndPromoGameInfobarCtrl>();
    ASSERT_TRUE(m_bar->Create(m_stage->FindObjectByNameShared("infobar"), {}));
    m_window->AddMessageCallback(m_bar);
    m_text = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName("infobarTextMessage"));
    ASSERT_NE(m_text, nullptr);
  }
  void TearDown() override {
    m_bar.reset();
    nativetest::CNativeEngineTest::TearDown();
  }

  uint32_t Rgb() const { return m_text->GetColor() & 0xFFFFFFu; }
  // A value read under the stage's lock, under which the window's thread
  // hides a timed text.
  template <class TRead>
  auto Locked(TRead read) {
    const libvint::CTreeLock lock(*m_text);
    return read();
  }

  libvint::IWindow* m_window = nullptr;
  libvint::IStage* m_stage = nullptr;
  libvint::CTextField* m_text = nullptr;
  std::shared_ptr<CTndPromoGameInfobarCtrl> m_bar;
};

TEST_F(PromoGameInfobarTest, ATimedTextHidesWhenItsTimerFiresAnUntimedOneStays) {
  m_bar->ShowText("Logging in", 0, true);
  EXPECT_EQ(m_text->GetText(), "Logging in");
  EXPECT_TRUE(m_text->IsVisible());
  EXPECT_EQ(m_text->GetTimerInterval(), 0) << "no time-out: shown until replaced";

  m_bar->ShowText("You won", 40, false);
  EXPECT_GT(m_text->GetTimerInterval(), 0);
  ASSERT_TRUE(PassUntil([&] { return Locked([&] { return !m_text->IsVisible(); }); }));
  EXPECT_EQ(Locked([&] { return m_text->GetText(); }), "");
  EXPECT_EQ(m_bar->GetCurrentText(), "You won") << "hiding keeps the current text";

  m_bar->ShowLangIdText("[testgame]:message.win", 0, false);
  EXPECT_EQ(m_text->GetLangIdText(), "[testgame]:message.win");
  EXPECT_EQ(m_bar->GetCurrentText(), "");
  EXPECT_EQ(m_bar->GetCurrentLangId(), "[testgame]:message.win");
}

TEST_F(PromoGameInfobarTest, TheNextColourIsOneShotAndTheBarColourComesFromItsText) {
  m_bar->ShowText("plain", 0, false);
  EXPECT_EQ(Rgb(), 0x102030u) << "the text object's own colour";
  m_bar->SetNextTextColor(0xFF0000);
  m_bar->ShowText("red", 0, false);
  EXPECT_EQ(Rgb(), 0xFF0000u);
  m_bar->ShowLangIdText("message.next", 0, false);
  EXPECT_EQ(Rgb(), 0x102030u) << "only once";
  m_bar->SetTextColor(0x00FF00);
  EXPECT_EQ(Rgb(), 0x00FF00u) << "at once";
}

TEST_F(PromoGameInfobarTest, AnOrientationChangeShowsTheSameTextAgain) {
  ASSERT_TRUE(m_bar->Show(true));
  m_bar->SetNextTextColor(0x0000FF);
  m_bar->ShowText("Tier 2", 0, false);
  m_bar->SetOrientation(1);
  EXPECT_FALSE(m_text->IsVisible());
  m_bar->Resize(2, m_stage);
  EXPECT_TRUE(m_text->IsVisible());
  EXPECT_EQ(m_text->GetText(), "Tier 2");
  EXPECT_EQ(Rgb(), 0x0000FFu) << "the colour it had";
  EXPECT_TRUE(m_stage->FindObjectByName("infobar")->IsVisible());
}

}  // namespace
}  // namespace tndpokerlib::testing
