#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/igame_module.h"
#include "libvint/core/rect.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/message_box_request.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class IEvent;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

// The base of every game module of the client (start-up, lobby, tables,
// promotion games, web games): the landscape stage and a portrait stage on
// the same window, the device orientation with its queue of pending changes,
// the designed viewport per orientation, the module's components (views that
// follow orientation and layout changes), its message callbacks, the
// close-on-outside-touch popup layer, the message-box queue and the asset
// lists. The game modules manager owns the module and calls it on the main
// thread (Initialize, Load, stages) and on the window's message thread
// (OnMessage); the module mutex (recursive) guards its state. The window owns
// both stages: the module holds them weakly, since whoever still holds the
// module may keep it past its window's removal of them, and the stage getters
// and GetWindow answer null from then on.
//
// Subclassing: implement Load; extend OnOrientationLeave, OnOrientationEnter
// and ShowStagesByDeviceOrientation (call the base); override
// PresentMessageBox to show the front box (until the full-screen message box
// exists the base shows nothing and the box waits for OnMessageBoxResult);
// override StartAssetsLoading to load lists the module's cached-assets loader
// does not take.
class CTndAppGameModuleBase : public libvint::IGameModule {
 public:
  static constexpr int32_t kOrientationPortrait = 1;
  static constexpr int32_t kOrientationLandscape = 2;
  static constexpr const char* kEventDeviceOrientationChanged = "deviceOrientationChanged";
  // The assets manager's "request loaded" and "request cancelled" messages;
  // data: the request id.
  static constexpr uint32_t kAssetsLoadedMessage = 4099;
  static constexpr uint32_t kAssetsCanceledMessage = 4100;
  // StartAssetsLoading's answer while the module's cached-assets loader runs:
  // its request id is known only once its files are in.
  static constexpr int64_t kAssetsLoaderRequest = 0;

  // The stage size a module is designed for and the width/height ratios of
  // windows it fills; other windows get a centred part of that ratio.
  struct SDesignedViewport {
    int32_t width = 0;
    int32_t height = 0;
    // The largest size the layout may grow to.
    int32_t extendedWidth = 0;
    int32_t extendedHeight = 0;
    float minAspectRatio = 0.0f;
    float maxAspectRatio = 0.0f;
  };
  static SDesignedViewport DefaultLandscapeViewport();
  static SDesignedViewport DefaultPortraitViewport();

  // Whether an asset entry's "availabilityFilter" passes; the lobby filter
  // evaluator takes this place when it exists.
  using TAvailabilityFilter = std::function<bool(const CTndVariant& filter)>;
  // Process-wide; empty restores the default, which accepts every entry.
  static void SetAvailabilityFilter(TAvailabilityFilter filter);

  CTndAppGameModuleBase();
  ~CTndAppGameModuleBase() override;

  // False for a null stage, or when the device class is 0. Keeps the stage,
  // listens to "app_pause", "app_resume" and "deviceOrientationChanged"
  // (once, whichever of Initialize and Start runs first), adds the portrait
  // stage to the window, in use and hidden, and gives both stages their
  // designed sizes.
  bool Initialize(libvint::IStage* stage, void* params) override;
  // `moduleId` points at the module's id (may be null). Keeps the stage when
  // Initialize did not run, listens as Initialize does and marks the stages
  // in use. False for a null stage.
  virtual bool Start(libvint::IStage* stage, const int64_t* moduleId);
  bool ConfirmExit() override { return true; }
  // Shows the stages of the current orientation, or hides both.
  void ShowGameModuleStages(bool show) override;
  // Landscape first, then portrait.
  void GetStages(std::vector<libvint::IStage*>& stages) override;
  libvint::IStage* GetActiveStage() override;
  bool QueryInterface(const char* interfaceId, void** out) override;
  // Takes the stages in or out of frames and input.
  virtual void SetActive(bool active);
  bool IsActive() const;

