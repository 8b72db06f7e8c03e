#pragma once

#include <cstdint>
#include <memory>

#include "app/history/history_stage_layouts.h"
#include "app/history/lobby_history_download_requests_list_owner.h"
#include "app/history/lobby_history_services.h"
#include "app/history/lobby_history_view_page_tab_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CListView;
class CTextField;
class IDisplayObject;
class IStage;
}  // namespace libvint
namespace tndpokerlib {
class CCheckBox2Frame;
}

class CLobbyHistoryPageDownloadRequestsListDataProvider;
class CLobbyHistoryViewPageBase;

// Tab 1 of the hand-history page, made only while the export service offers
// exports: the player picks a table type and a period (start and end day,
// from the first day of service, at most the configured span) and asks the
// service for an export; below, the list of the player's exports. The
// calendar and table-type popups are the lobby's, asked for by 210205 and
// 210353. Made shared by the page, which owns it; every call comes on the
// lobby window's message thread, with the stage lock taken around changes of
// display objects; the export service is called with the lock released.
class CLobbyHistoryViewPageDownloadRequestsTabView : public ILobbyHistoryViewPageTabView,
                                                     public ILobbyHistoryDownloadRequestsListOwner {
 public:
  CLobbyHistoryViewPageDownloadRequestsTabView(CLobbyHistoryViewPageBase* page, const SLobbyHistoryServices& services);
  ~CLobbyHistoryViewPageDownloadRequestsTabView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetCreationData(const CTndVariant& creationData) override { m_creationData = creationData; }
  void SetShowData(const CTndVariant& showData) override { m_showData = showData; }

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  libvint::IStage* GetOwnerStage() override { return m_stage; }

  void BuildLayout(libvint::IStage* stage, int32_t orientation);
  void UpdateFilterTexts();
  // "cg", "mtt", "sng", "jpsng"; empty for any other table type.
  static TTndString<char> GetGameTypeCode(int32_t tableType);

  int32_t GetTableType() const { return m_tableType; }
  uint64_t GetStartDay() const { return m_startDay; }
  uint64_t GetEndDay() const { return m_endDay; }
  const std::shared_ptr<CLobbyHistoryPageDownloadRequestsListDataProvider>& GetRequestsProvider() const {
    return m_requests;
  }

 private:
  struct SDownloadRequestsDisplayObjects;

  int32_t OnClick(libvint::IDisplayObject* sender);
  void OnDaySelected(const CTndVariant& data);
  void OnTableTypeSelected(const CTndVariant& data);
  void OnInfoText(const CTndVariant& data);
  void PostCalendarRequest(bool end);
  void SendRequest();
  void SetRequestButton(bool selected);
  void ReadExports();
  uint64_t TodayStart() const;
  // The day's date in the user's zone, "%d.%m.%Y".
  TTndString<char> DayText(uint64_t day) const;
  TTndString<char> TableTypeText() const;
  void PostFromStage(uint32_t id, const CTndVariant& data);
  libvint::CDisplayObject* StageObject() const;
  SDownloadRequestsDisplayObjects* Layout() const { return m_layouts.Current(); }

  CLobbyHistoryViewPageBase* m_page;
  SLobbyHistoryServices m_services;
  std::shared_ptr<CLobbyHistoryPageDownloadRequestsListDataProvider> m_requests;
  CTndVariant m_definitions;
  TTndString<char> m_parentName;
  TTndString<char> m_containerPrefix;
  CTndVariant m_creationData;
  CTndVariant m_showData;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_tableTypes;
  int32_t m_tableType = -1;
  uint64_t m_startDay = 0;
  uint64_t m_endDay = 0;
  bool m_editingEnd = false;
  // Signed: zones west of UTC have negative offsets.
  int64_t m_timeZoneOffsetSeconds = 0;
  uint64_t m_firstDayOfService = 0;
  uint64_t m_maxSpanSeconds = 0;
  THistoryStageLayouts<SDownloadRequestsDisplayObjects> m_layouts;
};
