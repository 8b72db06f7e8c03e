#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/gamelab/game_lab_section_page_base.h"
#include "app/gamelab/register_game_lab_display_objects.h"
#include "foundation/object.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "tests/app/gamelab/game_lab_bar_colours.h"
#include "tests/libvint/render/driver_test_support.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/x11_window_system.h"
#include "tests/app/gamelab/game_lab_deck_double.h"
#include "tests/app/gamelab/game_lab_test_host.h"
#include "app/gamelab/game_lab_hof_level4_page.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/double_session.h"
#include "tests/support/operator_double.h"
#include "tests/support/xvfb.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "libvint/widgets/list_view_creators.h"
#include "tndpokerlib/controls/poker_control_programs.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include "tests/tndpokerlib/table/table_x11_support.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace gamelabtest {
namespace {

using libvint::CDisplayObject;

constexpr SPixel kTileFace{30, 70, 130, 255};

// The game lab's screen made by the test host in the engine's main window on
// an X server of the test's own, its data from the operator test double over
// prosody, driven by XTest clicks.
class GameLabX11Test : public nativetest::CNativeEngineTest {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      tndpokerlib::TndRegisterPokerControlPrograms();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    if (!m_xvfb.Running()) TND_X11_UNAVAILABLE() << "no X server: " << m_xvfb.Failure();
    m_peer = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_x11 = platform::CX11WindowSystem::Connect(m_xvfb.Name().c_str());
    ASSERT_NE(m_x11, nullptr);
    m_windows = m_x11.get();
    CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    ASSERT_NE(m_window, nullptr);
    m_window->SetClientSize(960, 600);
    m_stage = m_window->CreateStage();
    ASSERT_NE(m_stage, nullptr);
    auto* stage = dynamic_cast<libvint::CStage*>(m_stage);
    ASSERT_NE(stage, nullptr);
    stage->Lock();
    stage->SetSize(960, 600);
    // Drawn over the whole client area, where the pointer reaches it.
    stage->SetViewportRect({0, 0, 960, 600});
    stage->SetActive(true);
    stage->Unlock();
    const std::vector<uint8_t> bytes = mediatest::ReadFile(Asset("gamelab/gameLab.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    ASSERT_NO_FATAL_FAILURE(LoadAssets());
    ASSERT_TRUE(m_texts.LoadFile(Asset("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), nullptr);
    m_formatter->ConfigureForLanguage("en_US");
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    tndpokerlib::TndRegisterLobbyControlTypes(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    RegisterGameLabDisplayObjects(m_creator);
  }
  void TearDown() override {
    if (m_x11 == nullptr) return;
    m_host.reset();
    if (m_store) m_window->RemoveMessageCallback(m_store);
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    libvint::TndSetLocalizerOverride(nullptr);
    CNativeEngineTest::TearDown();
    m_x11.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  static std::string Asset(const std::string& relative) {
    return platform::folders::ExecutableDirectory() + "/assets/" + relative;
  }
  // The screen's fonts, pictures and packed animations into the engine's assets manager.
  void LoadAssets() {
    libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
    ASSERT_NE(assets, nullptr);
    CTndVariant lists(TndVariantMap{});
    for (const char* kind : {"fonts", "textures", "atlases", "shared_memory_files"}) {
      CTndVariant list;
      list.DeepCopyFrom(TndRecord::Member(m_definitions, kind));
      for (const TndVariantPtr& record : TndRecord::Elements(list)) {
        std::string file = TndRecord::TextMember(*record, "file").c_str();
        if (file.rfind("app:/", 0) == 0) file = platform::folders::ExecutableDirectory() + "/" + file.substr(5);
        record->SetKey("file", file.c_str());
      }
      lists.SetKey(kind, list);
    }
    int64_t request = 0;
    ASSERT_EQ(assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(assets->StartLoading());
    ASSERT_TRUE(PassUntil([&] { return !assets->IsLoading(); }));
  }
  // A value read under the stage's lock, under which the render thread's
  // advance and layout move the accordion and show its pages.
  template <class TRead>
  auto Locked(TRead read) {
    m_stage->GetStageObject().Lock();
    const auto value = read();
    m_stage->GetStageObject().Unlock();
    return value;
  }
  // A section opened by the host under the stage's lock, as the view opens it.
  void OpenSection(int32_t type, int32_t subSection, int32_t page) {
    m_stage->GetStageObject().Lock();
    m_host->OpenSection(type, subSection, page);
    m_stage->GetStageObject().Unlock();
  }
  // The screen point of a fraction of an object's stage bounds.
  platform::SPoint ScreenPoint(CDisplayObject& object, float fx, float fy) {
    libvint::SRect bounds{};
    m_stage->GetStageObject().Lock();
    object.GetBounds(nullptr, bounds);
    const libvint::SRect viewport = m_stage->GetViewportRect();
    const libvint::SSize size = m_stage->GetStageObjectSize();
    m_stage->GetStageObject().Unlock();
    const platform::SRect client = m_x11->Facts(m_window->GetNativeHandle())->client;
    const float x = bounds.left + fx * static_cast<float>(bounds.right - bounds.left);
    const float y = bounds.top + fy * static_cast<float>(bounds.bottom - bounds.top);
    return {client.left + viewport.left +
                static_cast<int32_t>(x * static_cast<float>(viewport.right - viewport.left) / size.width),
            client.top + viewport.top +
                static_cast<int32_t>(y * static_cast<float>(viewport.bottom - viewport.top) / size.height)};
  }
  void Click(const platform::SPoint& point) {
    XTestFakeMotionEvent(m_peer, 0, point.x, point.y, CurrentTime);
    XSync(m_peer, False);
    XTestFakeButtonEvent(m_peer, 1, True, CurrentTime);
    XSync(m_peer, False);
    XTestFakeButtonEvent(m_peer, 1, False, CurrentTime);
    XSync(m_peer, False);
  }
  platform::gpu::SRgbaImage ReadWindow() {
    const libvint::SSize client = m_window->GetClientSize();
    return tabletest::ReadX11Window(m_peer, m_x11->NativeWindow(m_window->GetNativeHandle()), client.width,
                                    client.height);
  }
  // The window's pixel under a stage point.
  static SPixel At(const platform::gpu::SRgbaImage& image, const platform::SPoint& point,
                   const platform::SRect& client) {
    return PixelAt(image, point.x - client.left, point.y - client.top);
  }
  // Hands what the table posted since the last call to the host's pages and tiles.
  void Forward() {
    const auto posts = m_harness.poster.Posted();
    for (; m_forwarded < posts.size(); ++m_forwarded)
      m_host->Forward(nullptr, posts[m_forwarded].id, posts[m_forwarded].data);
  }

  // The screen on the stage, its data from the double over prosody through
  // a real data store, the tiles made and the achievements open on `page`,
  // once the accordion has laid out its bookmarks in the shown window.
  void ShowScreen(COperatorDouble& lab, int32_t page, tndpokerlib::ITndPokerDBGameLabDataTable*& table,
                  tndpokerlib::CGameLabSectionPagesAccordion*& accordion) {
    m_store = std::make_shared<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_window->AddMessageCallback(m_store);
    m_xmpp = doubletest::ConnectToDouble(lab, m_window, false,
                                         [this](const std::function<bool()>& c) { return PassUntil(c); });
    ASSERT_NE(m_xmpp, nullptr);
    table = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBGameLabDataTable>(m_store.get(),
                                                                             tndpokerlib::kGameLabDataTableGuid);
    table->RequestData(0, 0, 0);
    ASSERT_TRUE(PassUntil([&] { return table->GetLoyaltyLevel() == 3; }));

    SGameLabPageServices services;
    services.table = table;
    services.formatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.poster = &m_harness.poster;
    services.replayerSerializedData = m_replayer;
    m_stage->GetStageObject().Lock();
    auto screen = m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(screen, nullptr);
    auto& root = dynamic_cast<CDisplayObject&>(m_stage->GetStageObject());
    root.AddChild(screen);
    root.RequestLayout();
    m_stage->GetStageObject().Unlock();
    m_host = std::make_unique<CGameLabTestHost>(m_definitions, m_stage, services);
    accordion =
        dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(m_stage->FindObjectByName("gameLabViewAccordion"));
    ASSERT_NE(accordion, nullptr);
    m_host->SetAccordion(accordion);
    m_stage->GetStageObject().Lock();
    m_host->MakeTiles("gameLabView");
    m_stage->GetStageObject().Unlock();
    OpenSection(2, 0, page);
    m_stage->GetStageObject().Lock();
    root.RequestLayout();
    m_stage->GetStageObject().Unlock();
    ASSERT_TRUE(PassUntil([&] {
      const bool laidOut = Locked([&] {
        const auto bookmark = accordion->GetStoredView(0);
        return bookmark && bookmark->GetWidth() > 0;
      });
      return laidOut && ReadWindow().width > 0;
    })) << "the accordion laid out with its bookmarks, and the window shown";
  }
  // Waits until the table holds the key of the level's data and every post
  // since has reached the pages.
  void WaitForData(COperatorDouble& lab, tndpokerlib::ITndPokerDBGameLabDataTable& table, int32_t type, int32_t level,
                   const char* key) {
    (void)lab;
    ASSERT_TRUE(PassUntil([&] {
      Forward();
      const TndVariantPtr data = table.GetData(type, 0, level);
      return data && TndRecord::MemberPointer(*data, key) != nullptr;
    })) << key;
    ASSERT_TRUE(PassUntil([&] {
      Forward();
      return m_forwarded == m_harness.poster.Posted().size();
    }));
  }

  CXvfb m_xvfb{std::vector<std::string>{}};
  Display* m_peer = nullptr;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  libvint::IWindow* m_window = nullptr;
  libvint::IStage* m_stage = nullptr;
  CTndVariant m_definitions;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::shared_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::unique_ptr<CGameLabTestHost> m_host;
  size_t m_forwarded = 0;
  bool m_replayer = false;
};

// Hands the window's messages (the pages' clicks among them) to the host, as the view does.
class CHostMessages : public libvint::IWindowMessageCallback {
 public:
  explicit CHostMessages(CGameLabTestHost*& host) : m_host(host) {}
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    return m_host != nullptr ? m_host->Forward(sender, id, data) : -1;
  }

 private:
  CGameLabTestHost*& m_host;
};

TEST_F(GameLabX11Test, ABookmarkClickJumpsToTheHandsPageFilledByTheDouble) {
  COperatorDouble lab({"--game-lab"});
  ASSERT_TRUE(lab.IsRunning());
  tndpokerlib::ITndPokerDBGameLabDataTable* table = nullptr;
  tndpokerlib::CGameLabSectionPagesAccordion* accordion = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowScreen(lab, 3, table, accordion));

  const platform::SPoint target = ScreenPoint(*Locked([&] { return accordion->GetStoredView(0); }), 0.5f, 0.5f);
  Click(target);
  ASSERT_TRUE(PassUntil([&] {
    return Locked([&] { return accordion->GetCurrentPage() == 0 && !accordion->IsAnimating(); });
  })) << "the click on the first bookmark jumps over pages 2 and 1";
  CGameLabSectionPageBase* hands = m_host->GetSectionPage(2, 0, 0);
  ASSERT_TRUE(Locked([&] { return hands->IsShown(); }));
  // The pages passed over asked for theirs too; the hands page for level 1.
  ASSERT_TRUE(PassUntil([&] {
    const CTndVariant asked = tndpokerlib::testing::ParseJson(lab.Received("kind=xmpp&action=labgetdata", 0, 0));
    for (const TndVariantPtr& request : TndRecord::Elements(asked)) {
      if (request && TndRecord::Member(TndRecord::Member(*request, "params"), "level").ToInt32() == 1) return true;
    }
    return false;
  }));
  ASSERT_TRUE(PassUntil([&] {
    Forward();
    return TndRecord::MemberPointer(*table->GetData(2, 0, 1), "handsPlayed") != nullptr;
  }));
  ASSERT_TRUE(PassUntil([&] {
    Forward();
    return m_harness.poster.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED).size() >= 1 &&
           m_forwarded == m_harness.poster.Posted().size();
  }));

  // The bar: 0.375 of its 300 pixels filled (2,500 hands between 1,000 and 5,000).
  auto* bar =
      dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(hands->GetPageObject().get(), "6/0/2").get());
  ASSERT_NE(bar, nullptr);
  const platform::SRect client = m_x11->Facts(m_window->GetNativeHandle())->client;
  const platform::SPoint filled = ScreenPoint(*bar, 100.0f / 300.0f, 0.5f);
  const platform::SPoint empty = ScreenPoint(*bar, 125.0f / 300.0f, 0.5f);
  auto* tile = dynamic_cast<CDisplayObject*>(m_stage->FindObjectByName("gameLabViewSectionWidget0"));
  ASSERT_NE(tile, nullptr);
  const platform::SPoint face = ScreenPoint(*tile, 0.05f, 0.05f);
  platform::gpu::SRgbaImage picture;
  ASSERT_TRUE(PassUntil([&] {
    picture = ReadWindow();
    return picture.width > 0 && At(picture, filled, client) == kBarFill;
  })) << "the X server shows the filled bar";
  const std::string path =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "gamelab_achievements.png")
          .string();
  ASSERT_TRUE(platform::gpu::WritePngFile(path, picture));
  EXPECT_EQ(At(picture, empty, client), kBarTrack);
  EXPECT_EQ(At(picture, face, client), kTileFace) << "an open tile";
  auto* locked = dynamic_cast<CDisplayObject*>(m_stage->FindObjectByName("gameLabViewSectionWidget2"));
  EXPECT_NE(At(picture, ScreenPoint(*locked, 0.05f, 0.05f), client), kTileFace) << "the locked tile under its cover";
}

// The channels page reached by a click on its bookmark shows the double's
// shares as a ring in the legend's colours; then the jackpot format's page
// (opened by the host, as the view does on its tile) draws the running
// results on its graph. Both read back from the X server.
TEST_F(GameLabX11Test, TheChannelsRingAndTheJackpotGraphShowTheDoublesData) {
  COperatorDouble lab({"--game-lab"});
  ASSERT_TRUE(lab.IsRunning());
  tndpokerlib::ITndPokerDBGameLabDataTable* table = nullptr;
  tndpokerlib::CGameLabSectionPagesAccordion* accordion = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowScreen(lab, 0, table, accordion));
  ASSERT_TRUE(PassUntil([&] { return Locked([&] { return accordion->GetStoredView(2) != nullptr; }); }));
  Click(ScreenPoint(*Locked([&] { return accordion->GetStoredView(2); }), 0.5f, 0.5f));
  ASSERT_TRUE(PassUntil([&] {
    return Locked([&] { return accordion->GetCurrentPage() == 2 && !accordion->IsAnimating(); });
  })) << "the click on the third bookmark opens the channels page";
  CGameLabSectionPageBase* channels = m_host->GetSectionPage(2, 0, 2);
  ASSERT_TRUE(Locked([&] { return channels->IsShown(); }));
  ASSERT_NO_FATAL_FAILURE(WaitForData(lab, *table, 2, 3, "channelsPlayed"));

  // The double's shares [0.5, 0.3, 0.2] in show order [2, 0, 1]: 0.2, 0.5, 0.3
  // clockwise from a 6-degree gap at twelve o'clock.
  auto* ring =
      dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(channels->GetPageObject().get(), "6/0/2").get());
  ASSERT_NE(ring, nullptr);
  const platform::SRect client = m_x11->Facts(m_window->GetNativeHandle())->client;
  const auto onRing = [&](float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return ScreenPoint(*ring, 0.5f + 0.40f * std::sin(a), 0.5f - 0.40f * std::cos(a));
  };
  const float shares[] = {0.2f, 0.5f, 0.3f};
  const SPixel colours[] = {{210, 70, 90, 255}, {58, 140, 230, 255}, {230, 180, 34, 255}};
  std::vector<platform::SPoint> middles;
  float start = 3.0f;
  for (const float share : shares) {
    middles.push_back(onRing(start + (share * 360.0f - 6.0f) / 2.0f));
    start += share * 360.0f;
  }
  platform::gpu::SRgbaImage picture;
  ASSERT_TRUE(PassUntil([&] {
    picture = ReadWindow();
    return picture.width > 0 && At(picture, middles[1], client) == colours[1];
  })) << "the X server shows the ring";
  const std::string charts =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "gamelab_charts.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(charts, picture));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(At(picture, middles[i], client), colours[i]) << "sector " << i;
  EXPECT_NE(At(picture, onRing(0.0f), client), colours[2]) << "the gap at twelve o'clock";
  EXPECT_NE(At(picture, onRing(0.0f), client), colours[0]);

