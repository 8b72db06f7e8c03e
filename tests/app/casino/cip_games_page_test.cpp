#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/casino/cip_game_icon_loader.h"
#include "app/casino/cip_lobby_view.h"
#include "app/casino/cip_lobby_view_generic_games_page.h"
#include "app/casino/cip_lobby_view_generic_games_page_games_list_data_provider.h"
#include "app/casino/cip_web_game.h"
#include "app/shell/talmir_registrations.h"
#include "foundation/record_members.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/tree_lock.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/pager_strip.h"
#include "platform/gpu/png_writer.h"
#include "tests/browser/web_view_window_harness.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/casino/poker_cip_service.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::testing::CDataStoreHarness;
using tndpokerlib::testing::ParseJson;

// The double's icon colours (ICON_COLOURS of tools/operatord/casino.py).
constexpr uint32_t kStarfruit = 0xE04040FF;
constexpr uint32_t kGoldrush = 0xE0B020FF;
constexpr uint32_t kRoulette = 0x30A050FF;
constexpr uint32_t kNewLabel = 0xF0F0F0FF;
constexpr int32_t kPageWidth = 400;
constexpr int32_t kPageHeight = 300;

// A page of one first-row cell and rows of two cells, 120 x 80 each: the
// icon (64 x 64) at the cell's left, the "new" label (16 x 16) at its top
// right and the free spins below the label.
constexpr const char* kDefinition = R"({
  "casinoPageLandscape": {
    "type": "framelayout", "name": "casinoPage", "layout_width": "match_parent", "layout_height": "match_parent",
    "children": [
      { "type": "listview", "name": "casinoPageGamesListView", "orientation": "vertical",
        "layout_width": "match_parent", "layout_height": "match_parent" }
    ]
  },
  "casinoGamesDataProviderConfig": {
    "assetsLocationPath": "ICONS",
    "itemsInFirstRow": [1, 1], "itemsInNormalRow": [2, 2],
    "childrenPatterns": { "landscape": { "iconGame": "0", "iconNewLabel": "1", "containerFreeSpins": "2",
                                         "textFreeSpinsCount": "2/0", "textGameName": "3",
                                         "firstRowItems": ["0"] } }
  },
  "casinoGamesFirstRowItemLandscape": {
    "type": "framelayout", "layout_width": "match_parent", "layout_height": 80,
    "children": [ CELL ]
  },
  "casinoGamesItemLandscape": {
    "type": "linearlayout", "orientation": "horizontal", "layout_width": "match_parent", "layout_height": 80,
    "children": [ CELL, CELL ]
  }
})";
constexpr const char* kCell = R"({
  "type": "framelayout", "layout_width": 120, "layout_height": 80,
  "children": [
    { "type": "image", "scaletype": "fitxy", "layout_width": 64, "layout_height": 64, "layout_gravity": "left|top" },
    { "type": "image", "scaletype": "fitxy", "layout_width": 16, "layout_height": 16, "layout_gravity": "right|top" },
    { "type": "framelayout", "layout_width": 40, "layout_height": 20, "layout_gravity": "right|bottom",
      "children": [ { "type": "text", "layout_width": "match_parent", "layout_height": "match_parent" } ] },
    { "type": "text", "layout_width": 100, "layout_height": 12, "layout_gravity": "left|bottom" }
  ]
})";

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// The ids of the messages a window received.
class CMessageIds : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    const std::lock_guard hold(m_lock);
    m_ids.push_back(id);
    return -1;
  }
  bool Has(uint32_t id) {
    const std::lock_guard hold(m_lock);
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
  }

 private:
  std::mutex m_lock;
  std::vector<uint32_t> m_ids;
};

