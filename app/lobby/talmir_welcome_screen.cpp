#include "app/lobby/talmir_welcome_screen.h"

#include <algorithm>
#include <cstdlib>

#include "app/lobby/talmir_welcome_screen_accordion_pages_adapter.h"
#include "app/lobby/talmir_welcome_screen_daily_specials_page.h"
#include "app/lobby/talmir_welcome_screen_page_base.h"
#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using libvint::CDisplayObject;
using tndpokerlib::TndSetShown;

constexpr uint32_t kClick = 514;
constexpr int64_t kDaySeconds = 86400;

using TndRecord::MemberPointer;
using TndRecord::TextOf;

bool FlagOf(const CTndVariant* record, const char* key) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr && value->ToBool();
}

// An element as a 32-bit integer, decimal strings accepted.
int32_t IntegerOf(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::atoi(value.ToString().c_str());
  return value.ToInt32();
}

bool ArrayHolds(const CTndVariant& array, int32_t id) {
  if (array.GetType() != CTndVariant::TYPE_VECTOR) return false;
  for (const TndVariantPtr& element : array.GetVector())
    if (element && IntegerOf(*element) == id) return true;
  return false;
}

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

}  // namespace

CTalmirWelcomeScreen::CTalmirWelcomeScreen() {
  m_settings = tndpokerlib::TndGetUserSettingsTable();
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &m_hub);
  if (m_hub != nullptr)
    m_hub->QueryItemInterface(tndpokerlib::kDailySpecialsPromotionProviderItemId, false,
                              reinterpret_cast<void**>(&m_dailySpecials));
}

CTalmirWelcomeScreen::~CTalmirWelcomeScreen() {
  for (auto& [stage, set] : m_objectSets) {
    const std::shared_ptr<libvint::IDisplayObject> alive = set.accordionAlive.lock();
    if (set.accordion == nullptr || !alive) continue;
    if (m_changeStarted) set.accordion->RemoveEventListener(m_changeStarted);
    if (m_changeFinished) set.accordion->RemoveEventListener(m_changeFinished);
    set.accordion->SetAdapter(nullptr);
  }
}

uint64_t CTalmirWelcomeScreen::ServerDayStart() {
  const int64_t now = platform::clock::WallUnixSeconds() + TndServerClockOffset.load();
  const int64_t day = now - (((now % kDaySeconds) + kDaySeconds) % kDaySeconds);
  return static_cast<uint64_t>(std::max<int64_t>(0, day));
}

bool CTalmirWelcomeScreen::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                  const CTndVariant& definitions) {
  if (!parent || parent->GetStage() == nullptr) return false;
  const CTndVariant* configuration = MemberPointer(&definitions, "defLobbyWelcomeScreenConfiguration");
  if (configuration == nullptr || MemberPointer(configuration, "pages") == nullptr) return false;
  m_layoutPrefix = MemberPointer(configuration, "prefixScreenLayoutCreateDefId");
  m_basePrefix = TextOf(MemberPointer(configuration, "prefixPageBaseDefId"));
  m_bookmarkPrefix = TextOf(MemberPointer(configuration, "prefixPageBookmarkDefId"));
  m_name = parent->GetName();
  if (m_name.empty()) return false;
  m_adapter = std::make_shared<CTalmirWelcomeScreenAccordionPagesAdapter>(this);
  m_definition = &definitions;
  m_configuration = configuration;
  m_stage = parent->GetStage();
  return true;
}

void CTalmirWelcomeScreen::SetCreationData(const CTndVariant& record) {
  if (!m_shown) m_creationData.DeepCopyFrom(record);
}

int32_t CTalmirWelcomeScreen::TodayEventId() const {
  return m_dailySpecials != nullptr ? m_dailySpecials->GetTodayEventId() : 0;
}

bool CTalmirWelcomeScreen::SettingHoldsToday(const CTndVariant* record, int32_t eventId) const {
  const TTndString<char> key = TextOf(MemberPointer(record, "settingsKeyDoNotShow"));
  if (m_settings == nullptr || eventId <= 0 || key.empty()) return false;
  CTndVariant ids;
  return m_settings->GetValue(key.c_str(), ids) && ArrayHolds(ids, eventId);
}

