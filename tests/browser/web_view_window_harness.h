#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "browser/poker_web_view.h"
#include "browser/tandu_web_view_service.h"
#include "browser/web_view_services.h"
#include "libvint/core/application.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/stage.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/frame.h"
#include "platform/system.h"
#include "tests/browser/engine_harness.h"
#include "tests/browser/fake_web_view_services.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/test_http_server.h"

// The application object the views ask for the frame rate, the cursor and
// the system browser.
class CWebViewTestApp : public libvint::CApp {
 public:
  bool Initialize() override { return true; }
};

// Every event a web view raises, one line each: the type and its text.
class CWebViewEvents {
 public:
  void Listen(libvint::CDisplayObject& view, const std::vector<const char*>& types) {
    for (const char* type : types) {
      const std::string name = type;
      m_listeners.push_back(libvint::CEventListener::Create(type, [this, name](libvint::IEvent* event) {
        Add(name + Text(name, event->GetData()));
        if (m_stop.count(name) != 0) {
          event->StopImmediatePropagation();
        }
      }));
      view.AddEventListener(m_listeners.back());
    }
  }
  // Listeners of the type stop its events.
  void Stop(const char* type) { m_stop.insert(type); }
  std::vector<std::string> Lines() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_lines;
  }
  bool Has(const std::string& line) {
    const std::lock_guard<std::mutex> hold(m_lock);
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
  }
  size_t Count(const std::string& line) {
    const std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line));
  }

 private:
  static std::string Text(const std::string& type, void* data) {
    if (data == nullptr) {
      return "";
    }
    if (type == tndpokerlib::kWebViewOpenExternalLinkRequested) {
      const auto* request = static_cast<tndpokerlib::SWebViewExternalLinkRequest*>(data);
      return " " + request->url + (request->openAsDeeplink ? " as deep link" : " as link");
    }
    return " " + std::string(static_cast<const char*>(data));
  }
  void Add(std::string line) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_lines.push_back(std::move(line));
  }

  std::mutex m_lock;
  std::vector<std::string> m_lines;
  std::set<std::string> m_stop;
  std::vector<std::shared_ptr<libvint::CEventListener>> m_listeners;
};