// A category page of the casino lobby on the main window, with the real
// casino service fed by the operator double's list, the real cached-files
// service on a temporary cache fetching the double's icons, the engine's
// assets manager, and the web game registered so that a click launches it.
class CIPGamesPageTest : public CWebViewWindowTest {
 protected:
  void SetUp() override {
    CWebViewWindowTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    m_window->SetClientSize(kPageWidth, kPageHeight);
    m_stage->Lock();
    m_stage->SetViewportRect({0, 0, kPageWidth, kPageHeight});
    m_stage->SetSize(kPageWidth, kPageHeight);
    TalmirRegisterDisplayObjectTypes(*m_boss->GetDisplayObjectsCreator());
    m_parent = m_boss->GetDisplayObjectsCreator()->CreateFromDefinition(ParseJson(
        R"({"type": "framelayout", "name": "casinoPages", "layout_width": "match_parent", "layout_height": "match_parent"})"));
    ASSERT_TRUE(m_parent);
    m_stage->AddChild(m_parent, true);
    m_stage->Unlock();
    m_modules = m_boss->GetGameModulesManager();
    // The lobby's stage: a launched game gets a window of its own.
    m_stage->SetInUse(true);

    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(R"({"status": "ok", "xmpp": {"username": "p77", "password": "T0K3N"}})"));
    CTndVariant link;
    link.SetString(m_double.Url("/"));
    tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(), tndpokerlib::kAppConfigTableGuid)
        ->SetValue("pokercapi", link);

    CTndVariant section;
    section.SetKey("folder", m_cacheFolder.Path());
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndCachedFilesService::kConfigSection, section);
    ASSERT_TRUE(m_files->Init(configuration));

    tndpokerlib::STndTableServicesContext context;
    context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(m_store.get()); };
    context.poster = &m_poster;
    context.mainWindow = [this] { return m_window; };
    context.gameModules = [this] { return m_modules; };
    context.findService = [this](const char* guid) -> tndpokerlib::ITndPokerLibService* {
      return std::string(guid) == tndpokerlib::kHttpListenerPoolServiceGuid ? m_pool.get() : nullptr;
    };
    m_casino = std::make_shared<tndpokerlib::CTndPokerCIPService>(context, [] { return TTndString<char>("x"); });
    ASSERT_TRUE(m_casino->Init(ParseJson(R"({"cipService": {"webGameModuleName": "tndCIPWebGame"}})")));
    m_casino->Start();
    ASSERT_TRUE(m_poster.WaitFor([](const tndpokerlib::testing::SPosted& post) {
      return post.id == tndpokerlib::VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED;
    }));

    SCIPWebGameContext game;
    game.store = context.store;
    game.httpPool = [this] { return static_cast<tndpokerlib::IHttpListenerPoolService*>(m_pool.get()); };
    game.definitionPath = platform::folders::ExecutableDirectory() + "/assets/cip/cipWEBGame.rdf.bin";
    m_modules->RegisterGameModule(CTndCIPWebGame::kModuleName, [game] { return new CTndCIPWebGame(game); });

    m_services.casino = [this] { return static_cast<tndpokerlib::ITndPokerCIPService*>(m_casino.get()); };
    m_services.files = [this] { return static_cast<tndpokerlib::ITndCachedFilesService*>(m_files.get()); };
    m_services.juggler = [this] { return m_window->GetJuggler(); };
    m_definition = ParseJson(Replace(Replace(kDefinition, "CELL", kCell), "ICONS", m_double.Url("/casino/icons")));
    m_window->AddMessageCallback(m_runner);
  }
  void TearDown() override {
    if (m_window != nullptr) m_window->RemoveMessageCallback(m_runner);
    {
      const libvint::CTreeLock lock(*m_stage);
      m_pages.clear();
    }
    m_modules->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    PassUntil([&] { return m_modules->GetGameModulesCount() == 0; });
    m_modules->UnregisterGameModule(CTndCIPWebGame::kModuleName);
    m_casino->Shutdown();
    m_casino.reset();
    m_files->Shutdown();
    m_pool->Shutdown();
    PassUntil([&] { return !Assets()->IsLoading(); });
    CWebViewWindowTest::TearDown();
    m_store.reset();
  }

  libvint::CAssetsManager* Assets() { return libvint::TndFindAssetsManager(); }
  static void SavePicture(const platform::CHeadlessWindowSystem::SFrame& frame, const char* file) {
    const platform::gpu::SRgbaImage image{frame.width, frame.height, frame.rgba};
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(path, image));
  }
  CCIPLobbyViewGenericGamesPage* NewPage(const std::string& providerPrefix = "casinoGames") {
    auto page = std::make_shared<CCIPLobbyViewGenericGamesPage>(m_services);
    CTndVariant data;
    data.SetKey("pageContainerDefPrefix", "casinoPage");
    data.SetKey("gamesListDataProviderPrefix", providerPrefix.c_str());
    page->SetPageData(data);
    const libvint::CTreeLock lock(*m_stage);
    if (!page->Create(m_parent, m_definition)) return nullptr;
    // The lobby view hands its pages the window's messages.
    m_window->AddMessageCallback(page);
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
  }
  // The call made on the window's message thread, where the lobby drives
  // its pages, once it has run.
  void OnWindow(std::function<void()> call) {
    EXPECT_TRUE(m_runner->Run(*m_window, std::move(call))) << "the window never ran the call";
  }
  // A value read under the stage's lock, under which the window's thread
  // changes the pages.
  template <class TRead>
  auto Locked(TRead read) {
    const libvint::CTreeLock lock(*m_stage);
    return read();
  }
  void ShowCategory(CCIPLobbyViewGenericGamesPage& page, const char* category, bool show = true) {
    CTndVariant data;
    data.SetKey("gamesCategory", category);
    OnWindow([&] {
      const libvint::CTreeLock lock(*m_stage);
      page.SetPageShowData(data);
      page.Show(show);
    });
  }
  // Frees the icons' group as the casino lobby does when it hides; a texture
  // loading meanwhile holds the removal until its request ends.
  void FreeIconGroup() {
    Assets()->RemoveGroupResourcesByName(CCIPGameIconLoader::kAssetGroup, true);
    EXPECT_TRUE(PassUntil([&] { return !Assets()->HasGroupResources(CCIPGameIconLoader::kAssetGroup); }));
  }
  // Waits on this thread without passing frames, so that no event the
  // assets manager raises at a frame is told meanwhile.
  static bool WaitWithoutFrames(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }
  size_t IconRequests(const std::string& file) {
    return ParseJson(m_double.Received("kind=http&path=/casino/icons/" + file, 0, 0)).Count();
  }
  // Passes until the cached-files service answered a file asked after
  // everything before it: its downloads run one after another.
  bool PassUntilDownloadsDone() {
    std::atomic<bool> answered{false};
    tndpokerlib::STndRequestedCachedFile file;
    file.file = m_double.Url("/casino/icons/cip_gameicon_lobby_home_blackjack.png?after=") + std::to_string(++m_probes);
    if (!m_files->RequestFile(file, [&](const tndpokerlib::STndRequestedCachedFileDataResponse&) { answered = true; }))
      return false;
    return PassUntil([&] { return answered.load(); });
  }

  COperatorDouble m_double{{"--casino"}};
  CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  tndpokerlib::testing::CRecordingPoster m_poster;
  std::shared_ptr<tndpokerlib::CHttpListenerPoolService> m_pool =
      std::make_shared<tndpokerlib::CHttpListenerPoolService>();
  CTempDir m_cacheFolder;
  std::shared_ptr<tndpokerlib::CTndCachedFilesService> m_files =
      std::make_shared<tndpokerlib::CTndCachedFilesService>();
  std::shared_ptr<tndpokerlib::CTndPokerCIPService> m_casino;
  libvint::CGameModulesManager* m_modules = nullptr;
  SCIPLobbyServices m_services;
  CTndVariant m_definition;
  std::shared_ptr<libvint::CDisplayObject> m_parent;
  std::vector<std::shared_ptr<CCIPLobbyViewGenericGamesPage>> m_pages;
  std::shared_ptr<libvint_test::CWindowRunner> m_runner = std::make_shared<libvint_test::CWindowRunner>();
  int m_probes = 0;
};

