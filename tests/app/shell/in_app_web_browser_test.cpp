#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/common/operator_web_ui_view.h"
#include "app/lobby/in_app_web_browser_game_module.h"
#include "app/lobby/in_app_web_browser_service.h"
#include "app/shell/talmir_registrations.h"
#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "platform/gpu/png_writer.h"
#include "tests/browser/web_view_window_harness.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/fake_home.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_jurisdiction_service.h"
#include "tndpokerlib/shell/message_box_request.h"

namespace {

constexpr uint32_t kFirstColour = 0x336699FF;
constexpr uint32_t kSecondColour = 0x993366FF;
constexpr uint32_t kNavigationBarColour = 0x284678FF;
constexpr int32_t kNavigationBarHeight = 32;

// The message boxes asked of the main window's module, with their senders.
class CMessageBoxes : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX) return 1;
    const std::lock_guard<std::mutex> hold(m_lock);
    m_boxes.push_back(tndpokerlib::SMessageBoxRequest::FromRecord(data));
    m_senders.push_back(sender);
    return 0;
  }
  std::vector<tndpokerlib::SMessageBoxRequest> Boxes() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_boxes;
  }
  std::vector<const libvint::IDisplayObject*> Senders() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_senders;
  }

 private:
  std::mutex m_lock;
  std::vector<tndpokerlib::SMessageBoxRequest> m_boxes;
  std::vector<const libvint::IDisplayObject*> m_senders;
};

// A module that only takes a window's place, as a table would.
class CPlaceHolderModule : public libvint::IGameModule {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return 1; }
  bool QueryInterface(const char*, void**) override { return false; }
  bool Initialize(libvint::IStage* stage, void*) override { return (m_stage = stage) != nullptr; }
  bool Load(const TLoadedCallback&, void*) override { return true; }
  bool ConfirmExit() override { return true; }
  void ShowGameModuleStages(bool) override {}
  void GetStages(std::vector<libvint::IStage*>& stages) override { stages.push_back(m_stage); }
  libvint::IStage* GetActiveStage() override { return m_stage; }

 private:
  libvint::IStage* m_stage = nullptr;
};

