#include "app/gamelab/lobby_player_profile_game_lab_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/common/app_message_ids.h"
#include "app/gamelab/game_lab_accordion_pages_adapter.h"
#include "app/gamelab/game_lab_section_page_base.h"
#include "app/gamelab/game_lab_section_widget_ctrl.h"
#include "app/gamelab/game_lab_sub_sections_list_adapter.h"
#include "app/gamelab/register_game_lab_display_objects.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"

using libvint::CDisplayObject;
using libvint::CTextField;
using TndRecord::MemberPointer;

namespace {

constexpr uint32_t kLeftButtonDown = 513;
constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr const char* kLevelTextId = "common.text.levelAbrrevWithNumber";
constexpr const char* kLayoutPassEvent = "stagelayoutrecalculated";

int32_t SlotOf(int32_t orientation) { return orientation == 1 ? 0 : 1; }

bool IsIntegerVariant(const CTndVariant& value) {
  const int32_t type = value.GetType();
  return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_UINT64;
}

bool IsNumericVariant(const CTndVariant& value) {
  const int32_t type = value.GetType();
  return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_DOUBLE;
}

// Integer keys take numbers (truncated), booleans and decimal strings.
bool ReadInt(const CTndVariant& record, const char* key, int32_t& target) {
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr) return false;
  const int32_t type = value->GetType();
  if (type == CTndVariant::TYPE_BOOL) {
    target = value->ToBool() ? 1 : 0;
  } else if (IsNumericVariant(*value) || type == CTndVariant::TYPE_STRING) {
    target = TndClampToInteger<int32_t>(static_cast<double>(value->ToInt64()));
  } else {
    target = 0;
  }
  return true;
}

void ReadText(const CTndVariant& record, const char* key, TTndString<char>& target) {
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr) return;
  target = value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

void ReadFactors(const CTndVariant& record, const char* key, float (&factors)[2]) {
  const TndVariantVector& values = TndRecord::ListMember(record, key);
  for (size_t i = 0; i < values.size() && i < 2; ++i) {
    if (values[i] && IsNumericVariant(*values[i])) factors[i] = values[i]->ToFloat();
  }
}

// A key format from the definitions takes exactly one integer conversion.
TTndString<char> FormatKey(const TTndString<char>& format, int32_t value) {
  const std::string text(format.c_str());
  const size_t at = text.find("%d");
  if (at == std::string::npos || text.find('%', at + 2) != std::string::npos || text.find('%') != at)
    return TTndString<char>();
  return TTndString<char>((text.substr(0, at) + std::to_string(value) + text.substr(at + 2)).c_str());
}

void SetVisible(CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

struct CLobbyPlayerProfileGameLabView::SObjects {
  std::shared_ptr<CDisplayObject> root;
  CDisplayObject* main = nullptr;
  CTextField* levelText = nullptr;
  CDisplayObject* close = nullptr;
  CDisplayObject* section = nullptr;
  libvint::CListView* subSections = nullptr;
  CDisplayObject* back = nullptr;
  CDisplayObject* home = nullptr;
  tndpokerlib::CGameLabSectionPagesAccordion* accordion = nullptr;
  CDisplayObject* cover = nullptr;
  CDisplayObject* infoPopup = nullptr;
  CTextField* infoText = nullptr;
  CDisplayObject* next = nullptr;
  CDisplayObject* previous = nullptr;
};

CLobbyPlayerProfileGameLabView::CLobbyPlayerProfileGameLabView(const SGameLabPageServices& services,
                                                               tndpokerlib::ITndCommonDBUserSettingsTable* settings)
    : m_services(services), m_settings(settings) {
  if (m_settings == nullptr) {
    m_settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
        tndpokerlib::TndGetPokerDataStore(), tndpokerlib::kUserSettingsTableGuid);
  }
}

CLobbyPlayerProfileGameLabView::~CLobbyPlayerProfileGameLabView() {
  StopAmbientSound();
  m_refreshCall.reset();
  tndpokerlib::CTndStageLock lock(m_stage);
  m_liveness->alive = false;
  DropTweens();
  DropLayoutListener();
  DetachAdapters();
  for (auto& [stage, objects] : m_objectsByStage) {
    if (objects->accordion == nullptr) continue;
    if (m_pageChangeStarted) objects->accordion->RemoveEventListener(m_pageChangeStarted);
    if (m_pageChangeFinished) objects->accordion->RemoveEventListener(m_pageChangeFinished);
  }
  m_pages.clear();
  m_tiles.clear();
}

// Both adapters hold the view raw: every stage's accordion and list lets
// them go, and they answer nothing from then on.
void CLobbyPlayerProfileGameLabView::DetachAdapters() {
  for (auto& [stage, objects] : m_objectsByStage) {
    if (objects->accordion != nullptr && objects->accordion->GetAdapter() == m_pagesAdapter)
      objects->accordion->SetAdapter(nullptr);
    if (objects->subSections != nullptr && m_subSectionsAdapter &&
        objects->subSections->GetDataProvider() == m_subSectionsAdapter)
      objects->subSections->SetDataProvider(nullptr);
  }
  if (m_pagesAdapter) m_pagesAdapter->Detach();
  if (m_subSectionsAdapter) m_subSectionsAdapter->Detach();
}

std::function<void()> CLobbyPlayerProfileGameLabView::Guarded(std::function<void()> action) {
  const std::shared_ptr<SLiveness> liveness = m_liveness;
  libvint::IStage* stage = m_stage;
  return [liveness, stage, action = std::move(action)] {
    tndpokerlib::CTndStageLock lock(stage);
    if (liveness->alive) action();
  };
}

int32_t CLobbyPlayerProfileGameLabView::DeviceOrientation() {
  return libvint::CDevice::GetInstance()->GetOrientation();
}