// The home category's three games: the first in the first row with its home
// icon and "new" label, the other two in the second row with their category
// icons, each file asked once; a click on a cell launches its game, whose
// launcher request reaches the double.
TEST_F(CIPGamesPageTest, TheCategoryShowsItsIconsFromTheDoubleAndACellLaunchesItsGame) {
  CCIPLobbyViewGenericGamesPage* page = NewPage();
  ASSERT_NE(page, nullptr);
  ShowCategory(*page, "home");
  ASSERT_EQ(page->GetGames().size(), 3u);
  EXPECT_EQ(page->GetProvider()->GetCount(), 2);
  ASSERT_TRUE(PassUntilPixel(32, 32, kStarfruit));
  EXPECT_TRUE(PassUntilPixel(32, 80 + 32, kGoldrush));
  EXPECT_TRUE(PassUntilPixel(120 + 32, 80 + 32, kRoulette));
  EXPECT_TRUE(PassUntilPixel(120 - 8, 8, kNewLabel)) << "starfruit is new";
  SavePicture(Frame(), "cip_games_page.png");
  EXPECT_NE(PixelAt(Frame(), 120 + 120 - 8, 80 + 8), kNewLabel) << "roulette is not";
  EXPECT_TRUE(Assets()->GetTexture("iconCipLobbyHome-starfruit"));
  EXPECT_TRUE(Assets()->GetTexture("iconCipLobbyCategory-goldrush"));
  EXPECT_EQ(IconRequests("cip_gameicon_lobby_home_starfruit.png"), 1u);
  EXPECT_EQ(IconRequests("cip_gameicon_lobby_category_goldrush.png"), 1u);
  EXPECT_EQ(IconRequests("cip_gameicon_lobby_category_starfruit.png"), 0u);

  const auto messages = std::make_shared<CMessageIds>();
  m_window->AddMessageCallback(messages);
  m_system.InjectPointerMove(m_window->GetNativeHandle(), {120 + 60, 80 + 70});
  m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, true);
  ASSERT_TRUE(PassUntil([&] { return messages->Has(513); }));
  m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, false);
  ASSERT_TRUE(PassUntil([&] { return messages->Has(libvint::CListView::kMessageSelectedItemClicked); }));
  const CTndVariant launches = ParseJson(m_double.Received("kind=http&path=/poker/token/getcipgamelauncher", 1));
  ASSERT_EQ(launches.Count(), 1u);
  EXPECT_NE(TndRecord::Text(TndRecord::Member(TndRecord::Element(launches, 0), "body")).find(R"("gameid":"roulette")"),
            std::string::npos);

  // A list or free-spins update reaches every page: none takes it.
  int32_t taken = 0;
  OnWindow(
      [&] { taken = page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED, CTndVariant()); });
  EXPECT_EQ(taken, -1);
}

