#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby_identity_create_view.h"
#include "libvint/core/device.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr SPixel kPanel{0x20, 0x28, 0x33, 255};
constexpr SPixel kSubmit{0x43, 0xA0, 0x47, 255};

CTndVariant ReadDefinition(const std::string& path) {
  const std::vector<uint8_t> bytes = mediatest::ReadFile(path);
  CTndObject definition;
  if (bytes.empty() || !definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())))
    return CTndVariant();
  return CTndVariant(definition.GetEntries());
}

// The lobby's identity page in a container page object that leaves a strip
// of 80 pixels above it, as the lobby's container does, on 800 x 600.
class LobbyIdentityWrapperDrawTest : public CAssetSetTest {
 protected:
  void TearDown() override {
    libvint::TndSetAssetsManagerOverride(nullptr);
    CAssetSetTest::TearDown();
  }
};

TEST_F(LobbyIdentityWrapperDrawTest, DrawsThePageInsideTheContainersPageObject) {
  MakeWindow(800, 600, 800, 600);
  CTndVariant definitions = ReadDefinition(AssetPath("lobby/identityViews.rdf.bin"));
  CTndVariant lobby = ReadDefinition(AssetPath("lobby/lobby-Desktop.rdf.bin"));
  CTndVariant* page = nullptr;
  ASSERT_TRUE(lobby.TryGet("lobbyIdentityCreateViewLandscape", &page)) << "build the assets target first";
  definitions.SetKey("lobbyIdentityCreateViewLandscape", CTndVariant().DeepCopyFrom(*page));
  m_assets = std::make_unique<libvint::CAssetsManager>();
  ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
  CTndVariant lists(TndVariantMap{});
  lists.SetKey("fonts", *definitions.GetOrAdd("fonts"));
  ASSERT_TRUE(LoadAssetLists(lists));
  libvint::TndSetAssetsManagerOverride(m_assets.get());
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  libvint::RegisterWidgetCreators(creator);
  libvint::RegisterListViewCreators(creator);
  tndpokerlib::TndRegisterPokerControlTypes(creator);

  tndpokerlib::testing::CDataStoreHarness harness;
  tndpokerlib::CTalmirDB store(harness.Context());
  auto container = std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  container->store = &store;
  {
    tndpokerlib::testing::CInstalledLobbyContainer installed(container);
    store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                    tndpokerlib::testing::ServerMessage(
                        R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["Player One", 1],
                            [["Player One", 1]], 0, 0, [[]], [[1, 2, 3, 4], [], [], []], [], [2, 0]]}})"));
    ASSERT_TRUE(harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED;
    }));
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
    std::shared_ptr<libvint::CDisplayObject> pageView = creator.CreateFromDefinition(tndpokerlib::testing::ParseJson(
        R"({"type": "framelayout", "name": "lobbyMainSDIContainerPageView", "layout_width": "match_parent",
                "layout_height": "match_parent", "layout_marginTop": 80})"));
    m_stage->AddChild(pageView);
    CTalmirLobbyIdentityCreateView view;
    view.SetCreator(&creator);
    view.SetViewCreationData(
        tndpokerlib::testing::ParseJson(R"({"pageContainerDefPrefix": "lobbyIdentityCreateView"})"));
    ASSERT_TRUE(view.Create(pageView, definitions));
    view.GetGridProvider()->SetCreator(&creator);
    view.SeedRandom(3);
    m_stage->Lock();
    ASSERT_TRUE(view.Show(true));
    m_stage->Unlock();
    m_stage->RequestLayout();
    Frame();
    const platform::gpu::SRgbaImage frame = Frame();
    const std::string picture = (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() /
                                 "lobby_identity_create_page.png")
                                    .string();
    ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << "lobby_identity_create_page.png: " << picture << "\n";

    EXPECT_EQ(CountIn(frame, {0, 0, 800, 80}, kPanel), 0) << "nothing above the page object";
    EXPECT_GT(CountIn(frame, {0, 80, 800, 120}, kPanel), 800 * 38) << "the page fills its parent";
    libvint::SRect submit;
    Named("lobbyIdentityCreateViewButtonSubmit")->GetBounds(nullptr, submit);
    EXPECT_EQ(submit.bottom, 600 - 40) << "placed in the page, against the parent's bottom";
    EXPECT_GT(CountIn(frame, submit, kSubmit), (submit.right - submit.left) * (submit.bottom - submit.top) * 9 / 10);
    m_stage->Lock();
    view.Show(false);
    m_stage->RemoveChildren();
    m_stage->Unlock();
  }
}

}  // namespace
