#include "tndpokerlib/table/seats/poker_table_background_ctrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "libvint/display/image.h"
#include "libvint/display/stage.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTableBackgroundCtrl;
using tndpokerlib::CTndPokerTextureServices;

constexpr const char* kRoot =
    "{type: \"framelayout\", name: \"tableBackground\", tag: {orientation: \"%s\"}, children: [{type: \"image\"}, "
    "{type: \"image\"}, {type: \"image\"}, {type: \"image\", name: \"tableBackgroundLogo\"}]}";

std::string Root(const char* orientation) { return TTndString<char>::Format(kRoot, orientation).c_str(); }

// The background control on the asset set's backgrounds 1 (the default) and
// 2, through the real texture services; their loads end on the assets
// manager's thread, which the test waits for with the stage unlocked.
class CBackgroundCtrlTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(CTndPokerTextureServices::kConfigSection, section);
    m_services->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_services->Init(configuration));
    m_root = Place<libvint::CDisplayObject>(Root("landscape"), 0, 0, 600, 400);
    m_control->SetTextureServices(m_services.get());
    ASSERT_TRUE(m_control->Create(m_root, CTndVariant()));
    Posted();
  }
  void TearDown() override {
    m_control.reset();
    m_services->Shutdown();
    seatstest::CSeatViewsTest::TearDown();
  }
  // Runs frames, the stage unlocked, until the condition holds (loads
  // waiting for the assets manager try again on each frame; the test window
  // runs none of its own), as the engine fixtures' PassUntil does.
  bool Until(const std::function<bool()>& condition) {
    m_stage->Unlock();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool met = condition();
    while (!met && std::chrono::steady_clock::now() < deadline) {
      libvint::CBoss::FindInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
      std::this_thread::yield();
      met = condition();
    }
    m_stage->Lock();
    return met;
  }
  std::shared_ptr<libvint::ITexture> Image(int32_t orientation, int32_t i) const {
    return m_control->GetImage(orientation, i)->GetTexture();
  }
  int32_t Announcements() {
    int32_t count = 0;
    for (const auto& message : Posted()) count += message.id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED;
    return count;
  }

  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<CTndPokerTextureServices> m_services = std::make_shared<CTndPokerTextureServices>();
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerTableBackgroundCtrl> m_control = std::make_shared<CTndPokerTableBackgroundCtrl>();
};

TEST_F(CBackgroundCtrlTest, SelectionReplacesAndReleasesTheShownBackground) {
  m_control->SelectBackground(1);
  ASSERT_TRUE(Until([&] { return m_control->GetCurrentBackgroundId() == 1; }));
  EXPECT_EQ(Image(2, 0), m_assets->GetTexture("1-0"));
  EXPECT_EQ(Image(2, 2), m_assets->GetTexture("1-2"));
  EXPECT_TRUE(m_control->GetImage(2, 0)->IsKeepTextureStrongRef());
  EXPECT_EQ(Announcements(), 1);
  m_control->SelectBackground(1);
  EXPECT_EQ(Announcements(), 1) << "the shown background again: announced only";
  m_control->SelectBackground(0);
  EXPECT_EQ(m_control->GetPendingBackgroundId(), 0) << "0 is ignored";

  // B asked twice while pending: one request, A stays until B arrives.
  m_control->SelectBackground(2);
  m_control->SelectBackground(2);
  EXPECT_EQ(m_control->GetPendingBackgroundId(), 2);
  EXPECT_EQ(Image(2, 0), m_assets->GetTexture("1-0")) << "A on screen meanwhile";
  ASSERT_TRUE(Until([&] { return m_control->GetCurrentBackgroundId() == 2; }));
  EXPECT_EQ(Image(2, 1), m_assets->GetTexture("2-1"));
  EXPECT_EQ(Announcements(), 1);
  // Back to the default, held, so at once: B's textures go (held once only).
  m_control->SelectBackground(1);
  EXPECT_EQ(m_control->GetCurrentBackgroundId(), 1);
  EXPECT_EQ(m_assets->GetTexture("2-0"), nullptr) << "released";
  EXPECT_NE(m_assets->GetTexture("1-0"), nullptr) << "the default is never released";
}

// A background the asset set lacks (a server's choice) keeps the shown one
// and is still announced, so a table that waits for its background opens.
TEST_F(CBackgroundCtrlTest, ABackgroundThatCannotLoadKeepsTheShownOneAndIsAnnounced) {
  m_control->SelectBackground(1);
  ASSERT_TRUE(Until([&] { return m_control->GetCurrentBackgroundId() == 1; }));
  EXPECT_EQ(Announcements(), 1);
  m_control->SelectBackground(3);
  ASSERT_TRUE(Until([&] { return m_control->GetPendingBackgroundId() == 0; }));
  EXPECT_EQ(m_control->GetCurrentBackgroundId(), 1);
  EXPECT_EQ(Image(2, 0), m_assets->GetTexture("1-0")) << "the shown background stays";
  EXPECT_EQ(Announcements(), 1) << "the table hears that its background settled";
  m_control->SelectBackground(2);
  ASSERT_TRUE(Until([&] { return m_control->GetCurrentBackgroundId() == 2; })) << "a later choice still loads";
}