// Shown again after the asset group was freed, the icons are asked again and
// the cached-files service revalidates its copy with the double.
TEST_F(CIPGamesPageTest, ShownAgainAfterTheGroupWasFreedTheIconsAreAskedAgain) {
  CCIPLobbyViewGenericGamesPage* page = NewPage();
  ASSERT_NE(page, nullptr);
  ShowCategory(*page, "table");
  ASSERT_TRUE(PassUntilPixel(32, 32, kRoulette));
  ShowCategory(*page, "table", false);
  EXPECT_TRUE(page->GetGames().empty());
  FreeIconGroup();
  EXPECT_FALSE(Assets()->GetTexture("iconCipLobbyHome-roulette"));
  ASSERT_TRUE(PassUntil([&] { return PixelAt(Frame(), 32, 32) != kRoulette; })) << "hidden";
  const auto loader = page->GetProvider()->GetIconLoader();
  const size_t asked = loader->GetRequestedFileCount();
  ShowCategory(*page, "table");
  ASSERT_TRUE(PassUntilPixel(32, 32, kRoulette));
  EXPECT_GE(loader->GetRequestedFileCount(), asked + 2) << "both icons again";
  EXPECT_EQ(IconRequests("cip_gameicon_lobby_home_roulette.png"), 2u) << "the cache revalidates its copy";
}

