#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/mtt/talmir_lobby_mtt_specific_my_visited_tournaments_view_list_data_provider.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CListView;
class IDisplayObject;
class IStage;
}  // namespace libvint
namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
class ITndPokerDBTournamentsDataTable;
}  // namespace tndpokerlib

// The side list beside the tournament lobby in the main window: every
// tournament opened in that lobby since it was made, latest first. A click
// opens a row's tournament in the lobby, a row's close button drops it, and
// an empty list closes the lobby. It refreshes the rows every 20 s, dropping
// cancelled tournaments, and forgets them all when the connection is lost.
// Made, owned and offered every message of its window by
// CTalmirLobbyMttSpecific, on that window's message thread.
//   view->Create(stage->FindObjectByNameShared("mttMyVisitedTournamentsView"), definitions);
class CTalmirLobbyMttSpecificMyVisitedTournamentsView : public libvint::IWindowMessageCallback {
 public:
  struct SServices {
    tndpokerlib::ITndPokerDBTournamentsDataTable* tournaments = nullptr;
    tndpokerlib::ITndCommonDBUserSettingsTable* userSettings = nullptr;
    libvint::CLangLocalizer* localizer = nullptr;
    std::function<int64_t()> serverNow;
    int64_t countdownThreshold = 3600;
  };

  explicit CTalmirLobbyMttSpecificMyVisitedTournamentsView(SServices services);
  ~CTalmirLobbyMttSpecificMyVisitedTournamentsView() override;

  // 0 when consumed. The lost connection empties the list also while hidden.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions);
  bool IsShown() const { return m_shown; }
  bool Show(bool show);
  void SetOrientation();
  void Resize(libvint::IStage* stage);
  CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider* GetProvider() const { return m_provider.get(); }

  static constexpr int32_t kRefreshMs = 20000;
  static constexpr int32_t kRefreshAfterResizeMs = 2000;

 private:
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CListView* list = nullptr;
  };

  void BuildLayout(libvint::IStage* stage);
  void AddShown(uint64_t id);
  void OnClose(libvint::IDisplayObject* button);
  void OnClick(const CTndVariant& data);
  void OnRefreshTimer();
  void Post(uint32_t id, const CTndVariant& data) const;
  void Open(uint64_t id) const;
  void Select(int32_t index);
  int32_t OnObjectMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

  SServices m_services;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
  std::shared_ptr<CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider> m_provider;
};