TEST_F(CBackgroundCtrlTest, PortraitLayoutsGetTheirPartsOrTheDefault) {
  // A portrait stage built beside the landscape one.
  auto portrait = std::make_shared<libvint::CStage>(Window(0).Get());
  portrait->SetSize(600, 800);
  portrait->SetViewportRect({0, 0, 600, 800});
  // Locked only while it is built: held across the waits, which unlock the
  // landscape stage and lock it again, it would take the two locks in both orders.
  portrait->Lock();
  auto portraitRoot = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      Creator().CreateFromDefinition(seatstest::Def(Root("portrait"))));
  portrait->AddChild(portraitRoot);
  portrait->Unlock();
  m_control->SelectBackground(1);
  ASSERT_TRUE(Until([&] { return m_control->GetCurrentBackgroundId() == 1; }));
  m_control->SelectBackground(2);
  ASSERT_TRUE(Until([&] { return m_control->GetCurrentBackgroundId() == 2; }));
  m_control->Resize(1, portrait.get());
  EXPECT_EQ(m_control->GetImage(1, 0)->GetTexture(), m_assets->GetTexture("2-0p"));
  EXPECT_EQ(m_control->GetImage(1, 2)->GetTexture(), m_assets->GetTexture("2-2p"));
  // Back on the landscape stage, then to portrait with the parts gone: the default's.
  m_control->Resize(2, m_stage.get());
  m_control->ApplyTextures({m_assets->GetTexture("2-0"), m_assets->GetTexture("2-1"), m_assets->GetTexture("2-2")});
  EXPECT_EQ(m_control->GetImage(1, 0)->GetTexture(), nullptr) << "three textures leave the portrait images bare";
  EXPECT_EQ(Image(2, 2), m_assets->GetTexture("2-2"));
  ASSERT_TRUE(m_services->ReleaseBackgroundTextures(2));
  m_control->Resize(1, portrait.get());
  EXPECT_EQ(m_control->GetImage(1, 0)->GetTexture(), m_assets->GetTexture("1-0p")) << "the default background's";
  EXPECT_NE(m_assets->GetTexture("1-0p"), nullptr);
  m_control->SetColor(0xFF808080u);
  EXPECT_EQ(m_control->GetImage(1, 2)->GetColor(), 0xFF808080u);
}

TEST_F(CBackgroundCtrlTest, AnAnswerAfterTheControlIsGoneReachesNobody) {
  m_control->SelectBackground(2);
  std::weak_ptr<CTndPokerTableBackgroundCtrl> weak = m_control;
  m_control.reset();
  EXPECT_TRUE(weak.expired()) << "the request holds the control only weakly";
  ASSERT_TRUE(Until([&] { return m_assets->GetTexture("2-2p") != nullptr && !m_assets->IsLoading(); }));
  for (const auto& message : Posted()) EXPECT_NE(message.id, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
}

// A table closed while its background loads: the window destroys the stage,
// and the late answer must neither lock it nor touch its objects.
TEST_F(CBackgroundCtrlTest, AnAnswerAfterTheStageIsDestroyedLeavesItAlone) {
  auto portrait = std::make_shared<libvint::CStage>(Window(0).Get());
  portrait->SetSize(600, 800);
  portrait->SetViewportRect({0, 0, 600, 800});
  portrait->AddChild(Creator().CreateFromDefinition(seatstest::Def(Root("portrait"))));
  m_control->Resize(1, portrait.get());
  m_control->SelectBackground(2);
  ASSERT_EQ(m_control->GetPendingBackgroundId(), 2);
  portrait.reset();
  ASSERT_TRUE(Until([&] { return m_assets->GetTexture("2-2p") != nullptr && !m_assets->IsLoading(); }));
  EXPECT_NE(m_control->GetCurrentBackgroundId(), 2);
  for (const auto& message : Posted()) EXPECT_NE(message.id, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
  m_control->SelectBackground(1);
  EXPECT_NE(m_control->GetCurrentBackgroundId(), 1) << "no selection on a destroyed stage";
}

TEST_F(CBackgroundCtrlTest, CenterPlacesTheRootOnTheStage) {
  struct SCase {
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;
  };
  for (const SCase& c : {SCase{1920, 1080, 960, 70}, SCase{1080, 1920, 540, 960}}) {
    m_stage->SetSize(c.width, c.height);
    m_root->SetSize(1200, 800);
    m_root->SetPivotY(0);
    m_control->Center();
    EXPECT_EQ(m_root->GetPosition(), (libvint::SPoint{c.x, c.y})) << c.width << " x " << c.height;
  }
  EXPECT_TRUE(m_control->Show(false));
  EXPECT_FALSE(m_control->Show(false));
  EXPECT_FALSE(m_root->IsVisible());
}

}  // namespace