libvint::IJuggler* CLobbyPlayerProfileGameLabView::Juggler() const {
  if (m_juggler != nullptr) return m_juggler;
  libvint::IWindow* window = m_stage != nullptr ? m_stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

// --- configuration and sections --------------------------------------------

bool CLobbyPlayerProfileGameLabView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant& definitions) {
  if (!parent || m_stage != nullptr || m_services.table == nullptr) return false;
  if (definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  auto* parentObject = dynamic_cast<CDisplayObject*>(parent.get());
  if (parentObject == nullptr || parentObject->GetName().empty()) return false;
  m_parentName = parentObject->GetName();
  if (const CTndVariant* prefix = MemberPointer(m_creationData, "pageContainerDefPrefix"))
    m_prefix = prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>();
  if (m_prefix.empty()) return false;
  const CTndVariant* configuration = MemberPointer(definitions, (m_prefix + "Configuration").c_str());
  if (configuration == nullptr || configuration->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* sections = MemberPointer(*configuration, "sections");
  if (sections == nullptr) return false;
  ReadConfiguration(*configuration);
  m_sections.DeepCopyFrom(*sections);
  for (const TndVariantPtr& section : TndRecord::Elements(m_sections)) {
    if (!section) continue;
    const CTndVariant* type = MemberPointer(*section, "type");
    if (type != nullptr && IsNumericVariant(*type)) m_sectionMap[type->ToInt32()] = section;
  }
  if (const CTndVariant* list = MemberPointer(*configuration, "prefixSubSectionsListDefId")) {
    auto adapter = std::make_shared<CGameLabSubSectionsListAdapter>(this, m_services.creator, m_services.localizer);
    const TTndString<char> listPrefix =
        list->GetType() == CTndVariant::TYPE_STRING ? list->GetStringRef() : TTndString<char>();
    if (adapter->Setup(definitions, listPrefix)) m_subSectionsAdapter = std::move(adapter);
  }
  if (const CTndVariant* params = MemberPointer(*configuration, "sectionItemCreateParams"))
    m_tileParams.DeepCopyFrom(*params);
  m_hasTileParams = MemberPointer(*configuration, "sectionItemCreateParams") != nullptr;
  m_pagesAdapter = std::make_shared<CGameLabAccordionPagesAdapter>(this);
  m_definitions = &definitions;
  m_stage = parent->GetStage();
  return true;
}

void CLobbyPlayerProfileGameLabView::ReadConfiguration(const CTndVariant& c) {
  SConfiguration& k = m_config;
  ReadInt(c, "animationTimeMainViewTransitionToSectionView", k.zoomInMs);
  ReadInt(c, "animationTimeMainViewTransitionFromSectionView", k.zoomOutMs);
  ReadInt(c, "animationTimeMainSectionsViewExchangeToSectionView", k.crossFadeInMs);
  ReadInt(c, "animationTimeMainSectionsViewExchangeFromSectionView", k.crossFadeOutMs);
  int32_t together = k.together ? 1 : 0;
  if (ReadInt(c, "startAnimationsFromSectionViewTogether", together)) k.together = together != 0;
  ReadText(c, "animationTransitionTypeMainViewToSection", k.zoomInTransition);
  ReadText(c, "animationTransitionTypeMainViewDisappear", k.mainDisappearTransition);
  ReadText(c, "animationTransitionTypeSectionViewAppear", k.sectionAppearTransition);
  ReadText(c, "animationTransitionTypeMainViewFromSection", k.mainFromSectionTransition);
  ReadText(c, "animationTransitionTypeMainViewAppear", k.mainAppearTransition);
  ReadText(c, "animationTransitionTypeSectionViewDisappear", k.sectionDisappearTransition);
  ReadFactors(c, "scaleXFactorMainViewSectionWidget", k.scaleX);
  ReadFactors(c, "scaleYFactorMainViewSectionWidget", k.scaleY);
  ReadText(c, "prefixPageBaseDefId", k.prefixPageBaseDefId);
  ReadText(c, "prefixPageBookmarkDefId", k.prefixPageBookmarkDefId);
  ReadText(c, "soundsManagerFeatureId", k.soundFeature);
  ReadText(c, "gamelabAmbientSoundId", k.ambientSound);
  ReadText(c, "gamelabEnterSectionSoundId", k.enterSound);
  ReadText(c, "gamelabExitSectionSoundId", k.exitSound);
  ReadText(c, "gamelabSectionSubTypeChangesSoundId", k.switchSound);
  const CTndVariant* interval = MemberPointer(c, "intervalRequestDataUpdate");
  if (interval != nullptr && (IsNumericVariant(*interval) || interval->GetType() == CTndVariant::TYPE_STRING)) {
    ReadInt(c, "intervalRequestDataUpdate", k.refreshMinutes);
  } else if (interval != nullptr) {
    k.refreshMinutes = 0;
  }
  // A day at most, so that the period in milliseconds stays far inside 64 bits.
  k.refreshMinutes = std::clamp(k.refreshMinutes, 0, kMaxRefreshMinutes);
  ReadText(c, "settingsKeyLastVisibleSection", k.keyLastSection);
  ReadText(c, "settingsKeyLastVisibleSubSectionFormat", k.keySubSectionFormat);
  ReadText(c, "settingsKeyLastVisiblePageFormat", k.keyPageFormat);
}

const CTndVariant& CLobbyPlayerProfileGameLabView::SectionRecord(int32_t sectionType) const {
  static const CTndVariant none{};
  const auto found = m_sectionMap.find(sectionType);
  return found != m_sectionMap.end() && found->second ? *found->second : none;
}

// The "pages" of the section, or of its first sub-section of that type.
const CTndVariant& CLobbyPlayerProfileGameLabView::PageList(int32_t sectionType, int32_t subSection) const {
  static const CTndVariant none{};
  const CTndVariant& section = SectionRecord(sectionType);
  if (const CTndVariant* pages = MemberPointer(section, "pages")) return *pages;
  for (const TndVariantPtr& entry : TndRecord::ListMember(section, "subSections")) {
    if (!entry) continue;
    const CTndVariant* type = MemberPointer(*entry, "type");
    if (type == nullptr || !IsNumericVariant(*type) || type->ToInt32() != subSection) continue;
    const CTndVariant* pages = MemberPointer(*entry, "pages");
    return pages != nullptr ? *pages : none;
  }
  return none;
}

int32_t CLobbyPlayerProfileGameLabView::SubSectionCountOf(int32_t sectionType) const {
  const CTndVariant* subSections = MemberPointer(SectionRecord(sectionType), "subSections");
  if (subSections == nullptr || subSections->GetType() != CTndVariant::TYPE_VECTOR) return 1;
  return static_cast<int32_t>(subSections->Count());
}

// The count of the entry at the position for sections with sub-sections;
// -1 when there is nothing to count.
int32_t CLobbyPlayerProfileGameLabView::PageCountOf(int32_t sectionType, int32_t subSection) const {
  const CTndVariant& section = SectionRecord(sectionType);
  if (const CTndVariant* subSections = MemberPointer(section, "subSections")) {
    if (subSection < 0) return -1;
    const CTndVariant& entry = TndRecord::Element(*subSections, static_cast<size_t>(subSection));
    const CTndVariant* pages = MemberPointer(entry, "pages");
    return pages != nullptr && pages->GetType() == CTndVariant::TYPE_VECTOR ? static_cast<int32_t>(pages->Count()) : -1;
  }
  const CTndVariant* pages = MemberPointer(section, "pages");
  return pages != nullptr && pages->GetType() == CTndVariant::TYPE_VECTOR ? static_cast<int32_t>(pages->Count()) : -1;
}

void CLobbyPlayerProfileGameLabView::UpdateSectionCounts() {
  m_subSectionCount = SubSectionCountOf(m_currentSection);
  const int32_t pages = PageCountOf(m_currentSection, m_currentSubSection);
  if (pages >= 0) m_pageCount = pages;
}

TTndString<char> CLobbyPlayerProfileGameLabView::GetSubSectionNameLangId(int32_t position) {
  if (m_currentSection < 1 || m_subSectionCount <= 1 || position < 0) return TTndString<char>();
  const CTndVariant* subSections = MemberPointer(SectionRecord(m_currentSection), "subSections");
  if (subSections == nullptr) return TTndString<char>();
  return TndRecord::TextMember(TndRecord::Element(*subSections, static_cast<size_t>(position)), "nameLangId");
}

uint32_t CLobbyPlayerProfileGameLabView::MakePageKey(int32_t sectionType, int32_t subSection, int32_t page) {
  if (sectionType < 1 || sectionType > kMaxSectionType) return 0;
  return (static_cast<uint32_t>(sectionType) << 24) | ((static_cast<uint32_t>(subSection) & 0xFFu) << 16) |
         ((static_cast<uint32_t>(page) & 0xFFu) << 8);
}

int16_t CLobbyPlayerProfileGameLabView::MakeSectionKey(int32_t sectionType, int32_t subSection) const {
  const int32_t section = sectionType < 0 ? m_currentSection : sectionType;
  const int32_t sub = subSection < 0 ? m_currentSubSection : subSection;
  const uint32_t key = ((static_cast<uint32_t>(section) & 0xFFu) << 8) | (static_cast<uint32_t>(sub) & 0xFFu);
  return static_cast<int16_t>(static_cast<uint16_t>(key));
}

int32_t CLobbyPlayerProfileGameLabView::ResolveSectionType(int32_t sectionType) const {
  return sectionType < 0 ? m_currentSection : (sectionType & 0xFF);
}

CTndVariant CLobbyPlayerProfileGameLabView::ReadSetting(const TTndString<char>& key) const {
  CTndVariant value;
  if (m_settings == nullptr || key.empty() || !m_settings->GetValue(key.c_str(), value)) return CTndVariant();
  return value;
}

void CLobbyPlayerProfileGameLabView::WriteSetting(const TTndString<char>& key, const CTndVariant& value) const {
  if (m_settings != nullptr && !key.empty()) m_settings->SetValue(key.c_str(), value);
}

// Every writer stores the section key as a 32-bit integer.
void CLobbyPlayerProfileGameLabView::WriteLastSection(int32_t key) const {
  WriteSetting(m_config.keyLastSection, CTndVariant(key));
}

void CLobbyPlayerProfileGameLabView::WritePage(int16_t sectionKey, const CTndVariant& page) const {
  if (m_config.keyPageFormat.empty()) return;
  WriteSetting(FormatKey(m_config.keyPageFormat, sectionKey), page);
}

int32_t CLobbyPlayerProfileGameLabView::ReadLastVisibleSection() const {
  if (m_settings == nullptr || m_config.keyLastSection.empty()) return -1;
  const CTndVariant value = ReadSetting(m_config.keyLastSection);
  if (!IsNumericVariant(value)) return -1;
  const int32_t key = static_cast<int16_t>(static_cast<uint16_t>(value.ToInt64() & 0xFFFF));
  return key >> 8;
}

int32_t CLobbyPlayerProfileGameLabView::ReadLastVisibleSubSection(int32_t sectionType) const {
  if (m_settings == nullptr || m_config.keySubSectionFormat.empty()) return 0;
  const int32_t section = ResolveSectionType(sectionType);
  const CTndVariant value = ReadSetting(FormatKey(m_config.keySubSectionFormat, static_cast<int8_t>(section)));
  if (!IsNumericVariant(value)) return 0;
  const int64_t sub = value.ToInt64();
  // A remembered position the section no longer has reads as the first.
  return sub >= 0 && sub < SubSectionCountOf(section) ? static_cast<int32_t>(sub) : 0;
}

int32_t CLobbyPlayerProfileGameLabView::ReadLastVisiblePage(int32_t sectionType, int32_t subSection) const {
  if (m_settings == nullptr || m_config.keyPageFormat.empty()) return 0;
  const CTndVariant value = ReadSetting(FormatKey(m_config.keyPageFormat, MakeSectionKey(sectionType, subSection)));
  if (!IsNumericVariant(value)) return 0;
  const int32_t section = sectionType < 0 ? m_currentSection : sectionType;
  const int32_t sub = subSection < 0 ? m_currentSubSection : subSection;
  const int64_t page = value.ToInt64();
  return page >= 0 && page < PageCountOf(section, sub) ? static_cast<int32_t>(page) : 0;
}

// --- pages and tiles --------------------------------------------------------

CTndVariant CLobbyPlayerProfileGameLabView::PageCreationData(int32_t sectionType, int32_t subSection, int32_t index,
                                                             bool& found) const {
  found = false;
  const CTndVariant& list = PageList(sectionType, subSection);
  if (list.GetType() != CTndVariant::TYPE_VECTOR || index < 0 || static_cast<size_t>(index) >= list.Count())
    return CTndVariant();
  found = true;
  const CTndVariant& section = SectionRecord(sectionType);
  CTndVariant data;
  data.DeepCopyFrom(TndRecord::Element(list, static_cast<size_t>(index)));
  if (MemberPointer(data, "sectionNameLangId") == nullptr) {
    const CTndVariant* name = MemberPointer(section, "sectionNamePageLangId");
    if (name == nullptr) name = MemberPointer(section, "sectionNameLangId");
    if (name != nullptr) data.SetKey("sectionNameLangId", *name);
  }
  if (MemberPointer(data, "prefixPageBaseDefId") == nullptr)
    data.SetKey("prefixPageBaseDefId", m_config.prefixPageBaseDefId.c_str());
  if (MemberPointer(data, "prefixPageBookmarkDefId") == nullptr)
    data.SetKey("prefixPageBookmarkDefId", m_config.prefixPageBookmarkDefId.c_str());
  data.SetKey("sectionType", CTndVariant(sectionType));
  data.SetKey("sectionSubType", CTndVariant(subSection));
  return data;
}

std::unique_ptr<CGameLabSectionPageBase> CLobbyPlayerProfileGameLabView::MakePage(int32_t sectionType,
                                                                                  int32_t subSection,
                                                                                  int32_t index) const {
  std::unique_ptr<CGameLabSectionPageBase> page =
      TndCreateGameLabSectionPage(sectionType, subSection, index, m_services);
  if (!page) page = std::make_unique<CGameLabSectionPageBase>(m_services);
  bool found = false;
  const CTndVariant data = PageCreationData(sectionType, subSection, index, found);
  if (found) page->SetCreationData(data);
  if (m_current == nullptr || m_current->accordion == nullptr || m_definitions == nullptr) return nullptr;
  if (!page->Create(m_current->accordion->shared_from_this(), *m_definitions)) return nullptr;
  return page;
}

CGameLabSectionPageBase* CLobbyPlayerProfileGameLabView::GetSectionPage(int32_t sectionType, int32_t subSection,
                                                                        int32_t index) {
  const uint32_t key = MakePageKey(sectionType, subSection, index);
  if (key == 0) return nullptr;
  tndpokerlib::CTndStageLock lock(m_stage);
  const auto found = m_pages.find(key);
  if (found != m_pages.end()) return found->second.get();
  std::unique_ptr<CGameLabSectionPageBase> page = MakePage(sectionType, subSection, index);
  if (!page) return nullptr;
  CGameLabSectionPageBase* made = page.get();
  m_pages[key] = std::move(page);
  return made;
}

void CLobbyPlayerProfileGameLabView::MakeTiles(SObjects& objects, libvint::IStage* stage) {
  if (!m_tiles.empty() || !m_hasTileParams || m_definitions == nullptr) return;
  CTndVariant creation;
  creation.SetKey("sectionItemCreateParams", m_tileParams);
  for (int32_t n = 0;; ++n) {
    const std::shared_ptr<libvint::IDisplayObject> object = stage->FindObjectByNameUnderShared(
        TTndString<char>::Format("%sSectionWidget%d", m_objectPrefix.c_str(), n), objects.root.get());
    if (!object) break;
    auto tile = std::make_unique<CGameLabSectionWidgetCtrl>(m_services);
    tile->SetCreationData(creation);
    if (tile->Create(object, *m_definitions)) m_tiles.push_back(std::move(tile));
  }
}

void CLobbyPlayerProfileGameLabView::AssignSectionsToWidgets() {
  if (m_sections.GetType() != CTndVariant::TYPE_VECTOR) return;
  size_t next = 0;
  for (const TndVariantPtr& section : TndRecord::Elements(m_sections)) {
    if (next >= m_tiles.size()) break;
    if (!section) continue;
    const CTndVariant* filter = MemberPointer(*section, "availabilityFilter");
    if (filter != nullptr && !tndpokerlib::TndEvaluateLobbyFilters(*filter, true)) continue;
    CGameLabSectionWidgetCtrl& tile = *m_tiles[next++];
    if (tile.GetSectionType() != TndRecord::Int32Member(*section, "type")) {
      tile.Show(false);
      tile.Reset();
    }
    tile.SetSectionData(*section);
    tile.Show(true);
  }
  for (; next < m_tiles.size(); ++next) {
    m_tiles[next]->Show(false);
    m_tiles[next]->ClearSectionData();
  }
}

CGameLabSectionWidgetCtrl* CLobbyPlayerProfileGameLabView::TileOf(int32_t sectionType) const {
  for (const std::unique_ptr<CGameLabSectionWidgetCtrl>& tile : m_tiles) {
    if (tile->IsShown() && tile->GetSectionType() == sectionType) return tile.get();
  }
  return nullptr;
}

void CLobbyPlayerProfileGameLabView::RefreshAvailableLevel() {
  m_level = m_services.table != nullptr ? m_services.table->GetLoyaltyLevel() : 0;
}

void CLobbyPlayerProfileGameLabView::UpdateLevelText() {
  if (m_level <= 0 || m_current == nullptr || m_current->levelText == nullptr) return;
  const TTndString<char> pattern =
      m_services.localizer != nullptr ? m_services.localizer->GetText(kLevelTextId, true) : kLevelTextId;
  const TTndString<char> level = TTndString<char>::Format("%d", m_level);
  m_current->levelText->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), level.c_str()));
  m_current->levelText->SetVisible(true);
}

