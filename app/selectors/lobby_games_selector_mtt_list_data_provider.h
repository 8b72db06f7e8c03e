#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/item_id_index.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "platform/sync.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

class ILobbyMttListOwner;

namespace libvint {
class CDisplayObject;
class CEventListener;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {
class ITndPokerDBTournamentTicketsTable;
}  // namespace tndpokerlib

// The rows of the lobby's tournament schedule: the tournaments data table's
// records for the page's static filter, pinned ones first, sorted by one of
// six columns and narrowed by the player's dynamic filter, with one
// tournament at a time opened into a details row under it and a trailing
// row last. The rows are rebuilt on a worker thread of the provider's own
// and published in one short step under the owner's stage lock; everything
// that reads or changes published rows runs under that lock (the list view
// lays out with it held). Owned (shared) by its schedule page, which
// outlives it; the page calls it on its window's message thread.
class CLobbyGamesSelectorMttListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  using TPath = std::vector<int64_t>;

  // The elements of a normal row, as index paths from the row's root.
  struct SMttListChildPaths {
    enum EElement {
      kFirstColumnBack,
      kFirstColumnText,
      kFirstColumnTimeText,
      kItemBackground,
      kIconPinned,
      kIconTrophy,
      kTextTournamentName,
      kContainerTournamentIcons,
      kBackgroundTournamentIcons,
      kContainerTournamentIconsVariant2,
      kIconTickets,
      kIconPromo,
      kIconTwitch,
      kIconBingoPromo,
      kTextBuyIn,
      kIconRegisteredIndicator,
      kTextPrizepool,
      kTextPlayers,
      kBackgroundTournamentInfoIcons,
      kIconSeats6,
      kIconSeats9,
      kContainerRebuy,
      kIconRebuy,
      kTextRebuyAddonIndicator,
      kIconTourTypeIndicator1,
      kIconTourTypeIndicator2,
      kIconBounty,
      kTextEstimated,
      kContainerFavoritesIcons,
      kIconFavoritesNormal,
      kIconFavoritesSelected,
      kCount
    };
    static const char* const kKeys[kCount];
    std::array<TPath, kCount> paths;
  };

  // The elements of the details row.
  struct SMttExpandedRowChildPaths {
    static constexpr size_t kCount = 16;
    static const char* const kKeys[kCount];
    std::array<TPath, kCount> paths;
  };

  // The first column of a row: where the tournament stands.
  struct SFirstColumnState {
    uint32_t color = 0;
    TTndString<char> label;
    TTndString<char> value;
    // UTC seconds; 0 for no countdown.
    uint64_t countdownEnd = 0;
  };

  enum ETexture { kFlip, kHyper, kQualifier, kSlow, kTurbo, kPhase, kBountyDefault, kBountyProgressive, kTextureCount };

  CLobbyGamesSelectorMttListDataProvider(ILobbyMttListOwner* owner, const STalmirSelectorServices& services);
  // Stops and joins the worker.
  ~CLobbyGamesSelectorMttListDataProvider() override;

  int32_t GetCount() override;
  CTndVariant GetItem(int32_t position) override;
  int32_t GetItemId(int32_t position) override;
  int32_t FindItemIdPosition(int32_t itemId) override;
  bool HasStableIds() override { return true; }
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  int32_t GetViewTypeCount() override;
  int32_t GetItemViewType(int32_t position) override;

