#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/core/rect.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/callback_gate.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"
#include "tndpokerlib/tiling/one_window_mode_views.h"

namespace libvint {
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IEvent;
class IGameModule;
class IStage;
class IWindow;
class IWindowMessageCallback;
}  // namespace libvint

namespace tndpokerlib {

class ITndAdvTablesTabControl;
class ITndAppCommonUIView;
class ITndFullScreenMsgBox;
class ITndPokerGameModulesTilingManager;
class ITndPokerJurisdictionService;
class ITndPokerOneWindowTilingManager;
class ITndPokerTablesManager;
class ITndPokerTextureServices;
class ITndPriorityErrorsView;
class ITndRealityCheckNlView;

// The one-window mode: every table and game module lives in the application
// window, one of them in front, with a tab strip and the system popups drawn
// above them on four stages of their own (work and modal, landscape and
// portrait). Keeps the active tables and modules in order of addition, the
// current one, the limit of four, and the message-box queue. Its views come
// from the factories it is made with (the application's composition root
// fills them). The service container creates it, keeps it only when Initialize answers true (never in
// this client: IsOneWindowModeEnabled is false) and forwards every numbered
// message to OnMessage.
// Threads: window message threads (OnMessage, the tables manager, tables),
// the resize thread and the render thread (the frame-finished layout).
// Lock order, never taken the other way: game-module manager -> tables
// manager -> message mutex -> tables mutex -> stage lock; message mutex ->
// callbacks mutex; the message-box mutex alone; the frame lock -> stage lock.
// The tables manager is never called while the message or tables mutex is
// held, and result functions of message boxes run with no lock held.
class CTndPokerAppOneWindowModeManager : public ITndPokerAppOneWindowModeManager {
 public:
  static constexpr int64_t kDefaultMaxActiveTables = 4;
  static constexpr int32_t kWorkStageOrder = 10000;
  static constexpr int32_t kModalStageOffset = 10;
  static constexpr const char* kDefinitionFilePath = "app:/assets/app/appManager.rdf.bin";

  // The designed stage sizes and the aspect-ratio range of the work area.
  struct SViewport {
    int32_t landscapeWidth = 2048;
    int32_t landscapeHeight = 1152;
    int32_t portraitWidth = 1152;
    int32_t portraitHeight = 2048;
    float landscapeRatio = 16.0f / 9.0f;
    float portraitRatio = 9.0f / 16.0f;
    float landscapeMin = 4.0f / 3.0f;
    float landscapeMax = 20.0f / 9.0f;
    float portraitMin = 0.45f;
    float portraitMax = 0.75f;
  };

  explicit CTndPokerAppOneWindowModeManager(STndOneWindowModeViews views);
  ~CTndPokerAppOneWindowModeManager() override;
  CTndPokerAppOneWindowModeManager(const CTndPokerAppOneWindowModeManager&) = delete;
  CTndPokerAppOneWindowModeManager& operator=(const CTndPokerAppOneWindowModeManager&) = delete;

  int64_t GetMaxActiveTables() override;
  int64_t GetActiveTablesCount() override;
  int32_t GetWorkStageOrder() override;
  bool HasOneWindowTiler() override;
  bool IsTilingActive() override;
  bool QueueFullScreenMessageBox(SMessageBoxRequest request) override;
  void ReservedHook() override {}
  bool AddNewActiveTable(const TTndString<char>& instanceId, int64_t gameModuleId,
                         const std::shared_ptr<ITndPokerTable>& table) override;
  bool RemoveActiveTable(const TTndString<char>& instanceId) override;
  void ReplaceActiveTableId(const TTndString<char>& oldInstanceId, const TTndString<char>& newInstanceId) override;
  bool IsComplianceBarShown() override;
  bool IsBoundToWindow() override { return IsInitialized(); }

