#include "app/shell/talmir_app.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "app/shell/program_icon.h"
#include "app/shell/talmir_poker_manager.h"
#include "app/shell/talmir_registrations.h"
#include "browser/web_view_services.h"
#include "foundation/client_log.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/libvint_logger.h"
#include "libvint/core/window.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/parts/engine_parts.h"
#include "libvint/render/video_driver.h"
#include "platform/system.h"
#include "platform/window_system.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

constexpr const char* kVersion = "3.59.2";
constexpr const char* kBuildNumber = "11042";
constexpr const char* kAppName = "Morvik Poker";
constexpr const char* kAppId = "com.morvikpoker.client";

volatile std::sig_atomic_t g_closeRequested = 0;
// Set in a signal handler on any thread, read by the main loop.
std::atomic<bool> g_stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only store a lock-free atomic");

// The first window of the engine.
libvint::IWindow* MainWindow() {
  libvint::IEngineWindows* windows = libvint::CBoss::GetInstance()->GetWindowsManager();
  return windows == nullptr ? nullptr : windows->GetWindowAt(0);
}

}  // namespace

CTalmirApp::CTalmirApp(uint64_t closeAfterFrames) : m_closeAfterFrames(closeAfterFrames) {
  SetIconResourceId(kIconResourceId);
  TalmirRegisterProgramIcon(kIconResourceId);
  libvint::RegisterEngineParts();
  SetBrandCode(kBrandCode);
  AddDefine(kBrandDefine);
  tndpokerlib::TndSetWebViewServiceContainer(&tndpokerlib::TndGetPokerServiceContainer);
}

// A close request ends the run it came in: the process's next application
// object starts without one (it closed its window at the first frame).
CTalmirApp::~CTalmirApp() {
  g_closeRequested = 0;
  g_stopRequested = false;
}

void CTalmirApp::RequestClose() { g_closeRequested = g_closeRequested + 1; }

void CTalmirApp::RequestStop() { g_stopRequested = true; }

bool CTalmirApp::StartWindowSystem() {
  std::string failure;
  if (platform::StartWindowSystem(failure)) return true;
  const TTndString<char> line =
      TTndString<char>::Format("[CTalmirApp::StartWindowSystem] %s cannot start: %s", kAppName, failure.c_str());
  std::fprintf(stderr, "%s\n", line.c_str());
  CClientLog::GetInstance()->Write(line);
  return false;
}

bool CTalmirApp::Initialize() {
  m_logger = std::make_unique<libvint::CLibVintaroLogger>();
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  libvint::TndEngineLog(
      TTndString<char>::Format("[CTalmirApp::Initialize] %s %s (%s) started", kAppName, kVersion, kBuildNumber));
  if (!boss->IsInitialized()) {
    libvint::TndEngineLog(
        "[CTalmirApp::Initialize] The engine could not open a window with "
        "a video driver");
    return false;
  }
  TTndString<char> commandLine;
  GetCommandLine(commandLine);
  SetLaunchParameters(commandLine);
  WriteSystemReport();
  TalmirRegisterApplicationParts(*boss->GetGameModulesManager(), *boss->GetDisplayObjectsCreator(),
                                 tndpokerlib::TndGetPokerServiceFactories());
  m_nextFrameListener = libvint::CEventListener::Create(libvint::CBoss::kEventNextFrame,
                                                        [this](libvint::IEvent* event) { OnNextFrame(event); });
  boss->AddEventListener(m_nextFrameListener);
  if (boss->GetGameModulesManager()->IsGameModuleRegistered(kStartupModule)) return StartStartupModule();
  // Until the start-up module exists: its container step, then the window.
  if (const auto container = CTalmirPokerManager::GetInstance()) container->Initialize(CTndVariant());
  if (libvint::IWindow* main = MainWindow()) main->Show(true);
  return true;
}

bool CTalmirApp::StartStartupModule() {
  libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  int64_t id = 0;
  if (modules->CreateGameModule(&id, kStartupModule, nullptr, nullptr) != 0 ||
      modules->LoadGameModule(id, {}, nullptr) != 0) {
    libvint::TndEngineLog("Could not create Startup game module");
    return false;
  }
  return true;
}

void CTalmirApp::WriteSystemReport() {
  TTndString<char> commandLine;
  GetCommandLine(commandLine);
  libvint::TndEngineLog(
      TTndString<char>::Format("[CTalmirApp::Initialize] Command line: %s", MaskCommandLine(commandLine).c_str()));
  libvint::TndEngineLog(TTndString<char>::Format("[CTalmirApp::Initialize] Operating system: %s",
                                                 platform::system::SystemName().c_str()));
  const libvint::IVideoDriver* driver = libvint::CBoss::GetInstance()->GetVideoDriver();
  libvint::TndEngineLog(TTndString<char>::Format("[CTalmirApp::Initialize] Video driver type: %d (software rasteriser)",
                                                 driver->GetType()));
}

void CTalmirApp::OnNextFrame(libvint::IEvent*) {
  ++m_frames;
  if (m_quitSent) return;
  // A run of a fixed length, a stop request, or a second close request while
  // the first close waits for an answer, ends the main loop without a
  // question (the lobby asks one when its window is closed).
  const bool framesDone = m_closeAfterFrames != 0 && m_frames >= m_closeAfterFrames;
  if (framesDone || g_stopRequested || (m_closeSent && g_closeRequested > 1)) {
    m_quitSent = true;
    platform::Windows().RequestQuit(0);
    return;
  }
  if (!m_closeSent && g_closeRequested != 0) CloseMainWindow();
}

// The close travels the way a user's does, so the close rules apply.
void CTalmirApp::CloseMainWindow() {
  libvint::IWindow* main = MainWindow();
  if (main == nullptr) return;
  m_closeSent = platform::Windows().Post(main->GetNativeHandle(), platform::kMsgClose, 0, 0);
}

void CTalmirApp::OnTerminate() {
  libvint::TndEngineLog("Application terminating");
  // The modules' web views close their browsers while the container's web
  // view service still runs.
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance(); boss != nullptr && boss->GetGameModulesManager()) {
    boss->GetGameModulesManager()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    // A window's message thread may still be delivering to a module: the
    // module goes with that thread's last reference, which has to come
    // before the services its views use are released.
    if (libvint::IEngineWindows* windows = boss->GetWindowsManager()) windows->EndWindowThreads();
  }
  if (m_nextFrameListener != nullptr) {
    libvint::CBoss::GetInstance()->RemoveEventListener(m_nextFrameListener);
    m_nextFrameListener.reset();
  }
  tndpokerlib::TndReleasePokerServiceContainer();
  m_logger.reset();
}

void CTalmirApp::RegisterBuiltInGPUPrograms() {
  // Set before the engine starts, so that the first windows pace at it too.
  SetFrameRate(kFrameRate);
  CApp::RegisterBuiltInGPUPrograms();
  TalmirRegisterGpuPrograms();
}

void CTalmirApp::GetVersion(TTndString<char>& out) { out = kVersion; }

void CTalmirApp::GetBuildNumber(TTndString<char>& out) { out = kBuildNumber; }

void CTalmirApp::GetAppName(TTndString<char>& out) { out = kAppName; }

void CTalmirApp::GetAppId(TTndString<char>& out) { out = kAppId; }

TTndString<char> CTalmirApp::GetAppVersion() {
  TTndString<char> version;
  GetVersion(version);
  return version;
}

libvint::ILibVintaroExternalLog* CTalmirApp::GetLogSink() { return m_logger.get(); }
