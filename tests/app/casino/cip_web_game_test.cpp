#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/casino/cip_web_game.h"
#include "app/shell/talmir_registrations.h"
#include "browser/callback_handler.h"
#include "browser/poker_web_view.h"
#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_cef_response_builder.h"
#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_objects_creator.h"
#include "platform/gpu/png_writer.h"
#include "tests/browser/web_view_window_harness.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/shell/loading_screen.h"

namespace {

using tndpokerlib::testing::CDataStoreHarness;
using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ToJson;

constexpr const char* kLauncherFilter = "kind=http&path=/poker/token/getcipgamelauncher";
constexpr const char* kLauncherPath = "/poker/token/getcipgamelauncher";
constexpr int32_t kGameWidth = 640;
constexpr int32_t kGameHeight = 360;
// The double's page and the module's loading screen, as the window shows them.
constexpr uint32_t kPageColour = 0x2050C0FF;
constexpr uint32_t kBannerColour = 0xF0C020FF;
constexpr uint32_t kArtColour = 0x30C060FF;
constexpr uint32_t kExitColour = 0xC02040FF;
constexpr uint32_t kLoadingColour = 0x121828FF;
constexpr uint32_t kLoadingCardColour = 0x78243CFF;
// The error box's panel and its button.
constexpr uint32_t kBoxColour = 0x242C3CFF;
constexpr uint32_t kBoxButtonColour = 0xB01C38FF;
// Any id the engine does not use, posted behind the module's messages.
constexpr uint32_t kMarkerMessage = 399991;

// The page's "casinoGameHello" calls, with their first argument.
class CHelloCalls {
 public:
  void Add(std::string argument) {
    const std::lock_guard hold(m_lock);
    m_arguments.push_back(std::move(argument));
  }
  std::vector<std::string> Arguments() {
    const std::lock_guard hold(m_lock);
    return m_arguments;
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_arguments;
};

class CHelloHandler : public TanduRodado::CEFBrowser::ICallbackHandler {
 public:
  explicit CHelloHandler(CHelloCalls* calls) : m_calls(calls) {}
  void Invoke(TanduRodado::CEFBrowser::CTanduCEFResponseBuilder& builder) override {
    TTndString<char> argument;
    builder.GetStringArgument(0, argument);
    m_calls->Add(argument.c_str());
  }
  void* GetTarget() override { return this; }

 private:
  CHelloCalls* m_calls;
};

// The game's web view with the page function a game calls through
// engine.SendMessage bound as the client binds its own.
class CHelloWebView : public tndpokerlib::CPokerWebView {
 public:
  static CHelloCalls* calls;
  static std::atomic<int> bound;
  static std::shared_ptr<libvint::CDisplayObject> Create(const CTndVariant& record) {
    auto view = std::make_shared<CHelloWebView>();
    // A page function of the client's makes the view inject its bridge.
    CTndVariant definition = record;
    definition.SetKey("jsFuncNameCloseWebView", "closeWebView");
    view->LoadDefinition(definition);
    return view;
  }
  void AddCustomBindings(bool isMainFrame) override {
    if (isMainFrame && GetBrowserClient() != nullptr) {
      GetBrowserClient()->RegisterCallback("casinoGameHello", new CHelloHandler(calls));
      ++bound;
    }
  }
};
CHelloCalls* CHelloWebView::calls = nullptr;
std::atomic<int> CHelloWebView::bound{0};

// The ids and payloads that reach a window.
class CMessageRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    const std::lock_guard hold(m_lock);
    m_lines.push_back(std::to_string(id) + " " + ToJson(data));
    return 1;
  }
  size_t Count(const std::string& line) {
    const std::lock_guard hold(m_lock);
    return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line));
  }
  size_t CountId(uint32_t id) {
    const std::lock_guard hold(m_lock);
    const std::string prefix = std::to_string(id) + " ";
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(),
                                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_lines;
};