  // Messages with a sender go to the popup layer first, and an Esc that no
  // object took closes its current popup (answered 0); a 111253 is queued
  // and answered 0; a 4099 of the module's asset request, or its loader's
  // 108193, ends its loading; a 4100 of it fails the load.
  // Then each live callback, in the order added, until one answers 0, whose
  // 0 is answered; 1 when none did.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Held weakly; false for an empty pointer.
  bool AddMessageCallback(const std::shared_ptr<libvint::IWindowMessageCallback>& callback);
  bool RegisterMessageCallback(const std::shared_ptr<libvint::IWindowMessageCallback>& callback) {
    return AddMessageCallback(callback);
  }
  // Components get SetOrientation before and Resize after each orientation
  // change. Held strongly; false for an empty pointer.
  bool AddModuleComponent(const std::shared_ptr<ITndAppCommonUIView>& component);
  bool AddChildComponent(const std::shared_ptr<ITndAppCommonUIView>& c) { return AddModuleComponent(c); }
  bool AddGameStageComponent(const std::shared_ptr<ITndAppCommonUIView>& c) { return AddModuleComponent(c); }
  bool RegisterOrientationView(const std::shared_ptr<ITndAppCommonUIView>& c) { return AddModuleComponent(c); }

  // Message boxes: appended, and the front one is shown when it is new.
  void QueueMessageBox(const SMessageBoxRequest& request);
  void QueueMessageBox(const TTndString<char>& text, const TTndString<char>& footerText, uint32_t buttonCount,
                       const SMessageBoxRequest::TResultFunction& result, const CTndVariant& userValue);
  void ShowFrontMessageBox();
  // Runs the front box's result function with the button, pops the box,
  // posts 111254 to the module's window and shows the next box. Ignored with
  // an empty queue.
  void OnMessageBoxResult(int32_t button);
  size_t GetQueuedMessageBoxCount() const;

  // "designedViewportVars" of the module definition: "stageDesignedWidth",
  // "stageDesignedHeight", "minSupportedApectRatio", "maxSupportedApectRatio"
  // for the landscape orientation. False (the defaults stay) when the record
  // is missing or holds a size or ratio that is not positive.
  bool LoadDesignedViewport(const CTndVariant& definition);
  SDesignedViewport GetDesignedViewport(int32_t orientation) const;
  // The centred part of the window rectangle the stage of the current
  // orientation is shown in: the whole rectangle while its ratio lies in the
  // supported range, else the largest part at the nearest supported ratio.
  void ComputeStageViewport(const libvint::SRect& window, libvint::SRect& out) const;
  static libvint::SRect FitViewport(const libvint::SRect& window, float minAspectRatio, float maxAspectRatio);

  // Orientation changes run one after the other: one asked while another
  // runs (from a component, or another thread) waits in the queue. Each
  // runs OnOrientationLeave(old), stores, OnOrientationEnter(new) and
  // ShowStagesByDeviceOrientation(new); the same orientation is skipped.
  void SetDeviceOrientation(int32_t orientation);
  int32_t GetDeviceOrientation() const;
  // Orientations asked while the application was paused are stale by the
  // time it resumes.
  void DiscardPendingOrientations();
  // The "deviceOrientationChanged" listener; the event data points at the
  // new orientation (int32_t).
  void OnDeviceOrientationChanged(libvint::IEvent* event);
  void RegisterOrientationListener();
  void ListenForOrientationChanges() { RegisterOrientationListener(); }

  // The asset lists of the module definition, a record of lists by the
  // assets manager's names ("textures", "sounds", "shared_memory_files",
  // "fonts", ...); loading starts at the first poll.
  void SetAssetLists(const CTndVariant& lists);
  // True once the filtered lists have loaded (at once when nothing is left
  // to load). A failed load answers false and starts again at the next poll.
  bool PollAssetsLoading();
  // True when the last load ended without its assets (its 4100 came).
  bool HasAssetsLoadFailed() const;
  // The entries of `list` whose "availabilityFilter" passes (entries without
  // one pass); false when `list` is not a list.
  static bool FilterByAvailability(const CTndVariant& list, CTndVariant& out);

  // The popup layer: the item becomes current and closes at an outside press.
  void SetCurrentPopup(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& popup);
  bool RegisterOneTouchCloseItem(const std::shared_ptr<ITndOneTouchCloseLayerUIItem>& item);
  void RemoveOneTouchCloseItem(const ITndOneTouchCloseLayerUIItem* item);
  void ClearOneTouchCloseItems();
  // No current popup, without closing the one there was.
  void ClearCurrentPopup();
  CTndOneTouchCloseUILayer& GetOneTouchCloseLayer() { return m_popupLayer; }