  // The page definition's records under the prefix; false without the
  // configuration or a required template.
  virtual bool Init(const CTndVariant& definition, const TTndString<char>& prefix);
  virtual void SetStaticFilter(const CTndVariant& filter);
  virtual bool SetOrientation(int32_t orientation);
  virtual void SetActive(bool active);
  virtual uint64_t GetTournamentIdAt(int32_t position);
  // A non-empty map becomes the dynamic filter and rebuilds; anything else
  // clears it, rebuilding only when asked and a filter was set. True when a
  // rebuild was started.
  virtual bool SetFilter(const CTndVariant& filter, bool rebuildOnClear);
  virtual bool IsFilterActive() const { return m_filterActive.load(); }
  // Starts the worker when there is none and asks it for a rebuild; several
  // calls before it wakes give one. A thread that cannot start throws
  // std::system_error.
  virtual void StartWorker();
  // Re-reads that tournament's row from the data table. Owner's lock held.
  virtual void RefreshTournament(uint64_t id);
  // False for the details and trailing rows; a click on the expanded row or
  // on a row without id collapses. Owner's lock held.
  virtual bool ToggleExpandedAt(int32_t position);
  virtual uint64_t GetExpandedTournamentId() const { return m_expandedId; }
  virtual CTndVariant GetExpandedItem();
  // True when anything changed; the caller holds the owner's lock and
  // notifies the list afterwards.
  virtual bool SetSortOrder(int32_t column, bool ascending);
  virtual bool SetTimeZoneOffset(int32_t seconds);
  // Owner's lock held: the rows read the texts while they are laid out.
  virtual void ReloadTexts();
  virtual uint64_t GetSortTimeKey(const CTndVariant& record);
  virtual void GetFirstColumnState(const CTndVariant& record, uint32_t& color, TTndString<char>& label,
                                   TTndString<char>& value, uint64_t& countdownEnd);
  virtual bool IsOddRow(int32_t position);
  // The record shown at the position; empty for the details and trailing
  // rows and outside the list.
  virtual CTndVariant GetRowAt(int32_t position);
  // The same record shared as the data table published it; null where
  // GetRowAt is empty.
  tndpokerlib::TndTournamentRecordPtr RowAt(int32_t position);
  virtual void SetupNormalRowData(int32_t position, libvint::CDisplayObject* view);
  // The details row of the expanded tournament: its terms, and the
  // register, unregister and open-table buttons in the state the player's
  // registration and the registration window give them (the schedule page
  // handles their clicks). Owner's lock held.
  virtual void SetupExpandedRowData(libvint::CDisplayObject* view);
  // The owner's favourites (keys: template ids printed "%d"), copied under
  // the provider's lock for the worker and the rows.
  void SetFavorites(const CTndVariant& favorites);

  virtual void WorkerMain();
  // Joins the worker: not from the worker thread, nor with the owner's
  // stage locked (a publication may be waiting for that lock).
  virtual void StopWorker();
  // The rows are the data table's published records, shared, never copied.
  using TRows = std::vector<tndpokerlib::TndTournamentRecordPtr>;
  virtual void BuildRows(TRows& rows, TRows& pinned);
  virtual void TrimPinnedRows(TRows& rows, TRows& pinned);
  // False when a stop interrupted it; the rows are then unchanged.
  virtual bool SortRows(TRows& rows);
  // True when a filter applied and `out` holds the result.
  virtual bool ApplyFilters(const TRows& rows, TRows& out);
  virtual void RestoreExpandedRow();
  virtual void SetExpandedRow(int32_t index);
  virtual bool CompareByDuration(const CTndVariant& a, const CTndVariant& b);
  virtual bool OnCountdownTimer(libvint::IEvent* event);
  virtual int32_t GetLateRegCountdownSeconds(uint64_t end);

  int32_t GetOrientation() const { return m_orientation; }
  int32_t GetSortColumn() const { return m_sortColumn.load(); }
  bool IsAscending() const { return m_ascending.load(); }
  int32_t GetExpandedIndex() const { return m_expandedIndex; }
  int32_t GetMaxPinnedRows() const { return m_maxPinned; }
  bool IsDetailsSubscriptionOn() const { return m_detailsSubscription; }
  const std::array<uint32_t, 4>& GetFirstColumnColors() const { return m_firstColumnColors; }
  const std::array<uint32_t, 2>& GetBackgroundColors() const { return m_backgroundColors; }
  const std::array<uint32_t, 2>& GetElementColors() const { return m_elementColors; }
  const SMttListChildPaths& GetListChildPaths(int32_t orientation) const {
    return m_listPaths[orientation == 2 ? 1 : 0];
  }

 protected:
  // Runs in the worker's sort at each look at the stop flag.
  virtual void OnSortCheckpoint() {}
  // Runs on the worker once a rebuild ended (published or not), before it
  // waits for the next request.
  virtual void OnRebuildEnded() {}
  // The worker's thread running `body`; std::system_error when none can start.
  virtual std::thread StartThread(std::function<void()> body) { return std::thread(std::move(body)); }
  // Set while a stop is in progress; a test's checkpoint may wait on it.
  std::atomic<bool> m_abort{false};

 private:
  enum : uint32_t { kStopSignal = 1, kWorkSignal = 2 };
  enum EFirstColumnColor { kColorDefault, kColorAvailable, kColorLateReg, kColorClosed };