  OpenSection(4, 0, 0);
  CGameLabSectionPageBase* jackpot = m_host->GetSectionPage(4, 0, 0);
  ASSERT_NE(jackpot, nullptr);
  ASSERT_TRUE(PassUntil([&] { return Locked([&] { return jackpot->IsShown() && !accordion->IsAnimating(); }); }));
  ASSERT_NO_FATAL_FAILURE(WaitForData(lab, *table, 4, 1, "runningLotteryResults"));
  auto* graph =
      dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(jackpot->GetPageObject().get(), "6/0/0/5/0").get());
  ASSERT_NE(graph, nullptr);
  // Results [2, 4.5, 3, 7.5, 9] over 5 steps, scale 9: the last segment runs
  // from (0.8, 1/6) to (1, 0) of the graph; its middle is in the graph colour.
  // Taken once the graph's container has been laid out after its unlock.
  platform::SPoint last{};
  const SPixel green{58, 170, 53, 255};
  const auto greenNear = [&](const platform::gpu::SRgbaImage& image) {
    last = ScreenPoint(*graph, 0.9f, 1.0f / 12.0f);
    for (int32_t dy = -2; dy <= 2; ++dy) {
      for (int32_t dx = -2; dx <= 2; ++dx) {
        if (At(image, {last.x + dx, last.y + dy}, client) == green) return true;
      }
    }
    return false;
  };
  const bool drawn = PassUntil([&] {
    picture = ReadWindow();
    return picture.width > 0 && greenNear(picture);
  });
  const std::string graphPicture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "gamelab_graph.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(graphPicture, picture));
  ASSERT_TRUE(drawn) << "the X server shows the graph's last segment at (" << last.x - client.left << ", "
                     << last.y - client.top << ")";
  EXPECT_NE(At(picture, ScreenPoint(*graph, 0.9f, 0.9f), client), green) << "nothing where no segment runs";
}