  // Sets the layer up on the main window: the definition file, the four
  // stages and their objects, the listeners; posts 108200. Runs once, and
  // only when the mode is enabled or `force` is true.
  virtual bool Initialize(bool force);
  virtual bool IsInitialized();
  virtual std::shared_ptr<void> GetExtraComponent() { return nullptr; }
  // Posts 110211 to the main window.
  virtual bool PostGameModuleShown();
  virtual bool CanOpenTable(int32_t count);
  // Posts the lobby message (110197) to every window.
  virtual bool PostLobbyShown();
  // The container's forwarding; false for the messages consumed here.
  virtual bool OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  virtual void SetTilingActive(bool active);
  virtual void CreateExtraStages(const CTndVariant& record);
  virtual void CreateWorkStageObjects(libvint::IStage* stage, const CTndVariant& record);
  virtual void OnWorkStageObjectsCreated(libvint::IStage*, const CTndVariant&) {}
  virtual void CreateModalStageObjects(libvint::IStage* stage, const CTndVariant& record);
  virtual void OnModalStageObjectsCreated(libvint::IStage*, const CTndVariant&) {}
  virtual void OnAppPause(libvint::IEvent* event);
  virtual void OnAppResume(libvint::IEvent* event);
  // Queues the device's orientation (or the event's integer) for the next "resize".
  virtual void OnDeviceOrientationEvent(libvint::IEvent* event);
  virtual bool IsOneWindowModeEnabled() { return false; }
  virtual void OnStageResize(libvint::IEvent* event);
  virtual void SetWorkArea(const libvint::SRect& rect);
  virtual void SwitchToTable(const TTndString<char>& instanceId);
  virtual void SwitchToGameModule(int64_t gameModuleId);
  virtual void SelectTable(const TTndString<char>& instanceId) { SwitchToTable(instanceId); }
  virtual TTndString<char> GetDefinitionFilePath() { return kDefinitionFilePath; }
  virtual TTndString<char> GetBrandKey() { return "morvik"; }
  virtual void NotifyTableSwitchObject() {}
  virtual void ResetTableSwitchState() {}
  virtual void OnOrientationChanged(int32_t orientation);
  virtual void ShowStagesForOrientation(int32_t orientation);
  virtual bool RegisterMessageCallback(const std::shared_ptr<libvint::IWindowMessageCallback>& callback);
  virtual bool AddUIView(const std::shared_ptr<ITndAppCommonUIView>& view, bool modal);
  virtual void ShowNextMessageBox();
  virtual void OnMessageBoxResult(int32_t result, const CTndVariant& userValue);
  virtual bool LoadDesignedViewport(const CTndVariant& record);
  virtual bool LoadSetupVariables(const CTndVariant& record);
  // Fits `in` into the window's bounds and the orientation's aspect range;
  // `out` is left alone for an input of no height.
  virtual void ComputeWorkViewport(const libvint::SRect& in, libvint::SRect& out);
  virtual bool IsSwitchToLobbyMessage(uint32_t id);
  // Queues the box that explains a refused open request (results 1, 4 and
  // failures); `kind` 0 cash, 1 tournament, 2 sit-and-go, 3 jackpot, -1 other.
  virtual void ShowTableLimitMessage(int32_t result, int32_t kind);
  // Sends the current table or module to the back.
  virtual void ShowLobby();
  virtual void Relayout();
  virtual bool AddActiveGameModule(int64_t gameModuleId);
  virtual bool RemoveActiveGameModule(int64_t gameModuleId);
  virtual void ShowPriorityErrorsMessageBox(int32_t kind);

  // Read by tests and the application subclass.
  SViewport GetViewport() const;
  int32_t GetRecordedOrientation() const;
  libvint::IStage* GetWorkStage(bool landscape) const { return landscape ? m_workLandscape : m_workPortrait; }
  libvint::IStage* GetModalStage(bool landscape) const { return landscape ? m_modalLandscape : m_modalPortrait; }
  std::shared_ptr<ITndAdvTablesTabControl> GetTabStrip() const { return m_tabStrip; }
  std::shared_ptr<ITndFullScreenMsgBox> GetMessageBox() const { return m_messageBox; }
  std::shared_ptr<ITndAppCommonUIView> GetDisconnectionView() const { return m_disconnectionView; }
  std::shared_ptr<ITndPokerTable> GetCurrentTable();
  int64_t GetCurrentModuleId();
  // The instance ids (or "#<module id>" for other modules) in list order.
  std::vector<TTndString<char>> GetActiveEntryNames();
  size_t GetQueuedMessageBoxCount();
  size_t GetPendingOrientationCount();
  const std::vector<uint32_t>& GetHomeVisibleMessages() const { return m_homeVisibleMessages; }
  const std::vector<uint32_t>& GetHomeHideMessages() const { return m_homeHideMessages; }
  const std::vector<uint32_t>& GetSwitchToLobbyMessages() const { return m_switchToLobbyMessages; }

 protected:
  // The main window; empty in a process without engine windows.
  static libvint::IWindow* MainWindow();
  libvint::IStage* ModalStageOfOrientation() const;
  const CTndVariant& DefinitionRecord() const { return m_definition; }
  bool OwnsStage(const libvint::IStage* stage) const;

 private:
  struct SActiveEntry {
    int64_t gameModuleId = 0;
    TTndString<char> instanceId;
    std::weak_ptr<ITndPokerTable> table;
    std::weak_ptr<libvint::IGameModule> module;
  };
  struct SCallback {
    std::weak_ptr<libvint::IWindowMessageCallback> callback;
  };

