#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/history/history_hand_record.h"
#include "app/history/history_stage_layouts.h"
#include "app/history/lobby_history_hands_list_owner.h"
#include "app/history/lobby_history_services.h"
#include "app/history/lobby_history_view_page_tab_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CListView;
class IDisplayObject;
class IStage;
}  // namespace libvint
namespace tndpokerlib {
class CTndHttpListener2;
}

class CHistoryViewFilterGamesPopup;
class CLobbyHistoryPageHandsListDataProvider;
class CLobbyHistoryViewPageBase;

// Tab 0 of the hand-history page: the hands of one day with their day,
// table-type and hand-id filters, a sortable list and the details of one
// hand (fetched from "gethanddetails", copied to the clipboard, handed to
// the replayer). Made shared by the page, which owns it; its calls come on
// the lobby window's message thread with the stage lock taken where they
// change objects. The details callbacks run on an HTTP worker, hold the tab
// weakly, take the stage lock and act only while their client is the one
// the tab still holds.
class CLobbyHistoryViewPageHandHistoryTabView
    : public ILobbyHistoryViewPageTabView,
      public ILobbyHistoryHandsListOwner,
      public std::enable_shared_from_this<CLobbyHistoryViewPageHandHistoryTabView> {
 public:
  CLobbyHistoryViewPageHandHistoryTabView(CLobbyHistoryViewPageBase* page, const SLobbyHistoryServices& services);
  // Aborts the details request and leaves the list unable to call back.
  ~CLobbyHistoryViewPageHandHistoryTabView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetCreationData(const CTndVariant& creationData) override;
  void SetShowData(const CTndVariant& showData) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetTableType() override { return m_tableType; }
  // From the list's worker, with the stage locked.
  void OnHandsRequestFinished(bool failure) override;

  void BuildLayout(libvint::IStage* stage, int32_t orientation);
  void UpdateFilterTexts();
  void RequestHands();
  // A list position; a negative one searches the typed hand id.
  void RequestHandDetails(int32_t position);
  void ShowDetails();
  void HideDetails();
  void FillHandItem();
  void ShowWaiting(const TTndString<char>& text, bool animate);
  void HideWaiting();
  bool SetSortColumn(int32_t column);
  int32_t FindSortColumn(int32_t sortKey) const;

  // The record of 111195 for the current hand: the replayer is asked for it
  // from the local hand history ("instanceId") when that holds the hand.
  CTndVariant ReplayerRequest() const;
  // For the tests and the page: the day shown (local midnight in UTC seconds).
  uint64_t GetSelectedDay() const { return m_selectedDay; }
  const std::shared_ptr<CLobbyHistoryPageHandsListDataProvider>& GetHandsProvider() const { return m_hands; }
  // Made at the first press of the buy-in filter with two labels or more.
  const std::shared_ptr<CHistoryViewFilterGamesPopup>& GetGamesPopup() const { return m_gamesPopup; }

 private:
  struct SHistoryTabDisplayObjects;

  void AttachLayoutListener(libvint::IStage* stage);
  void OnStageLayoutRecalculated();
  int32_t OnClick(libvint::IDisplayObject* sender);
  bool OnHeaderClick(libvint::IDisplayObject* sender);
  void OnDaySelected(const CTndVariant& data);
  void OnTableTypeSelected(const CTndVariant& data);
  void ShowGamesPopup();
  void OnBuyInSelected(const CTndVariant& data);
  void ResetOnDisconnect();
  void ShowPreviousOrNext(int32_t step);
  void CopyDetails();
  void OpenReplayer();
  bool SendDetailsRequest(const CTndObject& body);
  void OnHttpOperationCompleted(tndpokerlib::CTndHttpListener2* client, int32_t httpStatus);
  void OnHttpOperationFailed(tndpokerlib::CTndHttpListener2* client, int32_t transferCode, int32_t httpStatus);
  void ShowError(bool notFound);
  TTndString<char> Localized(const char* id) const;
  TTndString<char> Locale() const;
  TTndString<char> TableTypeText() const;
  TTndString<char> FormatDetailsAmount(int64_t amount) const;
  int32_t NextLimit() const;
  void PostFromStage(uint32_t id, const CTndVariant& data);
  libvint::CDisplayObject* StageObject() const;
  SHistoryTabDisplayObjects* Layout() const { return m_layouts.Current(); }

  CLobbyHistoryViewPageBase* m_page;
  SLobbyHistoryServices m_services;
  CTndVariant m_definitions;
  CTndVariant m_creationData;
  CTndVariant m_showData;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_containerPrefix;
  CTndVariant m_tableTypes;
  THistoryStageLayouts<SHistoryTabDisplayObjects> m_layouts;
  std::shared_ptr<CLobbyHistoryPageHandsListDataProvider> m_hands;
  std::shared_ptr<CHistoryViewFilterGamesPopup> m_gamesPopup;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  std::shared_ptr<tndpokerlib::CTndHttpListener2> m_detailsListener;
  TTndString<char> m_baseUrl;
  bool m_busy = false;
  // Read by the list's rows on other threads.
  std::atomic<int32_t> m_tableType{-1};
  uint64_t m_selectedDay = 0;
  int32_t m_buyInFilter = 0;
  bool m_buyInPressClosesPopup = false;
  bool m_ascending = false;
  int32_t m_sortColumn = 0;
  int32_t m_sortKey = 0;
  SHistoryHandRecord m_currentHand;
  int32_t m_detailsIndex = -1;
  TTndString<char> m_detailsText;
  bool m_serializedReplayer = false;
  struct SSavedState {
    bool listVisible = false;
    bool detailsVisible = false;
    bool waitingVisible = false;
    TTndString<char> waitingText;
    bool waitingAnimating = false;
    TTndString<char> handIdText;
    bool handIdFocused = false;
  } m_saved;
};
