#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "browser/cef_engine_settings.h"
#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_cef_engine_impl.h"
#include "browser/tandu_web_view_service.h"
#include "browser/tandu_web_view_service_engine_view.h"
#include "foundation/path_resolver.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_process.h"
#include "tests/browser/engine_harness.h"

namespace {

using platform::browser::CBrowserProcess;
using tndpokerlib::CTanduWebViewService;

// A display object that is its own browser listener, as web views are.
class CTestView : public libvint::CDisplayObject, public CRecordingListener {};

class CCountingEngineView : public tndpokerlib::ITanduWebViewServiceEngineView {
 public:
  explicit CCountingEngineView(std::vector<std::string>& order, std::string name)
      : m_order(order), m_name(std::move(name)) {}
  void OnEngineFrame() override { m_order.push_back(m_name); }

 private:
  std::vector<std::string>& m_order;
  std::string m_name;
};

class WebViewServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { m_violationsAtStart = CBrowserProcess::ThreadViolations(); }

  void TearDown() override {
    if (m_service != nullptr) {
      m_service->Stop();
    }
    EXPECT_EQ(CBrowserProcess::ThreadViolations(), m_violationsAtStart);
  }

  void Frame() { libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr); }

  bool FramesUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      Frame();
      if (done()) {
        return true;
      }
      CBrowserProcess::WaitForWork(20);
    }
    return done();
  }

  void Stop() {
    m_service->Stop();
    m_service = nullptr;
  }

  TanduRodado::CEFEngine::SCEFBrowserParams m_params;
  CTanduWebViewService* m_service = CTanduWebViewService::Instance();
  int m_violationsAtStart = 0;
};

TEST_F(WebViewServiceTest, RefusesBrowsersUntilStartedAndIsReadyOnceStarted) {
  auto view = std::make_shared<CTestView>();
  EXPECT_FALSE(m_service->IsReady());
  EXPECT_FALSE(m_service->CreateBrowserForView(m_params, "about:blank", view));
  ASSERT_TRUE(m_service->Start());
  EXPECT_TRUE(m_service->IsReady());
  ASSERT_TRUE(m_service->CreateBrowserForView(m_params, "about:blank", view));
  ASSERT_TRUE(FramesUntil([&] { return view->Has("loading stopped"); }));
  EXPECT_TRUE(view->Has("created"));
  m_service->CloseBrowserClient(view->Client());
  Stop();

  auto* again = CTanduWebViewService::Instance();
  EXPECT_FALSE(again->IsReady());
  EXPECT_FALSE(again->CreateBrowserForView(m_params, "about:blank", view));
  m_service = again;
  Frame();
}

TEST_F(WebViewServiceTest, FillsTheEngineSettingsFromTheWorkingDirectory) {
  TanduRodado::CEFEngine::SCEFEngineSettings settings;
  m_service->FillEngineSettings(settings);
  const std::string folder = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(settings.resourcesDirectory, folder);
  EXPECT_EQ(settings.localesDirectory, folder + "locales/");
  std::string cacheRoot = CTndPathResolver::GetInstance()->GetCacheRoot();
  if (cacheRoot.empty() || cacheRoot.back() != '/') {
    cacheRoot += '/';
  }
  EXPECT_EQ(settings.cacheRoot, cacheRoot + "cef/");
  EXPECT_EQ(settings.logFile, "TanduCEF.log");
  EXPECT_EQ(settings.logSeverity, 4);
  EXPECT_EQ(settings.userAgent, "");
  EXPECT_EQ(settings.persistSessionCookies, 0);
  EXPECT_EQ(settings.remoteDebuggingPort, 0);
  // The extension is the one beside the test program, whatever the working directory.
  EXPECT_EQ(std::filesystem::path(settings.webExtensionDirectory.c_str()),
            std::filesystem::path(TND_WEB_EXTENSION_DIR));
  cacheRoot.pop_back();
  std::string appRoot = CTndPathResolver::GetInstance()->GetAppRoot();
  if (!appRoot.empty() && appRoot.back() == '/') {
    appRoot.pop_back();
  }
  std::vector<std::string> roots;
  for (const std::string& root : {appRoot, cacheRoot}) {
    if (!root.empty()) {
      roots.push_back(root);
    }
  }
  EXPECT_EQ(settings.fileRoots, roots) << "the asset set's folders, and no other";
}

TEST_F(WebViewServiceTest, ViewDestroyedBeforeTheNextPassGetsNoBrowser) {
  ASSERT_TRUE(m_service->Start());
  auto view = std::make_shared<CTestView>();
  ASSERT_TRUE(m_service->CreateBrowserForView(m_params, "about:blank", view));
  view.reset();
  Frame();
  Frame();
  EXPECT_TRUE(CBrowserProcess::GetBrowsers().empty());
}