  bool CreateStages(const CTndVariant& record);
  void FillStage(libvint::IStage* stage, int32_t width, int32_t height, float ratio, const CTndVariant& record,
                 const char* key);
  bool TilingCountsAsActive();
  void HideCurrent();
  void MakeLastEntryCurrent();
  bool AnyCurrentAlive();
  void ArmFrameFinishedLayout();
  void ApplyWorkArea(libvint::IStage* stage, const libvint::SRect& rect);
  libvint::SRect ClientRect();
  void CreateComplianceBar();
  bool ShowTabStripUnlessCasinoGame();
  bool HandleTablesManagerMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  bool HandleOwnStageMessage(uint32_t id, const CTndVariant& data);
  bool HandleOtherSenderMessage(uint32_t id, const CTndVariant& data);
  bool HandleNoSenderMessage(uint32_t id, const CTndVariant& data, int64_t loadingTables);
  void HandleHomeItem(uint32_t id);
  void OnConnectionState(const CTndVariant& data);
  void OnLobbyActivity(const CTndVariant& data, int64_t loadingTables);
  void OnComplianceBarUpdated();
  void ShowRealityCheckNl(const CTndVariant& data, bool periodic);
  void OpenAnotherTable();
  void Forward(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  TTndString<char> ObjectName(const char* key, const char* fallback) const;
  static void LogViewNotBuilt(const TTndString<char>& name);
  // The view of `make` built on the stage's object of that name; null
  // without a factory, a view or a built one.
  template <class TView>
  std::shared_ptr<TView> CreateView(const std::function<std::shared_ptr<TView>()>& make, libvint::IStage* stage,
                                    const TTndString<char>& name, bool registerCallback);

  const STndOneWindowModeViews m_views;
  int64_t m_defaultMaxActiveTables = kDefaultMaxActiveTables;
  int64_t m_maxActiveTables = kDefaultMaxActiveTables;
  int64_t m_savedMaxActiveTables = kDefaultMaxActiveTables;
  bool m_initialized = false;
  uint32_t m_lobbyMessageId;
  TTndString<char> m_definitionPath = kDefinitionFilePath;
  CTndVariant m_definition;

  mutable std::recursive_mutex m_tablesMutex;
  std::vector<SActiveEntry> m_entries;
  std::weak_ptr<ITndPokerTable> m_currentTable;
  int64_t m_currentModuleId = 0;
  std::weak_ptr<libvint::IGameModule> m_currentModule;

  std::recursive_mutex m_messageMutex;
  std::recursive_mutex m_callbacksMutex;
  std::vector<SCallback> m_callbacks;
  std::recursive_mutex m_messageBoxMutex;
  std::deque<SMessageBoxRequest> m_messageBoxes;

  mutable std::mutex m_stateMutex;
  SViewport m_viewport;
  int32_t m_orientation = 2;
  std::deque<int32_t> m_pendingOrientations;
  bool m_tilingActive = false;
  bool m_homeForced = false;
  bool m_lobbyActive = true;
  std::vector<uint32_t> m_homeVisibleMessages;
  std::vector<uint32_t> m_homeHideMessages;
  std::vector<uint32_t> m_switchToLobbyMessages;

  libvint::IStage* m_workLandscape = nullptr;
  libvint::IStage* m_workPortrait = nullptr;
  libvint::IStage* m_modalLandscape = nullptr;
  libvint::IStage* m_modalPortrait = nullptr;
  std::vector<std::weak_ptr<ITndAppCommonUIView>> m_workViews;
  std::vector<std::weak_ptr<ITndAppCommonUIView>> m_modalViews;
  std::weak_ptr<libvint::IDisplayObject> m_tableSwitchObject;

  std::shared_ptr<ITndAdvTablesTabControl> m_tabStrip;
  std::shared_ptr<ITndFullScreenMsgBox> m_messageBox;
  std::shared_ptr<ITndAppCommonUIView> m_realityCheck;
  std::shared_ptr<ITndRealityCheckNlView> m_realityCheckNl;
  std::shared_ptr<ITndAppCommonUIView> m_disconnectionView;
  std::shared_ptr<ITndAppCommonUIView> m_complianceBar;
  std::shared_ptr<ITndPriorityErrorsView> m_priorityErrors;

  ITndPokerTablesManager* m_tablesManager = nullptr;
  ITndPokerTextureServices* m_textures = nullptr;
  ITndPokerJurisdictionService* m_jurisdiction = nullptr;
  ITndPokerOneWindowTilingManager* m_tiler = nullptr;
  ITndPokerGameModulesTilingManager* m_tilingManager = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;

  std::shared_ptr<libvint::CEventListener> m_pauseListener;
  std::shared_ptr<libvint::CEventListener> m_resumeListener;
  std::shared_ptr<libvint::CEventListener> m_orientationListener;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  std::mutex m_frameListenerMutex;
  std::shared_ptr<libvint::CEventListener> m_frameFinishedListener;
  // Closed first by the destructor, so that no listener runs into a dying manager.
  CTndCallbackGate m_gate;
};

}  // namespace tndpokerlib