void CLobbyPlayerProfileGameLabView::StartRefresh() {
  if (m_services.table != nullptr) m_services.table->RequestData(0, 0, 0);
  if (m_config.refreshMinutes <= 0 || m_refreshCall != nullptr) return;
  libvint::IJuggler* juggler = Juggler();
  if (juggler == nullptr) return;
  // The call holds the table, never the view; dropping it stops it.
  tndpokerlib::ITndPokerDBGameLabDataTable* table = m_services.table;
  const int64_t periodMs = int64_t{m_config.refreshMinutes} * 60000;
  m_refreshCall = juggler->DelayCallRepeating(
      [table](const CTndVariant&) {
        if (table != nullptr) table->RequestData(0, 0, 0);
      },
      periodMs, 0, CTndVariant());
}

// --- objects per stage ------------------------------------------------------

int32_t CLobbyPlayerProfileGameLabView::SetupStage(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return -1;
  const auto existing = m_objectsByStage.find(stage);
  if (existing != m_objectsByStage.end()) {
    m_current = existing->second.get();
    return 1;
  }
  m_current = nullptr;
  if (m_definitions == nullptr) return -1;
  const CTndVariant* definition =
      MemberPointer(*m_definitions, (m_prefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str());
  if (definition == nullptr || definition->GetType() != CTndVariant::TYPE_MAP || definition->Count() == 0) return -1;
  auto* parent = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_parentName));
  if (parent == nullptr) return -1;
  libvint::CDisplayObjectsCreator* creator = m_services.creator;
  if (creator == nullptr) creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  std::shared_ptr<CDisplayObject> root = creator != nullptr ? creator->CreateFromDefinition(*definition) : nullptr;
  if (!root) return -1;
  if (m_objectPrefix.empty()) m_objectPrefix = root->GetName();
  root->SetVisible(false);
  parent->AddChild(root);
  auto objects = std::make_unique<SObjects>();
  objects->root = root;
  BindObjects(*objects, stage);
  m_current = objects.get();
  m_objectsByStage[stage] = std::move(objects);
  return 0;
}

