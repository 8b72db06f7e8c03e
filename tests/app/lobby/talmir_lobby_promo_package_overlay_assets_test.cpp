#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/lobby/talmir_lobby_promo_package_overlay_view.h"
#include "libvint/animation/juggler.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/app/lobby/promo_package_doubles.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using lobbytest::kPackageStart;
constexpr const char* kGroup = "promoPackageOverlay";
constexpr const char* kBanner = "lobby/promoBountyLandscape";

// The overlay on the engine's main window with the real assets manager and
// the real cached-assets loader (the asset set's PNG files), a package
// service and a hub of the test's, and jugglers the test drives for the
// delayed loads and unloads and for the tweens.
class PromoPackageOverlayAssetsTest : public mediatest::CMediaEngineTest {
 protected:
  void SetUp() override {
    CMediaEngineTest::SetUp();
    m_definitions = lobbytest::PromoPackageDefinitions();
    ASSERT_EQ(m_definitions.GetType(), CTndVariant::TYPE_MAP) << "build the assets target first";
    lobbytest::FillPackage(*m_packages, m_definitions, kPackageStart);
    auto* container = tndpokerlib::TndGetPokerServiceContainer().get();
    ASSERT_TRUE(container->RegisterService(tndpokerlib::kPromotionsPackageServiceGuid, m_packages));
    ASSERT_TRUE(container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    tndpokerlib::TndForgetLobbyHelperLookups();
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    m_stage->Lock();
    m_parent = m_creator.CreateFromDefinition(tndpokerlib::testing::ParseJson(
        R"({"type": "framelayout", "name": "lobbyMainSDIContainerPageView", "layout_width": "match_parent",
            "layout_height": "match_parent"})"));
    m_stage->AddChild(m_parent);
    m_stage->Unlock();
    m_view = std::make_shared<CTalmirLobbyPromoPackageOverlayView>();
    m_view->SetCreator(&m_creator);
    m_view->SetJugglers(&m_tweens, &m_delays);
    CTndVariant* creation = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("promoPackageOverlayCreationData", &creation));
    m_view->SetViewCreationData(*creation);
    ASSERT_TRUE(m_view->Create(m_parent, m_definitions));
  }
  void TearDown() override {
    m_view.reset();
    tndpokerlib::TndForgetLobbyHelperLookups();
    CMediaEngineTest::TearDown();
  }

  bool Show(bool show) { return m_view->Show(show); }
  // Runs the main loop until the view's load ended, handing the view the
  // assets manager's answer as the lobby window would.
  bool WaitForLoad() {
    const bool ended = PassUntil([&] {
      for (const auto& message : m_recorder->Of(4099)) {
        if (m_view->OnMessage(nullptr, 4099, message.data) == 0) return true;
      }
      return !m_view->IsLoadingAssets();
    });
    return ended && !m_view->IsLoadingAssets();
  }
  bool GroupLoaded() { return Assets()->GetTexture(kBanner) != nullptr; }
  bool FirstBannerHasItsTexture() {
    const libvint::IDisplayObject* tile = m_stage->FindObjectByName("promoPackageOverlayPromoItem0");
    if (tile == nullptr) return false;
    const auto banner = std::dynamic_pointer_cast<libvint::CImage>(libvint::TndGetChildByIndexPath(tile, "0"));
    return banner != nullptr && banner->GetTexture() != nullptr &&
           banner->GetTexture() == Assets()->GetTexture(kBanner);
  }
  bool WaitForGroupGone() {
    return PassUntil([&] { return !Assets()->IsLoading() && !Assets()->HasGroupResources(kGroup); }) && !GroupLoaded();
  }
  size_t Loads() { return m_recorder->Of(4099).size(); }

  CTndVariant m_definitions;
  std::shared_ptr<lobbytest::CPackageServiceDouble> m_packages = std::make_shared<lobbytest::CPackageServiceDouble>();
  std::shared_ptr<lobbytest::CHubDouble> m_hub = std::make_shared<lobbytest::CHubDouble>();
  libvint::CDisplayObjectsCreator m_creator;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
  libvint::CJuggler m_tweens;
  libvint::CJuggler m_delays;
  std::shared_ptr<CTalmirLobbyPromoPackageOverlayView> m_view;
};