// One-window mode as the game asks it: its stage order and the boxes given.
class CFakeOneWindowMode : public tndpokerlib::ITndPokerAppOneWindowModeManager {
 public:
  int64_t GetMaxActiveTables() override { return 4; }
  int64_t GetActiveTablesCount() override { return 0; }
  int32_t GetWorkStageOrder() override { return 10; }
  bool HasOneWindowTiler() override { return false; }
  bool IsTilingActive() override { return false; }
  bool QueueFullScreenMessageBox(tndpokerlib::SMessageBoxRequest request) override {
    const std::lock_guard hold(m_lock);
    m_boxes.push_back(std::move(request));
    return true;
  }
  void ReservedHook() override {}
  bool AddNewActiveTable(const TTndString<char>&, int64_t,
                         const std::shared_ptr<tndpokerlib::ITndPokerTable>&) override {
    return false;
  }
  bool RemoveActiveTable(const TTndString<char>&) override { return false; }
  void ReplaceActiveTableId(const TTndString<char>&, const TTndString<char>&) override {}
  bool IsComplianceBarShown() override { return false; }
  bool IsBoundToWindow() override { return true; }
  std::vector<tndpokerlib::SMessageBoxRequest> Boxes() {
    const std::lock_guard hold(m_lock);
    return m_boxes;
  }

 private:
  std::mutex m_lock;
  std::vector<tndpokerlib::SMessageBoxRequest> m_boxes;
};

// The web game through the engine's game modules manager on the headless
// window system, with the built definition, the web engine, a real data
// store and HTTP pool, and the operator double's casino as the poker API.
class CIPWebGameTest : public CWebViewWindowTest {
 protected:
  void SetUp() override {
    CWebViewWindowTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    const std::string folder = platform::folders::ExecutableDirectory() + "/";
    ASSERT_TRUE(m_texts.LoadFile((folder + "assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    m_creator.RegisterBuiltInTypes();
    TalmirRegisterDisplayObjectTypes(m_creator);
    CHelloWebView::calls = &m_hello;
    m_creator.RegisterCreator("webview", &CHelloWebView::Create);
    m_stage->SetInUse(true);
    m_window->AddMessageCallback(m_messages);
    m_modules = m_boss->GetGameModulesManager();
    ASSERT_NE(m_modules, nullptr);

    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(R"({"status": "ok", "xmpp": {"username": "p77", "password": "T0K3N"}})"));
    CTndVariant link;
    link.SetString(m_double.Url("/"));
    Config()->SetValue("pokercapi", link);
    auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
        m_store.get(), tndpokerlib::kUserSettingsTableGuid);
    ASSERT_NE(settings, nullptr);
    settings->SetValue("locale", CTndVariant("fr_FR"));

    m_context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(m_store.get()); };
    m_context.httpPool = [this] { return static_cast<tndpokerlib::IHttpListenerPoolService*>(m_pool.get()); };
    m_context.oneWindowMode = [this]() -> tndpokerlib::ITndPokerAppOneWindowModeManager* {
      return m_oneWindowOn ? &m_oneWindow : nullptr;
    };
    m_context.localizedText = [this](const char* id) { return m_texts.GetText(id, false); };
    m_context.creator = &m_creator;
    m_context.definitionPath = folder + "assets/cip/cipWEBGame.rdf.bin";
    m_modules->RegisterGameModule(CTndCIPWebGame::kModuleName, [this] { return new CTndCIPWebGame(m_context); });
  }
  void TearDown() override {
    m_modules->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    PassUntil([&] { return m_modules->GetGameModulesCount() == 0; });
    m_modules->UnregisterGameModule(CTndCIPWebGame::kModuleName);
    m_pool->Shutdown();
    CWebViewWindowTest::TearDown();
    m_store.reset();
  }