  bool StopRequested() const { return m_signals.IsSet(kStopSignal); }
  // Builds, sorts, filters and publishes once; false when a stop ended it.
  bool Rebuild();
  bool PinnedShown() const { return !m_filterActive.load() || m_filterAsksPinned.load(); }
  int32_t ShownPinnedCount() const { return PinnedShown() ? m_pinnedCount : 0; }
  int32_t TrailingCount() const;
  int32_t CountLocked() const;
  // The list position of the index'th row counted without the details row.
  int32_t PositionOfIndex(int32_t index) const;
  static void IndexRows(const TRows& rows, libvint::CItemIdIndex& ids);
  const CTndVariant& TemplateFor(int32_t viewType) const;
  void ReadColors(const CTndVariant& colors);
  void ReadTextures(const CTndVariant& textures);
  void ReadPaths(const CTndVariant& patterns);
  bool HasTicket(const CTndVariant& record);
  // From the record's listing, without reading its members.
  bool HasTicketByListing(const tndpokerlib::CTndTournamentRecord& record);
  bool HasTicket(uint64_t id, int64_t buyIn, const CTndVariant& record);
  bool HasLink(const CTndVariant& links, const char* kind) const;
  void Subscribe(uint64_t id);
  void Unsubscribe(uint64_t id);
  void SetupCountdown(libvint::CDisplayObject* element, uint64_t end);
  int64_t Now() const;
  void SetupExpandedRowButtons(libvint::CDisplayObject* view, const CTndVariant& record);
  static void SetupLobbyButton(libvint::CDisplayObject* view);
  TTndString<char> Money(int64_t amount, int32_t kind) const;
  TTndString<char> Chips(int64_t amount, int32_t kind) const;
  TTndString<char> HoursMinutes(int64_t seconds) const;

  ILobbyMttListOwner* m_owner;
  STalmirSelectorServices m_services;
  // Normal, details and trailing row; portrait then landscape.
  std::array<CTndVariant, 2> m_normalTemplates;
  std::array<CTndVariant, 2> m_detailsTemplates;
  std::array<CTndVariant, 2> m_trailingTemplates;
  int32_t m_orientation = 2;
  int32_t m_expandedIndex = -1;
  uint64_t m_expandedId = 0;
  int32_t m_timeZoneOffset = 0;
  bool m_detailsSubscription = false;
  int32_t m_maxPinned = 3;
  CTndVariant m_staticFilter;
  CTndVariant m_dynamicFilter;
  std::atomic<bool> m_filterActive{false};
  std::atomic<bool> m_filterAsksPinned{false};
  int32_t m_pinnedCount = 0;
  std::atomic<bool> m_ascending{true};
  std::atomic<int32_t> m_sortColumn{0};
  int32_t m_countdownWindow = 0;
  std::shared_ptr<libvint::CEventListener> m_countdownListener;
  std::array<uint32_t, 4> m_firstColumnColors{};
  std::array<uint32_t, 2> m_backgroundColors{};
  std::array<uint32_t, 2> m_elementColors{};
  std::array<TTndString<char>, kTextureCount> m_textures;
  std::array<SMttListChildPaths, 2> m_listPaths;
  std::array<SMttExpandedRowChildPaths, 2> m_expandedPaths;
  TRows m_rows;
  TRows m_pinned;
  // The item ids of m_rows and m_pinned by their place there (not by list
  // position: the order, the pinned rows shown and the details row change
  // positions without changing the rows).
  libvint::CItemIdIndex m_rowIds;
  libvint::CItemIdIndex m_pinnedIds;
  // The rows of stopped rebuilds; the worker's own, freed when it next wakes for work.
  std::vector<TRows> m_discarded;
  // Guards the dynamic filter and the favourites.
  mutable std::recursive_mutex m_mutex;
  CTndVariant m_favorites;
  std::mutex m_workerMutex;
  std::thread m_worker;
  platform::CSignalSet m_signals;
  struct STexts {
    TTndString<char> startsOn, startsIn, regClosesIn, ranFor, runningFor, lateRegEnds, hour, minute, chips, freeroll,
        maxShort, notAvailable, bountyProgressive;
    std::array<TTndString<char>, 12> months;
  } m_texts;
  uint64_t m_countdownThreshold = 3600;
  tndpokerlib::ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  tndpokerlib::ITndPokerDBTournamentTicketsTable* m_tickets = nullptr;
};
