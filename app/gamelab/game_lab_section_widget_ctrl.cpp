#include "app/gamelab/game_lab_section_widget_ctrl.h"

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/animation/packed_frame_animation.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;

constexpr uint32_t kLeftButtonDown = 513;
constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kMouseEnter = 2304;
constexpr uint32_t kMouseLeave = 675;
constexpr const char* kLevelTextId = "common.text.levelAbrrevWithNumber";

CDisplayObject* Child(CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const CTndVariant* path = MemberPointer(patterns, key);
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

void CopyText(const CTndVariant& record, const char* key, TTndString<char>& out) {
  if (const CTndVariant* value = MemberPointer(record, key)) out = TndRecord::Text(*value);
}

void SetVisible(CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

CGameLabSectionWidgetCtrl::CGameLabSectionWidgetCtrl(const SGameLabPageServices& services) : m_services(services) {}

CGameLabSectionWidgetCtrl::~CGameLabSectionWidgetCtrl() {
  m_current = nullptr;
  m_sets.clear();
}

CDisplayObject* CGameLabSectionWidgetCtrl::GetRootObjectPtr() const {
  return m_current != nullptr ? m_current->root : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CGameLabSectionWidgetCtrl::GetRootObject() {
  CDisplayObject* root = GetRootObjectPtr();
  return root != nullptr ? root->shared_from_this() : nullptr;
}

void CGameLabSectionWidgetCtrl::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (CDisplayObject* root = GetRootObjectPtr()) root->SetEnabled(enabled);
}

void CGameLabSectionWidgetCtrl::Reset() {
  m_levelToUnlock = 1;
  m_sectionType = 0;
  m_pageCount = 0;
  m_subSectionCount = 1;
  m_icon.clear();
  m_iconAnimationId.clear();
  m_sectionName.clear();
  m_sectionNameLangId.clear();
  m_lockedTexture.clear();
  m_showData = CTndVariant();
}

bool CGameLabSectionWidgetCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (m_creationData.GetType() != CTndVariant::TYPE_MAP || m_creationData.Count() == 0) return false;
  if (!root || root->GetStage() == nullptr) return false;
  auto* object = dynamic_cast<CDisplayObject*>(root.get());
  if (object == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  ParseSectionRecord(m_creationData);
  const CTndVariant* params = MemberPointer(m_creationData, "sectionItemCreateParams");
  const CTndVariant* patterns = MemberPointer(params, "childrenPatterns");
  const CTndVariant* landscape = MemberPointer(patterns, "landscape");
  if (params == nullptr || params->GetType() != CTndVariant::TYPE_MAP || patterns == nullptr ||
      patterns->GetType() != CTndVariant::TYPE_MAP || landscape == nullptr ||
      landscape->GetType() != CTndVariant::TYPE_MAP)
    return false;
  m_patterns[1].DeepCopyFrom(*landscape);
  if (const CTndVariant* portrait = MemberPointer(patterns, "portrait")) {
    m_patterns[0].DeepCopyFrom(*portrait);
  } else if (libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop) {
    m_patterns[0].DeepCopyFrom(*landscape);
  } else {
    m_patterns[1] = CTndVariant();
    return false;
  }
  const CTndVariant& colors = TndRecord::RecordMember(*params, "colors");
  if (const CTndVariant* c = MemberPointer(colors, "mainViewSectionLevelIndicatorLocked"))
    m_lockedColor = TndRecord::UInt32(*c, m_lockedColor);
  if (const CTndVariant* c = MemberPointer(colors, "mainViewSectionLevelIndicatorUnlocked"))
    m_unlockedColor = TndRecord::UInt32(*c, m_unlockedColor);
  m_lockedTexture = TndRecord::TextOf(MemberPointer(params, "textureLockedSection"));
  m_stage = root->GetStage();
  BuildLayout(m_stage);
  if (m_current == nullptr || m_current->root == nullptr) return false;
  m_shown = m_current->root->IsVisible();
  return true;
}

void CGameLabSectionWidgetCtrl::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SObjectSet>& slot = m_sets[stage];
  if (!slot) slot = std::make_unique<SObjectSet>();
  SObjectSet& set = *slot;
  m_current = &set;
  if (set.root != nullptr) return;
  set.root = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_name));
  if (set.root == nullptr) return;
  const CTndVariant& p = m_patterns[libvint::CDevice::GetInstance()->GetOrientation() == 2 ? 1 : 0];
  set.iconImage = dynamic_cast<libvint::CImage*>(Child(set.root, p, "imageSectionIcon"));
  set.iconAnimation = dynamic_cast<libvint::CPackedFrameAnimation*>(Child(set.root, p, "animationSectionIcon"));
  set.nameText = dynamic_cast<libvint::CTextField*>(Child(set.root, p, "textSectionName"));
  set.unlockNote = Child(set.root, p, "containerUnlockInfo");
  set.levelText = dynamic_cast<libvint::CTextField*>(Child(set.root, p, "textLevelToUnlock"));
  set.cover = Child(set.root, p, "coverDisabled");
  if (CDisplayObject* items = Child(set.root, p, "containerPagesItems")) {
    for (int32_t i = 0; i < items->GetNumChildren(); ++i) {
      if (auto* child = dynamic_cast<CDisplayObject*>(items->GetChildAt(i).get())) set.pageIndicators.push_back(child);
    }
  }
}