// The hall of fame's royal flushes at level 7, from the double: the
// player's best in the deck's card faces, its replay button clicked by XTest
// asking for the double's hand; then the cash school's first page draws its
// bar in the range colours. Both read back from the X server.
TEST_F(GameLabX11Test, TheHallOfFameShowsCardFacesAndReplaysAndTheSchoolItsBands) {
  CGameLabDeckDouble deck;
  TndRegisterGameLabSectionPageFactory(
      3,
      [&deck](int32_t, int32_t index,
              const SGameLabPageServices& services) -> std::unique_ptr<CGameLabSectionPageBase> {
        if (index == 3) return std::make_unique<CGameLabHoFLevel4Page>(services, &deck);
        return std::make_unique<CGameLabSectionPageBase>(services);
      });
  COperatorDouble lab({"--game-lab"});
  ASSERT_TRUE(lab.IsRunning());
  m_replayer = true;
  tndpokerlib::ITndPokerDBGameLabDataTable* table = nullptr;
  tndpokerlib::CGameLabSectionPagesAccordion* accordion = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowScreen(lab, 0, table, accordion));
  CGameLabTestHost* host = m_host.get();
  auto messages = std::make_shared<CHostMessages>(host);
  m_window->AddMessageCallback(messages);
  const std::string reached = lab.Control("POST", "game-lab", R"({"loyaltyLevel": 7})");
  ASSERT_NE(reached.find("\"loyaltyLevel\": 7"), std::string::npos) << reached;
  table->RequestData(0, 0, 0);
  ASSERT_TRUE(PassUntil([&] { return table->GetLoyaltyLevel() == 7; }));

  OpenSection(3, 0, 3);
  CGameLabSectionPageBase* royal = m_host->GetSectionPage(3, 0, 3);
  ASSERT_NE(royal, nullptr);
  ASSERT_TRUE(PassUntil([&] { return Locked([&] { return royal->IsShown() && !accordion->IsAnimating(); }); }));
  ASSERT_NO_FATAL_FAILURE(WaitForData(lab, *table, 3, 4, "royalFlush"));
  const auto part = [&](CGameLabSectionPageBase* page, const char* path) {
    return dynamic_cast<CDisplayObject*>(
        libvint::TndGetChildByIndexPath(page->GetPageObject().get(), (std::string("6/0/") + path).c_str()).get());
  };
  CDisplayObject* ace = part(royal, "0/0/1/0");
  CDisplayObject* replay = part(royal, "0/0/4");
  ASSERT_NE(ace, nullptr);
  ASSERT_NE(replay, nullptr);
  const platform::SRect client = m_x11->Facts(m_window->GetNativeHandle())->client;
  const auto whiteFace = [&](const platform::gpu::SRgbaImage& image) {
    const SPixel pixel = At(image, ScreenPoint(*ace, 0.2f, 0.85f), client);
    return pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
  };
  platform::gpu::SRgbaImage picture;
  const bool faces = PassUntil([&] {
    picture = ReadWindow();
    return picture.width > 0 && whiteFace(picture) && Locked([&] { return replay->IsVisible(); });
  });
  const std::string hall =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "gamelab_hall_of_fame.png")
          .string();
  ASSERT_TRUE(platform::gpu::WritePngFile(hall, picture));
  ASSERT_TRUE(faces) << "the X server shows the ace's face";
  const SPixel redPip = At(picture, ScreenPoint(*ace, 0.55f, 0.55f), client);
  EXPECT_GT(redPip.r, redPip.b) << "the hearts' red";

  Click(ScreenPoint(*replay, 0.5f, 0.5f));
  ASSERT_TRUE(PassUntil([&] {
    const auto posted = m_harness.poster.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE);
    return !posted.empty() && TndRecord::Member(posted.back().data, "handId").ToUInt64() == 31337u;
  })) << "the click asks for the player's best hand, one the double holds";

  OpenSection(1, 0, 0);
  CGameLabSectionPageBase* school = m_host->GetSectionPage(1, 0, 0);
  ASSERT_NE(school, nullptr);
  ASSERT_TRUE(PassUntil([&] { return Locked([&] { return school->IsShown() && !accordion->IsAnimating(); }); }));
  ASSERT_TRUE(PassUntil([&] {
    Forward();
    const TndVariantPtr data = table->GetData(1, 0, 3);
    return data && TndRecord::IsArray(*data);
  }));
  ASSERT_TRUE(PassUntil([&] {
    Forward();
    return m_forwarded == m_harness.poster.Posted().size();
  }));
  CDisplayObject* bar = part(school, "0/0/2/1/0");
  ASSERT_NE(bar, nullptr);
  const SPixel low{224, 72, 72, 255};
  const SPixel high{60, 200, 90, 255};
  const bool banded = PassUntil([&] {
    picture = ReadWindow();
    return picture.width > 0 && At(picture, ScreenPoint(*bar, 0.25f, 0.5f), client) == low;
  });
  const std::string bands =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "gamelab_school.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(bands, picture));
  ASSERT_TRUE(banded) << "the X server shows the first range's colour on its half";
  EXPECT_EQ(At(picture, ScreenPoint(*bar, 0.75f, 0.5f), client), high);
  host = nullptr;
  m_window->RemoveMessageCallback(messages);
  RegisterGameLabDisplayObjects(m_creator);
}

}  // namespace
}  // namespace gamelabtest
