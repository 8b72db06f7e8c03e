#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

class CGameLabAchievementsLevel7Page;

namespace libvint {
class CDisplayObjectsCreator;
}

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
}

// The rows of the most-played list: one per configured game type, its name,
// the player's best value and that value's date, from the page's
// "maximumDays" in the configured order. Items are built from the item
// definition of the current orientation. Owned by its page (which outlives
// it) and held by the list view while the page is shown; used on the
// window's message thread with the stage locked.
class CGameLabAchievementsLevel7ListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  // Null creator: the engine's.
  CGameLabAchievementsLevel7ListDataProvider(const CGameLabAchievementsLevel7Page& page,
                                             tndpokerlib::CTndPokerCurrencyFormatter* formatter,
                                             libvint::CDisplayObjectsCreator* creator);

  int32_t GetCount() override { return static_cast<int32_t>(m_records.size()); }
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reusable) override;

  // False when unchanged.
  bool SetOrientation(int32_t orientation);
  // `name` + "Landscape" (and + "Portrait" off the desktop) from the
  // definitions; false without them.
  bool LoadItemTemplates(const CTndVariant& definitions, const TTndString<char>& name);
  // The rows of "gameTypesOrderData" ([data index, language id] each; other
  // entries give a row without data) and the item's text paths from the
  // page's children patterns.
  void Configure(const CTndVariant& configuration, const CTndVariant& landscapePatterns,
                 const CTndVariant& portraitPatterns);
  // The rows' texts from the page's best values, the dates in the user's
  // offset (minutes east of UTC).
  void UpdateRecords(int32_t offsetMinutes);

  // A best value's date: a text unchanged; a Unix time as the calendar day
  // "%d.%m.%Y" at the offset; empty for 0.
  static TTndString<char> FormatDate(const CTndVariant& date, int32_t offsetMinutes);

  struct SRecord {
    int32_t dataIndex = -1;
    TTndString<char> langId;
    TTndString<char> value;
    TTndString<char> date;
  };
  const std::vector<SRecord>& GetRecords() const { return m_records; }

 private:
  struct STemplate {
    CTndVariant definition;
    std::vector<int64_t> valuePath;
    std::vector<int64_t> namePath;
    std::vector<int64_t> datePath;
  };

  static void ReadPaths(const CTndVariant& patterns, STemplate& item);

  const CGameLabAchievementsLevel7Page& m_page;
  tndpokerlib::CTndPokerCurrencyFormatter* m_formatter;
  libvint::CDisplayObjectsCreator* m_creator;
  STemplate m_templates[2];
  STemplate* m_current = &m_templates[1];
  int32_t m_orientation = 2;
  std::vector<SRecord> m_records;
};
