#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CLangLocalizer;
}
namespace tndpokerlib {
class ITndPokerDBTournamentsDataTable;
}

// The rows of the tournament lobby's side list of the tournaments opened in
// it since it was made: name, a status text and a close button, the one the
// lobby shows in the selected colour, the latest at the top. Made and held
// (shared) by CTalmirLobbyMttSpecificMyVisitedTournamentsView on its window's
// message thread, rows read by the list view; its own mutex guards both.
//   provider->LoadDefinition(definitions, "defMttMyVisitedTournamentsViewDataProvider");
//   provider->SetSelectedIndex(provider->AddTournament(record));
class CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  // The list keeps no more than this; the oldest goes first.
  static constexpr size_t kMaxEntries = 100;

  // Neither is owned; both may be null (no refresh from the table, texts by id).
  CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider(tndpokerlib::ITndPokerDBTournamentsDataTable* table,
                                                                  libvint::CLangLocalizer* localizer,
                                                                  std::function<int64_t()> serverNow);

  int32_t GetCount() override;
  int32_t GetItemId(int32_t position) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;

  // False without a "Config" or a non-empty "ItemLandscape" under the prefix.
  bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix);
  bool SetOrientation(int32_t orientation);
  void SetTimeZoneOffset(int32_t seconds);
  void SetCountdownThreshold(int64_t seconds);
  uint64_t GetTournamentIdAt(int32_t position) const;
  // Empties the list and tells the observers.
  void Clear();
  // Takes every entry's current record and drops the removed and cancelled
  // ones; the selected index when a drop moved it, else -1.
  int32_t Refresh();
  // The entry's index: in place for a known tournament, else 0 at the top; -1 without a "trid".
  int32_t AddTournament(const CTndVariant& record);
  // The index the selection falls back to; -1 for an unknown id or when the list is now empty.
  int32_t RemoveTournament(uint64_t id);
  int32_t GetSelectedIndex() const;
  void SetSelectedIndex(int32_t index);
  void FormatStatus(const CTndVariant& record, TTndString<char>& label, TTndString<char>& value) const;

 private:
  enum EChild { kName, kStatus, kClose, kChildCount };
  using TPaths = std::array<std::vector<int64_t>, kChildCount>;

  TTndString<char> Text(const char* id) const;
  TTndString<char> Duration(int64_t seconds) const;
  // The selection after the entry at `erased` went: -1 when none is left.
  int32_t SelectionAfterErase(size_t erased) const;

  mutable std::recursive_mutex m_mutex;
  tndpokerlib::ITndPokerDBTournamentsDataTable* m_table;
  libvint::CLangLocalizer* m_localizer;
  std::function<int64_t()> m_serverNow;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  // Index 0 portrait, 1 landscape.
  std::array<TPaths, 2> m_paths;
  uint32_t m_defaultColor = 0;
  uint32_t m_selectedColor = 0;
  int32_t m_orientation = 2;
  int32_t m_selected = -1;
  int32_t m_timeZoneOffset = 0;
  int64_t m_countdownThreshold = 3600;
  std::vector<CTndVariant> m_entries;
};