void CLobbyPlayerProfileGameLabView::BindObjects(SObjects& o, libvint::IStage* stage) {
  const auto find = [&](const char* suffix) {
    return dynamic_cast<CDisplayObject*>(stage->FindObjectByNameUnder(m_objectPrefix + suffix, o.root.get()));
  };
  o.main = find("ContainerMainView");
  o.levelText = dynamic_cast<CTextField*>(find("TextCurrentLoyaltyLevel"));
  o.close = find("ButtonClose");
  MakeTiles(o, stage);
  o.section = find("ContainerSectionView");
  o.back = find("SectionViewButtonClose");
  o.home = find("GameLabButtonHome");
  o.accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(find("AccordionCtrl"));
  if (o.accordion != nullptr) AddPageChangeListeners(o);
  o.subSections = dynamic_cast<libvint::CListView*>(find("SubSectionsList"));
  o.infoPopup = find("InfoPopup");
  o.infoText = dynamic_cast<CTextField*>(find("InfoPopupText"));
  o.cover = find("PreventTouchCover");
  o.next = find("ButtonNextPage");
  o.previous = find("ButtonPrevPage");
}

void CLobbyPlayerProfileGameLabView::AddPageChangeListeners(SObjects& o) {
  if (!m_pageChangeStarted) {
    m_pageChangeStarted = libvint::CEventListener::Create(tndpokerlib::kAccordionPageChangeStartedEvent,
                                                          [run = Guarded([this] {
                                                             if (m_current == nullptr) return;
                                                             SetVisible(m_current->cover, true);
                                                             SetVisible(m_current->back, false);
                                                             SetVisible(m_current->home, false);
                                                             UpdatePageButtons(false);
                                                           })](libvint::IEvent*) { run(); });
    m_pageChangeFinished = libvint::CEventListener::Create(tndpokerlib::kAccordionPageChangeFinishedEvent,
                                                           [run = Guarded([this] {
                                                              if (m_current == nullptr) return;
                                                              SetVisible(m_current->cover, false);
                                                              SetVisible(m_current->back, true);
                                                              SetVisible(m_current->home, true);
                                                              UpdatePageButtons(true);
                                                            })](libvint::IEvent*) { run(); });
  }
  o.accordion->AddEventListener(m_pageChangeStarted);
  o.accordion->AddEventListener(m_pageChangeFinished);
}

libvint::CDisplayObject* CLobbyPlayerProfileGameLabView::GetObject(const char* suffix) const {
  if (m_current == nullptr || m_stage == nullptr) return nullptr;
  return dynamic_cast<CDisplayObject*>(m_stage->FindObjectByNameUnder(m_objectPrefix + suffix, m_current->root.get()));
}

std::shared_ptr<libvint::IDisplayObject> CLobbyPlayerProfileGameLabView::GetRootObject() {
  return m_current != nullptr ? m_current->root : nullptr;
}

// --- showing ----------------------------------------------------------------

bool CLobbyPlayerProfileGameLabView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  libvint::IStage* stage = m_stage;
  if (!show) {
    {
      tndpokerlib::CTndStageLock lock(stage);
      m_shown = false;
      StopAmbientSound();
      m_refreshCall.reset();
      if (m_mainTween) {
        if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_mainTween);
        m_mainTween.reset();
      }
      if (m_current != nullptr) {
        SObjects& o = *m_current;
        o.root->SetVisible(false);
        if (o.main != nullptr) ResetMainView();
        if (o.section != nullptr) {
          o.section->SetAlpha(0.0f);
          o.section->SetVisible(false);
        }
        SetVisible(o.cover, false);
        if (o.subSections != nullptr) {
          o.subSections->SetDataProvider(nullptr);
          o.subSections->SetVisible(false);
        }
        if (o.accordion != nullptr) o.accordion->SetAdapter(nullptr);
        SetVisible(o.infoPopup, false);
      }
      UpdatePageButtons(false);
      m_subSectionCount = 1;
      m_pageCount = 0;
    }
    if (libvint::IWindow* window = stage->GetWindow())
      window->PostMessage(nullptr, GM_TNDPOKER_GAME_LAB_PROFILE_VIEW_HIDDEN, CTndVariant());
    return true;
  }
  {
    tndpokerlib::CTndStageLock lock(stage);
    StartRefresh();
    const int32_t orientation = DeviceOrientation();
    const int32_t setup = SetupStage(stage, orientation);
    // Without objects the view keeps its state and touches nothing.
    if (setup < 0 || m_current == nullptr) {
      m_shown = true;
      return true;
    }
    if (m_current->main != nullptr) {
      if (setup == 1) {
        ResetMainView();
      } else {
        SaveMainMargins(orientation);
      }
    }
    AssignSectionsToWidgets();
    m_currentSection = ReadLastVisibleSection();
    m_currentSubSection = ReadLastVisibleSubSection(-1);
    for (const std::unique_ptr<CGameLabSectionWidgetCtrl>& tile : m_tiles) tile->Resize(orientation, stage);
    if (m_currentSection < 1 || TileOf(m_currentSection) == nullptr) {
      m_currentSection = -1;
      m_currentSubSection = 0;
    }
    for (auto& [key, page] : m_pages) page->Resize(orientation, stage);
    RefreshAvailableLevel();
    UpdateSectionCounts();
    UpdateLevelText();
    m_shown = true;
    ShowCurrentSection(orientation);
    StartAmbientSound(true);
    UpdatePageButtons(true);
    m_current->root->SetVisible(true);
  }
  if (libvint::IWindow* window = stage->GetWindow())
    window->PostMessage(nullptr, GM_TNDPOKER_GAME_LAB_PROFILE_VIEW_SHOWN, CTndVariant());
  return true;
}