// A cell recycled for another game while its first icon downloads takes
// only the second icon; two images of one texture share one download.
TEST_F(CIPGamesPageTest, ARecycledImageTakesNoLateTextureAndOneFileServesTwoImages) {
  CCIPGameIconLoader::SContext context;
  context.files = m_files.get();
  context.assets = Assets();
  context.juggler = [this] { return m_window->GetJuggler(); };
  context.stage = [this] { return m_stage->shared_from_this(); };
  const auto loader = CCIPGameIconLoader::Create(context, m_double.Url("/casino/icons/"));
  ASSERT_TRUE(loader);
  const auto recycled = std::make_shared<libvint::CImage>();
  const auto first = std::make_shared<libvint::CImage>();
  const auto second = std::make_shared<libvint::CImage>();
  {
    const libvint::CTreeLock lock(*m_stage);
    loader->LoadGameIcon("goldrush", true, recycled);
    loader->LoadGameIcon("blackjack", true, recycled);
    loader->LoadGameIcon("starfruit", true, first);
    loader->LoadGameIcon("starfruit", true, second);
    loader->LoadGameIcon("../../etc/passwd", true, second);
    loader->LoadGameIcon("starfruit", true, second);
  }
  EXPECT_EQ(loader->GetRequestedFileCount(), 3u) << "the bad name asks for nothing";
  ASSERT_TRUE(PassUntil([&] { return recycled->GetTexture() && first->GetTexture() && second->GetTexture(); }));
  ASSERT_TRUE(PassUntil([&] { return loader->GetPendingCount() == 0 && loader->GetInFlightCount() == 0; }));
  EXPECT_EQ(recycled->GetTexture(), Assets()->GetTexture("iconCipLobbyCategory-blackjack"));
  EXPECT_EQ(first->GetTexture(), second->GetTexture());
  EXPECT_EQ(IconRequests("cip_gameicon_lobby_category_starfruit.png"), 1u);
}

// Hidden while an icon's texture loads, then freed with the group: the icon
// asked again is fetched anew and reaches its image, although the end of the
// load left behind is no longer awaited.
TEST_F(CIPGamesPageTest, AnIconAskedAgainAfterItsLoadWasLeftIsFetchedAnew) {
  CCIPGameIconLoader::SContext context;
  context.files = m_files.get();
  context.assets = Assets();
  context.juggler = [this] { return m_window->GetJuggler(); };
  context.stage = [this] { return m_stage->shared_from_this(); };
  const auto loader = CCIPGameIconLoader::Create(context, m_double.Url("/casino/icons/"));
  ASSERT_TRUE(loader);
  const auto first = std::make_shared<libvint::CImage>();
  {
    const libvint::CTreeLock lock(*m_stage);
    loader->LoadGameIcon("blackjack", true, first);
  }
  // The download's answer starts the texture load on the service's thread;
  // its end is told at a frame, and none passes before the page hides.
  ASSERT_TRUE(WaitWithoutFrames([&] { return loader->GetInFlightCount() == 1; }));
  loader->ReleaseIconRequests();
  FreeIconGroup();
  const auto second = std::make_shared<libvint::CImage>();
  {
    const libvint::CTreeLock lock(*m_stage);
    loader->LoadGameIcon("blackjack", true, second);
  }
  EXPECT_TRUE(PassUntil([&] { return second->GetTexture() != nullptr; }));
  EXPECT_EQ(loader->GetRequestedFileCount(), 2u);
  EXPECT_EQ(IconRequests("cip_gameicon_lobby_category_blackjack.png"), 2u);
}

