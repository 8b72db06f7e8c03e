#include "app/settings/settings_tabbed_view_page_lang_time_zone.h"

#include <cstdio>
#include <cstdlib>

#include "app/common/language_code.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/time_zone_info.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/server_time.h"

namespace {

using libvint::CListView;
using Page = CSettingsTabbedViewPageLangTimeZone;

constexpr int32_t kPassed = -1;

void CopySource(const CTndVariant* list, std::vector<std::shared_ptr<CTndVariant>>& into) {
  into.clear();
  if (list == nullptr || !TndRecord::IsArray(*list)) return;
  for (const TndVariantPtr& element : list->GetVector()) {
    into.push_back(std::make_shared<CTndVariant>(CTndVariant().DeepCopyFrom(*element)));
  }
}

// The code of a source element ([label, code]); null when it is no such array.
const CTndVariant* CodeOf(const CTndVariant& element) {
  if (!TndRecord::IsArray(element) || element.Count() < 2) return nullptr;
  return element.GetVector()[1].get();
}

bool CodeIs(const CTndVariant* code, const TTndString<char>& text) {
  return code != nullptr && code->GetType() == CTndVariant::TYPE_STRING && code->GetStringRef() == text;
}

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

}  // namespace

Page::CSettingsTabbedViewPageLangTimeZone(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                                          tndpokerlib::ITndCommonDBUserSettingsTable* localSettings)
    : CSettingsTabbedViewPageBase(userSettings, localSettings) {}

// The list views stay in the display tree: they must not keep the providers
// that point at this page's rows. A table's page goes after its window
// destroyed the stage: then nothing draws the lists, and there is no lock
// to take.
Page::~CSettingsTabbedViewPageLangTimeZone() {
  {
    const tndpokerlib::CTndSharedStageLock lock(StageReference());
    Detach();
  }
  if (m_languageProvider) m_languageProvider->SetRows(nullptr);
  if (m_timeZoneProvider) m_timeZoneProvider->SetRows(nullptr);
}

bool Page::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) {
  if (!CSettingsTabbedViewPageBase::Create(parent, definitions)) return false;
  m_languageProvider = std::make_shared<CSettingsTabbedViewPageLangTimeZoneDataProvider>();
  m_timeZoneProvider = std::make_shared<CSettingsTabbedViewPageLangTimeZoneDataProvider>();
  if (!m_languageProvider->LoadDefinitions(definitions, "settingsPopupLanguageList") ||
      !m_timeZoneProvider->LoadDefinitions(definitions, "settingsPopupTimeZoneList")) {
    m_languageProvider.reset();
    m_timeZoneProvider.reset();
    return false;
  }
  CTndVariant* configured = nullptr;
  tndpokerlib::ITndCommonDBAppConfigTable* configuration = tndpokerlib::TndGetAppConfigTable();
  if (configuration != nullptr && configuration->GetValuePtr("appSupportedLanguagesList", &configured)) {
    CopySource(configured, m_languages);
  }
  if (m_languages.empty()) {
    CopySource(TndRecord::MemberPointer(definitions, "settingsPopupAvailableLanguagesList"), m_languages);
  }
  m_languagesByJurisdiction.DeepCopyFrom(
      TndRecord::Member(definitions, "settingsPopupAvailableLanguagesByJurisdiction"));
  CopySource(TndRecord::MemberPointer(definitions, "settingsPopupAvailableTimeZonesList"), m_timeZones);
  m_timeZonesByJurisdiction.DeepCopyFrom(
      TndRecord::Member(definitions, "settingsPopupAvailableTimeZonesByJurisdiction"));
  return true;
}

std::unique_ptr<CSettingsTabbedViewPageBase::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet() {
  return std::make_unique<__SLangTimeZonePageDisplayObjectsSet__>();
}

Page::__SLangTimeZonePageDisplayObjectsSet__* Page::Set() {
  return static_cast<__SLangTimeZonePageDisplayObjectsSet__*>(CurrentSet());
}

void Page::FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& base) {
  auto& set = static_cast<__SLangTimeZonePageDisplayObjectsSet__&>(base);
  set.languageListView =
      std::dynamic_pointer_cast<CListView>(stage->FindObjectByNameShared("settingsPopupLangTimeZonePageLangListView"));
  set.timeZoneListView = std::dynamic_pointer_cast<CListView>(
      stage->FindObjectByNameShared("settingsPopupLangTimeZonePageTimeZoneListView"));
}

