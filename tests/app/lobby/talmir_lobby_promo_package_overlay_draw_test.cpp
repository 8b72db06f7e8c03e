#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby_promo_package_overlay_view.h"
#include "foundation/server_clock.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/lobby/promo_package_doubles.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tndpokerlib/controls/poker_control_types.h"

namespace {

using libvint::SRect;
using lobbytest::kPackageDay;
using lobbytest::kPackageStart;

constexpr SPixel kBountyBase{30, 110, 200, 255};
constexpr SPixel kFreerollBase{200, 110, 20, 255};
constexpr SPixel kBar0{0x22, 0x88, 0xFF, 255};
constexpr SPixel kBar1{0xFF, 0x96, 0x00, 255};
constexpr SPixel kToday{0xE5, 0x42, 0x34, 255};

// Yellowish pixels of the ring `margin` wide around `inner`.
int32_t CountGlow(const platform::gpu::SRgbaImage& image, const SRect& inner, int32_t margin) {
  int32_t count = 0;
  for (int32_t y = std::max(0, inner.top - margin); y < std::min(image.height, inner.bottom + margin); ++y)
    for (int32_t x = std::max(0, inner.left - margin); x < std::min(image.width, inner.right + margin); ++x) {
      if (x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom) continue;
      const SPixel p = PixelAt(image, x, y);
      count += p.r > 60 && p.g > 60 && p.b + 30 < std::min(p.r, p.g) && std::abs(p.r - p.g) < 40 ? 1 : 0;
    }
  return count;
}

// The overlay of the asset set's records on 800 x 600 with its pictures
// loaded, a package of two promotions over ten days, now at day 5.
class PromoPackageOverlayDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    MakeWindow(800, 600, 800, 600);
    m_definitions = lobbytest::PromoPackageDefinitions();
    ASSERT_EQ(m_definitions.GetType(), CTndVariant::TYPE_MAP) << "build the assets target first";
    m_assets = std::make_unique<libvint::CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    CTndVariant* properties = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("promoPackageOverlayPackageProperties", &properties));
    CTndVariant textures;
    for (const char* list : {"all", "desktop"}) {
      for (const TndVariantPtr& entry :
           properties->GetOrAdd("assets")->GetOrAdd("textures")->GetOrAdd(list)->GetVector())
        textures.PushBack(CTndVariant().DeepCopyFrom(*entry));
    }
    CTndVariant lists(TndVariantMap{});
    lists.SetKey("fonts", *m_definitions.GetOrAdd("fonts"));
    lists.SetKey("textures", textures);
    ASSERT_TRUE(LoadAssetLists(lists));
    libvint::TndSetAssetsManagerOverride(m_assets.get());
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    platform::clock::UseWallSourceForTests([] { return static_cast<int64_t>(kPackageStart + 5 * kPackageDay); });
    TndServerClockOffset = 0;
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
    lobbytest::FillPackage(*m_packages, m_definitions, kPackageStart);
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsPackageServiceGuid, m_packages));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
  }
  void TearDown() override {
    m_view.reset();
    m_installed.reset();
    platform::clock::UseSystemWallSource();
    libvint::TndSetLocalizerOverride(nullptr);
    libvint::TndSetAssetsManagerOverride(nullptr);
    CAssetSetTest::TearDown();
  }
  void WritePicture(const platform::gpu::SRgbaImage& frame, const char* file) {
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << file << ": " << picture << "\n";
  }
  SRect BoundsOf(libvint::CDisplayObject* object) {
    SRect bounds;
    object->GetBounds(nullptr, bounds);
    return bounds;
  }
  libvint::CDisplayObject* Part(const std::string& suffix) { return Named(("promoPackageOverlay" + suffix).c_str()); }
  libvint::CDisplayObject* Banner(int32_t tile) {
    return dynamic_cast<libvint::CDisplayObject*>(
        libvint::TndGetChildByIndexPath(Part("PromoItem" + std::to_string(tile)), "0").get());
  }
  platform::gpu::SRgbaImage Draw() {
    m_stage->RequestLayout();
    Frame();
    return Frame();
  }

  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CJuggler m_tweens;
  std::shared_ptr<lobbytest::CPackageServiceDouble> m_packages = std::make_shared<lobbytest::CPackageServiceDouble>();
  std::shared_ptr<lobbytest::CHubDouble> m_hub = std::make_shared<lobbytest::CHubDouble>();
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<CTalmirLobbyPromoPackageOverlayView> m_view;
};