void CLobbyPlayerProfileGameLabView::Resize(int32_t orientation, libvint::IStage* stage) {
  libvint::IStage* previous = m_stage;
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  tndpokerlib::CTndStageLock lock(stage);
  const int32_t setup = SetupStage(stage, orientation);
  if (setup < 0 || m_current == nullptr) return;
  if (setup == 0) SaveMainMargins(orientation);
  for (const std::unique_ptr<CGameLabSectionWidgetCtrl>& tile : m_tiles) tile->Resize(orientation, stage);
  for (auto& [key, page] : m_pages) page->Resize(orientation, stage);
  ShowCurrentSection(orientation);
  m_current->root->SetVisible(true);
  UpdatePageButtons(true);
  if (m_services.sounds != nullptr && m_ambient > 0 && previous != stage)
    m_services.sounds->SetSoundStage(m_ambient, stage);
}

void CLobbyPlayerProfileGameLabView::SetOrientation(int32_t orientation, int32_t) {
  if (!m_shown || m_current == nullptr) return;
  tndpokerlib::CTndStageLock lock(m_stage);
  SObjects& o = *m_current;
  SetVisible(o.cover, false);
  o.root->SetVisible(false);
  for (const std::unique_ptr<CGameLabSectionWidgetCtrl>& tile : m_tiles) tile->SetOrientation(orientation);
  for (auto& [key, page] : m_pages) page->SetOrientation(orientation);
  DropTweens();
  if (o.accordion != nullptr) o.accordion->SetAdapter(nullptr);
  UpdatePageButtons(false);
  if (o.subSections != nullptr) {
    o.subSections->SetDataProvider(nullptr);
    o.subSections->SetVisible(false);
  }
  DropLayoutListener();
  ShowInfoPopup(false, nullptr);
  if (o.main == nullptr) return;
  o.main->SetVisible(false);
  const SMargins& saved = SavedMargins(orientation);
  o.main->GetLayoutParams()->SetPixelMargins(
      TndClampToInteger<int32_t>(saved.left), TndClampToInteger<int32_t>(saved.top),
      TndClampToInteger<int32_t>(saved.right), TndClampToInteger<int32_t>(saved.bottom));
  o.main->RequestLayout();
}

void CLobbyPlayerProfileGameLabView::SaveMainMargins(int32_t orientation) {
  if (m_current == nullptr || m_current->main == nullptr) return;
  const libvint::CLayoutParams& params = *m_current->main->GetLayoutParams();
  SMargins& saved = m_savedMargins[SlotOf(orientation)];
  saved.left = static_cast<float>(params.m_leftMargin);
  saved.top = static_cast<float>(params.m_topMargin);
  saved.right = static_cast<float>(params.m_rightMargin);
  saved.bottom = static_cast<float>(params.m_bottomMargin);
}

const CLobbyPlayerProfileGameLabView::SMargins& CLobbyPlayerProfileGameLabView::SavedMargins(
    int32_t orientation) const {
  return m_savedMargins[SlotOf(orientation)];
}

float CLobbyPlayerProfileGameLabView::ScaleX(int32_t orientation) const { return m_config.scaleX[SlotOf(orientation)]; }
float CLobbyPlayerProfileGameLabView::ScaleY(int32_t orientation) const { return m_config.scaleY[SlotOf(orientation)]; }

namespace {

void ApplyMargins(CDisplayObject& object, const CLobbyPlayerProfileGameLabView::SMargins& m) {
  object.GetLayoutParams()->SetPixelMargins(TndClampToInteger<int32_t>(m.left), TndClampToInteger<int32_t>(m.top),
                                            TndClampToInteger<int32_t>(m.right), TndClampToInteger<int32_t>(m.bottom));
  object.RequestLayout();
}

}  // namespace

void CLobbyPlayerProfileGameLabView::ResetMainView() {
  if (m_current == nullptr || m_current->main == nullptr) return;
  CDisplayObject& main = *m_current->main;
  main.SetScaleX(1.0f);
  main.SetScaleY(1.0f);
  ApplyMargins(main, SavedMargins(DeviceOrientation()));
  main.SetAlpha(1.0f);
}

void CLobbyPlayerProfileGameLabView::ShowCurrentSection(int32_t orientation) {
  if (m_current == nullptr) return;
  SObjects& o = *m_current;
  UpdateLevelText();
  if (m_subSectionsAdapter) m_subSectionsAdapter->SetOrientation(orientation);
  if (m_currentSection < 1) {
    if (o.section != nullptr) {
      o.section->SetVisible(false);
      o.section->SetAlpha(0.0f);
    }
    SetVisible(o.back, false);
    SetVisible(o.home, false);
    UpdatePageButtons(false);
    if (o.main != nullptr) {
      o.main->SetScaleX(1.0f);
      o.main->SetScaleY(1.0f);
      ApplyMargins(*o.main, SavedMargins(orientation));
      o.main->SetAlpha(1.0f);
      o.main->SetVisible(true);
    }
  } else {
    if (o.accordion != nullptr) {
      o.accordion->SetAdapter(m_pagesAdapter);
      o.accordion->SetCurrentPage(ReadLastVisiblePage(-1, -1));
    }
    if (m_subSectionCount > 1 && o.subSections != nullptr && m_subSectionsAdapter) {
      o.subSections->SetDataProvider(m_subSectionsAdapter);
      o.subSections->SetVisible(true);
    }
    SetVisible(o.back, true);
    SetVisible(o.home, true);
    if (o.section != nullptr) {
      o.section->SetAlpha(1.0f);
      o.section->SetVisible(true);
    }
    if (o.main != nullptr) {
      o.main->SetVisible(false);
      o.main->SetAlpha(0.0f);
    }
    UpdatePageButtons(true);
    // The hidden main view waits zoomed into the tile, where the way back starts.
    SetLayoutListener([this] { PlaceZoomedMain(); });
  }
  SetVisible(o.cover, false);
}

void CLobbyPlayerProfileGameLabView::PlaceZoomedMain() {
  if (m_current == nullptr || m_current->main == nullptr) return;
  const int32_t orientation = DeviceOrientation();
  SMargins margins;
  ComputeSectionZoomMargins(m_currentSection, orientation, margins);
  ApplyMargins(*m_current->main, margins);
  m_current->main->SetScaleX(ScaleX(orientation));
  m_current->main->SetScaleY(ScaleY(orientation));
}

// One pending layout-pass action at a time; it runs once, under the stage
// lock, while the view lives.
void CLobbyPlayerProfileGameLabView::SetLayoutListener(std::function<void()> action) {
  DropLayoutListener();
  auto* host = m_stage != nullptr ? dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
  if (host == nullptr) return;
  std::shared_ptr<libvint::CEventListener> listener;
  const std::function<void()> run = Guarded([this, action = std::move(action)] {
    DropLayoutListener();
    action();
  });
  listener = libvint::CEventListener::Create(kLayoutPassEvent, [run](libvint::IEvent*) { run(); });
  m_layoutListener = listener;
  m_layoutListenerHost = host;
  host->AddEventListener(listener);
}