  tndpokerlib::ITndCommonDBAppConfigTable* Config() {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(),
                                                                           tndpokerlib::kAppConfigTableGuid);
  }
  // Launches as the casino service does: made by name, then loaded with the
  // launch parameters; 0 when either step refuses.
  int64_t Launch(const std::string& gameId, libvint::IWindow* window = nullptr) {
    int64_t id = 0;
    if (m_modules->CreateGameModule(&id, CTndCIPWebGame::kModuleName, nullptr, window) != 0) return 0;
    CTndVariant parameters;
    parameters.SetKey("gameid", gameId.c_str());
    parameters.SetKey("fullname", "Star Fruit");
    parameters.SetKey("mode", "real");
    parameters.SetKey("launchgameid", TndRecord::Int64Value(id));
    if (m_modules->LoadGameModule(id, {}, &parameters) != 0) return 0;
    if (window == nullptr) m_modules->GetGameModuleWindow(id)->SetClientSize(kGameWidth, kGameHeight);
    return id;
  }
  std::shared_ptr<CTndCIPWebGame> Game(int64_t id) {
    return std::dynamic_pointer_cast<CTndCIPWebGame>(m_modules->GetGameModule(id));
  }
  platform::CHeadlessWindowSystem::SFrame GameFrame(int64_t id) {
    libvint::IWindow* window = m_modules->GetGameModuleWindow(id);
    if (window == nullptr) return {};
    return m_system.FrameOf(window->GetNativeHandle()).value_or(platform::CHeadlessWindowSystem::SFrame{});
  }
  bool PassUntilGamePixel(int64_t id, int32_t x, int32_t y, uint32_t rgba) {
    return PassUntil([&] { return PixelAt(GameFrame(id), x, y) == rgba; });
  }
  bool PassUntilGone(int64_t id) {
    return PassUntil([&] { return m_modules->GetGameModule(id) == nullptr; });
  }
  // Passes until a marker posted now has reached the main window, so that
  // every message posted before it has too.
  bool PassUntilMessagesDelivered() {
    const size_t marker = ++m_markers;
    m_boss->PostMessage(kMarkerMessage, CTndVariant());
    return PassUntil([&] { return m_messages->CountId(kMarkerMessage) >= marker; });
  }
  static void SavePicture(const platform::CHeadlessWindowSystem::SFrame& frame, const char* file) {
    platform::gpu::SRgbaImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.pixels = frame.rgba;
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(path, image));
    std::cout << file << ": " << path << "\n";
  }

  COperatorDouble m_double{{"--casino"}};
  CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::CHttpListenerPoolService> m_pool =
      std::make_shared<tndpokerlib::CHttpListenerPoolService>();
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CGameModulesManager* m_modules = nullptr;
  std::shared_ptr<CMessageRecorder> m_messages = std::make_shared<CMessageRecorder>();
  CHelloCalls m_hello;
  CFakeOneWindowMode m_oneWindow;
  std::atomic<bool> m_oneWindowOn{false};
  SCIPWebGameContext m_context;
  size_t m_markers = 0;
};

// The launcher request carries the player and the locale; the double's page
// fills the game's window, says hello through the bridge, reports its first
// load once, and its exit button ends the game without reaching the system.
TEST_F(CIPWebGameTest, TheDoublesPageFillsTheWindowAndItsExitButtonEndsTheGame) {
  const int64_t id = Launch("starfruit");
  ASSERT_NE(id, 0);
  const auto game = Game(id);
  ASSERT_TRUE(game);
  libvint::IWindow* window = m_modules->GetGameModuleWindow(id);
  ASSERT_NE(window, m_window) << "a window of its own";
  EXPECT_EQ(FactsOf(window).titleUtf8, "Star Fruit");
  std::atomic<int> stops{0};
  const auto stopListener =
      libvint::CEventListener::Create(tndpokerlib::kWebViewStopLoading, [&](libvint::IEvent*) { ++stops; });
  game->GetWebView()->AddEventListener(stopListener);

  const CTndVariant requests = ParseJson(m_double.Received(kLauncherFilter, 1));
  ASSERT_EQ(requests.Count(), 1u);
  const CTndVariant& request = TndRecord::Element(requests, 0);
  EXPECT_EQ(TndRecord::Text(TndRecord::Member(request, "method")), "POST");
  EXPECT_EQ(TndRecord::Text(TndRecord::Member(request, "contentType")), "application/json");
  EXPECT_EQ(
      TndRecord::Text(TndRecord::Member(request, "body")),
      R"({"gameid":"starfruit","locale":"fr_FR","platformtype":"desktop","playerid":"p77","tandutoken":"T0K3N"})");

  // The image comes after the page's colours: the picture waits for all of them.
  ASSERT_TRUE(PassUntil([&] {
    const auto shown = GameFrame(id);
    return PixelAt(shown, 320, 200) == kPageColour && PixelAt(shown, 120, 200) == kArtColour &&
           PixelAt(shown, 510, 300) == kExitColour;
  }));
  EXPECT_EQ(game->GetGameAddress(),
            m_double.Url("/casino/game.html?g=starfruit") + "&homeurl=event::tnd_pokerlib_web_close");
  const auto frame = GameFrame(id);
  SavePicture(frame, "cip_web_game.png");
  EXPECT_EQ(PixelAt(frame, 320, 40), kBannerColour);
  EXPECT_EQ(PixelAt(frame, 120, 200), kArtColour) << "the page's image";
  EXPECT_EQ(PixelAt(frame, 510, 300), kExitColour);
  EXPECT_EQ(PixelAt(frame, kGameWidth - 1, kGameHeight - 1), kPageColour) << "the page fills the window";
  EXPECT_FALSE(game->GetLoadingScreen()->IsShown());
  // A press on its banner says hello again, once the handler is bound.
  ASSERT_TRUE(PassUntil([&] { return CHelloWebView::bound > 0; }));
  const platform::WindowId native = window->GetNativeHandle();
  m_system.InjectPointerMove(native, {320, 40});
  m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, true);
  m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, false);
  ASSERT_TRUE(PassUntil([&] { return !m_hello.Arguments().empty(); }));
  EXPECT_EQ(m_hello.Arguments().front(), R"({"gameid":"starfruit"})");

  // A load of the game's own is not a first load.
  const int before = stops;
  RunInPage("location.reload();");
  ASSERT_TRUE(PassUntil([&] { return stops > before; }));
  ASSERT_TRUE(PassUntilMessagesDelivered());
  EXPECT_EQ(m_messages->Count("110268 starfruit"), 1u) << "once, with the game id as text";

  m_system.InjectPointerMove(native, {510, 300});
  m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, true);
  m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, false);
  ASSERT_TRUE(PassUntilGone(id));
  EXPECT_TRUE(PassUntilNoBrowser());
  EXPECT_TRUE(Opened().empty()) << "the home address reaches no opener";
  EXPECT_EQ(m_messages->CountId(tndpokerlib::VRM_TNDPOKERLIB_LOBBY_SHOWN), 0u) << "not in one-window mode";
}

