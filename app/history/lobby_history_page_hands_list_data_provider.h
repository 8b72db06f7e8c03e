#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "app/history/history_hand_record.h"
#include "app/history/history_hand_rows.h"
#include "app/history/lobby_history_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
}
namespace tndpokerlib {
class CTndHttpListener2;
}

class ILobbyHistoryHandsListOwner;
struct SHistoryHandsReply;

// The played hands of one day behind the hand-history tab's list: fetched
// page after page from "gethands", merged when today is asked again, kept as
// recycled row records, filtered by a buy-in label and sorted by time, pot or
// winnings, each row drawn from its item definition. Made shared by the tab,
// which gives it the stage it shows on and detaches itself before it goes.
// The rows and the buy-in maps live under that stage's lock; the HTTP
// callbacks run on the pool client's worker, take the lock and do nothing
// unless their client is still the one the list holds.
//   provider->LoadDefinition(definitions, "historyHands");
//   provider->ApplyFilters(filters);  // {"selectedDate", "tableType", "buyIn"}
class CLobbyHistoryPageHandsListDataProvider
    : public libvint::CTndListDataProviderBase,
      public std::enable_shared_from_this<CLobbyHistoryPageHandsListDataProvider> {
 public:
  // A listing stops (as complete) after so many pages or once it holds so many
  // hands: a server that keeps answering with more never holds the list.
  static constexpr int32_t kMaxPages = 200;
  static constexpr int32_t kMaxHands = 20000;
  static constexpr uint32_t kDefaultNormalRowColor = 0xff222222;
  static constexpr uint32_t kDefaultSelectedRowColor = 0xff333333;

  CLobbyHistoryPageHandsListDataProvider(ILobbyHistoryHandsListOwner* owner, const SLobbyHistoryServices& services);
  // Aborts a running listing; a callback under way has ended when it returns.
  ~CLobbyHistoryPageHandsListDataProvider() override;

  int32_t GetCount() override;
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  // Takes the current card deck first, so redrawn rows show it.
  void NotifyDataSetChanged() override;

  bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix);
  // True when the list was emptied for a new listing.
  bool ApplyFilters(const CTndVariant& filters);
  // False when unchanged.
  bool SetOrientation(int32_t orientation);
  void CancelRequest();
  void Clear();
  std::map<TTndString<char>, int32_t> GetBuyIns();
  int32_t GetBuyInCount();
  bool SetSelectedRow(int32_t position);
  // Sorts only when the column changed; does not notify.
  bool SetSortOrder(int32_t column, bool ascending);
  // A copy of the row shown at the position; false outside the shown rows.
  bool GetRow(int32_t position, SHistoryHandRecord& row);
  // The rows shown (without the empty bottom item).
  int32_t GetShownRowCount();
  // Whether a listing still holds its client (a page is asked for or on its
  // way); a reply being handled has been handled when it answers.
  bool IsFetching();

  // The stage whose lock guards the rows; the tab sets it on every stage change.
  void SetStage(const std::shared_ptr<libvint::CDisplayObject>& stage);
  // The tab is going: no callback reaches it afterwards (waits for one under way).
  void DetachOwner();

 private:
  struct SOrientationSettings {
    int32_t minRecords = -1;
    std::vector<int64_t> rowSelection;
    std::vector<int64_t> timeText;
    std::vector<int64_t> cardsContainer;
    std::vector<int64_t> potText;
    std::vector<int64_t> winningsText;
  };
  class CRowsLock;

  void ApplyBuyInFilter();
  void ClearRows();
  bool HasEmptyBottomItem();
  const CTndVariant& ItemDefinition(int32_t viewType) const;
  const SOrientationSettings& Settings() const;
  void DrawRow(libvint::CDisplayObject& view, int32_t position, const SHistoryHandRecord& row);
  TTndString<char> FormatAmount(int64_t amount);
  TTndString<char> Locale();
  uint64_t TodayStart() const;
  // A request of the listing; "hid" only when handId is not 0. False when
  // nothing was sent.
  bool SendRequest(uint64_t handId);
  bool StartRequest(const std::shared_ptr<tndpokerlib::CTndHttpListener2>& client, uint64_t handId);
  void OnHttpOperationCompleted(tndpokerlib::CTndHttpListener2* client, int32_t httpStatus);
  void OnHttpOperationFailed(tndpokerlib::CTndHttpListener2* client, int32_t transferCode, int32_t httpStatus);
  // Both with the rows locked and the client checked.
  void ApplyReply(const SHistoryHandsReply& reply);
  void FollowUp(const SHistoryHandsReply& reply, size_t added);
  void EndListing();
  void ReportFinished(bool failure);
  bool IsHeld(tndpokerlib::CTndHttpListener2* client) const;
  std::shared_ptr<libvint::CDisplayObject> Stage() const;

  ILobbyHistoryHandsListOwner* m_owner;
  SLobbyHistoryServices m_services;
  CTndVariant m_items[4];
  int32_t m_selected = -1;
  int32_t m_orientation = 2;
  std::shared_ptr<tndpokerlib::CTndHttpListener2> m_listener;
  uint64_t m_listingDay = 0;
  int32_t m_buyInFilter = 0;
  int32_t m_listingTableType = -1;
  bool m_ascending = false;
  int32_t m_sortColumn = 0;
  CHistoryHandRows m_rows;
  uint64_t m_cursor = 0;
  bool m_refresh = false;
  // The "hid" of the request under way (0: from the newest) and the pages
  // asked in this listing.
  uint64_t m_askedHandId = 0;
  int32_t m_pages = 0;
  uint32_t m_normalColor = kDefaultNormalRowColor;
  uint32_t m_selectedColor = kDefaultSelectedRowColor;
  SOrientationSettings m_settings[2];
  int32_t m_minRecords = -1;
  TTndString<char> m_cardDeck;
  TTndString<char> m_baseUrl;
  mutable std::mutex m_stageMutex;
  // Weakly: the stage's tree holds the list view, which holds this list.
  std::weak_ptr<libvint::CDisplayObject> m_stage;
  // Guards the rows while no stage is set.
  std::recursive_mutex m_ownLock;
};
