#include "app/gamelab/game_lab_achievements_level7_list_data_provider.h"

#include "app/gamelab/game_lab_achievements_level7_page.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

constexpr int32_t kKindGrouped = 10;

libvint::CTextField* TextAt(libvint::CDisplayObject& item, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndices(&item, path).get());
}

bool IsDesktop() { return libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop; }

}  // namespace

CGameLabAchievementsLevel7ListDataProvider::CGameLabAchievementsLevel7ListDataProvider(
    const CGameLabAchievementsLevel7Page& page, tndpokerlib::CTndPokerCurrencyFormatter* formatter,
    libvint::CDisplayObjectsCreator* creator)
    : m_page(page), m_formatter(formatter), m_creator(creator != nullptr ? creator : GetCreator()) {}

bool CGameLabAchievementsLevel7ListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation || (orientation != 1 && orientation != 2)) return false;
  m_current = &m_templates[orientation - 1];
  m_orientation = orientation;
  return true;
}

bool CGameLabAchievementsLevel7ListDataProvider::LoadItemTemplates(const CTndVariant& definitions,
                                                                   const TTndString<char>& name) {
  const CTndVariant* landscape = TndRecord::MemberPointer(definitions, (name + "Landscape").c_str());
  if (landscape == nullptr) return false;
  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  m_orientation = orientation == 1 ? 1 : 2;
  m_current = &m_templates[m_orientation - 1];
  m_templates[1].definition.DeepCopyFrom(*landscape);
  if (IsDesktop()) return true;
  const CTndVariant* portrait = TndRecord::MemberPointer(definitions, (name + "Portrait").c_str());
  if (portrait == nullptr) return false;
  m_templates[0].definition.DeepCopyFrom(*portrait);
  return true;
}

void CGameLabAchievementsLevel7ListDataProvider::ReadPaths(const CTndVariant& patterns, STemplate& item) {
  const auto read = [&](const char* key, std::vector<int64_t>& path) {
    const CTndVariant* text = TndRecord::MemberPointer(patterns, key);
    if (text != nullptr && text->GetType() == CTndVariant::TYPE_STRING)
      path = tndpokerlib::TndParseSlashSeparatedIntegers(text->GetStringRef());
  };
  read("textMostPlayedValue", item.valuePath);
  read("textMostPlayedString", item.namePath);
  read("textMostPlayedDate", item.datePath);
}

// An entry that is not a list of two keeps its row, with no data and no name.
void CGameLabAchievementsLevel7ListDataProvider::Configure(const CTndVariant& configuration,
                                                           const CTndVariant& landscapePatterns,
                                                           const CTndVariant& portraitPatterns) {
  if (const CTndVariant* order = TndRecord::MemberPointer(configuration, "gameTypesOrderData")) {
    const TndVariantVector& entries = TndRecord::Elements(*order);
    m_records.assign(entries.size(), SRecord());
    for (size_t i = 0; i < entries.size(); ++i) {
      const CTndVariant* entry = entries[i].get();
      if (entry == nullptr || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() < 2) continue;
      m_records[i].dataIndex = TndRecord::Element(*entry, 0).ToInt32();
      const CTndVariant& langId = TndRecord::Element(*entry, 1);
      if (langId.GetType() == CTndVariant::TYPE_STRING) m_records[i].langId = langId.GetStringRef();
    }
  }
  ReadPaths(landscapePatterns, m_templates[1]);
  if (!IsDesktop()) ReadPaths(portraitPatterns, m_templates[0]);
}

TTndString<char> CGameLabAchievementsLevel7ListDataProvider::FormatDate(const CTndVariant& date,
                                                                        int32_t offsetMinutes) {
  if (date.GetType() == CTndVariant::TYPE_STRING) return date.GetStringRef();
  return CGameLabAchievementsPageBase::FormatDay(date.ToUInt64(), offsetMinutes);
}

void CGameLabAchievementsLevel7ListDataProvider::UpdateRecords(int32_t offsetMinutes) {
  const TndVariantVector& best = m_page.GetBestValues();
  for (size_t i = 0; i < best.size() && i < m_records.size(); ++i) {
    SRecord& record = m_records[i];
    if (record.dataIndex < 0 || static_cast<size_t>(record.dataIndex) >= best.size()) continue;
    const CTndVariant* entry = best[static_cast<size_t>(record.dataIndex)].get();
    if (entry == nullptr || entry->GetType() != CTndVariant::TYPE_VECTOR) continue;
    if (entry->Count() > 0) {
      const int32_t value = TndRecord::Element(*entry, 0).ToInt32();
      record.value = m_formatter != nullptr ? m_formatter->FormatCredits(value, kKindGrouped)
                                            : TTndString<char>::Format("%d", value);
    }
    if (entry->Count() > 1) record.date = FormatDate(TndRecord::Element(*entry, 1), offsetMinutes);
  }
}

std::shared_ptr<libvint::CDisplayObject> CGameLabAchievementsLevel7ListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reusable) {
  if (m_creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> item = reusable;
  if (!item) item = m_creator->CreateFromDefinition(m_current->definition);
  if (!item) return nullptr;
  const SRecord& record = m_records[static_cast<size_t>(position)];
  if (libvint::CTextField* value = TextAt(*item, m_current->valuePath)) value->SetText(record.value);
  if (libvint::CTextField* name = TextAt(*item, m_current->namePath)) name->SetLangIdText(record.langId);
  if (libvint::CTextField* date = TextAt(*item, m_current->datePath)) {
    date->SetText(record.date);
    date->SetVisible(!record.date.empty());
  }
  return item;
}
