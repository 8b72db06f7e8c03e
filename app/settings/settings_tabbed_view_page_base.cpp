#include "app/settings/settings_tabbed_view_page_base.h"

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/ibet_slider.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using libvint::CDisplayObject;
using tndpokerlib::ITndCommonDBUserSettingsTable;
using TndRecord::MemberPointer;
using TndRecord::TextOf;

ITndCommonDBUserSettingsTable* StoreTable(const char* guid) {
  return tndpokerlib::FindTable<ITndCommonDBUserSettingsTable>(
      tndpokerlib::TndGetPokerServiceContainer()->GetDataStore(), guid);
}

libvint::CLangLocalizer* DefaultLocalizer() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
}

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

std::shared_ptr<CDisplayObject> FindOnStage(libvint::IStage& stage, const TTndString<char>& name) {
  return std::dynamic_pointer_cast<CDisplayObject>(stage.FindObjectByNameShared(name));
}

// The stage's objects named by the tag's list; missing names are skipped.
void CollectNamed(libvint::IStage& stage, const CTndVariant& tag, const char* key,
                  std::vector<std::shared_ptr<CDisplayObject>>& into) {
  for (const TTndString<char>& name : TndRecord::Texts(TndRecord::Member(tag, key))) {
    if (auto object = FindOnStage(stage, name)) into.push_back(std::move(object));
  }
}

}  // namespace

CSettingsTabbedViewPageBase::CSettingsTabbedViewPageBase()
    : CSettingsTabbedViewPageBase(StoreTable(tndpokerlib::kUserSettingsTableGuid),
                                  StoreTable(tndpokerlib::kLocalSettingsTableGuid)) {}

CSettingsTabbedViewPageBase::CSettingsTabbedViewPageBase(ITndCommonDBUserSettingsTable* userSettings,
                                                         ITndCommonDBUserSettingsTable* localSettings)
    : m_userSettings(userSettings), m_localSettings(localSettings), m_localizer(DefaultLocalizer()) {}

CSettingsTabbedViewPageBase::~CSettingsTabbedViewPageBase() = default;

void CSettingsTabbedViewPageBase::SetCreationData(const CTndVariant& data) { m_creationData.DeepCopyFrom(data); }

bool CSettingsTabbedViewPageBase::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                         const CTndVariant& definitions) {
  if (!parent || definitions.GetType() != CTndVariant::TYPE_MAP || m_stage.Address() != nullptr) return false;
  if (parent->GetName().empty() || parent->GetStage() == nullptr) return false;
  const TTndString<char>& prefix = TextOf(MemberPointer(m_creationData, "pageContainerDefPrefix"));
  if (prefix.empty()) return false;
  m_definitionPrefix = prefix;
  m_containerName = parent->GetName();
  m_definitions = definitions;
  m_stage.Reset(parent->GetStage());
  return true;
}

void CSettingsTabbedViewPageBase::SelectDisplayObjects(libvint::IStage* stage, int32_t orientation) {
  const auto known = m_sets.find(stage);
  // A record whose root left the stage belongs to an earlier stage at the same address.
  if (known != m_sets.end() && known->second->root && known->second->root->GetStage() == stage) {
    m_current = known->second.get();
    return;
  }
  m_current = nullptr;
  if (stage == nullptr) return;
  const TTndString<char> layoutName = m_definitionPrefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* layout = MemberPointer(m_definitions, layoutName.c_str());
  if (layout == nullptr || layout->GetType() != CTndVariant::TYPE_MAP || layout->GetMap().empty()) return;
  const std::shared_ptr<CDisplayObject> container = FindOnStage(*stage, m_containerName);
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss != nullptr ? boss->GetDisplayObjectsCreator() : nullptr;
  if (!container || creator == nullptr) return;
  std::shared_ptr<CDisplayObject> root = creator->CreateFromDefinition(*layout);
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  root->SetVisible(false);
  // A new tree's own request stops at itself: the container's reaches the stage.
  container->AddChild(root, true);
  AdoptRoot(stage, root);
}

void CSettingsTabbedViewPageBase::AdoptRoot(libvint::IStage* stage, const std::shared_ptr<CDisplayObject>& root) {
  std::unique_ptr<__SDisplayObjectsSet__> set = CreateDisplayObjectsSet();
  set->root = root;
  CollectNamed(*stage, root->GetTag(), "toggleObjs", set->toggleObjects);
  CollectNamed(*stage, root->GetTag(), "sliderObjs", set->sliderObjects);
  FindDisplayObjects(stage, *set);
  m_current = set.get();
  m_sets[stage] = std::move(set);
}

void CSettingsTabbedViewPageBase::FindDisplayObjects(libvint::IStage*, __SDisplayObjectsSet__&) {}

std::unique_ptr<CSettingsTabbedViewPageBase::__SDisplayObjectsSet__>
CSettingsTabbedViewPageBase::CreateDisplayObjectsSet() {
  return std::make_unique<__SDisplayObjectsSet__>();
}