// The engine up over the headless window system with its main window and
// stage, the web view service started on the web engine with the built
// extension, a loopback HTTP server for pages, the fake client services and a
// recorded system browser. The test thread is the main thread: Pass runs
// one main-loop pass (queued window events, then "next_frame", which pumps
// the browser).
class CWebViewWindowTest : public nativetest::CNativeEngineTest {
 protected:
  static constexpr int32_t kClientWidth = 200;
  static constexpr int32_t kClientHeight = 150;

  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    static const bool programsRegistered = [] {
      libvint::TndRegisterBuiltInGPUPrograms();
      return true;
    }();
    (void)programsRegistered;
    ASSERT_TRUE(m_server.IsRunning());
    platform::system::UseUrlOpenerForTests([this](const std::string& url) {
      const std::lock_guard<std::mutex> hold(m_openedLock);
      m_opened.push_back(url);
      return true;
    });
    tndpokerlib::TndSetWebViewServiceContainer([this] { return m_container; });
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    m_window->SetClientSize(kClientWidth, kClientHeight);
    m_stage = dynamic_cast<libvint::CStage*>(m_window->GetMainStage());
    ASSERT_NE(m_stage, nullptr);
    m_stage->SetActive(true);
    m_stage->Lock();
    m_stage->SetViewportRect({0, 0, kClientWidth, kClientHeight});
    m_stage->SetSize(kClientWidth, kClientHeight);
    m_stage->Unlock();
    m_service = tndpokerlib::CTanduWebViewService::Instance();
    ASSERT_TRUE(m_service->Start());
    m_violationsAtStart = platform::browser::CBrowserProcess::ThreadViolations();
  }

  void TearDown() override {
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
    m_views.clear();
    PassUntilNoBrowser();
    m_service->Stop();
    EXPECT_EQ(platform::browser::CBrowserProcess::ThreadViolations(), m_violationsAtStart);
    tndpokerlib::TndSetWebViewServiceContainer(nullptr);
    platform::system::UseUrlOpenerForTests({});
    nativetest::CNativeEngineTest::TearDown();
  }

  // A view on the stage at (x, y) of the size, made from the definition.
  std::shared_ptr<tndpokerlib::CPokerWebView> AddView(const CTndVariant& definition, int32_t x, int32_t y,
                                                      int32_t width, int32_t height) {
    auto view = std::dynamic_pointer_cast<tndpokerlib::CPokerWebView>(tndpokerlib::CPokerWebView::Create(definition));
    return AddView(view, x, y, width, height);
  }
  template <class TView>
  std::shared_ptr<TView> AddView(std::shared_ptr<TView> view, int32_t x, int32_t y, int32_t width, int32_t height) {
    m_stage->Lock();
    view->SetPosition(x, y);
    view->SetSize(width, height);
    m_stage->AddChild(view);
    m_stage->Unlock();
    m_views.push_back(view);
    return view;
  }

  // Passes until the condition holds, waiting for browser work between them.
  bool PassUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      Pass();
      if (done()) {
        return true;
      }
      platform::browser::CBrowserProcess::WaitForWork(5);
    }
    return done();
  }
  // Passes until a probe of the page answers: `probe` runs script in the
  // page that, once its condition holds there, sets the title to the text it
  // is given ("bound N"); `answered` tells whether a title seen is the answer
  // of a probe numbered `first` or later. Answers may come many passes later,
  // so the probe is sent again only every quarter second.
  bool PassUntilProbeAnswers(const std::function<void(const std::string&)>& probe,
                             const std::function<bool(int first)>& answered) {
    const int first = m_probes;
    auto next = std::chrono::steady_clock::now();
    return PassUntil([&] {
      if (!Browser()) {
        return false;
      }
      if (std::chrono::steady_clock::now() >= next) {
        next = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        probe("bound " + std::to_string(m_probes++));
      }
      return answered(first);
    });
  }
  // Whether the title is the answer of a probe numbered `first` or later.
  static bool IsProbeAnswer(const std::string& title, int first) {
    return title.rfind("bound ", 0) == 0 && std::atoi(title.c_str() + 6) >= first;
  }
  bool PassUntilNoBrowser() {
    return PassUntil([] { return platform::browser::CBrowserProcess::GetBrowsers().empty(); });
  }

  // The URL of a page the server serves from the text.
  std::string Page(const std::string& html, const std::string& host = "127.0.0.1") {
    return HtmlPageUrl(m_server, html, host);
  }

  static std::shared_ptr<platform::browser::CBrowser> Browser() {
    const auto browsers = platform::browser::CBrowserProcess::GetBrowsers();
    return browsers.empty() ? nullptr : browsers.back();
  }
  // Runs script in the browser's main frame, as the page itself would.
  static void RunInPage(const std::string& code) { Browser()->GetMainFrame()->ExecuteJavaScript(code, "", 0); }

  // The window's last presented frame.
  platform::CHeadlessWindowSystem::SFrame Frame() {
    return m_system.FrameOf(m_window->GetNativeHandle()).value_or(platform::CHeadlessWindowSystem::SFrame{});
  }
  // Passes until a frame presented after now shows the colour at (x, y).
  bool PassUntilPixel(int32_t x, int32_t y, uint32_t rgba) {
    return PassUntil([&] { return PixelAt(Frame(), x, y) == rgba; });
  }
  static uint32_t PixelAt(const platform::CHeadlessWindowSystem::SFrame& frame, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
      return 0;
    }
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)) * 4;
    return (uint32_t{frame.rgba[at]} << 24) | (uint32_t{frame.rgba[at + 1]} << 16) |
           (uint32_t{frame.rgba[at + 2]} << 8) | uint32_t{frame.rgba[at + 3]};
  }

  std::vector<std::string> Opened() {
    const std::lock_guard<std::mutex> hold(m_openedLock);
    return m_opened;
  }

  CTestHttpServer m_server;
  CWebViewTestApp m_webApp;
  std::shared_ptr<CFakeWebViewContainer> m_container = std::make_shared<CFakeWebViewContainer>();
  libvint::IWindow* m_window = nullptr;
  libvint::CStage* m_stage = nullptr;
  tndpokerlib::CTanduWebViewService* m_service = nullptr;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> m_views;
  std::mutex m_openedLock;
  std::vector<std::string> m_opened;
  int m_violationsAtStart = 0;
  int m_probes = 0;
};