// Every refused launch shows the one error box over the loading screen, and
// a click on its button ends the game; a 20-byte address is taken as it is.
TEST_F(CIPWebGameTest, RefusedLaunchesShowTheErrorBoxWhoseAnswerEndsTheGame) {
  struct SCase {
    const char* name;
    const char* gameId;
    int failStatus;
    const char* failBody;
  };
  const SCase cases[] = {
      {"errorcode beside a good address", "variant-errorcode", 0, nullptr},
      {"an empty ticket", "variant-emptyticket", 0, nullptr},
      {"a 19-byte address", "variant-url19", 0, nullptr},
      {"a file address", "variant-nothttp", 0, nullptr},
      {"status 500", "starfruit", 500, R"({"ticket": "TK1", "url": "http://127.0.0.1/casino/game.html"})"},
      {"not JSON", "starfruit", 200, "<html>busy</html>"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.failBody != nullptr) {
      ASSERT_TRUE(m_double.FailNext(kLauncherPath, c.failStatus, 1, c.failBody));
    }
    const int64_t id = Launch(c.gameId);
    ASSERT_NE(id, 0);
    const auto game = Game(id);
    ASSERT_TRUE(PassUntil([&] { return game->GetQueuedMessageBoxCount() == 1; }));
    EXPECT_EQ(game->GetGameAddress(), "");
    // The queued box is presented on the game's own thread a moment later.
    EXPECT_TRUE(PassUntil([&] { return game->GetMessageBox() && game->GetMessageBox()->IsShown(); }));
    EXPECT_TRUE(PassUntilGamePixel(id, kGameWidth / 4, kGameHeight / 2, kBoxColour))
        << "the box over the loading screen";
    EXPECT_TRUE(PassUntilGamePixel(id, kGameWidth / 2, kGameHeight * 61 / 100, kBoxButtonColour));
    if (&c == &cases[0]) SavePicture(GameFrame(id), "cip_web_game_error.png");
    EXPECT_FALSE(game->GetWebStage()->GetStageObject().IsVisible());
    // A real click on its button closes the game.
    m_system.InjectPointerMove(m_modules->GetGameModuleWindow(id)->GetNativeHandle(),
                               {kGameWidth / 2, kGameHeight * 61 / 100});
    m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, true);
    m_system.InjectButton(platform::CHeadlessWindowSystem::EButton::Left, false);
    EXPECT_TRUE(PassUntilGone(id));
  }
  const int64_t id = Launch("variant-url20");
  const auto game = Game(id);
  ASSERT_TRUE(game);
  ASSERT_TRUE(PassUntil([&] { return !game->GetGameAddress().empty(); }));
  EXPECT_EQ(game->GetGameAddress(), "http://127.0.0.1/abc&homeurl=event::tnd_pokerlib_web_close");
  EXPECT_EQ(game->GetQueuedMessageBoxCount(), 0u);
}

