#include "tndpokerlib/promogames/promo_game_background_ctrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "libvint/animation/ianimation.h"
#include "libvint/display/image.h"
#include "libvint/display/stage.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTextureServices;
using tndpokerlib::CTndPromoGameBackgroundCtrl;
using tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY;
using tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_STEP;
using tndpokerlib::testing::ParseJson;

std::string Root(const char* tag) {
  return std::string("{type: \"framelayout\", name: \"bg\", tag: ") + tag +
         ", children: [{type: \"image\", name: \"bgMainImage\"}, {type: \"tweenanimation\", name: "
         "\"bgAnimationChange\", visible: false, tweens: [{time: 0, alpha: 1}, {time: 5000, alpha: 0}], children: "
         "[{type: \"image\", name: \"bgImageChange\"}]}]}";
}

// Tier 0 in landscape: sets 2, 12, then "felt" (a texture of set 2) and
// "gone" (a texture no one loads); tier 1: 12 in both orientations. Tiers
// past the last use tier 1, levels past the last the last level.
constexpr const char* kDefinitions = R"({"bgConfig": {
  "tiers": [{"levels": [[12, 2], [2, 12, "felt", "gone", 2.9, true]]}, {"levels": [[12]]}],
  "textures": {"felt": {"id": "2-1"}, "gone": {"file": "nowhere.png"}},
  "assetsGroupName": "testgame"}})";

// The background control on the asset set's background sets 2 and 12,
// through the real texture services; their loads end on the assets
// manager's thread, which the test waits for with the stage unlocked.
class PromoGameBackgroundTest : public seatstest::CSeatViewsTest {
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
    m_root = Place<libvint::CDisplayObject>(Root("{configurationDefId: \"bgConfig\"}"), 0, 0, 600, 400);
    m_control->SetTextureServices(m_services.get());
    ASSERT_TRUE(m_control->Create(m_root, ParseJson(kDefinitions)));
    m_animation = m_stage->FindObjectByName("bgAnimationChange");
    ASSERT_NE(m_animation, nullptr);
    Posted();
  }
  void TearDown() override {
    m_control.reset();
    m_services->Shutdown();
    seatstest::CSeatViewsTest::TearDown();
  }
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
  bool Shows(int32_t backgroundId) {
    return Until([&] { return m_control->GetCurrentBackgroundId() == backgroundId; });
  }
  std::shared_ptr<libvint::ITexture> Main() const { return m_control->GetMainImage()->GetTexture(); }
  std::shared_ptr<libvint::ITexture> Change() const { return m_control->GetChangeImage()->GetTexture(); }

  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<CTndPokerTextureServices> m_services = std::make_shared<CTndPokerTextureServices>();
  std::shared_ptr<libvint::CDisplayObject> m_root;
  libvint::IDisplayObject* m_animation = nullptr;
  std::shared_ptr<CTndPromoGameBackgroundCtrl> m_control = std::make_shared<CTndPromoGameBackgroundCtrl>();
};

TEST_F(PromoGameBackgroundTest, CreateNeedsANamedConfigurationWithTiers) {
  const struct {
    const char* tag;
    const char* definitions;
    bool created;
  } cases[] = {
      {"{}", kDefinitions, false},
      {"{configurationDefId: \"other\"}", kDefinitions, false},
      {"{configurationDefId: \"bgConfig\"}", R"({"bgConfig": {"tiers": []}})", false},
      {"{configurationDefId: \"bgConfig\"}", R"({"bgConfig": {"tiers": {}}})", false},
      {"{configurationDefId: \"bgConfig\"}", R"({"bgConfig": {"textures": {}}})", false},
      {"{configurationDefId: \"bgConfig\"}", R"({"bgConfig": 3})", false},
      {"{configurationDefId: 4}", kDefinitions, false},
      {"{configurationDefId: \"bgConfig\"}", R"({"bgConfig": {"tiers": {"levels": [[1]]}}})", true},
  };
  for (const auto& c : cases) {
    auto root = Place<libvint::CDisplayObject>(Root(c.tag), 0, 0, 100, 100);
    CTndPromoGameBackgroundCtrl control;
    EXPECT_EQ(control.Create(root, ParseJson(c.definitions)), c.created) << c.tag << " " << c.definitions;
    m_stage->RemoveChild(root.get());
  }
  EXPECT_FALSE(m_control->Create(m_root, ParseJson(kDefinitions))) << "created once";
}

