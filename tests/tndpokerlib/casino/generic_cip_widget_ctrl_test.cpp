#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "platform/window_messages.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/casino/generic_cip_widget_ctrl.h"
#include "tests/tndpokerlib/casino/fake_cip_service.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib::testing {
namespace {

constexpr const char* kButton = "lobbyOpenCasinoLobbyButton";

// The 110269 posts the main window delivers.
class CClickRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id != VRM_TNDPOKERLIB_CIP_WIDGET_CLICKED) return -1;
    {
      const std::lock_guard lock(m_mutex);
      ++m_clicks;
    }
    m_changed.notify_all();
    return -1;
  }
  bool WaitForClicks(int count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, libvint_test::kGuard, [&] { return m_clicks >= count; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_clicks = 0;
};

// The lobby's casino button on the main window's stage of a headless
// engine: the button with an image and a free-spins indicator, found by name
// or, when the tag says so, by child paths.
class CIPWidgetTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_stage = Manager()->GetMainWindow()->GetMainStage();
    ASSERT_NE(m_stage, nullptr);
    Manager()->GetMainWindow()->AddMessageCallback(m_clicks);
  }
  void TearDown() override {
    m_widget.reset();
    nativetest::CNativeEngineTest::TearDown();
  }
  static std::shared_ptr<libvint::CDisplayObject> Named(const std::string& name) {
    auto object = std::make_shared<libvint::CDisplayObject>();
    object->SetName(name.c_str());
    return object;
  }
  // The button and its parts on the stage; `byPaths` puts the image and
  // indicator inside the button and names their paths in the tag.
  void Build(const std::string& tag, bool byPaths = false, bool withImage = true) {
    auto* root = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
    ASSERT_NE(root, nullptr);
    root->Lock();
    // A new button replaces the last one, which would be found first by its name.
    for (const auto& old : {m_button, m_image, m_indicator})
      if (old) old->RemoveFromParent();
    m_button = Named(kButton);
    m_image = Named(byPaths ? "art" : std::string(kButton) + "Image");
    m_indicator = Named(byPaths ? "badge" : std::string(kButton) + "ContainerFreeSpinsIndicator");
    CTndVariant record = ParseJson(tag);
    if (byPaths) {
      auto frame = Named("frame");
      frame->AddChild(m_indicator);
      m_button->AddChild(Named("label"));
      m_button->AddChild(frame);
      if (withImage) m_button->AddChild(m_image);
      record.SetKey("childrenPatterns", ParseJson(R"({"buttonImage": "2", "containerFreeSpinsIndicator": "1/0"})"));
    } else if (withImage) {
      root->AddChild(m_image);
    }
    m_button->GetTag() = record;
    root->AddChild(m_button);
    if (!byPaths) root->AddChild(m_indicator);
    root->Unlock();
    m_widget = std::make_shared<CTndGenericCIPWidgetCtrl>(&m_casino);
    ASSERT_TRUE(m_widget->Create(m_stage->FindObjectByNameShared(kButton), CTndVariant()));
  }
  int32_t Send(uint32_t id, libvint::IDisplayObject* sender = nullptr) {
    return m_widget->OnMessage(sender, id, CTndVariant());
  }

  libvint::IStage* m_stage = nullptr;
  CFakeCIPService m_casino;
  std::shared_ptr<CClickRecorder> m_clicks = std::make_shared<CClickRecorder>();
  std::shared_ptr<libvint::CDisplayObject> m_button;
  std::shared_ptr<libvint::CDisplayObject> m_image;
  std::shared_ptr<libvint::CDisplayObject> m_indicator;
  std::shared_ptr<CTndGenericCIPWidgetCtrl> m_widget;
};

TEST_F(CIPWidgetTest, WithoutAGameListTheButtonStaysHiddenUntilShownAgain) {
  Build("{}");
  m_casino.hasGames = false;
  EXPECT_FALSE(m_widget->Show(true));
  EXPECT_FALSE(m_button->IsVisible());
  EXPECT_FALSE(m_widget->IsShown());
  m_casino.hasGames = true;
  Send(VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED);
  EXPECT_FALSE(m_button->IsVisible()) << "a list does not show a widget that is not shown";
  EXPECT_TRUE(m_widget->Show(true));
  EXPECT_TRUE(m_button->IsVisible());
  EXPECT_FALSE(m_widget->Show(true)) << "no change";
  m_casino.hasGames = false;
  Send(VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED);
  EXPECT_FALSE(m_widget->IsShown()) << "the list went";
  EXPECT_FALSE(m_button->IsVisible());
}

