#include "tndpokerlib/table/seats/poker_table_hand_strength_ctrl.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr int32_t kHandCursor = 3;
constexpr int32_t kArrowCursor = 1;

size_t Slot(int32_t orientation) { return orientation == 1 ? 0 : 1; }

}  // namespace

CTndPokerTableHandStrengthCtrl::CTndPokerTableHandStrengthCtrl(ITndPokerTable* table) : m_table(table) {}

CTndPokerTableHandStrengthCtrl::~CTndPokerTableHandStrengthCtrl() = default;

bool CTndPokerTableHandStrengthCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_rootName = root->GetName();
  m_stage = root->GetStage();
  m_orientation = TndViewDeviceOrientation();
  LoadDisplaySet(m_stage, TndViewObject(root), m_orientation);
  return true;
}

void CTndPokerTableHandStrengthCtrl::LoadDisplaySet(libvint::IStage* stage,
                                                    const std::shared_ptr<libvint::CDisplayObject>& root,
                                                    int32_t orientation) {
  SDisplaySet& set = m_sets[Slot(orientation)];
  if (!set.root && root) {
    set.root = root;
    set.animation = static_cast<libvint::IAnimation*>(root->QueryKind(libvint::kQueryKindAnimation));
    set.text =
        std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, "heroPlayerHandStrengthText"));
    set.background = TndViewFindOnStageShared(stage, "heroPlayerHandStrengthBackground");
    if (set.background)
      set.paddingRight = TndViewReadInt(TndRecord::MemberPointer(set.background->GetTag(), "paddingRight"), 0);
  }
  m_set = &set;
  if (m_cardCount > 0 && m_seatCount > 0) SetLayout(m_cardCount, m_seatCount);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableHandStrengthCtrl::GetRootObject() {
  return m_set ? m_set->root : nullptr;
}

libvint::CTextField* CTndPokerTableHandStrengthCtrl::GetText() const { return m_set ? m_set->text.get() : nullptr; }

libvint::CDisplayObject* CTndPokerTableHandStrengthCtrl::GetBackground() const {
  return m_set ? m_set->background.get() : nullptr;
}

void CTndPokerTableHandStrengthCtrl::SetLayout(int32_t cardCount, int32_t seatCount) {
  m_cardCount = cardCount;
  m_seatCount = seatCount;
  if (m_set == nullptr || !m_set->text) return;
  const TTndString<char> keys[] = {TTndString<char>::Format("%dp%dc", seatCount, cardCount),
                                   TTndString<char>::Format("%dp", seatCount),
                                   TTndString<char>::Format("%dc", cardCount)};
  for (const TTndString<char>& key : keys) {
    if (const CTndVariant* layout = TndRecord::MemberPointer(m_set->text->GetTag(), key.c_str())) {
      const CTndVariant copy = *layout;
      m_set->text->LoadDefinition(copy);
      return;
    }
  }
}

bool CTndPokerTableHandStrengthCtrl::ShowsHandStrength() const {
  return m_table == nullptr || m_table->GetSettingsCache().IsShowHandStrength();
}

void CTndPokerTableHandStrengthCtrl::FitBackground() {
  if (m_set == nullptr || !m_set->background || !m_set->text) return;
  const libvint::SRect bounds = m_set->text->GetTextBounds();
  m_set->background->SetWidth(bounds.right - bounds.left + m_set->paddingRight);
}

void CTndPokerTableHandStrengthCtrl::SetDescription(const TTndString<char>& text) {
  if (text.empty()) {
    m_description.clear();
    if (m_set && m_set->root) m_set->root->SetVisible(false);
    return;
  }
  if (text == m_description || m_set == nullptr) return;
  m_description = text;
  if (m_set->text) m_set->text->SetText(text);
  FitBackground();
  if (m_set->animation != nullptr) {
    // A running animation refuses to be rewound.
    m_set->animation->SetPlaying(false);
    m_set->animation->SetCurrentFrame(0);
    m_set->animation->SetPlaying(true);
  }
  if (m_set->root) m_set->root->SetVisible(ShowsHandStrength());
}

void CTndPokerTableHandStrengthCtrl::ApplyConfig(const CTndVariant& config) {
  const CTndVariant* touchable = TndRecord::MemberPointer(config, "touchable");
  if (touchable == nullptr) return;
  m_touchable = touchable->ToBool();
  if (libvint::CTextField* text = GetText()) text->SetCursor(m_touchable ? kHandCursor : kArrowCursor);
}

int32_t CTndPokerTableHandStrengthCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (m_stage == nullptr || m_set == nullptr) return -1;
  if (id == kClick && m_touchable && sender != nullptr && sender == m_set->text.get()) {
    m_set->text->PostMessage(VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING, CTndVariant());
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED && m_set->root) {
    m_set->root->SetVisible(!m_description.empty() && ShowsHandStrength());
  }
  return -1;
}

void CTndPokerTableHandStrengthCtrl::SetOrientation(int32_t, int32_t) {
  if (m_set && m_set->root) m_set->root->SetVisible(false);
}

void CTndPokerTableHandStrengthCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (orientation == m_orientation || (orientation != 1 && orientation != 2)) return;
  m_orientation = orientation;
  const CTndStageLock lock(m_stage);
  LoadDisplaySet(stage, TndViewFindOnStageShared(stage, m_rootName), orientation);
  if (m_set == nullptr || !m_set->root) return;
  if (m_description.empty()) {
    m_set->root->SetVisible(false);
    return;
  }
  if (m_set->text) m_set->text->SetText(m_description);
  FitBackground();
  if (m_set->animation != nullptr)
    m_set->animation->SetCurrentFrame(static_cast<int32_t>(m_set->animation->GetDuration()) - 1);
  m_set->root->SetVisible(ShowsHandStrength());
}

}  // namespace tndpokerlib