void CLobbyPlayerProfileGameLabView::DropLayoutListener() {
  if (!m_layoutListener) return;
  if (m_layoutListenerHost != nullptr) m_layoutListenerHost->RemoveEventListener(m_layoutListener);
  m_layoutListener.reset();
  m_layoutListenerHost = nullptr;
}

void CLobbyPlayerProfileGameLabView::DropTweens() {
  libvint::IJuggler* juggler = Juggler();
  for (std::shared_ptr<libvint::CTween>* tween : {&m_mainTween, &m_sectionTween}) {
    if (!*tween) continue;
    if (juggler != nullptr) juggler->Remove(*tween);
    tween->reset();
  }
}

void CLobbyPlayerProfileGameLabView::UpdatePageButtons(bool show) {
  if (m_current == nullptr) return;
  SObjects& o = *m_current;
  bool previous = false;
  bool next = false;
  if (show && m_pageCount > 0) {
    const int32_t page = o.accordion != nullptr ? o.accordion->GetCurrentPage() : 0;
    previous = o.accordion == nullptr || page > 0;
    next = o.accordion == nullptr || page < m_pageCount - 1;
  }
  SetVisible(o.previous, previous);
  SetVisible(o.next, next);
}

// --- transitions ------------------------------------------------------------

bool CLobbyPlayerProfileGameLabView::ComputeZoomMargins(CDisplayObject* tile, int32_t orientation,
                                                        SMargins& margins) const {
  if (tile == nullptr || m_current == nullptr || m_current->main == nullptr || m_stage == nullptr) return false;
  CDisplayObject& main = *m_current->main;
  const int32_t w = main.GetWidth();
  const int32_t h = main.GetHeight();
  const libvint::SSize size = m_stage->GetStageSize();
  const int32_t length = orientation == 1 ? size.height : size.width;
  // A container or stage not laid out yet has nothing to zoom into.
  if (w <= 0 || h <= 0 || length <= 0) return false;
  libvint::SRect bounds;
  tile->GetBounds(&main, bounds);
  // Halving by arithmetic shift, as the placement of the way back expects.
  const int32_t dx = (w >> 1) - ((bounds.right - bounds.left) >> 1) - bounds.left;
  const int32_t dy = (h >> 1) - ((bounds.bottom - bounds.top) >> 1) - bounds.top;
  // The shift that keeps the tile's centre in the middle once scaled, in
  // pixels: the Part's fraction of the reference length times that length.
  const double sx = ScaleX(orientation);
  const double sy = ScaleY(orientation);
  if (dx < 0) {
    margins.left = static_cast<float>(dx * sx);
  } else {
    margins.right = static_cast<float>(-dx * sx);
  }
  if (dy < 0) {
    margins.top = static_cast<float>(dy * sy);
  } else {
    margins.bottom = static_cast<float>(-dy * sy);
  }
  return true;
}

bool CLobbyPlayerProfileGameLabView::ComputeSectionZoomMargins(int32_t sectionType, int32_t orientation,
                                                               SMargins& margins) const {
  if (sectionType < 1) return false;
  for (const std::unique_ptr<CGameLabSectionWidgetCtrl>& tile : m_tiles) {
    if (tile->GetSectionType() == sectionType)
      return ComputeZoomMargins(tile->GetDisplayObject(), orientation, margins);
  }
  return false;
}

void CLobbyPlayerProfileGameLabView::OpenFromTile(const CTndVariant& data) {
  if (!IsIntegerVariant(data) || m_current == nullptr || m_current->main == nullptr) return;
  const int32_t type = data.ToInt32();
  CGameLabSectionWidgetCtrl* tile = TileOf(type);
  if (tile == nullptr) return;
  const int32_t orientation = DeviceOrientation();
  tndpokerlib::CTndStageLock lock(m_stage);
  CDisplayObject& main = *m_current->main;
  SMargins margins;
  ComputeZoomMargins(tile->GetDisplayObject(), orientation, margins);
  DropTweens();
  m_mainTween = std::make_shared<libvint::CTween>(main.GetSharedPtr(), m_config.zoomInMs, m_config.zoomInTransition);
  const libvint::CLayoutParams& params = *main.GetLayoutParams();
  const struct {
    const char* property;
    float target;
    int32_t current;
  } steps[] = {{"layout_marginLeft", margins.left, params.m_leftMargin},
               {"layout_marginRight", margins.right, params.m_rightMargin},
               {"layout_marginTop", margins.top, params.m_topMargin},
               {"layout_marginBottom", margins.bottom, params.m_bottomMargin}};
  for (const auto& step : steps) {
    const int32_t target = TndClampToInteger<int32_t>(step.target);
    if (target != step.current) m_mainTween->Animate(step.property, CTndVariant(target));
  }
  CTndVariant scale;
  m_mainTween->Animate("scalex", scale.SetFloat(ScaleX(orientation)));
  m_mainTween->Animate("scaley", scale.SetFloat(ScaleY(orientation)));
  const std::function<void()> crossFade = Guarded([this] { StartCrossFade(); });
  m_mainTween->SetOnComplete([crossFade](const CTndVariant&) { crossFade(); }, CTndVariant());
  PlayOnce(m_config.enterSound);
  SetVisible(m_current->cover, true);
  m_currentSection = type;
  m_currentSubSection = ReadLastVisibleSubSection(-1);
  UpdateSectionCounts();
  if (m_subSectionCount > 1 && m_current->subSections != nullptr && m_subSectionsAdapter) {
    m_current->subSections->SetDataProvider(m_subSectionsAdapter);
    m_current->subSections->SetVisible(true);
  }
  if (m_current->accordion != nullptr) {
    m_current->accordion->SetAdapter(m_pagesAdapter);
    m_current->accordion->SetCurrentPage(ReadLastVisiblePage(-1, -1));
  }
  WriteLastSection(MakeSectionKey(-1, -1));
  if (libvint::IJuggler* juggler = Juggler()) juggler->Add(m_mainTween);
}

void CLobbyPlayerProfileGameLabView::StartCrossFade() {
  if (m_current == nullptr || m_current->main == nullptr || m_current->section == nullptr) return;
  SObjects& o = *m_current;
  m_mainTween = std::make_shared<libvint::CTween>(o.main->GetSharedPtr(), m_config.crossFadeInMs,
                                                  m_config.mainDisappearTransition);
  m_mainTween->FadeTo(0.0);
  const std::function<void()> mainDone = Guarded([this] {
    m_mainTween.reset();
    if (m_current != nullptr && m_current->main != nullptr) m_current->main->SetVisible(false);
  });
  m_mainTween->SetOnComplete([mainDone](const CTndVariant&) { mainDone(); }, CTndVariant());
  m_sectionTween = std::make_shared<libvint::CTween>(o.section->GetSharedPtr(), m_config.crossFadeInMs,
                                                     m_config.sectionAppearTransition);
  m_sectionTween->FadeTo(1.0);
  const std::function<void()> sectionDone = Guarded([this] {
    m_sectionTween.reset();
    if (m_current == nullptr) return;
    SetVisible(m_current->back, true);
    SetVisible(m_current->home, true);
    SetVisible(m_current->cover, false);
    UpdatePageButtons(true);
  });
  m_sectionTween->SetOnComplete([sectionDone](const CTndVariant&) { sectionDone(); }, CTndVariant());
  o.section->SetVisible(true);
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(m_mainTween);
    juggler->Add(m_sectionTween);
  }
}