TEST_F(PromoGameBackgroundTest, LevelEntriesResolveByOrientationWithTheLastTierAndLevelPastTheEnd) {
  const struct {
    int32_t orientation, tier, level;
    bool resolved;
    const char* textureId;
    int32_t backgroundId;
  } cases[] = {
      {2, 0, 0, true, "", 2},  {2, 0, 2, true, "felt", 0}, {2, 0, 4, true, "", 2},   {2, 0, 5, true, "", 0},
      {2, 0, 9, true, "", 0},  {1, 0, 1, true, "", 2},     {1, 0, 7, true, "", 2},   {2, 5, 3, true, "", 12},
      {1, 1, 0, true, "", 12}, {2, -1, 0, false, "", 0},   {2, 0, -1, false, "", 0},
  };
  for (const auto& c : cases) {
    m_control->SetOrientation(c.orientation);
    TTndString<char> textureId = "stale";
    int32_t backgroundId = -7;
    EXPECT_EQ(m_control->ResolveLevelEntry(c.tier, c.level, textureId, backgroundId), c.resolved)
        << c.orientation << " " << c.tier << " " << c.level;
    EXPECT_EQ(textureId, c.textureId) << c.orientation << " " << c.tier << " " << c.level;
    EXPECT_EQ(backgroundId, c.backgroundId) << c.orientation << " " << c.tier << " " << c.level;
  }
}

TEST_F(PromoGameBackgroundTest, ASetIsShownOnceAndReplacedSetsAreReleased) {
  EXPECT_TRUE(m_control->SetTierLevelEx(0, 0, false, false));
  ASSERT_TRUE(Shows(2));
  EXPECT_EQ(Main(), m_assets->GetTexture("2-0")) << "landscape: the first picture";
  EXPECT_TRUE(m_control->GetMainImage()->IsKeepTextureStrongRef());
  EXPECT_EQ(PostedOf({VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY}).size(), 1u);
  EXPECT_FALSE(m_control->SetTierLevelEx(0, 0, false, false)) << "the same set again: nothing";
  EXPECT_TRUE(m_control->SetTierLevelEx(0, 0, false, true)) << "forced: asked again";
  EXPECT_EQ(PostedOf({VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY}).size(), 1u) << "held: answered at once";

  m_control->SetTierLevel(0, 1, false);
  ASSERT_TRUE(Shows(12));
  EXPECT_EQ(Main(), m_assets->GetTexture("12-0"));
  EXPECT_EQ(m_assets->GetTexture("2-0"), nullptr) << "the replaced set is released";
  EXPECT_FALSE(m_control->SetTierLevelEx(0, 5, false, false)) << "a level entry of another type shows nothing";
  EXPECT_FALSE(m_control->SetTierLevelEx(-1, 0, false, false));
  EXPECT_EQ(Main(), m_assets->GetTexture("12-0")) << "the shown picture stays";
}

TEST_F(PromoGameBackgroundTest, APortraitStageShowsTheFourthPictureAfterResize) {
  auto portrait = std::make_shared<libvint::CStage>(Window(0).Get());
  portrait->SetSize(400, 600);
  portrait->Lock();
  auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      Creator().CreateFromDefinition(seatstest::Def(Root("{configurationDefId: \"bgConfig\"}"))));
  portrait->AddChild(root);
  m_control->SetTierLevel(1, 0, false);
  ASSERT_TRUE(Shows(12));
  m_control->SetOrientation(1);
  EXPECT_EQ(Main(), nullptr) << "cleared before the stages are rebuilt";
  EXPECT_FALSE(m_root->IsVisible());
  m_control->Resize(1, portrait.get());
  EXPECT_EQ(m_control->GetMainImage(), portrait->FindObjectByName("bgMainImage"));
  ASSERT_TRUE(Until([&] { return Main() != nullptr; }));
  EXPECT_EQ(Main(), m_assets->GetTexture("12-0p"));
  EXPECT_TRUE(root->IsVisible());
  portrait->Unlock();
}