// Hidden and deleted while its icons download: the answers find nothing to
// touch (AddressSanitizer watches).
TEST_F(CIPGamesPageTest, APageGoneWhileItsIconsDownloadLeavesNothingBehind) {
  CCIPLobbyViewGenericGamesPage* page = NewPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(m_double.FailNext("/casino/icons/cip_gameicon_lobby_home_goldrush.png", 404, 1, "gone"));
  ShowCategory(*page, "slots");
  ASSERT_EQ(page->GetGames().size(), 2u);
  ShowCategory(*page, "slots", false);
  {
    const libvint::CTreeLock lock(*m_stage);
    m_pages.clear();
  }
  ASSERT_TRUE(PassUntilDownloadsDone());
  EXPECT_TRUE(PassUntil([&] { return !Assets()->IsLoading(); }));
}

// Configurations the grid refuses: an icon location that is no web address
// or too short, and rows without cells.
TEST_F(CIPGamesPageTest, TheGridRefusesUnusableConfigurations) {
  struct SCase {
    const char* name;
    const char* key;
    const char* json;
  };
  const SCase cases[] = {
      {"a file location", "assetsLocationPath", R"("file:///etc/casino/")"},
      {"a short location", "assetsLocationPath", R"("http://a")"},
      {"no cell in a row", "itemsInNormalRow", "[0, 0]"},
      {"a negative first row", "itemsInFirstRow", "[-1, -1]"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTndVariant definition;
    definition.DeepCopyFrom(m_definition);
    const CTndVariant value = TndRecord::Member(ParseJson(std::string(R"({"value": )") + c.json + "}"), "value");
    definition.GetOrAdd("casinoGamesDataProviderConfig")->SetKey(c.key, value);
    CCIPLobbyViewGenericGamesPageGamesListDataProvider provider({m_files.get(), Assets(), nullptr, nullptr});
    EXPECT_FALSE(provider.LoadConfiguration(definition, "casinoGames"));
  }
  EXPECT_EQ(NewPage("missingGames"), nullptr);
}

}  // namespace

namespace {

// The casino lobby over the same services: its layout (header, strip, page
// switch), its strip's tabs and the entries a configuration may hold.
constexpr const char* kLobbyDefinition = R"({
  "casinoViewLandscape": {
    "type": "framelayout", "name": "casinoView", "layout_width": "match_parent", "layout_height": "match_parent",
    "children": [
      { "type": "framelayout", "name": "casinoViewButtonClose", "touchable": true, "layout_width": 20,
        "layout_height": 20, "layout_gravity": "right|top" },
      { "type": "pagerstrip", "name": "casinoViewPagesSelector", "orientation": "horizontal",
        "layout_width": "match_parent", "layout_height": 20, "layout_gravity": "left|top", "layout_marginTop": 20 },
      { "type": "pageswitch", "name": "casinoViewPageSwitch", "pageChangeTime": 0,
        "layout_width": "match_parent", "layout_height": "match_parent", "layout_marginTop": 40 }
    ]
  },
  "defCIPLobbyViewPagerStripDataProviderConfig": { "childrenPatterns": { "landscape": { "text": "0" } } },
  "defCIPLobbyViewPagerStripDataProviderItemLandscape": {
    "type": "framelayout", "layout_width": 100, "layout_height": 20,
    "children": [ { "type": "text", "layout_width": "match_parent", "layout_height": "match_parent" } ]
  }
})";

class CIPLobbyViewTest : public CIPGamesPageTest {
 protected:
  void SetUp() override {
    CIPGamesPageTest::SetUp();
    const CTndVariant lobby = ParseJson(kLobbyDefinition);
    for (const auto& [key, value] : lobby.GetMap()) m_definition.SetKey(key.c_str(), *value);
    m_services.filtersPass = [](const CTndVariant& filters) { return TndRecord::Text(filters) != "never"; };
    m_services.openLink = [this](const TTndString<char>& link) {
      const std::lock_guard hold(m_linksLock);
      m_links.push_back(link.c_str());
      return true;
    };
    m_services.text = [](const TTndString<char>& id) { return TTndString<char>("text of ") + id; };
  }
  void TearDown() override {
    {
      const libvint::CTreeLock lock(*m_stage);
      m_views.clear();
    }
    CIPGamesPageTest::TearDown();
  }
  // A lobby view over the entries (a JSON array).
  CCIPLobbyView* NewView(const std::string& entries) {
    m_definition.SetKey("casinoSetup", ParseJson(R"({"supportedCategories": )" + entries + "}"));
    auto view = std::make_shared<CCIPLobbyView>(m_services);
    view->SetViewCreationData(
        ParseJson(R"({"pageContainerDefPrefix": "casinoView", "pagesSetupDataSectionId": "casinoSetup"})"));
    const libvint::CTreeLock lock(*m_stage);
    if (!view->Create(m_parent, m_definition)) return nullptr;
    m_window->AddMessageCallback(view);
    m_views.push_back(view);
    return view.get();
  }
  bool Show(CCIPLobbyView& view, bool show) {
    bool shown = false;
    OnWindow([&] {
      const libvint::CTreeLock lock(*m_stage);
      shown = view.Show(show);
    });
    return shown;
  }
  int32_t Deliver(CCIPLobbyView& view, libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
    int32_t result = 0;
    OnWindow([&] { result = view.OnMessage(sender, id, data); });
    return result;
  }
  // The links opened, on the window's thread.
  std::vector<std::string> Links() {
    const std::lock_guard hold(m_linksLock);
    return m_links;
  }

  std::vector<std::shared_ptr<CCIPLobbyView>> m_views;
  std::mutex m_linksLock;
  std::vector<std::string> m_links;
};

std::string PageData() {
  return R"({"pageContainerDefPrefix": "casinoPage", "gamesListDataProviderPrefix": "casinoGames"})";
}

// Entries: games pages of the casino's categories ("pageType" as a number or
// a numeric text) and link entries with a link id are kept in order; other
// types, unknown categories, failing filters and links without an id go.
// The strip shows them all, the page switch the games pages; a strip click
// outside the entries does nothing, one on a link opens it and keeps the
// page; hiding forgets the page and frees the icons; a disconnection
// rebuilds the entries at the next show.
TEST_F(CIPLobbyViewTest, EntriesAreCheckedPagesShowTheirCategoriesAndLinksOpen) {
  CCIPLobbyView* view = NewView(R"([
    {"pageType": 2, "category": "home", "menuTitleLangId": "casino.home", "pageCreationData": )" +
                                PageData() + R"(},
    {"pageType": "2", "category": "slots", "pageCreationData": )" +
                                PageData() + R"(},
    {"pageType": 3, "category": "table"},
    {"pageType": 2, "category": "poker", "pageCreationData": )" +
                                PageData() + R"(},
    {"pageType": 2, "category": "table", "availabilityFilter": "never", "pageCreationData": )" +
                                PageData() + R"(},
    {"pageType": 1, "linkId": "casinoHelp", "menuTitleLangId": "casino.help"},
    {"pageType": 1}
  ])");
  ASSERT_NE(view, nullptr);
  const auto messages = std::make_shared<CMessageIds>();
  m_window->AddMessageCallback(messages);
  ASSERT_TRUE(Show(*view, true));
  ASSERT_EQ(view->GetPageRecords().size(), 3u);
  EXPECT_EQ(view->GetPageRecords()[0].category, "home");
  EXPECT_EQ(view->GetPageRecords()[1].category, "slots");
  EXPECT_EQ(view->GetPageRecords()[1].index, 1);
  EXPECT_EQ(view->GetPageRecords()[2].linkId, "casinoHelp");
  EXPECT_EQ(view->GetPageRecords()[2].index, 5);
  EXPECT_TRUE(view->GetPagerStrip()->IsVisible());
  EXPECT_TRUE(PassUntil([&] { return messages->Has(tndpokerlib::VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN); }));
  ASSERT_TRUE(PassUntil(
      [&] { return Locked([&] { return view->GetBoundPage(0) != nullptr && view->GetCurrentPageIndex() == 0; }); }));
  EXPECT_EQ(view->GetBoundPage(0)->GetCategory(), "home");
  EXPECT_TRUE(PassUntilPixel(32, 40 + 32, kStarfruit)) << "the home page's first icon";

  libvint::CPagerStrip* strip = view->GetPagerStrip();
  const auto click = [&](int32_t selection) {
    CTndVariant data;
    data.SetKey("selection", selection);
    return Deliver(*view, strip, libvint::CListView::kMessageSelectedItemClicked, data);
  };
  EXPECT_EQ(click(99), 0) << "out of range: taken and ignored";
  EXPECT_EQ(click(-1), 0);
  EXPECT_EQ(Locked([&] { return view->GetCurrentPageIndex(); }), 0);
  // A real click on the link's tab opens the link; the strip keeps the page.
  ASSERT_TRUE(PassUntil([&] { return Locked([&] { return strip->GetNumChildren() == 3; }); }));
  const auto tab = std::dynamic_pointer_cast<libvint::CDisplayObject>(strip->GetChildAt(2));
  libvint::SRect bounds{};
  strip->GetBounds(nullptr, bounds);
  m_system.InjectPointerMove(m_window->GetNativeHandle(),
                             {bounds.left + tab->GetX() + 10, bounds.top + tab->GetY() + 10});
  m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, true);
  ASSERT_TRUE(PassUntil([&] { return messages->Has(513); }));
  m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, false);
  ASSERT_TRUE(PassUntil([&] { return !Links().empty(); }));
  EXPECT_EQ(Links(), (std::vector<std::string>{"casinoHelp"}));
  EXPECT_TRUE(PassUntil([&] { return Locked([&] { return strip->GetSelectedPosition() == 0; }); }));

  // The second page.
  EXPECT_EQ(click(1), 0);
  ASSERT_TRUE(PassUntil([&] { return Locked([&] { return view->GetCurrentPageIndex() == 1; }); }));
  EXPECT_EQ(Locked([&] { return view->GetBoundPage(1)->GetCategory(); }), "slots");

  ASSERT_TRUE(Show(*view, false));
  EXPECT_EQ(view->GetCurrentPageIndex(), -1);
  EXPECT_FALSE(Assets()->GetTexture("iconCipLobbyHome-starfruit")) << "the icons' group is freed";
  EXPECT_TRUE(PassUntil([&] { return messages->Has(tndpokerlib::VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_HIDDEN); }));
  EXPECT_EQ(Deliver(*view, nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  EXPECT_TRUE(view->GetPageRecords().empty());
  ASSERT_TRUE(Show(*view, true));
  EXPECT_EQ(view->GetPageRecords().size(), 3u) << "rebuilt";
}

// One entry hides the strip; none shows nothing at all.
TEST_F(CIPLobbyViewTest, OneEntryHidesTheStripAndNoneShowsNothing) {
  CCIPLobbyView* single = NewView(R"([{"pageType": 2, "category": "table", "pageCreationData": )" + PageData() + "}]");
  ASSERT_NE(single, nullptr);
  ASSERT_TRUE(Show(*single, true));
  EXPECT_FALSE(single->GetPagerStrip()->IsVisible());
  ASSERT_TRUE(Show(*single, false));
  CCIPLobbyView* empty = NewView(R"([{"pageType": 2, "category": "poker", "pageCreationData": )" + PageData() + "}]");
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(Show(*empty, true));
  EXPECT_FALSE(empty->IsShown());
}

}  // namespace