Page::SList Page::Languages() {
  return {m_languageProvider, &m_languages, &m_languageRows, &m_languagesByJurisdiction, "language",
          &m_currentLanguage, false};
}

Page::SList Page::TimeZones() {
  return {m_timeZoneProvider, &m_timeZones, &m_timeZoneRows, &m_timeZonesByJurisdiction, "timeZone",
          &m_currentTimeZone, true};
}

std::shared_ptr<CListView> Page::ListViewOf(const SList& list) {
  __SLangTimeZonePageDisplayObjectsSet__* set = Set();
  if (set == nullptr) return nullptr;
  return list.zones ? set->timeZoneListView : set->languageListView;
}

TTndString<char> Page::Stored(const char* key) const {
  CTndVariant value;
  if (UserSettings() == nullptr || !UserSettings()->GetValue(key, value)) return {};
  return value.GetType() == CTndVariant::TYPE_STRING ? value.GetStringRef() : TTndString<char>();
}

TTndString<char> Page::TimeZoneLabel(const TTndString<char>& zone, const TTndString<char>& label, uint64_t instant) {
  int offset = 0;
  TTndString<char> abbreviation;
  if (!tndpokerlib::TndGetTimeZoneInfoAt(zone, instant, offset, abbreviation)) offset = 0;
  const int magnitude = std::abs(offset);
  char text[32];
  std::snprintf(text, sizeof(text), "(UTC%c%02d:%02d) ", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return TTndString<char>(text) + label;
}

void Page::BuildRows(const SList& list) {
  const CTndVariant& filter = TndRecord::Member(*list.byJurisdiction, m_currentJurisdiction.c_str());
  const CTndVariant* includes = TndRecord::MemberPointer(filter, "includes");
  const CTndVariant* excludes = TndRecord::MemberPointer(filter, "excludes");
  const bool including = includes != nullptr && TndRecord::IsArray(*includes);
  const bool excluding = !including && excludes != nullptr && TndRecord::IsArray(*excludes);
  const TTndString<char> stored = Stored(list.key);
  const uint64_t now = static_cast<uint64_t>(std::max<int64_t>(0, tndpokerlib::TndGetServerTime()));
  int32_t selection = -1;
  list.provider->Lock();
  list.rows->clear();
  for (size_t i = 0; i < list.source->size(); ++i) {
    const CTndVariant& element = *(*list.source)[i];
    const CTndVariant* code = CodeOf(element);
    if (code == nullptr) continue;
    const TTndString<char> text = code->GetType() == CTndVariant::TYPE_STRING ? code->GetStringRef() : "";
    if (including && !TndRecord::ArrayHoldsText(*includes, text)) continue;
    if (excluding && TndRecord::ArrayHoldsText(*excludes, text)) continue;
    const CTndVariant& name = *element.GetVector()[0];
    const TTndString<char> label = name.GetType() == CTndVariant::TYPE_STRING ? name.GetStringRef() : "";
    if (selection < 0 && !stored.empty() && CodeIs(code, stored)) selection = static_cast<int32_t>(list.rows->size());
    list.rows->push_back({list.zones ? TimeZoneLabel(text, label, now) : label, i});
  }
  list.provider->Unlock();
  *list.current = stored;
  list.provider->SetRows(list.rows);
  list.provider->SetSelectedRow(selection);
}

void Page::Attach(const SList& list, bool select) {
  const std::shared_ptr<CListView> view = ListViewOf(list);
  if (!view || !list.provider) return;
  list.provider->SetOrientation(DeviceOrientation());
  view->SetDataProvider(list.provider);
  if (select && list.provider->GetSelectedRow() >= 0) view->SetSelection(list.provider->GetSelectedRow());
}

void Page::Detach() {
  __SLangTimeZonePageDisplayObjectsSet__* set = Set();
  if (set == nullptr) return;
  if (set->languageListView) set->languageListView->SetDataProvider(nullptr);
  if (set->timeZoneListView) set->timeZoneListView->SetDataProvider(nullptr);
}

void Page::PrepareShow() {
  tndpokerlib::ITndPokerTokenData* session = tndpokerlib::TndGetSessionDataTable();
  const TTndString<char> jurisdiction = session != nullptr ? session->GetJurisdiction() : TTndString<char>();
  // Both lists are built for every new jurisdiction, also on a fresh page
  // whose stored zone equals the empty one it last matched.
  const bool changed = !jurisdiction.empty() && jurisdiction != m_currentJurisdiction;
  if (changed) m_currentJurisdiction = jurisdiction;
  for (const SList& list : {Languages(), TimeZones()}) {
    if (!ListViewOf(list) || !list.provider || list.source->empty() || m_currentJurisdiction.empty()) continue;
    if (changed) BuildRows(list);
    Attach(list, true);
  }
}

void Page::Mark(const SList& list) {
  const TTndString<char> stored = Stored(list.key);
  if (stored == *list.current && !stored.empty()) return;
  *list.current = stored;
  int64_t match = -1;
  for (size_t i = 0; i < list.source->size(); ++i) {
    if (CodeIs(CodeOf(*(*list.source)[i]), stored)) match = static_cast<int64_t>(i);
  }
  const std::shared_ptr<CListView> view = ListViewOf(list);
  if (match < 0 || !view || !list.provider) return;
  for (size_t row = 0; row < list.rows->size(); ++row) {
    if ((*list.rows)[row].sourceIndex != static_cast<uint64_t>(match)) continue;
    list.provider->SetSelectedRow(static_cast<int32_t>(row));
    view->SetSelection(static_cast<int32_t>(row));
  }
}

void Page::RefreshFromSettings() {
  CSettingsTabbedViewPageBase::RefreshFromSettings();
  Mark(Languages());
  Mark(TimeZones());
}

bool Page::Show(bool show) {
  const bool changed = CSettingsTabbedViewPageBase::Show(show);
  if (changed && !show && Stage() != nullptr) {
    const tndpokerlib::CTndStageLock lock(Stage());
    Detach();
  }
  return changed;
}

void Page::SetOrientation(int32_t orientation, int32_t extra) {
  CSettingsTabbedViewPageBase::SetOrientation(orientation, extra);
  if (!IsShown() || Stage() == nullptr) return;
  const tndpokerlib::CTndStageLock lock(Stage());
  Detach();
}

void Page::Resize(int32_t orientation, libvint::IStage* stage) {
  CSettingsTabbedViewPageBase::Resize(orientation, stage);
  if (!IsShown() || Stage() == nullptr) return;
  const tndpokerlib::CTndStageLock lock(Stage());
  for (const SList& list : {Languages(), TimeZones()}) {
    if (!list.provider) continue;
    list.provider->SetOrientation(orientation);
    Attach(list, true);
  }
}

bool Page::OnRowClicked(const SList& list, const CTndVariant& data) {
  const int32_t row = TndRecord::Int32Member(data, "selection");
  if (!list.provider || row < 0 || static_cast<size_t>(row) >= list.rows->size()) return true;
  if (row == list.provider->GetSelectedRow()) return true;
  list.provider->SetSelectedRow(row);
  const CTndVariant* code = CodeOf(*(*list.source)[(*list.rows)[static_cast<size_t>(row)].sourceIndex]);
  if (code == nullptr || code->GetType() != CTndVariant::TYPE_STRING) return true;
  if (list.zones) {
    // Stores the zone with its offset and abbreviation, for a zone the database knows.
    tndpokerlib::TndSetUserTimeZone(code->GetStringRef());
    return true;
  }
  if (TndIsLanguageCode(code->GetStringRef()) && UserSettings() != nullptr) {
    UserSettings()->SetValue(list.key, *code);
  }
  return true;
}

int32_t Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  __SLangTimeZonePageDisplayObjectsSet__* set = Set();
  if (IsShown() && set != nullptr && sender != nullptr && id == CListView::kMessageSelectedItemClicked) {
    if (set->languageListView && sender == set->languageListView.get())
      return OnRowClicked(Languages(), data) ? 0 : kPassed;
    if (set->timeZoneListView && sender == set->timeZoneListView.get())
      return OnRowClicked(TimeZones(), data) ? 0 : kPassed;
  }
  return CSettingsTabbedViewPageBase::OnMessage(sender, id, data);
}
