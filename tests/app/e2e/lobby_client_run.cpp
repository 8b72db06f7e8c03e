#include "tests/app/e2e/lobby_client_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/shell/talmir_poker_manager.h"
#include "app/shell/talmir_startup.h"
#include "foundation/client_log.h"
#include "foundation/path_resolver.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/render/video_driver_stub.h"
#include "platform/folders.h"
#include "platform/instance_gate.h"
#include "platform/gpu/png_writer.h"
#include "platform/window_system.h"

namespace {

CLobbyClientRun* g_run = nullptr;

// The client's gate, as its program claims it.
constexpr const char* kInstanceGateName = "f8d0feb2-4799-49a9-8950-bca75486ab57";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Counts what the main window receives.
class CMessageCounter : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (g_run != nullptr) g_run->Count(id);
    return 1;
  }
};

}  // namespace

// The client with the test's step at every frame and the read-back of the
// lobby window's frames.
class CLobbyTestApp : public CTalmirApp {
 public:
  CLobbyTestApp(std::string commandLine, CLobbyClientRun::TStep step)
      : CTalmirApp(0), m_commandLine(std::move(commandLine)), m_step(std::move(step)) {}

  bool Initialize() override {
    if (g_run->m_registerModules) g_run->m_registerModules(*libvint::CBoss::GetInstance()->GetGameModulesManager());
    if (!CTalmirApp::Initialize()) return false;
    SetLaunchParameters(m_commandLine.c_str());
    libvint::CBoss* boss = libvint::CBoss::GetInstance();
    m_frameListener = libvint::CEventListener::Create(libvint::CBoss::kEventNextFrame, [this](libvint::IEvent*) {
      // A run that never reaches its end fails instead of hanging the suite.
      const int32_t frames = ++g_run->m_frames;
      const bool overdue = std::chrono::steady_clock::now() - m_started > g_run->m_timeLimit ||
                           (g_run->m_maxFrames > 0 && frames > g_run->m_maxFrames);
      if (overdue && !m_quit) {
        ADD_FAILURE() << "the run did not end within its time";
        g_run->m_timedOut = true;
      }
      if (!m_quit && (overdue || m_step(CLobbyClientRun::FindLobby()))) {
        m_quit = true;
        platform::Windows().RequestQuit(0);
      }
    });
    boss->AddEventListener(m_frameListener);
    m_readyListener =
        libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameReady, [](libvint::IEvent* event) {
          const auto* id = static_cast<const int64_t*>(event->GetData());
          const std::lock_guard lock(g_run->m_mutex);
          if (id != nullptr) g_run->m_readyModules.push_back(*id);
        });
    m_destroyListener =
        libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameDestroy, [](libvint::IEvent*) {
          // The start-up is gone once no module of its class is left.
          bool startup = false;
          for (const auto& module : libvint::CBoss::GetInstance()->GetGameModulesManager()->GetGameModules()) {
            startup = startup || dynamic_cast<CTalmirStartup*>(module.get()) != nullptr;
          }
          if (!startup) g_run->m_startupDestroyed = true;
        });
    boss->GetGameModulesManager()->AddEventListener(m_readyListener);
    boss->GetGameModulesManager()->AddEventListener(m_destroyListener);
    if (libvint::IWindow* window = CLobbyClientRun::MainWindow()) {
      m_renderListener = libvint::CEventListener::Create("eventRenderFrameFinished", [](libvint::IEvent* event) {
        g_run->OnFrameFinished(static_cast<libvint::IWindow*>(event->GetData()));
      });
      window->AddEventListener(m_renderListener);
      window->AddMessageCallback(m_counter);
    }
    return true;
  }

  void OnTerminate() override {
    if (libvint::IWindow* window = CLobbyClientRun::MainWindow(); window != nullptr && m_renderListener) {
      window->RemoveEventListener(m_renderListener);
    }
    libvint::CBoss* boss = libvint::CBoss::GetInstance();
    boss->RemoveEventListener(m_frameListener);
    boss->GetGameModulesManager()->RemoveEventListener(m_readyListener);
    boss->GetGameModulesManager()->RemoveEventListener(m_destroyListener);
    CTalmirApp::OnTerminate();
  }

 private:
  std::string m_commandLine;
  CLobbyClientRun::TStep m_step;
  std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
  bool m_quit = false;
  std::shared_ptr<libvint::CEventListener> m_frameListener;
  std::shared_ptr<libvint::CEventListener> m_readyListener;
  std::shared_ptr<libvint::CEventListener> m_destroyListener;
  std::shared_ptr<libvint::CEventListener> m_renderListener;
  std::shared_ptr<CMessageCounter> m_counter = std::make_shared<CMessageCounter>();
};

CLobbyClientRun::CLobbyClientRun(const std::vector<std::string>& doubleArguments) : m_double(doubleArguments) {}

