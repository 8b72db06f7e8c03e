#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/talmir_lobby_new_feature_info_balloon.h"
#include "app/lobby/talmir_lobby_slide_menu.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/lobby/hidden_records.h"
#include "tests/app/lobby/sdi_container_fixture.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 800;

// Pixels of the area within a few steps of the colour.
int32_t CountNear(const platform::gpu::SRgbaImage& image, const libvint::SRect& area, const SPixel& colour) {
  int32_t count = 0;
  for (int32_t y = std::max(0, area.top); y < std::min(image.height, area.bottom); ++y) {
    for (int32_t x = std::max(0, area.left); x < std::min(image.width, area.right); ++x) {
      const SPixel p = PixelAt(image, x, y);
      count += std::abs(p.r - colour.r) <= 3 && std::abs(p.g - colour.g) <= 3 && std::abs(p.b - colour.b) <= 3;
    }
  }
  return count;
}

// The asset set's lobby: its main layout and its modal items on one stage of
// 1280 x 800 drawn by the software renderer, with the English lobby texts,
// the container on the cash games page, the slide menu slid in and the
// balloon over the promotions button.
class LobbyMenusDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    MakeWindow(kWidth, kHeight, kWidth, kHeight);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/lobby-Desktop.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_assets = std::make_unique<libvint::CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) lists.SetKey(kind, *m_definitions.GetOrAdd(kind));
    ASSERT_TRUE(LoadAssetLists(lists));
    libvint::TndSetAssetsManagerOverride(m_assets.get());
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    const tndpokerlib::CTndStageLock lock(m_stage.get());
    lobbytest::AddLobbyLayers(*m_stage, m_creator, m_definitions);
    m_stage->RequestLayout();
  }
  void TearDown() override {
    m_container.reset();
    m_menu.reset();
    m_balloon.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    CAssetSetTest::TearDown();
  }
  static std::string PicturePath(const char* name) {
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    std::cout << name << ": " << path << "\n";
    return path;
  }
  libvint::SRect BoundsOf(const char* name) {
    libvint::SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }

  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CJuggler m_juggler;
  lobbytest::CJournal m_journal;
  CLobbySDIContainerChildViews m_childViews;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<CLobbySDIContainer> m_container;
  std::shared_ptr<CTalmirLobbySlideMenu> m_menu;
  std::shared_ptr<CTalmirLobbyNewFeatureInfoBalloon> m_balloon;
};

TEST_F(LobbyMenusDrawTest, DrawsTheMainMenuTheSlideMenuAndTheBalloon) {
  m_childViews.Set(2, [this] { return std::make_shared<lobbytest::CRecordingChildView>(2, m_journal, false); });
  SLobbySDIContainerContext context;
  context.userSettings = [this]() -> tndpokerlib::ITndCommonDBUserSettingsTable* { return &m_settings; };
  context.texts = [this] { return &m_texts; };
  context.creator = &m_creator;
  context.childViews = &m_childViews;
  m_container = std::make_shared<CLobbySDIContainer>(context);
  ASSERT_TRUE(m_container->Create(m_stage->FindObjectByNameShared("lobbyMainSDIContainer"), m_definitions));
  ASSERT_TRUE(m_container->Show(true));
  ASSERT_EQ(m_container->GetCurrentViewType(), 2);

  Frame();
  const platform::gpu::SRgbaImage mainMenu = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(PicturePath("lobby_main_menu.png"), mainMenu));
  // The current view's title in the selected gold, the next one's in grey
  // only (above the items' gold bars, shown while the view has its banner).
  const libvint::SRect strip = BoundsOf("lobbyMainSDIContainerMainMenu");
  const libvint::SRect first{strip.left, strip.top + 10, strip.left + 196, strip.top + 60};
  const libvint::SRect second{strip.left + 264, strip.top + 10, strip.left + 460, strip.top + 60};
  EXPECT_GT(CountNear(mainMenu, {strip.left, strip.top + 66, strip.left + 196, strip.top + 72}, {255, 193, 7}), 900);
  EXPECT_GT(CountNear(mainMenu, first, {255, 193, 7}), 60);
  EXPECT_EQ(CountNear(mainMenu, second, {255, 193, 7}), 0);
  EXPECT_GT(CountNear(mainMenu, second, {176, 176, 176}), 60);

  STalmirLobbySlideMenuContext menuContext;
  menuContext.texts = [this] { return &m_texts; };
  menuContext.appVersion = [] { return TTndString<char>("3.59.2"); };
  menuContext.creator = &m_creator;
  m_menu = std::make_shared<CTalmirLobbySlideMenu>(menuContext);
  m_menu->SetJuggler(&m_juggler);
  ASSERT_TRUE(m_menu->Create(m_stage->FindObjectByNameShared("lobbyMainSlideMenuContainer"), m_definitions));
  m_menu->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT,
                    jsontest::ParseJson(R"({"unreadMessages": 2})"));
  ASSERT_TRUE(m_menu->Show(true));
  m_juggler.AdvanceTime(300);
  ASSERT_TRUE(m_menu->IsShown());

  STalmirNewFeatureInfoBalloonContext balloonContext;
  balloonContext.appConfigValue = [](const TTndString<char>&, CTndVariant& out) {
    out = CTndVariant(true);
    return true;
  };
  balloonContext.userSettings = [this]() -> tndpokerlib::ITndCommonDBUserSettingsTable* { return &m_settings; };
  balloonContext.serverNow = [] { return int64_t{1711841400}; };
  m_balloon = std::make_shared<CTalmirLobbyNewFeatureInfoBalloon>(balloonContext);
  ASSERT_TRUE(m_balloon->Create(m_stage->FindObjectByNameShared("lobbyNewFeatureInfoBalloon"), m_definitions));
  ASSERT_TRUE(m_balloon->Show(true));
  Named("lobbyBottomBarButtonsContainer")->SetVisible(true);

  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(PicturePath("lobby_menus.png"), frame));

  // The slide menu's panel down the left edge, its white captions and the
  // unread highlight's red badge.
  const libvint::SRect menu = BoundsOf("lobbyMainSlideMenuContainer");
  EXPECT_EQ(menu.left, 0);
  EXPECT_GT(CountNear(frame, {0, 140, 28, kHeight}, {40, 44, 52}), 28 * 500);
  EXPECT_GT(CountNear(frame, {90, 140, 440, kHeight}, {255, 255, 255}), 300);
  EXPECT_GT(CountNear(frame, {400, 140, 480, kHeight}, {229, 57, 53}), 100);

  // The balloon's teal body just above the promotions button, centred on it.
  const libvint::SRect button = BoundsOf("lobbyOpenPromotionsButton");
  const libvint::SRect balloon = BoundsOf("lobbyNewFeatureInfoBalloon");
  EXPECT_EQ(balloon.bottom, button.top - 8);
  EXPECT_EQ((balloon.left + balloon.right) / 2, (button.left + button.right) / 2);
  EXPECT_GT(CountNear(frame, balloon, {0, 150, 136}), 400 * 96 / 2);
}

}  // namespace
