#include "libvint/core/boss.h"

#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include "foundation/variant.h"
#include "libvint/core/application.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/iassets_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/sounds_manager_internal.h"
#include "libvint/core/window.h"
#include "libvint/core/windows_manager.h"

namespace libvint {

namespace {

// Atomic only so that late readers on other threads see a whole pointer; the
// contract still is that nobody uses the engine after Shutdown.
std::atomic<CBoss*> g_instance{nullptr};

CBoss::SPartFactories& EngineParts() {
  static CBoss::SPartFactories parts;
  return parts;
}

CBoss::SPartFactories& PartReplacements() {
  static CBoss::SPartFactories replacements;
  return replacements;
}

template <typename TFactory>
void KeepOrReplace(TFactory& engine, const TFactory& replacement) {
  if (replacement) engine = replacement;
}

}  // namespace

CBoss* CBoss::GetInstance() {
  CBoss* boss = g_instance.load();
  if (boss != nullptr) {
    return boss;
  }
  boss = new (std::nothrow) CBoss();
  g_instance.store(boss);
  return boss;
}

CBoss* CBoss::FindInstance() { return g_instance.load(); }

bool CBoss::Shutdown() {
  CBoss* boss = g_instance.load();
  if (boss == nullptr) {
    return false;
  }
  boss->TearDown();
  delete boss;
  return true;
}

void CBoss::SetEngineParts(SPartFactories factories) { EngineParts() = std::move(factories); }

void CBoss::SetPartFactories(SPartFactories factories) { PartReplacements() = std::move(factories); }

CBoss::SPartFactories CBoss::GetPartFactories() {
  SPartFactories parts = EngineParts();
  const SPartFactories& replacements = PartReplacements();
  KeepOrReplace(parts.createWindowsManager, replacements.createWindowsManager);
  KeepOrReplace(parts.createGameModulesManager, replacements.createGameModulesManager);
  KeepOrReplace(parts.createAssetsManager, replacements.createAssetsManager);
  KeepOrReplace(parts.createSoundsManager, replacements.createSoundsManager);
  KeepOrReplace(parts.createFallbackSoundsManager, replacements.createFallbackSoundsManager);
  KeepOrReplace(parts.createDisplayObjectsCreator, replacements.createDisplayObjectsCreator);
  KeepOrReplace(parts.createStage, replacements.createStage);
  KeepOrReplace(parts.createJuggler, replacements.createJuggler);
  KeepOrReplace(parts.createRenderSupport, replacements.createRenderSupport);
  KeepOrReplace(parts.createVideoDriverDirectX12, replacements.createVideoDriverDirectX12);
  KeepOrReplace(parts.createVideoDriverDirectX11, replacements.createVideoDriverDirectX11);
  KeepOrReplace(parts.createVideoDriverDirectX10, replacements.createVideoDriverDirectX10);
  return parts;
}

CBoss::CBoss() = default;

CBoss::~CBoss() {
  CBoss* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

bool CBoss::Init() {
  if (m_initialized.load()) {
    return true;
  }
  const SPartFactories parts = GetPartFactories();
  if (!CreateWindowsManager(parts)) {
    return false;
  }
  if (GetVideoDriver() == nullptr) {
    return false;
  }
  CreateSoundsManager(parts);
  CreateGameModulesManager(parts);
  GetOrCreateLocalizer(kDefaultLocalizerName);
  if (parts.createAssetsManager) {
    m_assetsManager = parts.createAssetsManager();
    if (m_assetsManager != nullptr) m_assetsManager->Initialize(GetVideoDriver());
  }
  if (parts.createDisplayObjectsCreator) m_displayObjectsCreator = parts.createDisplayObjectsCreator();
  m_initialized.store(true);
  return true;
}

bool CBoss::CreateWindowsManager(const SPartFactories& factories) {
  const auto& factory = factories.createWindowsManager;
  // Stored before its Init, which creates the main window: that window
  // already reaches the manager through the singleton.
  m_windowsManager = factory ? factory() : std::make_unique<CWindowsManager>(CApp::GetCurrent());
  if (m_windowsManager == nullptr) {
    return false;
  }
  if (!m_windowsManager->Init()) {
    m_windowsManager.reset();
    return false;
  }
  return true;
}

void CBoss::CreateSoundsManager(const SPartFactories& factories) {
  std::unique_ptr<ISoundsManagerInternal> sounds;
  if (factories.createSoundsManager) sounds = factories.createSoundsManager();
  if ((sounds == nullptr || !sounds->IsReady()) && factories.createFallbackSoundsManager) {
    sounds = factories.createFallbackSoundsManager();
  }
  if (sounds == nullptr) return;
  m_soundsManager = std::move(sounds);
  m_soundsManager->Initialize();
  m_soundsManager->SetMasterVolume(1.0f);
}

void CBoss::CreateGameModulesManager(const SPartFactories& factories) {
  const auto& factory = factories.createGameModulesManager;
  m_gameModulesManager = factory ? factory() : std::make_shared<CGameModulesManager>();
}

void CBoss::TearDown() {
  // From here on PostMessage fails and the main loop raises no "next_frame".
  m_initialized.store(false);
  // A message or frame handler may still use any manager: the windows'
  // threads end before the first manager goes.
  if (m_windowsManager != nullptr) m_windowsManager->EndWindowThreads();
  // The loader threads and the sound completions may still post to the
  // windows, use the driver the first window owns or call the game modules'
  // listeners: they end next.
  if (m_assetsManager != nullptr) m_assetsManager->Stop();
  if (m_soundsManager != nullptr) m_soundsManager->Stop();
  // Each reset clears the field before the object is destroyed.
  m_displayObjectsCreator.reset();
  m_gameModulesManager.reset();
  if (m_windowsManager != nullptr) {
    m_windowsManager->DestroyWindows();
    m_windowsManager.reset();
  }
  std::map<TTndString<char>, std::unique_ptr<CLangLocalizer>> localizers;
  {
    const std::unique_lock<std::shared_mutex> lock(m_localizersMutex);
    localizers.swap(m_localizers);
  }
  localizers.clear();
  m_assetsManager.reset();
  m_soundsManager.reset();
}

ISoundsManager* CBoss::GetSoundsManager() const { return m_soundsManager.get(); }

CLangLocalizer* CBoss::GetLocalizer(const char* name) {
  const bool useDefault = name == nullptr || std::strlen(name) < 2;
  const TTndString<char> key(useDefault ? kDefaultLocalizerName : name);
  const std::shared_lock<std::shared_mutex> lock(m_localizersMutex);
  return FindLocalizer(key);
}

CLangLocalizer* CBoss::GetOrCreateLocalizer(const TTndString<char>& name) {
  if (name.size() < 2) {
    return nullptr;
  }
  {
    const std::shared_lock<std::shared_mutex> lock(m_localizersMutex);
    if (CLangLocalizer* found = FindLocalizer(name)) {
      return found;
    }
  }
  const std::unique_lock<std::shared_mutex> lock(m_localizersMutex);
  std::unique_ptr<CLangLocalizer>& slot = m_localizers[name];
  if (slot == nullptr) {
    slot = std::make_unique<CLangLocalizer>();
  }
  return slot.get();
}

CLangLocalizer* CBoss::FindLocalizer(const TTndString<char>& name) const {
  const auto found = m_localizers.find(name);
  return found == m_localizers.end() ? nullptr : found->second.get();
}

bool CBoss::PostMessage(uint32_t id, const CTndVariant& data) {
  // The flag first: Init stores every manager before it sets the flag.
  if (!m_initialized.load()) {
    return false;
  }
  IEngineWindows* windows = m_windowsManager.get();
  if (windows == nullptr) {
    return false;
  }
  windows->PostToEachWindow(id, data);
  return true;
}

void CBoss::Log(const char* text) {
  const std::lock_guard<std::recursive_mutex> lock(m_engineLock);
  if (m_externalLog == nullptr) {
    return;
  }
  try {
    m_externalLog->Log(text);
  } catch (const std::exception&) {
    // A failing sink must not break the engine code that logs.
  }
}

void CBoss::SetExternalLog(ILibVintaroExternalLog* sink) {
  const std::lock_guard<std::recursive_mutex> lock(m_engineLock);
  m_externalLog = sink;
}

void CBoss::ScreenResolutionChanged() {
  DispatchEventWith(kEventScreenResolutionChanged, false, nullptr);
  PostMessage(VRM_LIBVINT_SCREEN_RESOLUTION_CHANGED, CTndVariant());
}

void CBoss::ApplicationPaused() {
  DispatchEventWith(kEventAppPause, false, nullptr);
  if (m_soundsManager != nullptr) {
    m_soundsManager->StopUpdateThread(false);
  }
  if (m_windowsManager != nullptr) {
    m_windowsManager->StopWindowThreads();
  }
}

void CBoss::ApplicationResumed() {
  if (m_windowsManager != nullptr) {
    m_windowsManager->ResumeWindows();
  }
  if (m_soundsManager != nullptr) {
    m_soundsManager->StartUpdateThread();
  }
  DispatchEventWith(kEventAppResume, false, nullptr);
}

void CBoss::ApplicationInvokedFire(const TTndString<char>& commandLine) {
  // Event data is untyped; listeners only read the command line.
  DispatchEventWith(kEventAppInvoke, false, const_cast<TTndString<char>*>(&commandLine));
}

}  // namespace libvint
