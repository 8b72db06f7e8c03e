#include "tndpokerlib/table/actions/poker_table_action_highlight_border.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/window.h"
#include "libvint/display/query_kind.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTableActionHighlightBorder;

constexpr uint32_t kFocused = 0xFFFFC107;

// The frame: an animation, two bars that take the colour and a path that
// finds nothing (its place is skipped).
constexpr const char* kBorder =
    "{type: \"framelayout\", name: \"tableActionHighlightBorder\", tag: {animationPattern: \"0\", objectsColorFill: "
    "[\"1\", \"2\", \"7/3\"], colorNormalState: 4278190335, colorTurnToActState: 4278255360, colorAlertState: "
    "\"4294901760\", colorFocusedState: 4294951175}, children: [{type: \"tweenanimation\", layout_width: 10, "
    "layout_height: 10, tweens: [{time: 0, alpha: 0.2}, {time: 800, alpha: 1}]}, {type: \"quad\", layout_width: 800, "
    "layout_height: 6}, {type: \"quad\", layout_width: 800, "
    "layout_height: 6, layout_gravity: \"bottom\"}]}";

class CHighlightBorderTest : public chrometest::CChromeTest {
 protected:
  void SetUp() override {
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    m_root = Place<libvint::CDisplayObject>(kBorder, 0, 0, 800, 600);
    ASSERT_TRUE(m_root);
  }
  void Settings(bool shortcuts, bool hover) {
    m_store.settings.SetValue("tableFeatureActionKeyboardShortcuts", CTndVariant(shortcuts));
    m_store.settings.SetValue("tableWindowFocusOnHover", CTndVariant(hover));
  }
  std::shared_ptr<CTndPokerTableActionHighlightBorder> Make() {
    auto border = std::make_shared<CTndPokerTableActionHighlightBorder>();
    EXPECT_TRUE(border->Create(m_root, CTndVariant()));
    return border;
  }
  CTndVariant Handle(uintptr_t handle) { return CTndVariant().SetOpaque(handle); }
  uintptr_t Own() { return m_stage->GetWindow()->GetNativeHandle(); }
  libvint::CDisplayObject* Bar(int i) { return m_root->GetChildObjectAt(i); }
  libvint::IAnimation* Animation() {
    return static_cast<libvint::IAnimation*>(m_root->GetChildObjectAt(0)->QueryKind(libvint::kQueryKindAnimation));
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
};

TEST_F(CHighlightBorderTest, TheBorderShowsOnlyWithBothSettingsAndFollowsItsOwnWindowsFocus) {
  ASSERT_NE(Own(), 0u);
  struct SCase {
    bool shortcuts;
    bool hover;
    bool shown;
  };
  const SCase cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.shortcuts) + std::to_string(c.hover));
    Settings(c.shortcuts, c.hover);
    const auto border = Make();
    EXPECT_EQ(border->IsShown(), c.shown);
    EXPECT_EQ(m_root->IsVisible(), c.shown);
    EXPECT_EQ(border->OnMessage(nullptr, libvint::VRM_LIBVINT_WINDOW_FOCUS_LOST, Handle(Own())), -1);
    EXPECT_FALSE(m_root->IsVisible());
    EXPECT_EQ(border->OnMessage(nullptr, libvint::VRM_LIBVINT_WINDOW_FOCUS_GAINED, Handle(Own())), -1);
    EXPECT_EQ(m_root->IsVisible(), c.shown) << "focus shows it only with both settings";
    if (!c.shown) continue;
    EXPECT_EQ(Bar(1)->GetColor(), kFocused);
    EXPECT_EQ(Bar(2)->GetColor(), kFocused);
    EXPECT_EQ(border->GetMode(), CTndPokerTableActionHighlightBorder::kModeFocused);
    // Another window's focus changes nothing.
    border->OnMessage(nullptr, libvint::VRM_LIBVINT_WINDOW_FOCUS_LOST, Handle(Own() + 1));
    EXPECT_TRUE(m_root->IsVisible());
    border->OnMessage(nullptr, libvint::VRM_LIBVINT_WINDOW_FOCUS_LOST, Handle(Own()));
    EXPECT_FALSE(m_root->IsVisible());
    border->OnMessage(nullptr, libvint::VRM_LIBVINT_WINDOW_FOCUS_GAINED, Handle(Own() + 1));
    EXPECT_FALSE(m_root->IsVisible());
  }
}

TEST_F(CHighlightBorderTest, SettingsUpdatesShowTheBorderOfTheForegroundWindowAndHideItWhenEitherGoesOff) {
  Settings(true, false);
  const auto border = Make();
  EXPECT_FALSE(border->IsShown());
  m_stage->GetWindow()->BringToFront(true);
  ASSERT_TRUE(m_stage->GetWindow()->IsForeground());
  m_store.settings.SetValue("tableWindowFocusOnHover", CTndVariant(true));
  CTndVariant hoverOn;
  hoverOn.SetKey("tableWindowFocusOnHover", true);
  EXPECT_EQ(border->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, hoverOn), -1);
  EXPECT_TRUE(border->IsShown()) << "in the foreground: at once";
  CTndVariant shortcutsOff;
  shortcutsOff.SetKey("tableFeatureActionKeyboardShortcuts", false);
  border->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, shortcutsOff);
  EXPECT_FALSE(border->IsShown());
  CTndVariant shortcutsOn;
  shortcutsOn.SetKey("tableFeatureActionKeyboardShortcuts", true);
  border->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, shortcutsOn);
  EXPECT_TRUE(border->IsShown()) << "hover stayed chosen";
  CTndVariant other;
  other.SetKey("somethingElse", false);
  border->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, other);
  EXPECT_TRUE(border->IsShown());
  CTndVariant hoverOff;
  hoverOff.SetKey("tableWindowFocusOnHover", false);
  border->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, hoverOff);
  EXPECT_FALSE(border->IsShown());
}

TEST_F(CHighlightBorderTest, HidingStopsTheAnimationAndShowingLeavesItStopped) {
  Settings(true, true);
  const auto border = Make();
  ASSERT_NE(Animation(), nullptr);
  Animation()->SetPlaying(true);
  ASSERT_TRUE(Animation()->IsPlaying());
  border->Show(false);
  EXPECT_FALSE(Animation()->IsPlaying());
  border->Show(true);
  EXPECT_FALSE(Animation()->IsPlaying());
  border->SetOrientation(1);
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_TRUE(border->IsShown());
  Bar(1)->SetColor(0);
  border->Resize(2, m_stage.get());
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(Bar(1)->GetColor(), kFocused);
}

TEST_F(CHighlightBorderTest, ModesPickTheirColoursAndAMissingColourIsTransparent) {
  Settings(true, true);
  const auto border = Make();
  const std::pair<int32_t, uint32_t> modes[] = {
      {0, 4278190335u}, {1, 4278255360u}, {2, 4294901760u}, {3, kFocused}, {9, 4278190335u}};
  for (const auto& [mode, color] : modes) {
    border->ApplyMode(mode);
    EXPECT_EQ(Bar(1)->GetColor(), color) << mode;
  }
  auto bare = Place<libvint::CDisplayObject>(
      "{type: \"framelayout\", name: \"bareBorder\", tag: {objectsColorFill: [\"0\"]}, children: [{type: \"quad\"}]}",
      0, 0, 10, 10);
  CTndPokerTableActionHighlightBorder plain;
  ASSERT_TRUE(plain.Create(bare, CTndVariant()));
  plain.ApplyMode(3);
  EXPECT_EQ(bare->GetChildObjectAt(0)->GetColor(), 0u);
}

}  // namespace