TEST_F(PromoGameBackgroundTest, APreparedChangePlaysOverTheOldPictureOnceLoadedElseSwitchesAtOnce) {
  m_control->SetTierLevel(0, 0, false);
  ASSERT_TRUE(Shows(2));
  // Prepared but not loaded: the animated call switches directly.
  EXPECT_TRUE(m_control->PrepareTierLevelChange(0, 1));
  EXPECT_FALSE(m_control->PrepareTierLevelChange(0, 0)) << "level 0 is never prepared";
  m_control->SetTierLevel(0, 1, true);
  EXPECT_EQ(m_animation->IsVisible(), false);
  ASSERT_TRUE(Shows(12));
  Posted();

  EXPECT_TRUE(m_control->PrepareTierLevelChange(0, 4));
  ASSERT_TRUE(Until([&] { return m_control->IsChangeReady(); }));
  EXPECT_EQ(Main(), m_assets->GetTexture("12-0")) << "preparing shows nothing yet";
  const std::shared_ptr<libvint::ITexture> old = Main();
  EXPECT_TRUE(m_control->SetTierLevelEx(0, 4, true, false));
  EXPECT_EQ(Main(), m_assets->GetTexture("2-0"));
  EXPECT_EQ(Change(), old) << "the old picture above, under the animation";
  EXPECT_TRUE(m_animation->IsVisible());
  EXPECT_TRUE(dynamic_cast<libvint::IAnimation*>(m_animation)->IsPlaying());

  EXPECT_EQ(m_control->OnMessage(m_root.get(), libvint::VRM_LIBVINT_ANIMATION_COMPLETE, {}), -1)
      << "only the change animation ends a change";
  EXPECT_EQ(m_control->OnMessage(m_animation, libvint::VRM_LIBVINT_ANIMATION_COMPLETE, {}), 0);
  EXPECT_EQ(Change(), nullptr);
  EXPECT_FALSE(m_animation->IsVisible());
  EXPECT_EQ(m_control->GetCurrentBackgroundId(), 2);
  EXPECT_EQ(m_assets->GetTexture("12-0"), nullptr) << "the replaced set is released";
  EXPECT_EQ(PostedOf({VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY, VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_STEP}),
            std::vector<uint32_t>{VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_STEP});
}

TEST_F(PromoGameBackgroundTest, TextureDefinitionsShowAssetsManagerTexturesAndMissingOnesKeepThePicture) {
  m_control->SetTierLevel(0, 0, false);
  ASSERT_TRUE(Shows(2));
  Posted();
  m_control->SetTierLevel(0, 2, false);
  EXPECT_EQ(Main(), m_assets->GetTexture("2-1"));
  EXPECT_EQ(m_control->GetCurrentTextureId(), "2-1");
  EXPECT_EQ(PostedOf({VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY}).size(), 1u);

  // A texture the assets manager lacks waits for its load, through the
  // container; a canceled load drops it and the shown picture stays.
  m_control->SetTierLevel(0, 3, false);
  EXPECT_EQ(m_control->GetCurrentTextureId(), "gone");
  EXPECT_EQ(m_control->OnMessage(m_animation, tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED, {}), -1)
      << "only the loading owner's messages";
  EXPECT_EQ(m_control->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED, {}), 0);
  EXPECT_EQ(m_control->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE, {}), 0);
  EXPECT_EQ(Main(), m_assets->GetTexture("2-1"));
}

TEST_F(PromoGameBackgroundTest, HidingClearsAndReleasesAndAHiddenControlIgnoresMessages) {
  m_control->SetTierLevel(0, 0, false);
  ASSERT_TRUE(Shows(2));
  ASSERT_TRUE(m_control->Show(false));
  EXPECT_FALSE(m_control->Show(false));
  EXPECT_EQ(Main(), nullptr);
  EXPECT_EQ(m_control->GetCurrentBackgroundId(), 0);
  EXPECT_FALSE(m_root->IsVisible());
  EXPECT_EQ(m_assets->GetTexture("2-0"), nullptr) << "released";
  EXPECT_EQ(m_control->OnMessage(m_animation, libvint::VRM_LIBVINT_ANIMATION_COMPLETE, {}), -1);
  Posted();
  EXPECT_TRUE(PostedOf({VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_STEP}).empty());
  ASSERT_TRUE(m_control->Show(true));
  EXPECT_TRUE(m_root->IsVisible());
}

}  // namespace