void CLobbyPlayerProfileGameLabView::LeaveSection() {
  if (m_current == nullptr || m_current->main == nullptr || m_current->section == nullptr) return;
  SObjects& o = *m_current;
  tndpokerlib::CTndStageLock lock(m_stage);
  DropTweens();
  DropLayoutListener();
  const int32_t orientation = DeviceOrientation();
  const SMargins& saved = SavedMargins(orientation);
  const auto zoomOut = [&saved, orientation](libvint::CTween& tween) {
    tween.Animate("layout_marginTop", CTndVariant(TndClampToInteger<int32_t>(saved.top)));
    tween.Animate("layout_marginLeft", CTndVariant(TndClampToInteger<int32_t>(saved.left)));
    tween.Animate("layout_marginRight", CTndVariant(TndClampToInteger<int32_t>(saved.right)));
    tween.Animate("layout_marginBottom", CTndVariant(TndClampToInteger<int32_t>(saved.bottom)));
    tween.ScaleTo(1.0);
    (void)orientation;
  };
  m_mainTween = std::make_shared<libvint::CTween>(o.main->GetSharedPtr(),
                                                  m_config.together ? m_config.zoomOutMs : m_config.crossFadeOutMs,
                                                  m_config.mainAppearTransition);
  m_mainTween->FadeTo(1.0);
  if (m_config.together) zoomOut(*m_mainTween);
  const std::function<void()> mainDone = Guarded([this, zoomOut] {
    m_mainTween.reset();
    if (m_current == nullptr || m_current->main == nullptr) return;
    if (m_config.together) {
      SetVisible(m_current->cover, false);
      return;
    }
    m_mainTween = std::make_shared<libvint::CTween>(m_current->main->GetSharedPtr(), m_config.zoomOutMs,
                                                    m_config.mainFromSectionTransition);
    zoomOut(*m_mainTween);
    const std::function<void()> zoomDone = Guarded([this] {
      m_mainTween.reset();
      if (m_current != nullptr) SetVisible(m_current->cover, false);
    });
    m_mainTween->SetOnComplete([zoomDone](const CTndVariant&) { zoomDone(); }, CTndVariant());
    if (libvint::IJuggler* juggler = Juggler()) juggler->Add(m_mainTween);
  });
  m_mainTween->SetOnComplete([mainDone](const CTndVariant&) { mainDone(); }, CTndVariant());
  m_sectionTween = std::make_shared<libvint::CTween>(o.section->GetSharedPtr(), m_config.crossFadeOutMs,
                                                     m_config.sectionDisappearTransition);
  m_sectionTween->FadeTo(0.0);
  const std::function<void()> sectionDone = Guarded([this] { CloseSection(); });
  m_sectionTween->SetOnComplete([sectionDone](const CTndVariant&) { sectionDone(); }, CTndVariant());
  PlayOnce(m_config.exitSound);
  o.main->SetVisible(true);
  SetVisible(o.back, false);
  SetVisible(o.home, false);
  UpdatePageButtons(false);
  SetVisible(o.cover, true);
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(m_mainTween);
    juggler->Add(m_sectionTween);
  }
}

void CLobbyPlayerProfileGameLabView::CloseSection() {
  m_sectionTween.reset();
  if (m_current != nullptr) {
    SObjects& o = *m_current;
    SetVisible(o.section, false);
    if (o.accordion != nullptr) o.accordion->SetAdapter(nullptr);
    if (o.subSections != nullptr) {
      o.subSections->SetDataProvider(nullptr);
      o.subSections->SetVisible(false);
    }
  }
  m_currentSection = -1;
  m_subSectionCount = 1;
  m_pageCount = 0;
  WriteLastSection(MakeSectionKey(-1, -1));
}

void CLobbyPlayerProfileGameLabView::SwitchSubSection(const CTndVariant& data) {
  const CTndVariant* selection = MemberPointer(data, "selection");
  if (selection == nullptr || !IsNumericVariant(*selection)) return;
  const int32_t position = selection->ToInt32();
  int32_t sub = position;
  const CTndVariant* subSections = MemberPointer(SectionRecord(m_currentSection), "subSections");
  if (m_currentSection > 0 && subSections != nullptr && position >= 0) {
    const CTndVariant* type = MemberPointer(TndRecord::Element(*subSections, static_cast<size_t>(position)), "type");
    if (type != nullptr && IsNumericVariant(*type)) sub = type->ToInt32();
  }
  if (sub == m_currentSubSection) return;
  tndpokerlib::CTndStageLock lock(m_stage);
  tndpokerlib::CGameLabSectionPagesAccordion* accordion = m_current != nullptr ? m_current->accordion : nullptr;
  if (accordion != nullptr) accordion->SetAdapter(nullptr);
  m_currentSubSection = sub;
  UpdateSectionCounts();
  if (accordion != nullptr) {
    accordion->SetAdapter(m_pagesAdapter);
    accordion->SetCurrentPage(ReadLastVisiblePage(-1, -1));
    UpdatePageButtons(true);
  }
  if (m_subSectionsAdapter) m_subSectionsAdapter->NotifyDataSetChanged();
  PlayOnce(m_config.switchSound);
  if (!m_config.keySubSectionFormat.empty())
    WriteSetting(FormatKey(m_config.keySubSectionFormat, static_cast<int8_t>(ResolveSectionType(-1))),
                 CTndVariant(m_currentSubSection));
  WriteLastSection(MakeSectionKey(-1, -1));
}

void CLobbyPlayerProfileGameLabView::OnPageChanged(const CTndVariant& data) {
  WriteLastSection(MakeSectionKey(-1, -1));
  if (IsIntegerVariant(data)) WritePage(MakeSectionKey(-1, -1), CTndVariant(data.ToInt32()));
  tndpokerlib::CTndStageLock lock(m_stage);
  UpdatePageButtons(true);
}

void CLobbyPlayerProfileGameLabView::OpenByMessage(const CTndVariant& data) {
  int32_t section = ReadLastVisibleSection();
  int32_t sub = ReadLastVisibleSubSection(-1);
  int32_t page = 0;
  const CTndVariant* type = MemberPointer(data, "sectionType");
  if (type != nullptr && IsNumericVariant(*type) && type->ToInt32() != section) {
    section = type->ToInt32();
    sub = TndRecord::Int32Member(data, "sectionSubType");
    page = TndRecord::Int32Member(data, "pageNo");
  } else if (section > 0) {
    sub = ReadLastVisibleSubSection(section);
  }
  OpenSection(section, sub, page);
}

void CLobbyPlayerProfileGameLabView::OpenSection(int32_t sectionType, int32_t subSection, int32_t page) {
  tndpokerlib::CTndStageLock lock(m_stage);
  const int16_t key = MakeSectionKey(sectionType, subSection);
  WriteLastSection(key);
  WritePage(key, CTndVariant(page));
  if (!m_shown) {
    Show(true);
    return;
  }
  if (m_current != nullptr && m_current->accordion != nullptr) m_current->accordion->SetAdapter(nullptr);
  m_currentSection = sectionType;
  m_currentSubSection = subSection;
  UpdateSectionCounts();
  UpdateLevelText();
  ShowCurrentSection(DeviceOrientation());
  UpdatePageButtons(true);
}

// --- info popup -------------------------------------------------------------

CLobbyPlayerProfileGameLabView::SPopupPlacement CLobbyPlayerProfileGameLabView::PlaceInfoPopup(
    bool landscape, const libvint::SRect& sender, int32_t popupWidth, int32_t popupHeight, int32_t rootWidth,
    int32_t rootHeight, int32_t horizontalEdge, int32_t verticalEdge) {
  SPopupPlacement at;
  if (landscape) {
    at.x = sender.right;
    at.y = sender.top + ((sender.bottom - sender.top) >> 1) - (popupHeight >> 1);
    if (at.y < verticalEdge) {
      at.y = verticalEdge;
    } else if (at.y + popupHeight > rootHeight - verticalEdge) {
      at.y = rootHeight - verticalEdge - popupHeight;
    }
    return at;
  }
  at.y = sender.bottom;
  at.x = sender.left + ((sender.right - sender.left) >> 1) - (popupWidth >> 1);
  if (at.x < horizontalEdge) {
    at.x = horizontalEdge;
  } else if (at.x + popupWidth > rootWidth - horizontalEdge) {
    at.x = rootWidth - horizontalEdge - popupWidth;
  }
  return at;
}

