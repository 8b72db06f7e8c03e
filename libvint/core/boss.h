#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "foundation/external_log.h"
#include "foundation/string.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/event_dispatcher.h"

class CTndVariant;

namespace libvint {

// Engine messages posted to every window; the focus pair carries the native
// window handle as an opaque variant, the resolution change an empty one.
inline constexpr uint32_t VRM_LIBVINT_WINDOW_FOCUS_GAINED = 7;
inline constexpr uint32_t VRM_LIBVINT_WINDOW_FOCUS_LOST = 8;
inline constexpr uint32_t VRM_LIBVINT_SCREEN_RESOLUTION_CHANGED = 4110;

class CDisplayObjectsCreator;
class CGameModulesManager;
class CLangLocalizer;
class IAssetsManager;
class IJuggler;
class IRenderSupport;
class ISoundsManager;
class ISoundsManagerInternal;
class IStage;
class IVideoDriver;
class IWindow;

// The engine singleton: it owns the engine's managers (windows, sound, game
// modules, assets, display-object creation and the named language
// localizers), brings them up in a fixed order when the application starts
// and tears them down when the main loop ends. It raises the process-wide
// events "next_frame", "app_invoke", "app_pause", "app_resume" and
// "screenResolutionChanged", posts a numbered message to every window at
// once, and forwards engine log lines to the sink the application installed.
//   CBoss::GetInstance()->PostMessage(VRM_LIBVINT_SCREEN_RESOLUTION_CHANGED, CTndVariant());
//   CLangLocalizer* texts = CBoss::GetInstance()->GetLocalizer(nullptr);
class CBoss : public CEventDispatcher {
 public:
  static constexpr const char* kDefaultLocalizerName = "libvintaro_default";
  static constexpr const char* kEventNextFrame = "next_frame";
  static constexpr const char* kEventAppInvoke = "app_invoke";
  static constexpr const char* kEventAppPause = "app_pause";
  static constexpr const char* kEventAppResume = "app_resume";
  static constexpr const char* kEventScreenResolutionChanged = "screenResolutionChanged";

  // How every part the engine or a window creates is made. The engine core
  // names no concrete class of the libraries above it: the program's start-up
  // and the test mains register the engine's own parts (RegisterEngineParts),
  // and tests replace single parts with SetPartFactories. A part whose factory
  // is empty in both is made by the core when it is the core's own (windows
  // and game modules managers) and left out otherwise (a window without a
  // stage factory has no stages, without driver factories no driver).
  struct SPartFactories {
    std::function<std::unique_ptr<IEngineWindows>()> createWindowsManager;
    std::function<std::shared_ptr<CGameModulesManager>()> createGameModulesManager;
    // Init initialises the assets manager with the shared video driver.
    std::function<std::unique_ptr<IAssetsManager>()> createAssetsManager;
    // The first sound manager that is ready is kept; the second stands in
    // when the first is not.
    std::function<std::unique_ptr<ISoundsManagerInternal>()> createSoundsManager;
    std::function<std::unique_ptr<ISoundsManagerInternal>()> createFallbackSoundsManager;
    // The creator comes with the built-in display-object types registered.
    std::function<std::shared_ptr<CDisplayObjectsCreator>()> createDisplayObjectsCreator;
    // A window's parts, made by CWindowStub::Create and CreateStage.
    std::function<std::shared_ptr<IStage>(IWindow* window)> createStage;
    std::function<std::unique_ptr<IJuggler>()> createJuggler;
    std::function<std::unique_ptr<IRenderSupport>(IVideoDriver* driver)> createRenderSupport;
    // The native window's video drivers, tried in this order.
    std::function<std::unique_ptr<IVideoDriver>()> createVideoDriverDirectX12;
    std::function<std::unique_ptr<IVideoDriver>()> createVideoDriverDirectX11;
    std::function<std::unique_ptr<IVideoDriver>()> createVideoDriverDirectX10;
  };

  // The singleton, created on first use (with no managers); null when it
  // cannot be allocated, and tried again on the next call. Takes no lock: the
  // first call is made on the main thread before any other thread uses the
  // engine, and no thread uses the engine after Shutdown.
  static CBoss* GetInstance();
  // The singleton when it exists, else null; never creates one. Any thread.
  static CBoss* FindInstance();
  // Tears the engine down (the windows' threads end; the assets manager's
  // loading and the sound stop; the display-object creator and the game
  // modules go; the windows are destroyed; then the localizers, the assets,
  // the sound) and deletes the singleton, so that a later GetInstance makes
  // a fresh one; false when there is no singleton. Main thread.
  static bool Shutdown();
  // Registers the engine's own parts; the program's start-up and the test
  // mains call it through RegisterEngineParts. Main thread, before Init.
  static void SetEngineParts(SPartFactories factories);
  // Installs replacements for single parts (tests install fakes): each
  // non-empty factory is used in place of the engine's own part; {} removes
  // every replacement. Main thread, before Init or the window's Create.
  static void SetPartFactories(SPartFactories factories);
  // The factories in force: each replacement, else the engine's own part.
  // Main thread.
  static SPartFactories GetPartFactories();