// Without an API base, or with one that is not a web address, nothing is
// sent and the loading screen stays; without an HTTP pool there is no game.
TEST_F(CIPWebGameTest, NoLauncherRequestWithoutAUsableApiBaseOrPool) {
  for (const char* base : {"", "file:///tmp/api/", "http://127.0.0.1/a b/"}) {
    SCOPED_TRACE(base);
    CTndVariant link;
    link.SetString(base);
    Config()->SetValue("pokercapi", link);
    const int64_t id = Launch("starfruit");
    ASSERT_NE(id, 0);
    EXPECT_TRUE(PassUntilGamePixel(id, kGameWidth / 2, kGameHeight / 2, kLoadingCardColour));
    EXPECT_FALSE(Game(id)->IsLauncherPending());
    m_modules->DestroyGameModule(id, true, true);
    ASSERT_TRUE(PassUntilGone(id));
  }
  EXPECT_EQ(ParseJson(m_double.Received(kLauncherFilter, 0, 0)).Count(), 0u);
  m_context.httpPool = [] { return static_cast<tndpokerlib::IHttpListenerPoolService*>(nullptr); };
  int64_t id = 0;
  EXPECT_NE(m_modules->CreateGameModule(&id, CTndCIPWebGame::kModuleName, nullptr, nullptr), 0);
}

// A tile lays the stages and the page out in it; an empty one is the whole
// window. Multi-window: the window may close.
TEST_F(CIPWebGameTest, TilesLayTheGameOutAndAnEmptyTileFillsTheWindow) {
  const int64_t id = Launch("starfruit");
  const auto game = Game(id);
  ASSERT_TRUE(game);
  ASSERT_TRUE(PassUntilGamePixel(id, 320, 200, kPageColour));
  void* tileable = nullptr;
  ASSERT_TRUE(game->QueryInterface(tndpokerlib::ITndTileableGameModule::kInterfaceId, &tileable));
  EXPECT_EQ(tileable, static_cast<tndpokerlib::ITndTileableGameModule*>(game.get()));

  game->SetTileableGameModuleArea({10, 20, 330, 220});
  EXPECT_EQ(game->GetActiveStage()->GetViewportRect(), (libvint::SRect{10, 20, 330, 220}));
  EXPECT_EQ(game->GetWebStage()->GetViewportRect(), (libvint::SRect{10, 20, 330, 220}));
  EXPECT_EQ(game->GetWebView()->GetWidth(), 320);
  EXPECT_EQ(game->GetWebView()->GetHeight(), 200);
  EXPECT_TRUE(PassUntilGamePixel(id, 5, 5, 0x000000FF)) << "nothing outside the tile";
  EXPECT_TRUE(PassUntilGamePixel(id, 260, 120, kPageColour));

  game->SetTileableGameModuleArea({100, 50, 100, 50});
  EXPECT_EQ(game->GetWebStage()->GetViewportRect(), (libvint::SRect{0, 0, kGameWidth, kGameHeight}));
  EXPECT_EQ(game->GetWebView()->GetWidth(), kGameWidth);
  EXPECT_TRUE(PassUntilGamePixel(id, kGameWidth - 1, kGameHeight - 1, kPageColour));
  EXPECT_TRUE(game->ConfirmExit());
}

// One-window mode: the game's stages go above the work stage, its error box
// goes to the mode's queue, and closing hands the window back to the lobby
// instead of hiding it.
TEST_F(CIPWebGameTest, InOneWindowModeClosingGivesTheWindowBackToTheLobby) {
  m_oneWindowOn = true;
  const int64_t id = Launch("variant-url19", m_window);
  ASSERT_NE(id, 0);
  const auto game = Game(id);
  EXPECT_EQ(game->GetLandscapeStage()->GetOrder(), 11);
  EXPECT_EQ(game->GetWebStage()->GetOrder(), 12);
  ASSERT_TRUE(PassUntil([&] { return m_oneWindow.Boxes().size() == 1; }));
  EXPECT_EQ(m_oneWindow.Boxes().front().text, "Something went wrong. Please try again later.");
  EXPECT_EQ(m_oneWindow.Boxes().front().buttonCount, 1u);
  EXPECT_EQ(game->GetQueuedMessageBoxCount(), 0u);

  EXPECT_FALSE(game->ConfirmExit()) << "only the game closes";
  ASSERT_TRUE(PassUntilGone(id));
  ASSERT_TRUE(PassUntilMessagesDelivered());
  EXPECT_EQ(m_messages->CountId(tndpokerlib::VRM_TNDPOKERLIB_LOBBY_SHOWN), 1u);
  EXPECT_TRUE(FactsOf(m_window).visible);
}

}  // namespace