bool CSettingsTabbedViewPageBase::Show(bool show) {
  libvint::IStage* stage = Stage();
  if (stage == nullptr || show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(stage);
  if (!show) {
    if (m_current != nullptr && m_current->root) m_current->root->SetVisible(false);
    OnHide();
    m_shown = false;
    return true;
  }
  ShowCurrent(DeviceOrientation());
  m_shown = true;
  return true;
}

void CSettingsTabbedViewPageBase::ShowCurrent(int32_t orientation) {
  SelectDisplayObjects(Stage(), orientation);
  PrepareShow();
  UpdateTexts();
  RefreshFromSettings();
  if (m_current != nullptr && m_current->root) m_current->root->SetVisible(true);
}

void CSettingsTabbedViewPageBase::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_current == nullptr || !m_current->root) return;
  const tndpokerlib::CTndStageLock lock(Stage());
  m_current->root->SetVisible(false);
}

void CSettingsTabbedViewPageBase::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown || stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  m_resizing = true;
  ShowCurrent(orientation);
  m_resizing = false;
}

std::shared_ptr<libvint::IDisplayObject> CSettingsTabbedViewPageBase::GetRootObject() {
  if (m_current == nullptr) return nullptr;
  return m_current->root;
}

bool CSettingsTabbedViewPageBase::BindingOf(const CDisplayObject& control, ITndCommonDBUserSettingsTable*& table,
                                            TTndString<char>& key) const {
  const CTndVariant& tag = control.GetTag();
  const CTndVariant* id = MemberPointer(tag, "settingId");
  if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING || id->GetStringRef().empty()) return false;
  const CTndVariant* local = MemberPointer(tag, "local");
  table = local != nullptr && local->ToBool() ? m_localSettings : m_userSettings;
  key = id->GetStringRef();
  return true;
}

bool CSettingsTabbedViewPageBase::BoundValue(const CDisplayObject& control, CTndVariant& value) const {
  ITndCommonDBUserSettingsTable* table = nullptr;
  TTndString<char> key;
  if (!BindingOf(control, table, key)) return false;
  // A copy: the stored value may be replaced from another thread meanwhile.
  if (table != nullptr && table->GetValue(key.c_str(), value)) return true;
  const CTndVariant* fallback = MemberPointer(control.GetTag(), "defaultValue");
  if (fallback == nullptr) return false;
  value.DeepCopyFrom(*fallback);
  return true;
}

void CSettingsTabbedViewPageBase::RefreshFromSettings() {
  if (m_current == nullptr) return;
  m_refreshing = true;
  for (const auto& toggle : m_current->toggleObjects) {
    CTndVariant value;
    if (BoundValue(*toggle, value)) toggle->SetSelected(value.ToBool());
  }
  for (const auto& slider : m_current->sliderObjects) {
    auto* bet = dynamic_cast<tndpokerlib::ITndBetSlider*>(slider.get());
    CTndVariant value;
    if (bet != nullptr && BoundValue(*slider, value)) bet->SetValue(value.ToInt32());
  }
  m_refreshing = false;
}

void CSettingsTabbedViewPageBase::RefreshLocked() {
  const tndpokerlib::CTndStageLock lock(Stage());
  RefreshFromSettings();
}

void CSettingsTabbedViewPageBase::OnToggleChanged(libvint::IDisplayObject* sender, const CTndVariant& value) {
  WriteBinding(sender, value);
}

void CSettingsTabbedViewPageBase::OnSliderChanged(libvint::IDisplayObject* sender, const CTndVariant& value) {
  WriteBinding(sender, value);
}

void CSettingsTabbedViewPageBase::WriteBinding(libvint::IDisplayObject* sender, const CTndVariant& value) {
  auto* control = dynamic_cast<CDisplayObject*>(sender);
  if (control == nullptr || m_refreshing.load()) return;
  ITndCommonDBUserSettingsTable* table = nullptr;
  TTndString<char> key;
  if (!BindingOf(*control, table, key) || table == nullptr) return;
  table->SetValue(key.c_str(), value);
}

bool CSettingsTabbedViewPageBase::IsOwnControl(const libvint::IDisplayObject* sender) const {
  if (m_current == nullptr || sender == nullptr) return false;
  for (const auto* list : {&m_current->toggleObjects, &m_current->sliderObjects}) {
    for (const auto& control : *list) {
      if (control.get() == sender) return true;
    }
  }
  return false;
}

int32_t CSettingsTabbedViewPageBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  constexpr int32_t kPassed = -1;
  if (!m_shown || Stage() == nullptr || m_current == nullptr) return kPassed;
  if (sender != nullptr) {
    // The popup shares its window with the table's own toggles: only the page's are settings.
    if (id != tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED || !IsOwnControl(sender)) return kPassed;
    OnToggleChanged(sender, data);
    return 0;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED ||
      id == tndpokerlib::VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED) {
    RefreshLocked();
  } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    UpdateTexts();
  }
  return kPassed;
}