  // Brings the engine up: the windows manager (whose first window publishes
  // the video driver), the sound manager, the game modules manager, the
  // default localizer, the assets manager and the display-object creator.
  // True when it is, or already was, up; false when no windows manager could
  // be initialised (nothing else is made) or no video driver was published
  // (the windows manager stays). Main thread.
  bool Init();
  bool IsInitialized() const { return m_initialized.load(); }

  // The managers; null before Init and after a failed one. Not transferred.
  IEngineWindows* GetWindowsManager() const { return m_windowsManager.get(); }
  CGameModulesManager* GetGameModulesManager() const { return m_gameModulesManager.get(); }
  ISoundsManager* GetSoundsManager() const;
  // The assets manager as the core sees it; TndFindAssetsManager gives the
  // whole manager.
  IAssetsManager* GetAssetsManager() const { return m_assetsManager.get(); }
  CDisplayObjectsCreator* GetDisplayObjectsCreator() const { return m_displayObjectsCreator.get(); }

  // The shared video driver, not owned: the first native window publishes the
  // driver it made, and clears the field when it is destroyed. Any thread.
  IVideoDriver* GetVideoDriver() const { return m_videoDriver.load(); }
  void SetVideoDriver(IVideoDriver* driver) { m_videoDriver.store(driver); }
  // Whether windows add frame statistics to their titles. The engine never
  // turns it on itself; it is a developer's switch. Any thread.
  bool GetFrameStatistics() const { return m_frameStatistics.load(); }
  void SetFrameStatistics(bool show) { m_frameStatistics.store(show); }

  // The localizer registered under the name, or null. A null name or one of
  // fewer than two characters means the default localizer. Any thread.
  CLangLocalizer* GetLocalizer(const char* name);
  // The localizer registered under the name, created and registered when
  // absent; null for a name of fewer than two characters (no default is
  // substituted here). The object lives until Shutdown. Any thread.
  CLangLocalizer* GetOrCreateLocalizer(const TTndString<char>& name);

  // Posts the numbered message, without a sender, to every window, each of
  // which copies the data. False when the engine is not initialised or has no
  // windows manager; true otherwise, also when there is no window. A window
  // created or removed during the call may be missed. Any thread.
  bool PostMessage(uint32_t id, const CTndVariant& data);

  // Hands the text unchanged to the external log sink under the engine lock;
  // dropped without a sink. Standard exceptions from the sink are swallowed.
  // Any thread.
  void Log(const char* text);
  // Installs the sink (null removes it) under the engine lock. The sink stays
  // the caller's and must stay valid until it is replaced or the singleton is
  // gone.
  void SetExternalLog(ILibVintaroExternalLog* sink);

  // Raises "screenResolutionChanged", then posts
  // VRM_LIBVINT_SCREEN_RESOLUTION_CHANGED with an empty variant to every window.
  virtual void ScreenResolutionChanged();
  // Raises "app_pause", then stops the sound update thread (without waiting)
  // and every window's threads.
  virtual void ApplicationPaused();
  // Restarts every window's threads and the sound update thread, then raises
  // "app_resume": listeners hear of it once everything runs again.
  virtual void ApplicationResumed();
  // Raises "app_invoke" with the address of `commandLine` as the event data;
  // listeners read it during the dispatch only.
  virtual void ApplicationInvokedFire(const TTndString<char>& commandLine);

 private:
  CBoss();
  // Only Shutdown deletes the singleton; clears the instance pointer.
  ~CBoss() override;
  bool CreateWindowsManager(const SPartFactories& factories);
  void CreateSoundsManager(const SPartFactories& factories);
  void CreateGameModulesManager(const SPartFactories& factories);
  // Shutdown's steps, in order.
  void TearDown();
  // With m_localizersMutex held in either mode.
  CLangLocalizer* FindLocalizer(const TTndString<char>& name) const;

  std::atomic<bool> m_initialized{false};
  std::unique_ptr<IAssetsManager> m_assetsManager;
  std::shared_ptr<CGameModulesManager> m_gameModulesManager;
  std::unique_ptr<ISoundsManagerInternal> m_soundsManager;
  // Grows at run time (promotion games make their own) while every text
  // lookup reads it; byte-wise ordered.
  mutable std::shared_mutex m_localizersMutex;
  std::map<TTndString<char>, std::unique_ptr<CLangLocalizer>> m_localizers;
  std::atomic<IVideoDriver*> m_videoDriver{nullptr};
  std::unique_ptr<IEngineWindows> m_windowsManager;
  std::shared_ptr<CDisplayObjectsCreator> m_displayObjectsCreator;
  std::atomic<bool> m_frameStatistics{false};
  // Guards m_externalLog; held while the sink runs. Taken before the client
  // log's queue lock.
  std::recursive_mutex m_engineLock;
  ILibVintaroExternalLog* m_externalLog = nullptr;
};

}  // namespace libvint