void CTalmirWelcomeScreen::BuildPageList() {
  m_pageList.clear();
  const CTndVariant* pages = MemberPointer(m_configuration, "pages");
  if (pages == nullptr || pages->GetType() != CTndVariant::TYPE_VECTOR) return;
  const uint64_t today = ServerDayStart();
  const int32_t eventId = TodayEventId();
  for (const TndVariantPtr& entry : pages->GetVector()) {
    const CTndVariant* record = entry.get();
    const TTndString<char> id = TextOf(MemberPointer(record, "id"));
    if (id.empty()) continue;
    const TTndString<char> showTimeKey = TextOf(MemberPointer(record, "settingsKeyShowTime"));
    CTndVariant shownDay;
    if (m_settings != nullptr && !showTimeKey.empty() && m_settings->GetValue(showTimeKey.c_str(), shownDay) &&
        shownDay.GetType() != CTndVariant::TYPE_EMPTY && shownDay.ToUInt64() == today &&
        !FlagOf(record, "forceShowForToday"))
      continue;
    if (m_dailySpecials != nullptr && SettingHoldsToday(record, eventId) && !FlagOf(record, "forceShowForDoNotShow"))
      continue;
    SPageRecord page;
    page.id = id;
    page.record = record;
    const auto cached = m_pageCache.find(id);
    if (cached != m_pageCache.end()) page.page = cached->second.get();
    m_pageList.push_back(page);
  }
}

std::vector<TTndString<char>> CTalmirWelcomeScreen::GetPageIds() const {
  std::vector<TTndString<char>> ids;
  for (const SPageRecord& page : m_pageList) ids.push_back(page.id);
  return ids;
}

CTalmirWelcomeScreenPageBase* CTalmirWelcomeScreen::GetPage(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_pageList.size())) return nullptr;
  SPageRecord& entry = m_pageList[static_cast<size_t>(index)];
  if (entry.page != nullptr) return entry.page;
  const auto cached = m_pageCache.find(entry.id);
  if (cached != m_pageCache.end()) return entry.page = cached->second.get();
  if (m_objects == nullptr || m_objects->accordion == nullptr || m_definition == nullptr) return nullptr;
  std::unique_ptr<CTalmirWelcomeScreenPageBase> page;
  if (entry.id == kDailySpecialsPageId) {
    page = std::make_unique<CTalmirWelcomeScreenDailySpecialsPage>();
  } else {
    page = std::make_unique<CTalmirWelcomeScreenPageBase>();
  }
  CTndVariant creation;
  creation.DeepCopyFrom(*entry.record);
  if (MemberPointer(&creation, "prefixPageBaseDefId") == nullptr) creation.SetKey("prefixPageBaseDefId", m_basePrefix);
  if (MemberPointer(&creation, "prefixPageBookmarkDefId") == nullptr)
    creation.SetKey("prefixPageBookmarkDefId", m_bookmarkPrefix);
  page->SetCreator(m_creator);
  page->SetCreationData(creation);
  if (!page->Create(m_objects->accordion->GetSharedPtr(), *m_definition)) return nullptr;
  entry.page = page.get();
  m_pageCache[entry.id] = std::move(page);
  return entry.page;
}

void CTalmirWelcomeScreen::AttachToStage(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  auto found = m_objectSets.find(stage);
  if (found == m_objectSets.end()) {
    if (m_layoutPrefix != nullptr && m_layoutPrefix->GetType() == CTndVariant::TYPE_STRING) {
      auto* placeholder = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_name));
      if (placeholder == nullptr) return;
      const TTndString<char> key = m_layoutPrefix->ToString() + (orientation == 2 ? "Landscape" : "Portrait");
      const CTndVariant* layout = MemberPointer(m_definition, key.c_str());
      libvint::CDisplayObjectsCreator* creator =
          m_creator != nullptr ? m_creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
      CDisplayObject* parent = placeholder->GetParent();
      if (layout != nullptr && creator != nullptr && parent != nullptr) {
        if (std::shared_ptr<CDisplayObject> created = creator->CreateFromDefinition(*layout)) {
          int32_t at = 0;
          while (at < parent->GetNumChildren() && parent->GetChildObjectAt(at) != placeholder) ++at;
          parent->RemoveChild(placeholder);
          parent->AddChildAt(created, at);
        }
      }
    }
    found = m_objectSets.emplace(stage, SObjectSet()).first;
  }
  SObjectSet& set = found->second;
  if (set.root == nullptr) {
    const auto named = [&](const char* suffix) {
      return dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_name + suffix));
    };
    set.root = named("");
    if (set.root != nullptr) {
      set.closeButton = named("ButtonClose");
      set.previousButton = named("ButtonPrevPage");
      set.nextButton = named("ButtonNextPage");
      set.touchCover = named("PreventTouchCover");
      set.accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(named("AccordionCtrl"));
      set.checkBox = dynamic_cast<tndpokerlib::CCheckBox2Frame*>(named("CheckboxDoNotShow"));
      set.checkBoxLabel = dynamic_cast<libvint::CTextField*>(named("TextLabelCheckboxDoNotShow"));
      TndSetShown(set.touchCover, false);
      // The objects it acts on when clicked take the pointer.
      for (CDisplayObject* target :
           {set.root, set.closeButton, set.previousButton, set.nextButton, static_cast<CDisplayObject*>(set.checkBox)})
        if (target != nullptr) target->SetTouchable(true);
      if (set.accordion != nullptr) {
        set.accordionAlive = set.accordion->GetSharedPtr();
        if (!m_changeStarted) {
          m_changeStarted = libvint::CEventListener::Create(tndpokerlib::kAccordionPageChangeStartedEvent,
                                                            [this](libvint::IEvent*) { OnChangeStarted(); });
          m_changeFinished = libvint::CEventListener::Create(tndpokerlib::kAccordionPageChangeFinishedEvent,
                                                             [this](libvint::IEvent*) { OnChangeFinished(); });
        }
        set.accordion->AddEventListener(m_changeStarted);
        set.accordion->AddEventListener(m_changeFinished);
      }
    }
  }
  m_objects = &set;
}