TEST_F(WebViewServiceTest, ViewDestroyedBeforeItsBrowserArrivesIsNeverCalledAndTheBrowserCloses) {
  ASSERT_TRUE(m_service->Start());
  auto view = std::make_shared<CTestView>();
  ASSERT_TRUE(m_service->CreateBrowserForView(m_params, "about:blank", view));
  Frame();
  const auto browsers = CBrowserProcess::GetBrowsers();
  ASSERT_EQ(browsers.size(), 1u) << "the browser is on its way";
  view.reset();
  ASSERT_TRUE(FramesUntil([] { return CBrowserProcess::GetBrowsers().empty(); }))
      << "nobody is left to close it, so it closes itself";
  EXPECT_TRUE(WaitUntilNoWebProcess()) << "its web process ends with it";
}

TEST_F(WebViewServiceTest, TasksRunOnlyWhileTheirOwnerLivesAndTasksOfTasksRunInTheSamePass) {
  ASSERT_TRUE(m_service->Start());
  std::vector<std::string> ran;
  auto owner = std::make_shared<int>(1);
  auto dying = std::make_shared<int>(2);
  m_service->PostTask(owner, [&] {
    ran.push_back("first");
    m_service->PostTask(owner, [&] { ran.push_back("posted by first"); });
  });
  m_service->PostTask(dying, [&] { ran.push_back("dead owner"); });
  m_service->PostTask(nullptr, [&] { ran.push_back("no owner"); });
  m_service->PostTask(owner, nullptr);
  m_service->PostTask(owner, [&] { ran.push_back("second"); });
  dying.reset();
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
  Frame();
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(WebViewServiceTest, EngineViewsAreCalledOncePerPassInOrder) {
  std::vector<std::string> order;
  CCountingEngineView a(order, "a");
  CCountingEngineView b(order, "b");
  EXPECT_TRUE(m_service->AddEngineView(&a));
  EXPECT_FALSE(m_service->AddEngineView(&a));
  EXPECT_FALSE(m_service->AddEngineView(nullptr));
  EXPECT_TRUE(m_service->AddEngineView(&b));
  Frame();
  EXPECT_TRUE(order.empty()) << "the pump does nothing before the engine is ready";
  ASSERT_TRUE(m_service->Start());
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(m_service->RemoveEngineView(&a));
  EXPECT_FALSE(m_service->RemoveEngineView(&a));
  EXPECT_FALSE(m_service->RemoveEngineView(nullptr));
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(WebViewServiceTest, StopWithQueuedClosesReturnsAndLeavesNoWebProcessBehind) {
  ASSERT_TRUE(m_service->Start());
  auto first = std::make_shared<CTestView>();
  auto second = std::make_shared<CTestView>();
  ASSERT_TRUE(m_service->CreateBrowserForView(m_params, "about:blank", first));
  ASSERT_TRUE(m_service->CreateBrowserForView(m_params, "about:blank", second));
  ASSERT_TRUE(FramesUntil([&] { return first->Client() != nullptr && second->Client() != nullptr; }));
  ASSERT_TRUE(FramesUntil([] {
    const auto browsers = CBrowserProcess::GetBrowsers();
    return std::all_of(browsers.begin(), browsers.end(), [](const auto& b) { return b->GetRendererPid() > 0; });
  }));
  std::vector<int> pids;
  for (const auto& browser : CBrowserProcess::GetBrowsers()) {
    pids.push_back(browser->GetRendererPid());
  }
  ASSERT_EQ(pids.size(), 2u);
  m_service->CloseBrowserClient(first->Client());
  m_service->CloseBrowserClient(second->Client());
  m_service->CloseBrowserClient(nullptr);
  const auto started = std::chrono::steady_clock::now();
  Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - started,
            std::chrono::milliseconds(TanduRodado::CEFEngine::CTanduCEFEngineImpl::kShutdownLimitMs))
      << "queued closes are carried out, not waited out";
  for (const int pid : pids) {
    EXPECT_TRUE(WaitUntilReaped(pid)) << pid;
  }
  EXPECT_FALSE(first->Has("closed"));
}

TEST_F(WebViewServiceTest, NoFrameReachesAStoppedService) {
  ASSERT_TRUE(m_service->Start());
  std::vector<std::string> order;
  CCountingEngineView view(order, "v");
  m_service->AddEngineView(&view);
  Stop();
  Frame();
  EXPECT_TRUE(order.empty());
}

}  // namespace