TEST_F(CIPWidgetTest, TheImageTakesTheColourOfItsHoverAndSelection) {
  struct SCase {
    const char* tag;
    uint32_t normal, hoverNormal, selected, hoverSelected;
  };
  const SCase cases[] = {
      {"{}", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      {R"({"colorNormalState": 4278190335})", 0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF},
      {R"({"colorNormalState": 1, "colorHoverNormalState": 2, "colorSelectedState": 3,
          "colorHoverSelectedState": 4})",
       1, 2, 3, 4},
      {R"({"colorHoverNormalState": 2, "colorNormalState": "7", "colorSelectedState": 5})", 7, 2, 5, 5},
      {R"({"colorNormalState": "red", "colorSelectedState": -1})", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const SCase& c : cases) {
    Build(c.tag);
    ASSERT_TRUE(m_widget->Show(true)) << c.tag;
    EXPECT_EQ(c.normal, m_image->GetColor()) << c.tag;
    EXPECT_EQ(0, Send(libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER, m_button.get())) << c.tag;
    EXPECT_EQ(c.hoverNormal, m_image->GetColor()) << c.tag;
    Send(VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN);
    EXPECT_EQ(c.hoverSelected, m_image->GetColor()) << c.tag;
    EXPECT_EQ(0, Send(platform::kMsgMouseLeave, m_button.get())) << c.tag;
    EXPECT_EQ(c.selected, m_image->GetColor()) << c.tag;
    EXPECT_EQ(-1, Send(libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER, m_image.get())) << "another sender";
    EXPECT_EQ(c.selected, m_image->GetColor()) << c.tag;
    Send(VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_HIDDEN);
    EXPECT_EQ(c.normal, m_image->GetColor()) << c.tag;
  }
}

TEST_F(CIPWidgetTest, TheIndicatorFollowsTheFreeSpinsAndAClickHidesItAndAsksForTheCasinoLobby) {
  Build("{}");
  ASSERT_TRUE(m_widget->Show(true));
  EXPECT_FALSE(m_indicator->IsVisible()) << "no free spins";
  m_casino.totalFreeSpins = 3;
  Send(VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED);
  EXPECT_TRUE(m_indicator->IsVisible());
  EXPECT_EQ(-1, Send(platform::kMsgLeftButtonUp, m_button.get()));
  EXPECT_TRUE(m_clicks->WaitForClicks(1));
  EXPECT_FALSE(m_indicator->IsVisible()) << "hidden at once by the click";
  Send(VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN);
  EXPECT_FALSE(m_indicator->IsVisible()) << "hidden while the casino lobby shows";
  Send(VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_HIDDEN);
  EXPECT_TRUE(m_indicator->IsVisible()) << "back with spins left";
  EXPECT_EQ(-1, Send(platform::kMsgLeftButtonUp, m_image.get()));
  EXPECT_TRUE(m_indicator->IsVisible()) << "a click elsewhere";
}

TEST_F(CIPWidgetTest, KeptIndicatorAndChildPathsAndAButtonWithoutImage) {
  Build(R"({"resetFreeSpinsIndicatorOnClick": false})", true);
  m_casino.totalFreeSpins = 2;
  ASSERT_TRUE(m_widget->Show(true));
  EXPECT_TRUE(m_indicator->IsVisible()) << "found through its path 1/0";
  Send(VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN);
  Send(platform::kMsgLeftButtonUp, m_button.get());
  EXPECT_TRUE(m_indicator->IsVisible()) << "kept on click and while selected";

  Build("{}", true, false);
  ASSERT_TRUE(m_widget->Show(true));
  EXPECT_FALSE(m_button->IsSelected());
  Send(VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN);
  EXPECT_TRUE(m_button->IsSelected()) << "shown selected through the button itself";
  EXPECT_TRUE(m_widget->IsSelected());
}

}  // namespace
}  // namespace tndpokerlib::testing