// The in-app browser service over the engine's game modules manager on the
// headless window system, with the built definition, the real helper and
// loopback pages. The main window's stage is the lobby's, so the browser
// gets a window of its own. The test thread is the main thread.
class InAppWebBrowserTest : public CWebViewWindowTest {
 protected:
  void SetUp() override {
    CWebViewWindowTest::SetUp();
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
    CInAppWebBrowserGameModule::ClearDefinitionCache();
    const std::string folder = platform::folders::ExecutableDirectory() + "/";
    ASSERT_NO_FATAL_FAILURE(LoadShellAssets(folder));
    ASSERT_TRUE(m_texts.LoadFile((folder + "assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    m_creator.RegisterBuiltInTypes();
    TalmirRegisterDisplayObjectTypes(m_creator);
    m_stage->SetInUse(true);
    m_window->AddMessageCallback(m_boxes);
    m_modules = m_boss->GetGameModulesManager();
    ASSERT_NE(m_modules, nullptr);
    m_jurisdiction =
        std::make_unique<tndpokerlib::CTndPokerJurisdictionService>(tndpokerlib::STndTableServicesContext{});

    m_service =
        std::make_shared<CInAppWebBrowserService>(Context(folder + "assets/browser/inAppBrowser-Desktop.rdf.bin"));
    ASSERT_TRUE(m_service->Init(CTndVariant()));
  }
  SInAppWebBrowserServiceContext Context(const std::string& definitionPath) {
    SInAppWebBrowserServiceContext context;
    context.maxAppWindows = [this] { return m_maxWindows; };
    context.texts = [this] { return &m_texts; };
    context.module.creator = &m_creator;
    context.module.definitionPath = definitionPath;
    context.module.jurisdiction = [this]() -> tndpokerlib::ITndPokerJurisdictionService* {
      return m_jurisdiction.get();
    };
    context.module.markUserActivity = [this] { ++m_activity; };
    context.module.now = [this] { return m_now; };
    return context;
  }
  void TearDown() override {
    m_service->Shutdown();
    PassUntil([&] { return m_modules->GetGameModulesCount() == 0; });
    m_service.reset();
    m_modules->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    m_modules->UnregisterGameModule(CInAppWebBrowserGameModule::kModuleName);
    CWebViewWindowTest::TearDown();
    CTndPathResolver::GetInstance()->ResetForTests();
  }

  // The close button's picture and the title's font, as the lobby loads them.
  void LoadShellAssets(const std::string& folder) {
    const std::vector<uint8_t> bytes = mediatest::ReadFile(folder + "assets/shell/shellViews.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    CTndVariant shell(definition.GetEntries());
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) {
      CTndVariant list = *shell.GetOrAdd(kind);
      for (const TndVariantPtr& record : list.GetVector()) {
        const std::string file = record->GetOrAdd("file")->ToString().c_str();
        record->SetKey("file", (folder + file.substr(5)).c_str());
      }
      lists.SetKey(kind, list);
    }
    libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
    ASSERT_NE(assets, nullptr);
    int64_t request = 0;
    ASSERT_EQ(assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(assets->StartLoading());
    ASSERT_TRUE(PassUntil([&] { return !assets->IsLoading(); }, 60000));
  }

  std::shared_ptr<CInAppWebBrowserGameModule> Module() {
    const int64_t id = m_service->GetModuleId();
    return id < 1 ? nullptr : std::dynamic_pointer_cast<CInAppWebBrowserGameModule>(m_modules->GetGameModule(id));
  }
  libvint::IWindow* BrowserWindow() {
    const int64_t id = m_service->GetModuleId();
    return id < 1 ? nullptr : m_modules->GetGameModuleWindow(id);
  }
  std::string NativeTitle() {
    libvint::IWindow* window = BrowserWindow();
    return window == nullptr ? "" : FactsOf(window).titleUtf8;
  }
  platform::CHeadlessWindowSystem::SFrame BrowserFrame() {
    libvint::IWindow* window = BrowserWindow();
    if (window == nullptr) return {};
    return m_system.FrameOf(window->GetNativeHandle()).value_or(platform::CHeadlessWindowSystem::SFrame{});
  }
  // Passes until the browser window shows the colour at (x, y).
  bool PassUntilBrowserPixel(int32_t x, int32_t y, uint32_t rgba) {
    return PassUntil([&] { return PixelAt(BrowserFrame(), x, y) == rgba; });
  }
  std::string CurrentUrl() {
    const auto module = Module();
    const auto view = module ? module->GetPageView() : nullptr;
    return view ? view->GetCurrentUrl() : "";
  }
  bool PassUntilGone(int64_t id) {
    return PassUntil([&] { return m_modules->GetGameModule(id) == nullptr && m_service->GetModuleId() == 0; });
  }
  std::string Picture(const platform::CHeadlessWindowSystem::SFrame& frame, const char* file) {
    platform::gpu::SRgbaImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.pixels = frame.rgba;
    const std::string path =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(path, image));
    std::cout << file << ": " << path << "\n";
    return path;
  }
  static std::string ColouredPage(const char* title, const char* colour, const std::string& script = "") {
    return std::string("<html><head><title>") + title + "</title><script>" + script +
           "</script></head><body bgcolor=\"" + colour + "\"></body></html>";
  }

  // Passes until the page's client functions are bound; the probe's title
  // reaches the window, whose title is not fixed.
  bool PassUntilBound() {
    return PassUntilProbeAnswers(
        [](const std::string& answer) {
          RunInPage("if (typeof closeWebView === 'function') document.title = '" + answer + "';");
        },
        [&](int first) { return IsProbeAnswer(NativeTitle(), first); });
  }

  CFakeHome m_home;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CGameModulesManager* m_modules = nullptr;
  std::shared_ptr<CMessageBoxes> m_boxes = std::make_shared<CMessageBoxes>();
  std::unique_ptr<tndpokerlib::CTndPokerJurisdictionService> m_jurisdiction;
  std::shared_ptr<CInAppWebBrowserService> m_service;
  int32_t m_maxWindows = 21;
  int m_activity = 0;
  std::chrono::steady_clock::time_point m_now = std::chrono::steady_clock::now();
};

// Two links in a row: one module and window, showing the second page; a
// fixed title keeps page titles off the window, an empty one lets the next
// page title through.
TEST_F(InAppWebBrowserTest, ASecondLinkReusesTheWindowAndTitlesFollowTheFixedTitle) {
  const size_t windowsBefore = Manager()->GetWindowsCount();
  const std::string first = Page(ColouredPage("first page", "#336699"));
  ASSERT_TRUE(m_service->OpenInAppBrowser(first, "Cashier"));
  const int64_t id = m_service->GetModuleId();
  ASSERT_GE(id, 1);
  EXPECT_EQ(m_modules->GetGameModulesCount(), 1u);
  EXPECT_EQ(Manager()->GetWindowsCount(), windowsBefore + 1) << "a window of its own";
  EXPECT_NE(BrowserWindow(), m_window);
  const platform::SWindowFacts facts = FactsOf(BrowserWindow());
  EXPECT_TRUE(facts.visible);
  EXPECT_EQ(facts.limits.minClient.width, 480);
  EXPECT_EQ(facts.limits.minClient.height, 360);

  std::vector<std::string> pageTitles;
  std::mutex titlesLock;
  const auto listener = libvint::CEventListener::Create(tndpokerlib::kWebViewTitleChanged, [&](libvint::IEvent* event) {
    const std::lock_guard<std::mutex> hold(titlesLock);
    pageTitles.push_back(static_cast<const char*>(event->GetData()));
  });
  Module()->GetPageView()->AddEventListener(listener);
  const auto titleSeen = [&](const std::string& title) {
    return PassUntil([&] {
      const std::lock_guard<std::mutex> hold(titlesLock);
      return std::find(pageTitles.begin(), pageTitles.end(), title) != pageTitles.end();
    });
  };
  const int32_t width = BrowserWindow()->GetClientWidth();
  const int32_t height = BrowserWindow()->GetClientHeight();
  ASSERT_TRUE(PassUntilBrowserPixel(width / 2, height - 10, kFirstColour));
  ASSERT_TRUE(titleSeen("first page"));
  EXPECT_EQ(NativeTitle(), "Cashier") << "the fixed title stays";
  const auto frame = BrowserFrame();
  Picture(frame, "in_app_web_browser.png");
  EXPECT_EQ(PixelAt(frame, width / 2, 4), kNavigationBarColour) << "the navigation bar on top";
  EXPECT_EQ(PixelAt(frame, width / 2, kNavigationBarHeight + 2), kFirstColour) << "the page below it";
  EXPECT_EQ(PixelAt(frame, width - 1, height - 1), kFirstColour);

  const std::string second = Page(ColouredPage("second page", "#993366"));
  ASSERT_TRUE(m_service->OpenInAppBrowser(second, ""));
  EXPECT_EQ(m_service->GetModuleId(), id) << "the same module";
  EXPECT_EQ(m_modules->GetGameModulesCount(), 1u);
  EXPECT_EQ(Manager()->GetWindowsCount(), windowsBefore + 1);
  EXPECT_EQ(NativeTitle(), "") << "an empty title blanks the window";
  ASSERT_TRUE(PassUntilBrowserPixel(width / 2, height - 10, kSecondColour));
  EXPECT_TRUE(PassUntil([&] { return CurrentUrl() == second; }));
  EXPECT_TRUE(PassUntil([&] { return NativeTitle() == "second page"; })) << "page titles reach the window again";

  // The stage and the page follow the window's size.
  ASSERT_TRUE(BrowserWindow()->SetClientSize(800, 600));
  libvint::IStage* stage = Module()->GetActiveStage();
  EXPECT_TRUE(PassUntil([&] {
    const libvint::SRect viewport = stage->GetViewportRect();
    return viewport.right == 800 && viewport.bottom == 600;
  }));
  EXPECT_TRUE(PassUntilBrowserPixel(790, 590, kSecondColour));
  EXPECT_EQ(PixelAt(BrowserFrame(), 790, 4), kNavigationBarColour);

  // A page script changing its title changes the window's while no title is fixed.
  RunInPage("document.title = 'script title';");
  EXPECT_TRUE(PassUntil([&] { return NativeTitle() == "script title"; }));
  ASSERT_TRUE(m_service->OpenInAppBrowser(second, "Help"));
  EXPECT_EQ(NativeTitle(), "Help");
  RunInPage("document.title = 'ignored title';");
  ASSERT_TRUE(titleSeen("ignored title"));
  EXPECT_EQ(NativeTitle(), "Help");

  EXPECT_FALSE(m_service->OpenInAppBrowser("", "Empty")) << "an empty link opens nothing";
  EXPECT_EQ(NativeTitle(), "Help");
}

// At the limit the main window's module is asked for a one-button box with
// the maximum in its text, and no module or window is made.
TEST_F(InAppWebBrowserTest, AtTheWindowLimitABoxSaysSoAndNoModuleIsMade) {
  ASSERT_EQ(m_modules->RegisterGameModule("testPlaceHolder", [] { return new CPlaceHolderModule(); }), 0);
  for (int table = 0; table < 3; ++table) {
    int64_t id = 0;
    ASSERT_EQ(m_modules->CreateGameModule(&id, "testPlaceHolder", nullptr, m_window), 0);
  }
  const size_t windowsBefore = Manager()->GetWindowsCount();
  m_maxWindows = 3;
  EXPECT_FALSE(m_service->OpenInAppBrowser(Page(ColouredPage("p", "#336699")), "Cashier"));
  ASSERT_TRUE(PassUntil([&] { return m_boxes->Boxes().size() == 1; }));
  const auto box = m_boxes->Boxes().front();
  EXPECT_EQ(box.text, "No more than 3 windows can be open at once.");
  EXPECT_EQ(box.buttonCount, 1u);
  EXPECT_EQ(m_boxes->Senders().front(), static_cast<libvint::IDisplayObject*>(m_stage)) << "through the main stage";
  EXPECT_EQ(m_service->GetModuleId(), 0);
  EXPECT_EQ(m_modules->GetGameModulesCount(), 3u);
  EXPECT_EQ(Manager()->GetWindowsCount(), windowsBefore);

  // One window more allowed: the browser opens.
  m_maxWindows = 4;
  ASSERT_TRUE(m_service->OpenInAppBrowser(Page(ColouredPage("p", "#336699")), "Cashier"));
  EXPECT_EQ(m_modules->GetGameModulesCount(), 4u);
  EXPECT_EQ(m_boxes->Boxes().size(), 1u);
  m_modules->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  m_modules->UnregisterGameModule("testPlaceHolder");
}

// Hiding the page view destroys the module and the next link makes a new
// one; the player's disconnection closes it too. A press on its stage is
// user activity.
TEST_F(InAppWebBrowserTest, HidingThePageOrDisconnectingClosesTheBrowser) {
  const size_t windowsBefore = Manager()->GetWindowsCount();
  ASSERT_TRUE(m_service->OpenInAppBrowser(Page(ColouredPage("first page", "#336699")), "Cashier"));
  const int64_t first = m_service->GetModuleId();
  auto module = Module();
  ASSERT_TRUE(module);
  libvint::IStage* stage = module->GetActiveStage();
  auto view = module->GetPageView();
  ASSERT_TRUE(view);
  EXPECT_EQ(module->OnMessage(&stage->GetStageObject(), CInAppWebBrowserGameModule::kMouseDownMessage, CTndVariant()),
            -1);
  EXPECT_EQ(m_activity, 1);
  EXPECT_EQ(module->OnMessage(&m_stage->GetStageObject(), CInAppWebBrowserGameModule::kMouseDownMessage, CTndVariant()),
            -1);
  EXPECT_EQ(m_activity, 1) << "a press on another stage is not the browser's";
  // Taking the stages out of view keeps the page and its module.
  module->ShowGameModuleStages(false);
  EXPECT_FALSE(stage->GetStageObject().IsVisible());
  EXPECT_TRUE(view->IsShown());
  module->ShowGameModuleStages(true);
  EXPECT_TRUE(stage->GetStageObject().IsVisible());
  module.reset();

  stage->GetStageObject().Lock();
  view->Show(false);
  stage->GetStageObject().Unlock();
  view.reset();
  ASSERT_TRUE(PassUntilGone(first));
  EXPECT_TRUE(PassUntil([&] { return Manager()->GetWindowsCount() == windowsBefore; })) << "its window went";
  EXPECT_TRUE(PassUntilNoBrowser());

  // The container asks from the main window's message thread, while the
  // main thread runs its passes (the new window is made in one).
  std::atomic<int> opened{0};
  const std::string again = Page(ColouredPage("again", "#336699"));
  std::thread messageThread([&] { opened = m_service->OpenInAppBrowser(again, "") ? 1 : -1; });
  const bool answered = PassUntil([&] { return opened != 0; });
  messageThread.join();
  ASSERT_TRUE(answered);
  ASSERT_EQ(opened, 1);
  const int64_t second = m_service->GetModuleId();
  EXPECT_TRUE(PassUntil([&] { return NativeTitle() == "again"; }));
  EXPECT_GT(second, first) << "a new module";
  EXPECT_EQ(m_service->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant()), -1);
  ASSERT_TRUE(PassUntilGone(second));
  EXPECT_TRUE(PassUntil([&] { return Manager()->GetWindowsCount() == windowsBefore; }));
  EXPECT_EQ(m_modules->GetGameModulesCount(), 0u);
}

// With the jurisdiction service started, a close asks the page (113194)
// and waits; a second close within the answer time goes through even
// though the page never answers. Without a started service it closes at once.
TEST_F(InAppWebBrowserTest, ACloseAsksThePageOnceAndASecondCloseGoesThrough) {
  const std::string script =
      "var asked = 0; function onClientMessage(id, json) { asked += 1; document.title = 'asked ' + id + ' ' + asked; }";
  ASSERT_TRUE(m_service->OpenInAppBrowser(Page(ColouredPage("exit page", "#336699", script)), ""));
  const int64_t id = m_service->GetModuleId();
  ASSERT_TRUE(PassUntil([&] { return NativeTitle() == "exit page"; }));
  ASSERT_TRUE(PassUntilBound());
  EXPECT_TRUE(Module()->ConfirmExit()) << "the jurisdiction service is not started";

  m_jurisdiction->Start();
  ASSERT_TRUE(m_jurisdiction->IsStarted());
  m_modules->DestroyGameModule(id, false, true);
  ASSERT_NE(m_modules->GetGameModule(id), nullptr) << "the exit waits for the page";
  ASSERT_TRUE(PassUntil([&] { return NativeTitle() == "asked 113194 1"; })) << "the page's script recorded it";

  // After the answer time the page is asked again.
  m_now += CInAppWebBrowserGameModule::kExitAnswerTime + std::chrono::seconds(1);
  m_modules->DestroyGameModule(id, false, true);
  ASSERT_NE(m_modules->GetGameModule(id), nullptr);
  ASSERT_TRUE(PassUntil([&] { return NativeTitle() == "asked 113194 2"; }));

  m_now += std::chrono::seconds(2);
  m_modules->DestroyGameModule(id, false, true);
  EXPECT_TRUE(PassUntilGone(id)) << "the second close within the answer time";
}

// A module that cannot start, or whose window step fails, is destroyed: no
// module is left listed and its window goes.
TEST_F(InAppWebBrowserTest, AModuleThatFailsToStartOrBuildIsNotLeftBehind) {
  const std::string folder = platform::folders::ExecutableDirectory() + "/";
  const size_t windowsBefore = Manager()->GetWindowsCount();
  for (const std::string& path :
       {folder + "assets/browser/missing.rdf.bin", folder + "assets/shell/shellViews.rdf.bin"}) {
    m_modules->UnregisterGameModule(CInAppWebBrowserGameModule::kModuleName);
    CInAppWebBrowserService failing(Context(path));
    ASSERT_TRUE(failing.Init(CTndVariant()));
    EXPECT_FALSE(failing.OpenInAppBrowser(Page(ColouredPage("p", "#336699")), "Cashier")) << path;
    EXPECT_EQ(failing.GetModuleId(), 0) << path;
    EXPECT_EQ(m_modules->GetGameModulesCount(), 0u) << path;
    EXPECT_TRUE(PassUntil([&] { return Manager()->GetWindowsCount() == windowsBefore; })) << path;
    failing.Shutdown();
  }
}

// A definition that cannot be read fails the start and is not cached; a
// read one is cached for the process.
TEST_F(InAppWebBrowserTest, ADefinitionIsReadOnceAndABadOneFailsTheStart) {
  const std::string bad = (std::filesystem::path(m_home.DataFolder()) / "bad.rdf.bin").string();
  std::ofstream(bad) << "not a definition";
  for (const std::string& path : {bad, bad + ".missing"}) {
    CInAppWebBrowserGameModule module({});
    module.SetDefinitionPath(path);
    EXPECT_FALSE(module.Start(m_stage, nullptr)) << path;
  }
  const std::string copy = (std::filesystem::path(m_home.DataFolder()) / "copy.rdf.bin").string();
  std::filesystem::copy_file(platform::folders::ExecutableDirectory() + "/assets/browser/inAppBrowser-Desktop.rdf.bin",
                             copy);
  CInAppWebBrowserGameModule reader({});
  reader.SetDefinitionPath(copy);
  ASSERT_TRUE(reader.Start(m_stage, nullptr));
  std::filesystem::remove(copy);
  CInAppWebBrowserGameModule cached({});
  cached.SetDefinitionPath(copy);
  EXPECT_TRUE(cached.Start(m_stage, nullptr)) << "the cached record, without the file";

  void* found = nullptr;
  EXPECT_TRUE(cached.QueryInterface(IInAppWebBrowserGameModule::kInterfaceId, &found));
  EXPECT_EQ(found, static_cast<IInAppWebBrowserGameModule*>(&cached));
  EXPECT_TRUE(cached.QueryInterface(CInAppWebBrowserGameModule::kSelfInterfaceId, &found));
  EXPECT_EQ(found, &cached);
  EXPECT_FALSE(cached.QueryInterface("TND_00000000-0000-0000-0000-000000000000_VRK", &found));
}

}  // namespace