CLobbyClientRun::~CLobbyClientRun() {
  unsetenv(CTalmirStartup::kConfigUrlVariable);
  if (!m_previousDirectory.empty()) platform::folders::ChangeWorkingDirectory(m_previousDirectory);
}

int32_t CLobbyClientRun::Run(const std::string& commandLine, TStep step) {
  g_run = this;
  m_previousDirectory = platform::folders::WorkingDirectory();
  // "app:" holds the built asset set beside the test program.
  platform::folders::ChangeWorkingDirectory(platform::folders::ExecutableDirectory());
  platform::folders::UseTestRoots({m_home.Path() + "data", m_home.Path() + "documents", m_home.Path() + "scratch"});
  CTndPathResolver::GetInstance()->ResetForTests();
  CTndPathResolver::GetInstance()->SetApplicationName("Morvik Poker");
  setenv(CTalmirStartup::kConfigUrlVariable, m_double.ConfigUrl().c_str(), 1);
  setenv("TND_WINDOW_SYSTEM", "headless", 1);
  CTalmirPokerManager::Install();
  int32_t exitCode = -1;
  {
    CLobbyTestApp app(commandLine, std::move(step));
    if (m_holdsInstanceGate) {
      std::filesystem::create_directories(RuntimeFolder());
      std::filesystem::permissions(RuntimeFolder(), std::filesystem::perms::owner_all);
      platform::CInstanceGate::UseRuntimeFolderForTests(RuntimeFolder());
      app.SetInstanceGate(platform::CInstanceGate::TryClaim(kInstanceGateName));
    }
    exitCode = app.Run();
  }
  if (m_holdsInstanceGate) platform::CInstanceGate::UseRuntimeFolderForTests("");
  CClientLog::GetInstance()->Flush();
  return exitCode;
}

void CLobbyClientRun::RequestPicture(libvint::IWindow* window) {
  if (window == nullptr) window = MainWindow();
  if (window != nullptr && window != MainWindow()) {
    if (!m_frameListener) {
      m_frameListener = libvint::CEventListener::Create("eventRenderFrameFinished", [this](libvint::IEvent* event) {
        OnFrameFinished(static_cast<libvint::IWindow*>(event->GetData()));
      });
    }
    // At every request (a window keeps a listener once): a window made where
    // a closed one was is heard of as well.
    window->AddEventListener(m_frameListener);
  }
  m_pictureTaken = false;
  m_pictureWanted = window;
}

void CLobbyClientRun::OnFrameFinished(libvint::IWindow* window) {
  libvint::IWindow* wanted = window;
  if (window == nullptr || !m_pictureWanted.compare_exchange_strong(wanted, nullptr)) return;
  const auto* driver = dynamic_cast<const libvint::CVideoDriverStub*>(window->GetVideoDriver());
  if (driver == nullptr || driver->GetDevice() == nullptr) return;
  platform::gpu::SRgbaImage frame = driver->GetDevice()->GetFinishedFrame().ReadBack();
  const std::lock_guard lock(m_mutex);
  m_picture = std::move(frame);
  m_pictureTaken = true;
}

bool CLobbyClientRun::DrewSinceAsked(libvint::IWindow* window) {
  if (m_framesAsked > 0 && !HasPicture()) return false;
  if (m_framesAsked == 2) {
    m_framesAsked = 0;
    return true;
  }
  ++m_framesAsked;
  RequestPicture(window);
  return false;
}

platform::gpu::SRgbaImage CLobbyClientRun::Picture() {
  const std::lock_guard lock(m_mutex);
  return m_picture;
}

std::string CLobbyClientRun::SavePicture(const std::string& name) {
  const std::string path =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
  return platform::gpu::WritePngFile(path, Picture()) ? path : "";
}

std::string CLobbyClientRun::Log() const {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_home.Path() + "documents")) {
    if (entry.path().filename() == "Poker_log.txt") return ReadFile(entry.path().string());
  }
  return "";
}

void CLobbyClientRun::Count(uint32_t id) {
  const std::lock_guard lock(m_mutex);
  ++m_received[id];
}

int32_t CLobbyClientRun::Received(uint32_t id) {
  const std::lock_guard lock(m_mutex);
  return m_received[id];
}

std::vector<int64_t> CLobbyClientRun::ReadyModules() {
  const std::lock_guard lock(m_mutex);
  return m_readyModules;
}

libvint::IWindow* CLobbyClientRun::MainWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::IEngineWindows* windows = boss == nullptr ? nullptr : boss->GetWindowsManager();
  return windows == nullptr || windows->GetWindowsCount() == 0 ? nullptr : windows->GetWindowAt(0);
}

CTalmirLobby* CLobbyClientRun::FindLobby() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CGameModulesManager* modules = boss == nullptr ? nullptr : boss->GetGameModulesManager();
  if (modules == nullptr) return nullptr;
  for (const auto& module : modules->GetGameModules()) {
    if (auto* lobby = dynamic_cast<CTalmirLobby*>(module.get())) return lobby;
  }
  return nullptr;
}