bool CGameLabSectionWidgetCtrl::ParseSectionRecord(const CTndVariant& record) {
  const CTndVariant* type = MemberPointer(record, "type");
  if (type == nullptr) return false;
  m_sectionType = type->ToInt32();
  if (const CTndVariant* pages = MemberPointer(record, "pages")) {
    m_pageCount = pages->Count();
  } else {
    const CTndVariant* subSections = MemberPointer(record, "subSections");
    if (subSections == nullptr) return false;
    const CTndVariant* firstPages = MemberPointer(TndRecord::Element(*subSections, 0), "pages");
    if (firstPages == nullptr) return false;
    m_subSectionCount = subSections->Count();
    m_pageCount = firstPages->Count();
  }
  if (const CTndVariant* level = MemberPointer(record, "levelToUnlock")) m_levelToUnlock = level->ToInt32();
  CopyText(record, "icon", m_icon);
  CopyText(record, "iconAnimationId", m_iconAnimationId);
  CopyText(record, "sectionName", m_sectionName);
  CopyText(record, "sectionNameLangId", m_sectionNameLangId);
  return true;
}

bool CGameLabSectionWidgetCtrl::Show(bool show) {
  if (m_stage == nullptr || m_current == nullptr || m_shown == show) return false;
  tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage);
    if (m_sectionType == 0 && !ParseSectionRecord(m_showData)) return false;
    UpdateTexts();
    UpdateLockState();
  }
  if (m_current->root != nullptr) m_current->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CGameLabSectionWidgetCtrl::UpdateTexts() {
  if (m_current == nullptr) return;
  if (m_current->nameText != nullptr) {
    if (!m_sectionNameLangId.empty()) {
      m_current->nameText->SetLangIdText(m_sectionNameLangId);
    } else {
      m_current->nameText->SetText(m_sectionName);
    }
  }
  const int64_t shown = m_subSectionCount * m_pageCount;
  for (size_t i = 0; i < m_current->pageIndicators.size(); ++i)
    m_current->pageIndicators[i]->SetVisible(static_cast<int64_t>(i) < shown);
  UpdateLevelText();
}

void CGameLabSectionWidgetCtrl::UpdateLevelText() {
  if (m_current == nullptr || m_current->levelText == nullptr) return;
  const TTndString<char> pattern =
      m_services.localizer != nullptr ? m_services.localizer->GetText(kLevelTextId, true) : kLevelTextId;
  const TTndString<char> level = TTndString<char>::Format("%d", m_levelToUnlock);
  m_current->levelText->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), level.c_str()));
}

