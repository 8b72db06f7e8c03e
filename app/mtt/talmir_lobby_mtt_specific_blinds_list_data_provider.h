#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CLangLocalizer;
}
namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
}

// The rows of the tournament lobby's blinds tab: one per level from the
// tournament's first played level, with its number, blinds, ante and length,
// the current level in the selected colour, and the definition's filler row
// last. Made and held (shared) by CTalmirLobbyMttSpecific, which gives it
// every new record; it keeps its own copy of the levels and exceptions, so
// that the list view may lay out rows while the view replaces its record.
// Setters on the view's message thread, rows on the list view's; its own
// mutex guards both.
//   provider->LoadDefinition(definitions, "defMttSpecificLobbyViewBlindsListDataProvider");
//   provider->SetTournamentData(&record); provider->SetHighlightedRow(level - 1);
class CTalmirLobbyMttSpecificBlindsListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  // Neither is owned; both may be null (amounts as plain numbers, English units).
  CTalmirLobbyMttSpecificBlindsListDataProvider(const tndpokerlib::CTndPokerCurrencyFormatter* formatter,
                                                libvint::CLangLocalizer* localizer);

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;
  int32_t GetViewTypeCount() override;
  int32_t GetItemViewType(int32_t position) override;

  // False without a "Config" or a non-empty "ItemLandscape" under the prefix.
  bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix);
  // True when it changed.
  bool SetOrientation(int32_t orientation);
  // Null clears the levels. Observers are not told: the view refreshes the list.
  void SetTournamentData(const CTndVariant* record);
  int32_t GetHighlightedRow() const;
  void SetHighlightedRow(int32_t row);
  void SetLevelLength(int32_t length);
  void SetLevelLengthInSeconds(bool seconds);
  // The first level the record plays, 1 for none or one below 1.
  int64_t GetFirstPlayedLevel() const;

 private:
  enum EChild { kLevelNo, kBlinds, kAnte, kMinutes, kChildCount };
  using TPaths = std::array<std::vector<int64_t>, kChildCount>;

  bool HasFiller() const;
  int32_t CountLocked() const;
  void FillRow(libvint::CDisplayObject& row, int32_t position) const;
  TTndString<char> Chips(int64_t amount) const;

  mutable std::recursive_mutex m_mutex;
  const tndpokerlib::CTndPokerCurrencyFormatter* m_formatter;
  libvint::CLangLocalizer* m_localizer;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  CTndVariant m_landscapeFiller;
  CTndVariant m_portraitFiller;
  // Index 0 portrait, 1 landscape.
  std::array<TPaths, 2> m_paths;
  uint32_t m_defaultColor = 0;
  uint32_t m_selectedColor = 0;
  int32_t m_orientation = 2;
  int32_t m_highlightedRow = -1;
  int32_t m_levelLength = 2;
  bool m_lengthsInSeconds = false;
  int64_t m_firstPlayedLevel = 1;
  bool m_hasLevels = false;
  CTndVariant m_levels;
  CTndVariant m_exceptions;
};
