#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/tickets/tickets_category.h"
#include "app/tickets/tickets_filter_entry.h"

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class ITndPokerDBCashGamesTable;
class ITndPokerDBCashGamesTicketsTable;
class ITndPokerDBTournamentTicketsTable;
}  // namespace tndpokerlib

// The my-tickets view's filter tree: one section per category, its filter
// items and the buy-in groups of cash items, built from the tickets tables,
// and the rows of the filter list (the sections, the open section's items and
// an expanded item's groups). A rebuild copies the tables' tickets once per
// category into shared caches that the entries' lists point into, numbers the
// entries again from 1 and forgets every id of the old tree, so a stale id
// finds nothing. Owned by the view; built and changed on the window message
// thread with the view's stage locked; the filter list reads the rows on the
// render thread under the same lock.
//   model.Rebuild(categories); model.UpdateFilterSelection(model.GetSelectedId(), row->id, false);
class CTalmirLobbySDITicketsViewFilterModel {
 public:
  struct SSources {
    tndpokerlib::ITndPokerDBTournamentTicketsTable* tournamentTickets = nullptr;
    tndpokerlib::ITndPokerDBCashGamesTicketsTable* cashTickets = nullptr;
    tndpokerlib::ITndPokerDBCashGamesTable* cashGames = nullptr;
    tndpokerlib::CTndPokerCurrencyFormatter* formatter = nullptr;
    // A filter item's "availabilityFilter"; every item is available without it.
    std::function<bool(const CTndVariant& filter)> isAvailable;
    // Server seconds, taken once per rebuild.
    std::function<int64_t()> now;
  };

  explicit CTalmirLobbySDITicketsViewFilterModel(SSources sources);

  // Builds the tree of the categories, in their order, and selects the
  // current category's section (UpdateFilterSelection(-1, -1, false)).
  void Rebuild(const std::vector<STicketsCategory>& categories);
  // Entries, rows, caches and ids go; the selection and the categories stay.
  void Clear();

  // Sets the open, chosen and last-child flags for a selection of `newId` (-1:
  // the current category's section), rebuilds the rows and stores the
  // selection. False, with nothing changed, when `newId` names no entry of
  // this tree.
  bool UpdateFilterSelection(int64_t previousId, int64_t newId, bool force);

  const SSources& GetSources() const { return m_sources; }
  // Null for an id that is not in the current tree.
  const STicketsFilterEntry* FindEntry(int64_t id) const;
  const std::vector<std::unique_ptr<STicketsFilterEntry>>& GetSections() const { return m_sections; }
  const std::vector<STicketsFilterEntry*>& GetVisibleRows() const { return m_rows; }
  // The first visible section that is open or chosen; null when none is.
  const STicketsFilterEntry* GetChosenSection() const;

  int64_t GetSelectedId() const { return m_selectedId; }
  void SetSelectedId(int64_t id) { m_selectedId = id; }
  int32_t GetCurrentCategoryType() const { return m_currentCategoryType; }
  void SetCurrentCategoryType(int32_t type) { m_currentCategoryType = type; }
  int32_t GetDefaultCategoryType() const { return m_defaultCategoryType; }
  void SetDefaultCategoryType(int32_t type) { m_defaultCategoryType = type; }

  // The stake amount of the lowest-id cash game valid for the ticket; 0 when none is.
  int64_t GetCashTicketBuyInAmount(const tndpokerlib::__SCashGamesTicketDBTableRecord__& ticket) const;
  // Tickets carrying at least one of `tags` (exact comparison; a non-text tag is the empty text).
  static void SelectTicketsByTags(const std::vector<const tndpokerlib::__STournamentTicketDBTableRecord__*>& tickets,
                                  const CTndVariant& tags,
                                  std::vector<const tndpokerlib::__STournamentTicketDBTableRecord__*>& out);
  // Tickets whose "game" and "variant" attributes do not differ from the
  // filter's non-empty ones; a ticket without the key passes that key.
  static void SelectCashTicketsByFilter(
      const std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*>& tickets, const CTndVariant& filter,
      std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*>& out);

 private:
  STicketsFilterEntry* NewEntry(STicketsFilterEntry* parent, int32_t level, int32_t categoryType, bool tagBased);
  void BuildTagSection(const STicketsCategory& category, STicketsFilterEntry& section, int64_t now);
  void BuildCashSection(const STicketsCategory& category, STicketsFilterEntry& section, int64_t now);
  // An item of "ticketsFilterItems", or null when its availability filter fails.
  STicketsFilterEntry* NewFilterItem(const CTndVariant& record, STicketsFilterEntry& section);
  void AddBuyInGroups(STicketsFilterEntry& item,
                      const std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*>& tickets, int64_t now);
  void ShowSection(STicketsFilterEntry& section, int64_t& newId, int64_t parentId, bool force);
  void ExpandItem(STicketsFilterEntry& item, int64_t newId);
  STicketsFilterEntry* Find(int64_t id) const;

  SSources m_sources;
  std::vector<std::unique_ptr<STicketsFilterEntry>> m_sections;
  std::vector<STicketsFilterEntry*> m_rows;
  std::map<int32_t, std::shared_ptr<const std::vector<tndpokerlib::__STournamentTicketDBTableRecord__>>>
      m_tournamentCache;
  std::map<int32_t, std::shared_ptr<const std::vector<tndpokerlib::__SCashGamesTicketDBTableRecord__>>> m_cashCache;
  std::map<int64_t, STicketsFilterEntry*> m_ids;
  int64_t m_nextId = 0;
  int64_t m_selectedId = -1;
  int32_t m_currentCategoryType = -1;
  int32_t m_defaultCategoryType = STicketsCategory::kCashGames;
};