bool CGameLabSectionWidgetCtrl::IsOpen() const {
  return m_services.table != nullptr && m_services.table->GetLoyaltyLevel() >= m_levelToUnlock;
}

void CGameLabSectionWidgetCtrl::UpdateLockState() {
  if (m_services.table == nullptr || m_current == nullptr) return;
  SObjectSet& set = *m_current;
  const int32_t level = m_services.table->GetLoyaltyLevel();
  const bool locked = level < m_levelToUnlock;
  if (set.root != nullptr) set.root->SetTouchable(!locked);
  SetVisible(set.unlockNote, locked);
  SetVisible(set.cover, locked);
  if (set.iconImage != nullptr) set.iconImage->SetTextureByName(locked ? m_lockedTexture : m_icon);
  if (!locked && set.iconAnimation != nullptr && !m_iconAnimationId.empty())
    set.iconAnimation->LoadResource(m_iconAnimationId);
  // The last k of the row open, f more with every level from the one that
  // opens the section; computed in 64 bits so that no level overflows it.
  const int64_t f = m_subSectionCount;
  const int64_t total = f * m_pageCount;
  const int64_t open = (int64_t{level} - m_levelToUnlock + 1) * f;
  for (size_t i = 0; i < set.pageIndicators.size() && static_cast<int64_t>(i) < total; ++i)
    set.pageIndicators[i]->SetColor(total - static_cast<int64_t>(i) <= open ? m_unlockedColor : m_lockedColor);
}

void CGameLabSectionWidgetCtrl::StopHover(SObjectSet& set) const {
  if (set.iconAnimation == nullptr || !set.iconAnimation->IsLoaded()) return;
  set.iconAnimation->SetPlaying(false);
  set.iconAnimation->SetCurrentFrame(0);
  if (set.iconImage == nullptr) return;
  set.iconAnimation->SetVisible(false);
  set.iconImage->SetVisible(true);
}

void CGameLabSectionWidgetCtrl::StartHover(SObjectSet& set) const {
  set.iconAnimation->SetCurrentFrame(0);
  set.iconAnimation->SetPlaying(true);
  if (set.iconImage == nullptr) return;
  set.iconAnimation->SetVisible(true);
  set.iconImage->SetVisible(false);
}

int32_t CGameLabSectionWidgetCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_current == nullptr) return -1;
  SObjectSet& set = *m_current;
  if (sender != nullptr) {
    if (set.root == nullptr || sender != set.root) return -1;
    if (id == kLeftButtonUp) {
      set.root->PostMessage(GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED, CTndVariant(m_sectionType));
      return 0;
    }
    if (id == kLeftButtonDown || id == kMouseLeave) {
      tndpokerlib::CTndStageLock lock(m_stage);
      StopHover(set);
      return 0;
    }
    if (id == kMouseEnter) {
      if (!IsOpen() || set.iconAnimation == nullptr || !set.iconAnimation->IsLoaded()) return 0;
      tndpokerlib::CTndStageLock lock(m_stage);
      StartHover(set);
      return 0;
    }
    return -1;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED) {
    tndpokerlib::CTndStageLock lock(m_stage);
    UpdateLockState();
    UpdateLevelText();
  } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    tndpokerlib::CTndStageLock lock(m_stage);
    UpdateLevelText();
  }
  return -1;
}

void CGameLabSectionWidgetCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_current == nullptr) return;
  SObjectSet& set = *m_current;
  if (set.iconAnimation != nullptr) {
    set.iconAnimation->SetPlaying(false);
    set.iconAnimation->SetVisible(false);
    set.iconAnimation->LoadResource(TTndString<char>());
  }
  if (set.iconImage != nullptr) set.iconImage->SetVisible(true);
  if (set.root != nullptr) set.root->SetVisible(false);
}

void CGameLabSectionWidgetCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage);
  UpdateTexts();
  UpdateLockState();
  if (m_current == nullptr || m_current->root == nullptr) return;
  m_current->root->SetEnabled(m_enabled);
  m_current->root->SetVisible(true);
}