TEST_F(PromoPackageOverlayDrawTest, DrawsTheTilesTheTimelineAndTheSelectedTilesGlow) {
  std::shared_ptr<libvint::CDisplayObject> parent = m_creator.CreateFromDefinition(tndpokerlib::testing::ParseJson(
      R"({"type": "framelayout", "name": "lobbyMainSDIContainerPageView", "layout_width": "match_parent",
          "layout_height": "match_parent"})"));
  m_stage->AddChild(parent);
  m_view = std::make_shared<CTalmirLobbyPromoPackageOverlayView>();
  m_view->SetCreator(&m_creator);
  m_view->SetJugglers(&m_tweens, &m_tweens);
  CTndVariant* creation = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("promoPackageOverlayCreationData", &creation));
  m_view->SetViewCreationData(*creation);
  ASSERT_TRUE(m_view->Create(parent, m_definitions));
  m_stage->Lock();
  ASSERT_TRUE(m_view->Show(true));
  m_stage->Unlock();
  EXPECT_FALSE(m_view->IsLoadingAssets()) << "every picture is held already";
  const platform::gpu::SRgbaImage frame = Draw();
  ASSERT_NO_FATAL_FAILURE(WritePicture(frame, "promo_package_overlay.png"));

  const SRect first = BoundsOf(Banner(0));
  const SRect second = BoundsOf(Banner(1));
  EXPECT_GT(CountIn(frame, first, kBountyBase), 200 * 110 * 2 / 5) << "the first banner";
  EXPECT_GT(CountIn(frame, second, kFreerollBase), 200 * 110 * 2 / 5) << "the second banner";
  EXPECT_EQ(CountIn(frame, BoundsOf(Part("PromoItem2")), kBountyBase), 0) << "the third tile is hidden";

  const SRect scale = BoundsOf(Part("TimelineScale"));
  ASSERT_EQ(scale.right - scale.left, 300);
  // The first promotion's bar from day 2 to day 7, the second's over all ten.
  const SRect bar0 = BoundsOf(Part("PromoItemTimeline0"));
  EXPECT_EQ(bar0.left - scale.left, 60);
  EXPECT_EQ(bar0.right - bar0.left, 150);
  EXPECT_GT(CountIn(frame, bar0, kBar0), 150 * 10 * 9 / 10);
  const SRect bar1 = BoundsOf(Part("PromoItemTimeline1"));
  EXPECT_GT(CountIn(frame, bar1, kBar1), 300 * 10 * 9 / 10);
  const SRect today = BoundsOf(Part("IndicatorToday"));
  EXPECT_EQ(today.left - scale.left, 150) << "day 5 of 10";
  EXPECT_GT(CountIn(frame, today, kToday), 3 * 140 / 2);

  // The first tile selected: scaled up on the juggler, glowing, the details shown.
  m_stage->Lock();
  m_view->OnMessage(Part("PromoItem0"), 514, CTndVariant());
  m_stage->Unlock();
  m_tweens.AdvanceTime(200);
  const platform::gpu::SRgbaImage selected = Draw();
  ASSERT_NO_FATAL_FAILURE(WritePicture(selected, "promo_package_overlay_selected.png"));
  const SRect grown = BoundsOf(Banner(0));
  EXPECT_GT(grown.right - grown.left, 215) << "1.1 times its 200 pixels";
  EXPECT_GT(CountGlow(selected, grown, 6), 400) << "the glow around the selected banner";
  EXPECT_EQ(CountGlow(selected, second, 6), 0) << "no glow on the other";
  EXPECT_GT(CountIn(selected, BoundsOf(Part("ItemDetailsContainer")), SPixel{0x20, 0x23, 0x3A, 255}), 600 * 100);
  EXPECT_GT(CountIn(selected, BoundsOf(Part("ItemDetailsTimeline")), kBar0), 100);
  m_stage->Lock();
  m_view->Show(false);
  m_stage->RemoveChildren();
  m_stage->Unlock();
}

}  // namespace