  int64_t GetModuleId() const;
  std::recursive_mutex& GetModuleMutex() { return m_moduleMutex; }
  // Each stage while it lives, else null; the plain pointers are for the
  // module's own threads. Any thread, without the module mutex.
  libvint::IStage* GetLandscapeStage() const { return m_stage.Get(); }
  libvint::IStage* GetPortraitStage() const { return m_portraitStage.Get(); }
  // A strong reference for a step that another thread runs (the render
  // thread's frame steps): the stage cannot go while the step locks it.
  std::shared_ptr<libvint::IStage> ShareLandscapeStage() const { return m_stage.Share(); }
  std::shared_ptr<libvint::IStage> SharePortraitStage() const { return m_portraitStage.Share(); }

 protected:
  // Each component's SetOrientation with the orientation being left.
  virtual void OnOrientationLeave(int32_t orientation);
  // Each component's Resize with the new orientation and its stage.
  virtual void OnOrientationEnter(int32_t orientation);
  virtual void ShowStagesByDeviceOrientation(int32_t orientation);
  virtual void OnAppPause() {}
  virtual void OnAppResume() {}
  virtual void PresentMessageBox(const SMessageBoxRequest& request);
  // Starts loading the filtered lists (none empty); the request id whose 4099
  // ends the loading (4100 fails it), or -1 when nothing is loading. The
  // default hands "textures", "sounds", "shared_memory_files" and "fonts" to
  // a new cached-assets loader on the landscape stage (other lists are logged
  // and left out) and answers kAssetsLoaderRequest; a loader that cannot
  // start fails the load.
  virtual int64_t StartAssetsLoading(const CTndVariant& lists);
  // The landscape stage's window while that stage lives, else null. Any
  // thread, without the module mutex.
  libvint::IWindow* GetWindow() const;
  // Takes the portrait stage made by Initialize off its window; the
  // destructor does it too, but a module closing its window must not wait
  // for whoever still holds it.
  void RemovePortraitStage();

 private:
  void ListenOnce();
  void ApplyDesignedSizes();
  void RunOrientationQueue();
  std::vector<std::shared_ptr<ITndAppCommonUIView>> Components();
  // Ends the current load on a 4099 / 4100 of its request or its loader's 108193.
  void OnAssetsMessage(uint32_t id, const CTndVariant& data);

  mutable std::recursive_mutex m_moduleMutex;
  CTndStageReference m_stage;
  CTndStageReference m_portraitStage;
  int64_t m_moduleId = 0;
  bool m_active = false;
  bool m_shown = false;
  // Written under the module mutex, read without it: per-frame steps that run
  // under a callback gate ask for it, and the module closes that gate under
  // its mutex.
  std::atomic<int32_t> m_orientation{kOrientationLandscape};
  std::deque<int32_t> m_pendingOrientations;
  bool m_changingOrientation = false;
  SDesignedViewport m_landscapeViewport = DefaultLandscapeViewport();
  SDesignedViewport m_portraitViewport = DefaultPortraitViewport();
  std::vector<std::weak_ptr<libvint::IWindowMessageCallback>> m_callbacks;
  std::vector<std::shared_ptr<ITndAppCommonUIView>> m_components;
  std::deque<SMessageBoxRequest> m_messageBoxes;
  enum class EAssetsState { kIdle, kStarting, kLoading, kLoaded, kFailed };
  struct SEndedRequest {
    int64_t requestId;
    bool loaded;
  };
  CTndVariant m_assetLists;
  EAssetsState m_assetsState = EAssetsState::kIdle;
  int64_t m_assetsRequestId = -1;
  // Requests that ended while StartAssetsLoading ran, before its id was known.
  std::vector<SEndedRequest> m_endedWhileStarting;
  // The default loading's loader, kept until the next load; deleting it
  // cancels its load.
  std::unique_ptr<CCachedAssetsLoadingHelper> m_assetsLoader;
  CTndOneTouchCloseUILayer m_popupLayer;
  std::shared_ptr<libvint::CEventListener> m_pauseListener;
  std::shared_ptr<libvint::CEventListener> m_resumeListener;
  std::shared_ptr<libvint::CEventListener> m_orientationListener;
};

}  // namespace tndpokerlib
