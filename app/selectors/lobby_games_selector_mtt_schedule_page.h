#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/selectors/lobby_game_selector_sub_page.h"
#include "app/selectors/lobby_mtt_list_owner.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

class CLobbyGamesSelectorMttListDataProvider;
class CLobbyGamesSelectorMttScheduleFilterView;
class CLobbyGamesSelectorMttScheduleLegendView;

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CListView;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
class ITndPokerDBPlayerProfileTable;
}  // namespace tndpokerlib

// The tournament schedule: a sub-page of the tournament selector page with
// the list of tournaments under sortable column headers, a filter bar
// (CLobbyGamesSelectorMttScheduleFilterView), an optional legend of the
// list's icons, and for the tournament the player opened a details row with
// buttons to its lobby, to register, to unregister and to the player's
// table. The player marks tournament templates as favourites
// ("userFavoritesMTTList" in the user settings). The rows, their filtering,
// sorting and rebuilding on a worker thread belong to the list provider the
// page creates; the page asks for a rebuild 2 s after it is shown and then
// 10 s after each finished rebuild, while it is shown, the lobby is active
// and the single-tournament lobby does not cover it. Owned by its selector
// page and driven on the lobby window's message thread; the refresh timer
// fires on the window's render thread and the pause events come on their
// own thread.
class CLobbyGamesSelectorMttSchedulePage : public ILobbyGameSelectorSubPage, public ILobbyMttListOwner {
 public:
  struct __SDisplayObjectsSet__ {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::vector<libvint::CDisplayObject*> headers;
    std::vector<libvint::CImage*> indicators;
    libvint::CListView* listView = nullptr;
    libvint::CDisplayObject* scrollBar = nullptr;
  };

  explicit CLobbyGamesSelectorMttSchedulePage(STalmirSelectorServices services = TalmirDefaultSelectorServices());
  ~CLobbyGamesSelectorMttSchedulePage() override;
  CLobbyGamesSelectorMttSchedulePage(const CLobbyGamesSelectorMttSchedulePage&) = delete;
  CLobbyGamesSelectorMttSchedulePage& operator=(const CLobbyGamesSelectorMttSchedulePage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& creationData) override { m_creationData = creationData; }
  void SetPageShowData(const CTndVariant& showData) override { m_showData = showData; }
  bool HasPromoBannersCarousel() override { return false; }
  void ShowPromoBannersCarousel(bool) override {}
  virtual void CreateStageLayout(libvint::IStage* stage, int32_t orientation);
  virtual void OnRefreshTimer();
  virtual void OnAppPause();
  virtual void OnAppResume();
  virtual bool SelectSortColumn(uint64_t index);
  virtual uint64_t FindSortColumn(int32_t sortValue);
  virtual bool ApplyExternalParams(const CTndVariant& params);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) override;
  bool IsShown() override { return m_shown.load(); }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  std::shared_ptr<libvint::CDisplayObject> GetListStage() override;
  bool IsListShown() override { return m_shown.load(); }

  bool IsAscending() const { return m_ascending; }
  uint64_t GetSortColumn() const { return m_sortColumn; }
  int32_t GetSortValue() const { return m_sortValue; }
  const CTndVariant& GetFavorites() const { return m_favorites; }
  bool IsRefreshPending() const { return m_refreshCall.IsArmed(); }
  bool IsBuyInPending() const { return m_buyInPending; }
  bool IsUnregisterPending() const { return m_unregisterPending; }
  const __SDisplayObjectsSet__* GetCurrentSet() const { return m_currentSet; }
  const std::shared_ptr<CLobbyGamesSelectorMttListDataProvider>& GetProvider() const { return m_provider; }
  CLobbyGamesSelectorMttScheduleFilterView* GetFilterView() const { return m_filterView.get(); }
  CLobbyGamesSelectorMttScheduleLegendView* GetLegendView() const { return m_legendView.get(); }

 protected:
  // The provider the page drives; tests give one with probes.
  virtual std::shared_ptr<CLobbyGamesSelectorMttListDataProvider> MakeProvider();
  const STalmirSelectorServices& Services() const { return m_services; }

 private:
  void ScheduleRefresh(int64_t delayMs);
  void ReleaseRefresh() { m_refreshCall.Stop(); }
  void PostThroughStage(uint32_t id, const CTndVariant& data);
  void StartWorker();
  bool OnClick(libvint::IDisplayObject* sender);
  bool OnExpandedRowButton(const TTndString<char>& name);
  void OnFavoritesClick(libvint::CDisplayObject* sender);
  void RefreshRows(const CTndVariant* tournament);
  void NotifyList();
  void StoreFavorites();

  STalmirSelectorServices m_services;
  TTndString<char> m_name;
  TTndString<char> m_rootName;
  std::atomic<libvint::IStage*> m_stage{nullptr};
  std::atomic<bool> m_shown{false};
  std::atomic<bool> m_active{false};
  CTndVariant m_config;
  TTndString<char> m_pageContainerPrefix;
  CTndVariant m_showData;
  CTndVariant m_creationData;
  int32_t m_showMessageId = 0;
  int32_t m_hideMessageId = 0;
  bool m_lobbyViewShown = false;
  CTndVariant m_favorites{TndVariantMap{}};
  bool m_ascending = true;
  uint64_t m_sortColumn = 0;
  int32_t m_sortValue = 0;
  std::map<libvint::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_sets;
  __SDisplayObjectsSet__* m_currentSet = nullptr;
  std::shared_ptr<CLobbyGamesSelectorMttListDataProvider> m_provider;
  std::unique_ptr<CLobbyGamesSelectorMttScheduleFilterView> m_filterView;
  std::unique_ptr<CLobbyGamesSelectorMttScheduleLegendView> m_legendView;
  bool m_buyInPending = false;
  bool m_unregisterPending = false;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  tndpokerlib::ITndPokerDBPlayerProfileTable* m_playerProfile = nullptr;
  std::shared_ptr<libvint::CEventListener> m_pauseListener;
  std::shared_ptr<libvint::CEventListener> m_resumeListener;
  int32_t m_savedListPosition = -1;
  // Released from the message thread, the render thread (when it fires) and
  // the pause event's thread: the guarded call takes its own lock for each.
  tndpokerlib::CTndGuardedDelayedCall m_refreshCall;
};