const CTalmirWelcomeScreen::SPageRecord* CTalmirWelcomeScreen::CurrentPageRecord() const {
  if (m_objects == nullptr || m_objects->accordion == nullptr) return nullptr;
  const int32_t index = m_objects->accordion->GetCurrentPage();
  if (index < 0 || index >= static_cast<int32_t>(m_pageList.size())) return nullptr;
  return &m_pageList[static_cast<size_t>(index)];
}

void CTalmirWelcomeScreen::UpdateNavigation() {
  if (m_objects == nullptr) return;
  SObjectSet& set = *m_objects;
  const int32_t count = static_cast<int32_t>(m_pageList.size());
  if (count == 0) {
    TndSetShown(set.previousButton, false);
    TndSetShown(set.nextButton, false);
  } else {
    const int32_t current = set.accordion != nullptr ? set.accordion->GetCurrentPage() : 0;
    TndSetShown(set.previousButton, set.accordion == nullptr || current > 0);
    TndSetShown(set.nextButton, set.accordion == nullptr || current < count - 1);
  }
  const SPageRecord* current = CurrentPageRecord();
  TTndString<char> label;
  const bool hasLabel = current != nullptr && current->page != nullptr && set.checkBoxLabel != nullptr &&
                        current->page->GetDoNotShowLabel(label);
  if (hasLabel) set.checkBoxLabel->SetText(label);
  TndSetShown(set.checkBoxLabel, hasLabel);
  TndSetShown(set.checkBox, hasLabel);
  if (m_settings == nullptr || current == nullptr) return;
  const TTndString<char> showTimeKey = TextOf(MemberPointer(current->record, "settingsKeyShowTime"));
  if (!showTimeKey.empty()) {
    CTndVariant today;
    today.SetUInt64(ServerDayStart());
    m_settings->SetValue(showTimeKey.c_str(), today);
  }
  if (set.checkBox != nullptr) {
    // The daily-specials promotion's own id never takes the box.
    const bool ticked = current->id != "dailyspecials" && SettingHoldsToday(current->record, TodayEventId());
    set.checkBox->SetSelected(ticked);
  }
}

void CTalmirWelcomeScreen::OnCheckBoxClicked() {
  const SPageRecord* current = CurrentPageRecord();
  const int32_t eventId = TodayEventId();
  if (current == nullptr || current->id == "dailyspecials" || eventId <= 0 || m_settings == nullptr) return;
  const TTndString<char> key = TextOf(MemberPointer(current->record, "settingsKeyDoNotShow"));
  if (key.empty()) return;
  const bool checked = m_objects->checkBox->IsSelected();
  CTndVariant ids;
  if (m_settings->GetValue(key.c_str(), ids) && ids.GetType() == CTndVariant::TYPE_VECTOR) {
    CTndVariant kept;
    kept.SetVector({});
    bool present = false;
    for (const TndVariantPtr& element : ids.GetVector()) {
      if (!element) continue;
      const bool isToday = IntegerOf(*element) == eventId;
      present = present || isToday;
      if (!(isToday && !checked)) kept.PushBack(CTndVariant().DeepCopyFrom(*element));
    }
    if (checked && !present) kept.PushBack(eventId);
    m_settings->SetValue(key.c_str(), kept);
  } else if (checked) {
    CTndVariant fresh;
    fresh.SetVector({});
    fresh.PushBack(eventId);
    m_settings->SetValue(key.c_str(), fresh);
  }
}

