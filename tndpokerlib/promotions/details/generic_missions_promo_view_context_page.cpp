#include "tndpokerlib/promotions/details/generic_missions_promo_view_context_page.h"

#include <algorithm>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;

void ReadColours(const CTndVariant& colours, const char* normal, const char* active, uint32_t (&pair)[2]) {
  if (const CTndVariant* value = TndFindKey(colours, normal)) pair[0] = TndReadColour(*value, pair[0]);
  if (const CTndVariant* value = TndFindKey(colours, active)) pair[1] = TndReadColour(*value, pair[1]);
}

void ReadText(const CTndVariant& variables, const char* key, TTndString<char>& text) {
  const CTndVariant* value = TndFindKey(variables, key);
  if (value != nullptr && value->GetType() == CTndVariant::TYPE_STRING) text = value->GetStringRef();
}

// The first step still to do, with its id and done flag; null when none is.
const CTndVariant* NextStep(const TndVariantVector& steps) {
  const int32_t open = TndFirstOpenStep(steps);
  return open >= 0 ? steps[static_cast<size_t>(open)].get() : nullptr;
}

}  // namespace

CGenericMissionsPromoViewContextPage::CGenericMissionsPromoViewContextPage(ITndPokerAppDB* store)
    : CGenericMissionsPromoViewSubPageBase(store, {"textProgress", "textPhaseNo", "textPhaseDesc", "textRewardDesc",
                                                   "textRewardTitle", "selectIndicator", "completeIndicator"}) {}

CGenericMissionsPromoViewContextPage::~CGenericMissionsPromoViewContextPage() = default;

bool CGenericMissionsPromoViewContextPage::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                  const CTndVariant* params, const CTndVariant& customData) {
  return CreateFrame(parent, params, customData, "contextPage");
}

void CGenericMissionsPromoViewContextPage::ReadVariables(const CTndVariant& variables) {
  if (const CTndVariant* colours = TndFindKey(variables, "itemsColors")) {
    ReadColours(*colours, "colorTextProgressNormal", "colorTextProgressActive", m_look.progress);
    ReadColours(*colours, "colorTextPhaseActionNormal", "colorTextPhaseActionActive", m_look.action);
    ReadColours(*colours, "colorTextPhaseNoTitleNormal", "colorTextPhaseNoTitleActive", m_look.phaseTitle);
    ReadColours(*colours, "colorTextPhaseRewardTitleNormal", "colorTextPhaseRewardTitleActive", m_look.rewardTitle);
    ReadColours(*colours, "colorTextRewardDescNormal", "colorTextRewardDescActive", m_look.rewardDescription);
  }
  ReadText(variables, "langIdPrefixAction", m_look.actionPrefix);
  ReadText(variables, "langIdPhaseNoTitle", m_look.phaseTitleId);
  ReadText(variables, "langIdPrefixReward", m_look.rewardPrefix);
  ReadText(variables, "langIdPhaseCompletedText", m_look.completedId);
}

void CGenericMissionsPromoViewContextPage::EnsureItems(uint32_t orientation) {
  if (!m_mission || GetLayout() == nullptr || GetLayout()->itemsContainer == nullptr) return;
  EnsureRows(orientation, m_mission->GetPhaseCount());
}

void CGenericMissionsPromoViewContextPage::FillItems() {
  SLayout* layout = GetLayout();
  if (layout == nullptr || !m_mission) return;
  const size_t count = m_mission->GetPhaseCount();
  const int32_t current = m_missions->GetCurrentPhase(m_missionId);
  int64_t currentExpires = 0;
  int64_t lastOtherExpires = 0;
  for (size_t j = 0; j < std::min(count, layout->rows.size()); ++j) {
    const SRow& row = layout->rows[j];
    if (row.root == nullptr) continue;
    const int32_t number = static_cast<int32_t>(j) + 1;
    CTndPokerMissionRecord::SPhase phase;
    if (!m_mission->GetPhase(number, phase)) {
      row.root->SetVisible(false);
      continue;
    }
    const bool done = phase.done != 0;
    const size_t active = current == number ? 1 : 0;
    (active != 0 ? currentExpires : lastOtherExpires) = phase.expires;
    libvint::CTextField* progress = TextRole(row, kRoleTextProgress);
    SetText(progress, TTndString<char>::Format("%d/%d", done ? phase.totalSteps : phase.doneSteps, phase.totalSteps));
    SetColour(progress, m_look.progress[active]);
    libvint::CTextField* action = TextRole(row, kRoleTextPhaseDesc);
    if (done) {
      SetText(action, Text(m_look.completedId));
    } else if (const CTndVariant* step = NextStep(phase.steps)) {
      SetText(action, StepText(m_look.actionPrefix, *step));
    }
    SetColour(action, m_look.action[active]);
    libvint::CTextField* title = TextRole(row, kRoleTextPhaseNo);
    const TTndString<char> numberText = TTndString<char>::Format("%d", number);
    SetText(title, TTndString<char>::FormatIndexedArgs(Text(m_look.phaseTitleId).c_str(), numberText.c_str()));
    SetColour(title, m_look.phaseTitle[active]);
    SetColour(row.roles[kRoleTextRewardTitle], m_look.rewardTitle[active]);
    libvint::CTextField* reward = TextRole(row, kRoleTextRewardDesc);
    SetText(reward, NumberedText(m_look.rewardPrefix, phase.phaseId));
    SetColour(reward, m_look.rewardDescription[active]);
    SetVisible(row.roles[kRoleCompleteIndicator], done);
    SetVisible(row.roles[kRoleSelectIndicator], !done);
    row.root->SetVisible(true);
  }
  for (size_t j = count; j < layout->rows.size(); ++j) SetVisible(layout->rows[j].root, false);
  SetText(layout->expiry, TndFormatPromotionEndTime(currentExpires != 0 ? currentExpires : lastOtherExpires));
}

bool CGenericMissionsPromoViewContextPage::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (!show) {
    SetRootVisible(false);
    ReleaseMission();
    m_shown = false;
    return false;
  }
  const uint32_t orientation = DeviceOrientation();
  BuildLayout(m_stage, orientation);
  if (GetLayout() == nullptr || !LoadMission()) return false;
  UpdateReadMoreLink();
  EnsureItems(orientation);
  FillItems();
  SetRootVisible(true);
  m_shown = true;
  return false;
}

void CGenericMissionsPromoViewContextPage::SetMission(uint32_t missionId) {
  if (missionId == m_missionId) return;
  m_missionId = missionId;
  if (m_shown) Refresh();
}

void CGenericMissionsPromoViewContextPage::Refresh() {
  const CTndStageLock lock(m_stage);
  if (!LoadMission()) {
    SetRootVisible(false);
    return;
  }
  SetRootVisible(true);
  EnsureItems(DeviceOrientation());
  FillItems();
}

int32_t CGenericMissionsPromoViewContextPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                        const CTndVariant&) {
  if (!m_shown || GetLayout() == nullptr) return -1;
  if (OnSharedMessage(sender, id)) return -1;
  if (id != kClick) return -1;
  const int32_t row = RowOf(sender);
  if (row < 0) return -1;
  CTndVariant selection{TndVariantMap()};
  selection.SetKey("selection", row);
  TndPostPromotionThroughStage(m_stage, VRM_TNDPOKERLIB_MISSIONS_SELECTION, selection);
  return 0;
}

}  // namespace tndpokerlib