void CLobbyPlayerProfileGameLabView::ShowInfoPopup(bool show, libvint::IDisplayObject* sender) {
  if (m_current == nullptr || m_current->infoPopup == nullptr || m_current->infoText == nullptr) return;
  tndpokerlib::CTndStageLock lock(m_stage);
  SObjects& o = *m_current;
  if (!show) {
    o.infoPopup->SetVisible(false);
    return;
  }
  if (m_currentSection < 1 || o.accordion == nullptr) return;
  const TTndString<char> id = TTndString<char>::Format(
      "gameLab.infoPopupText.%02x%02x%02x", static_cast<unsigned>(m_currentSection & 0xFF),
      static_cast<unsigned>(m_currentSubSection & 0xFF), static_cast<unsigned>(o.accordion->GetCurrentPage() & 0xFF));
  o.infoText->SetText(m_services.localizer != nullptr ? m_services.localizer->GetText(id, true) : id);
  m_infoSender = sender;
  if (sender != nullptr) SetLayoutListener([this] { PlacePopup(); });
  o.infoPopup->SetVisible(true);
}

void CLobbyPlayerProfileGameLabView::PlacePopup() {
  if (m_current == nullptr || m_current->infoPopup == nullptr || m_stage == nullptr) return;
  auto* sender = dynamic_cast<CDisplayObject*>(m_infoSender);
  if (sender == nullptr) return;
  SObjects& o = *m_current;
  CDisplayObject& popup = *o.infoPopup;
  const CTndVariant& tag = popup.GetTag();
  const auto margin = [&tag](const char* key) {
    const CTndVariant* value = MemberPointer(tag, key);
    return value != nullptr && IsNumericVariant(*value) ? value->ToFloat() : 0.0f;
  };
  const bool landscape = DeviceOrientation() != 1;
  const libvint::SSize size = m_stage->GetStageSize();
  const int32_t length = landscape ? size.width : size.height;
  // Nothing laid out yet: nothing to place against.
  if (length <= 0) return;
  const int32_t hm = TndClampToInteger<int32_t>(length * margin("horizontalMarginFromContainerEdge") + 0.5);
  const int32_t vm = TndClampToInteger<int32_t>(length * margin("verticalMarginFromContainerEdge") + 0.5);
  libvint::SRect bounds;
  sender->GetBounds(o.root.get(), bounds);
  const SPopupPlacement at = PlaceInfoPopup(landscape, bounds, popup.GetWidth(), popup.GetHeight(), o.root->GetWidth(),
                                            o.root->GetHeight(), hm, vm);
  const double left = static_cast<double>(at.x) / length + margin("leftMarginFromSender");
  const double top = static_cast<double>(at.y) / length + margin("topMarginFromSender");
  const int32_t x = TndClampToInteger<int32_t>(left * length + 0.5);
  const int32_t y = TndClampToInteger<int32_t>(top * length + 0.5);
  libvint::CLayoutParams& params = *popup.GetLayoutParams();
  params.SetPixelMargins(x, y, params.m_rightMargin, params.m_bottomMargin);
  params.m_changed = true;
  popup.SetPosition(x, y);
}

// --- sounds -----------------------------------------------------------------

void CLobbyPlayerProfileGameLabView::StartAmbientSound(bool restart) {
  if (m_services.sounds == nullptr) {
    m_ambient = -1;
    return;
  }
  if (m_ambient > 0) {
    if (!restart) return;
    m_services.sounds->StopSound(m_ambient);
  }
  m_ambient =
      m_services.sounds->PlayFeatureSound(m_config.soundFeature, m_config.ambientSound, m_stage, true, 0, 1.0f, false);
}

void CLobbyPlayerProfileGameLabView::StopAmbientSound() {
  if (m_services.sounds != nullptr && m_ambient > 0) m_services.sounds->StopSound(m_ambient);
  m_ambient = -1;
}

void CLobbyPlayerProfileGameLabView::PlayOnce(const TTndString<char>& sound) {
  if (m_services.sounds != nullptr)
    m_services.sounds->PlayFeatureSound(m_config.soundFeature, sound, m_stage, false, 0, 1.0f, false);
}

// --- messages ---------------------------------------------------------------

int32_t CLobbyPlayerProfileGameLabView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (!m_shown || m_current == nullptr) return -1;
  if (sender != nullptr) return OnSenderMessage(sender, id, data);
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED: {
      tndpokerlib::CTndStageLock lock(m_stage);
      RefreshAvailableLevel();
      UpdateLevelText();
      break;
    }
    case tndpokerlib::VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED:
      if (data.ToBool()) {
        StopAmbientSound();
      } else {
        StartAmbientSound(false);
      }
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_SHOWN:
      StopAmbientSound();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION:
      OpenByMessage(data);
      break;
    case GM_TNDPOKER_GAME_LAB_STEP_208392:
      if (data.ToBool()) {
        StartAmbientSound(false);
      } else {
        StopAmbientSound();
      }
      break;
    default:
      break;
  }
  return PassOn(sender, id, data);
}

int32_t CLobbyPlayerProfileGameLabView::OnSenderMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                        const CTndVariant& data) {
  SObjects& o = *m_current;
  const auto is = [sender](const CDisplayObject* object) { return object != nullptr && sender == object; };
  switch (id) {
    case kLeftButtonDown:
      if (is(o.infoPopup) || (m_infoSender != nullptr && sender == m_infoSender)) return 0;
      ShowInfoPopup(false, nullptr);
      break;
    case kLeftButtonUp:
      if (is(o.back) || is(o.home)) {
        LeaveSection();
        break;
      }
      if (is(o.next) || is(o.previous)) {
        if (o.accordion != nullptr) {
          tndpokerlib::CTndStageLock lock(m_stage);
          o.accordion->ChangePage(o.accordion->GetCurrentPage() + (is(o.next) ? 1 : -1), false);
        }
        return 0;
      }
      if (is(o.close)) {
        if (libvint::IWindow* window = m_stage->GetWindow())
          window->PostMessage(nullptr, GM_TNDPOKER_GAME_LAB_VIEW_ACTION, CTndVariant());
        return 0;
      }
      break;
    case libvint::CListView::kMessageSelectedItemClicked:
      if (is(o.subSections)) {
        SwitchSubSection(data);
        return 0;
      }
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED:
      if (is(o.accordion)) {
        OnPageChanged(data);
        return 0;
      }
      break;
    case GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED:
      OpenFromTile(data);
      return 0;
    case GM_TNDPOKER_GAME_LAB_SHOW_INFO_POPUP:
      ShowInfoPopup(true, sender);
      return 0;
    case GM_TNDPOKER_GAME_LAB_HIDE_INFO_POPUP:
      ShowInfoPopup(false, nullptr);
      return 0;
    default:
      break;
  }
  return PassOn(sender, id, data);
}

int32_t CLobbyPlayerProfileGameLabView::PassOn(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  for (const std::unique_ptr<CGameLabSectionWidgetCtrl>& tile : m_tiles) {
    if (tile->OnMessage(sender, id, data) == 0) return 0;
  }
  if (m_currentSection <= 0) return -1;
  tndpokerlib::CTndStageLock lock(m_stage);
  for (auto& [key, page] : m_pages) {
    if (page->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}
