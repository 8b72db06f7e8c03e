#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_sdi_container_child_views.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CLobbySDIContainerMainMenuDataProvider;

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CLangLocalizer;
class CPagerStrip;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
class ITndPokerValidUserStartupService;
}  // namespace tndpokerlib

// What the container reaches outside itself; each member may be empty or
// answer null, and the container then does without it.
// TalmirMakeLobbySDIContainerContext fills it from the running client.
struct SLobbySDIContainerContext {
  std::function<tndpokerlib::ITndCommonDBUserSettingsTable*()> userSettings;
  std::function<tndpokerlib::ITndPokerValidUserStartupService*()> startupGate;
  // The application's launch parameters (a record).
  std::function<CTndVariant()> launchParameters;
  std::function<libvint::CLangLocalizer*()> texts;
  // The creator of the main menu's items; null means the engine's.
  libvint::CDisplayObjectsCreator* creator = nullptr;
  const CLobbySDIContainerChildViews* childViews = nullptr;
};

SLobbySDIContainerContext TalmirMakeLobbySDIContainerContext();

// The lobby's single-document area: one full-area child view at a time
// (selector pages, tickets, bonus shop, promotions, settings ...) under a
// main menu strip. It builds the list of views this player may see from the
// configuration named by its object's "configurationId" (filters evaluated
// at every show), makes each view on first use and keeps it, switches on
// menu clicks and configured messages, remembers the last visited menu view
// in the user settings and posts which view is up. Owned by the lobby, which
// registers it as a child message receiver and a component of its main
// layer; runs on the lobby window's message thread, every change of its
// display objects under its stage's lock, the view cache under its own
// recursive mutex taken inside the stage lock.
class CLobbySDIContainer : public tndpokerlib::ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  // One available supported view.
  struct SViewEntry {
    int32_t index = 0;
    int32_t viewType = 0;
    bool inMainMenu = false;
    TTndString<char> menuTitleId;
    TTndString<char> settingsValue;
    // Index 0 portrait, 1 landscape.
    bool bannerVisible[2] = {false, false};
    bool avatarVisible[2] = {true, true};
    int32_t avatarPlacementSet = 0;
    std::vector<int32_t> closeMessageIds;
    CTndVariant creationData;
    CTndVariant showData;
    CTndVariant pendingShowData;
  };

  explicit CLobbySDIContainer(SLobbySDIContainerContext context);
  ~CLobbySDIContainer() override;

  // False without a parent on a stage, without a name, without a record
  // named by the parent tag's "configurationId" in `configuration`.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& configuration) override;
  bool IsShown() override { return m_shown; }
  // False when nothing changed or there is no stage.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  // 0 when a menu selection was handled or a child view consumed the
  // message; -1 otherwise.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // True without a current entry, else the entry's flag for the device's
  // orientation.
  bool IsBannerVisible() const;
  bool IsAvatarVisible() const;
  int32_t GetAvatarPlacementSet() const;
  static bool IsValidViewType(int32_t viewType) { return CLobbySDIContainerChildViews::IsValidViewType(viewType); }
  // Whether this client has a view of the type (a factory for it).
  bool HasViewType(int32_t viewType) const {
    return m_context.childViews != nullptr && m_context.childViews->Has(viewType);
  }
  // The view of the type, with the payload merged into its show data; while
  // hidden the container shows itself with it.
  void ShowView(int32_t viewType, const CTndVariant& data, bool force);

  // What the main menu provider reads.
  size_t GetMainMenuCount() const { return m_mainMenu.size(); }
  // Null outside 0..count-1.
  const SViewEntry* GetMainMenuEntry(int32_t position) const;
  // -1 without a current view.
  int32_t GetCurrentViewType() const;
  std::shared_ptr<CLobbySDIContainerMainMenuDataProvider> GetMainMenuProvider() const { return m_provider; }
  // The cached view of the type; empty when it was never made.
  std::shared_ptr<ILobbySDIContainerChildView> GetCachedView(int32_t viewType) const;

 private:
  struct STouchArea {
    bool valid = false;
    float baseHeight = 0.0f;
    float baseTopMargin = 0.0f;
    float extendedHeight = 0.0f;
    float extendedTopMargin = 0.0f;
  };
  struct SLayout {
    libvint::CDisplayObject* frame = nullptr;
    libvint::CDisplayObject* mainMenuContainer = nullptr;
    libvint::CPagerStrip* mainMenu = nullptr;
    libvint::CDisplayObject* pageView = nullptr;
  };

  void BindLayout(libvint::IStage* stage);
  bool FindEntry(int32_t viewType, SViewEntry** out = nullptr);
  void BuildEntries();
  void ClearEntries();
  void RefreshAvailableViews();
  std::shared_ptr<ILobbySDIContainerChildView> CreateChildView(const SViewEntry& entry);
  bool ShowChildView(int32_t viewType);
  int32_t GetLastVisitedViewType();
  void StoreLastVisitedView(int32_t viewType);
  void ApplyMainMenuLayout(const SViewEntry* entry);
  // The last visited type, else the first menu entry's; -1 for an empty menu.
  int32_t ReturnViewType();
  int32_t FirstMainMenuType() const;
  bool GateWaits() const;
  void Post(uint32_t id, const CTndVariant& data = CTndVariant());
  SLayout* Current() const { return m_layouts.Current(); }

  SLobbySDIContainerContext m_context;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_configuration = nullptr;
  std::shared_ptr<CLobbySDIContainerMainMenuDataProvider> m_provider;
  const CTndVariant* m_supportedViews = nullptr;
  TTndString<char> m_lastVisitedKey;
  std::vector<std::unique_ptr<SViewEntry>> m_entries;
  std::map<int32_t, std::shared_ptr<ILobbySDIContainerChildView>> m_viewCache;
  mutable std::recursive_mutex m_viewCacheMutex;
  std::vector<int32_t> m_refreshMessageIds;
  std::vector<size_t> m_mainMenu;
  std::map<int32_t, int32_t> m_showMessages;
  tndpokerlib::TTndStageBindings<SLayout> m_layouts;
  std::shared_ptr<ILobbySDIContainerChildView> m_currentView;
  SViewEntry* m_currentEntry = nullptr;
  int32_t m_pendingViewType = -1;
  STouchArea m_touchAreas[2];
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  tndpokerlib::ITndPokerValidUserStartupService* m_startupGate = nullptr;
  libvint::CLangLocalizer* m_texts = nullptr;
  bool m_firstRequest = true;
};