void CTalmirWelcomeScreen::OnChangeStarted() {
  if (m_objects == nullptr) return;
  TndSetShown(m_objects->touchCover, true);
  TndSetShown(m_objects->previousButton, false);
  TndSetShown(m_objects->nextButton, false);
  TndSetShown(m_objects->checkBox, false);
  TndSetShown(m_objects->checkBoxLabel, false);
}

void CTalmirWelcomeScreen::OnChangeFinished() {
  if (m_objects == nullptr) return;
  TndSetShown(m_objects->touchCover, false);
  // The navigation writes user settings: it runs on the lobby's thread.
  if (m_objects->accordion != nullptr)
    m_objects->accordion->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED,
                                      CTndVariant(m_objects->accordion->GetCurrentPage()));
}

bool CTalmirWelcomeScreen::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  {
    tndpokerlib::CTndStageLock lock(m_stage);
    if (show) {
      BuildPageList();
      if (m_pageList.empty()) {
        m_creationData = CTndVariant();
        return false;
      }
      AttachToStage(m_stage, DeviceOrientation());
      if (m_objects != nullptr && m_objects->accordion != nullptr) {
        m_objects->accordion->SetAdapter(m_adapter);
        m_objects->accordion->SetCurrentPage(0);
      }
      UpdateNavigation();
    } else {
      m_creationData = CTndVariant();
      for (SPageRecord& page : m_pageList)
        if (page.page != nullptr) page.page->Show(false);
      if (m_objects != nullptr && m_objects->accordion != nullptr) m_objects->accordion->SetAdapter(nullptr);
      m_pageList.clear();
    }
    if (m_objects != nullptr) TndSetShown(m_objects->root, show);
    m_shown = show;
  }
  if (auto* object = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject()))
    object->PostMessage(show ? GM_TNDPOKER_WELCOME_SCREEN_SHOWN : GM_TNDPOKER_WELCOME_SCREEN_HIDDEN, CTndVariant());
  return true;
}

int32_t CTalmirWelcomeScreen::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_objects == nullptr) return -1;
  SObjectSet& set = *m_objects;
  const auto* from = dynamic_cast<const CDisplayObject*>(sender);
  if (id == kClick && from != nullptr) {
    if (from == set.closeButton || from == set.root) {
      Show(false);
      return 0;
    }
    if (from == set.previousButton || from == set.nextButton) {
      tndpokerlib::CTndStageLock lock(m_stage);
      if (set.accordion != nullptr)
        set.accordion->ChangePage(set.accordion->GetCurrentPage() + (from == set.nextButton ? 1 : -1), false);
      UpdateNavigation();
      return 0;
    }
    if (from == set.checkBox) {
      OnCheckBoxClicked();
      return 0;
    }
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED && from != nullptr && from == set.accordion) {
    tndpokerlib::CTndStageLock lock(m_stage);
    UpdateNavigation();
    return 0;
  }
  tndpokerlib::CTndStageLock lock(m_stage);
  for (SPageRecord& page : m_pageList)
    if (page.page != nullptr && page.page->OnMessage(sender, id, data) == 0) return 0;
  return -1;
}

void CTalmirWelcomeScreen::SetOrientation(int32_t orientation, int32_t) {
  if (!m_shown) return;
  for (SPageRecord& page : m_pageList)
    if (page.page != nullptr) page.page->SetOrientation(orientation);
  if (m_objects != nullptr && m_objects->accordion != nullptr) {
    const int32_t target = m_objects->accordion->GetTargetPage();
    m_savedPage = target >= 0 ? target : m_objects->accordion->GetCurrentPage();
    m_objects->accordion->SetAdapter(nullptr);
  }
  if (m_objects != nullptr) TndSetShown(m_objects->root, false);
}

void CTalmirWelcomeScreen::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  if (!m_shown) return;
  AttachToStage(stage, orientation);
  if (m_objects != nullptr && m_objects->accordion != nullptr) {
    m_objects->accordion->SetAdapter(m_adapter);
    m_objects->accordion->SetCurrentPage(std::max(0, m_savedPage));
  }
  UpdateNavigation();
  for (SPageRecord& page : m_pageList)
    if (page.page != nullptr) page.page->Resize(orientation, stage);
  if (m_objects != nullptr) TndSetShown(m_objects->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CTalmirWelcomeScreen::GetRootObject() {
  return m_objects != nullptr && m_objects->root != nullptr ? m_objects->root->GetSharedPtr() : nullptr;
}