TEST_F(PromoPackageOverlayAssetsTest, TheGroupLoadsOnceAndOutlivesAShowWithinTheUnloadDelay) {
  ASSERT_TRUE(Show(true));
  ASSERT_TRUE(m_view->IsLoadingAssets());
  ASSERT_TRUE(WaitForLoad());
  EXPECT_TRUE(GroupLoaded());
  EXPECT_TRUE(FirstBannerHasItsTexture()) << "the tiles show the group's textures";
  EXPECT_TRUE(Assets()->HasGroupResources(kGroup)) << "the textures carry the view's group";
  EXPECT_EQ(Loads(), 1u);

  ASSERT_TRUE(Show(false));
  EXPECT_TRUE(m_view->HasPendingDelayedCall()) << "\"delayAssetsUnloading\" 3: the unload waits";
  m_delays.AdvanceTime(2900);
  EXPECT_TRUE(GroupLoaded());
  ASSERT_TRUE(Show(true));
  EXPECT_FALSE(m_view->HasPendingDelayedCall()) << "showing again dropped the unload";
  EXPECT_FALSE(m_view->IsLoadingAssets()) << "and started no new load";
  m_delays.AdvanceTime(10000);
  EXPECT_TRUE(GroupLoaded());
  EXPECT_EQ(Loads(), 1u);

  // A logout keeps the group when the properties say so.
  ASSERT_TRUE(Show(false));
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(m_view->HasPendingDelayedCall());
  m_delays.AdvanceTime(10000);
  EXPECT_TRUE(GroupLoaded());
  ASSERT_TRUE(Show(true));
  ASSERT_TRUE(Show(false));
  m_delays.AdvanceTime(2999);
  EXPECT_TRUE(GroupLoaded());
  m_delays.AdvanceTime(1);
  EXPECT_TRUE(WaitForGroupGone()) << "the delay ran out";
  EXPECT_TRUE(m_view->GetAssetGroupName().empty()) << "the asset configuration went with it";
}

TEST_F(PromoPackageOverlayAssetsTest, AnotherMonetaryAnswerReloadsTheGroupHalfASecondLater) {
  ASSERT_TRUE(Show(true));
  ASSERT_TRUE(WaitForLoad());
  ASSERT_TRUE(Show(false));
  m_hub->monetary = false;
  ASSERT_TRUE(Show(true));
  EXPECT_TRUE(WaitForGroupGone()) << "unloaded at once";
  EXPECT_FALSE(m_view->IsLoadingAssets());
  m_delays.AdvanceTime(499);
  EXPECT_FALSE(m_view->IsLoadingAssets());
  m_delays.AdvanceTime(1);
  EXPECT_TRUE(m_view->IsLoadingAssets()) << "loaded again 500 ms later";
  ASSERT_TRUE(WaitForLoad());
  EXPECT_TRUE(GroupLoaded());
  EXPECT_EQ(Loads(), 2u);

  // Textures the assets manager holds already are not asked for again.
  auto second = std::make_shared<CTalmirLobbyPromoPackageOverlayView>();
  second->SetCreator(&m_creator);
  second->SetJugglers(&m_tweens, &m_delays);
  CTndVariant* creation = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("promoPackageOverlayCreationData", &creation));
  second->SetViewCreationData(*creation);
  ASSERT_TRUE(second->Create(m_parent, m_definitions));
  ASSERT_TRUE(second->Show(true));
  EXPECT_FALSE(second->IsLoadingAssets());
  second->Show(false);
}

TEST_F(PromoPackageOverlayAssetsTest, APackageChangeWhileShownReadsTheNewProperties) {
  ASSERT_TRUE(Show(true));
  ASSERT_TRUE(WaitForLoad());
  auto* header = dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByName("promoPackageOverlayTextHeader"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetText(), "Winter package");

  CTndVariant* properties = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("promoPackageOverlayPackageProperties", &properties));
  CTndVariant next;
  next.DeepCopyFrom(*properties);
  next.SetKey("textTextFieldHeader", "Spring package");
  lobbytest::PlaceTextureFiles(next);
  m_packages->Replace("lobbyOverlay", next);  // the records the view read before are gone
  m_stage->Lock();
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMO_PACKAGE_CHANGED, CTndVariant());
  m_stage->Unlock();
  EXPECT_EQ(header->GetText(), "Spring package");
  EXPECT_EQ(m_view->GetAssetGroupName(), kGroup) << "the asset configuration was read again";
  ASSERT_TRUE(WaitForLoad());
  EXPECT_TRUE(GroupLoaded()) << "the group dropped with the old package came back";
}

}  // namespace
