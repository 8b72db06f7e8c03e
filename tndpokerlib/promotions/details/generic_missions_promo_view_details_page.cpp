#include "tndpokerlib/promotions/details/generic_missions_promo_view_details_page.h"

#include <algorithm>
#include <cstdlib>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/views/additional_mission_goals.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;

void ReadColour(const CTndVariant& colours, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = TndFindKey(colours, key)) colour = TndReadColour(*value, colour);
}

void ReadText(const CTndVariant& variables, const char* key, TTndString<char>& text) {
  const CTndVariant* value = TndFindKey(variables, key);
  if (value != nullptr && value->GetType() == CTndVariant::TYPE_STRING) text = value->GetStringRef();
}

void ReadRotation(const CTndVariant& variables, const char* key, float& rotation) {
  const CTndVariant* value = TndFindKey(variables, key);
  if (value == nullptr) return;
  const TTndString<char> text = value->ToString();
  char* end = nullptr;
  const float read = std::strtof(text.c_str(), &end);
  if (end != text.c_str()) rotation = read;
}

// The first progress entry of step `id` for row `row`: one without "index"
// counts for every row of its step.
const CTndVariant* ProgressOf(const TndVariantVector& entries, int64_t id, int32_t row) {
  for (const auto& entry : entries) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_MAP) continue;
    const CTndVariant* step = TndFindKey(*entry, "step");
    if (step == nullptr || TndReadMissionInteger(*step) != id) continue;
    const CTndVariant* index = TndFindKey(*entry, "index");
    if (index == nullptr || TndReadMissionInteger(*index) == row) return entry.get();
  }
  return nullptr;
}

int64_t IntegerAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr ? TndReadMissionInteger(*value) : 0;
}

}  // namespace

CGenericMissionsPromoViewDetailsPage::CGenericMissionsPromoViewDetailsPage(ITndPokerAppDB* store)
    : CGenericMissionsPromoViewSubPageBase(
          store, {"containerProgress", "textProgress", "textAction", "textDetailedDesc", "indicatorExpandDetails",
                  "indicatorCompleted"}) {}

CGenericMissionsPromoViewDetailsPage::~CGenericMissionsPromoViewDetailsPage() = default;

bool CGenericMissionsPromoViewDetailsPage::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                  const CTndVariant* params, const CTndVariant& customData) {
  return CreateFrame(parent, params, customData, "detailsPage");
}

void CGenericMissionsPromoViewDetailsPage::ReadVariables(const CTndVariant& variables) {
  if (const CTndVariant* colours = TndFindKey(variables, "itemsColors")) {
    ReadColour(*colours, "colorTextProgressCompleted", m_look.progressCompleted);
    ReadColour(*colours, "colorTextProgressActive", m_look.progressActive);
    ReadColour(*colours, "colorTextDescriptionCompleted", m_look.descriptionCompleted);
    ReadColour(*colours, "colorTextDescriptionActive", m_look.descriptionActive);
  }
  ReadRotation(variables, "expandDetailIndicatorRotationToOpen", m_look.rotationToOpen);
  ReadRotation(variables, "expandDetailIndicatorRotationToClose", m_look.rotationToClose);
  ReadText(variables, "langIdPrefixAction", m_look.actionPrefix);
  ReadText(variables, "langIdPrefixDescription", m_look.descriptionPrefix);
  ReadText(variables, "langIdPrefixReward", m_look.rewardPrefix);
}

void CGenericMissionsPromoViewDetailsPage::EnsureItems(uint32_t orientation) {
  if (!m_mission || GetLayout() == nullptr || GetLayout()->itemsContainer == nullptr) return;
  if (m_phase.phase != m_phaseNumber) return;
  EnsureRows(orientation, m_phase.steps.size());
}

void CGenericMissionsPromoViewDetailsPage::FillItems() {
  SLayout* layout = GetLayout();
  if (layout == nullptr || m_phase.phaseId <= 0) return;
  const size_t shown = std::min(m_phase.steps.size(), layout->rows.size());
  bool anyProgress = false;
  for (size_t j = 0; j < shown; ++j) {
    if (layout->rows[j].root == nullptr) continue;
    const std::shared_ptr<CTndVariant>& step = m_phase.steps[j];
    if (!step || step->GetType() != CTndVariant::TYPE_VECTOR || step->Count() < 2) {
      layout->rows[j].root->SetVisible(false);
      continue;
    }
    FillStep(layout->rows[j], static_cast<int32_t>(j), *step, anyProgress);
  }
  // One decision for the phase, so the counters of its rows line up.
  for (size_t j = 0; j < shown; ++j) SetVisible(layout->rows[j].roles[kRoleContainerProgress], anyProgress);
  for (size_t j = m_phase.steps.size(); j < layout->rows.size(); ++j) SetVisible(layout->rows[j].root, false);
  SetText(layout->reward, NumberedText(m_look.rewardPrefix, m_phase.phaseId));
  SetText(layout->expiry, TndFormatPromotionEndTime(m_phase.expires));
}

void CGenericMissionsPromoViewDetailsPage::FillStep(const SRow& row, int32_t index, const CTndVariant& step,
                                                    bool& anyProgress) {
  const int64_t id = TndMissionStepValue(step, 0);
  const bool done = TndMissionStepValue(step, 1) != 0;
  const bool expanded = index == m_expanded;
  libvint::CTextField* action = TextRole(row, kRoleTextAction);
  SetColour(action, done ? m_look.descriptionCompleted : m_look.descriptionActive);
  SetText(action, StepText(m_look.actionPrefix, step));
  libvint::CTextField* description = TextRole(row, kRoleTextDetailedDesc);
  SetText(description, StepText(m_look.descriptionPrefix, step));
  SetVisible(description, expanded);
  SetVisible(row.roles[kRoleIndicatorCompleted], done);
  if (libvint::CDisplayObject* indicator = row.roles[kRoleIndicatorExpandDetails]) {
    indicator->SetRotation(expanded ? m_look.rotationToClose : m_look.rotationToOpen);
    indicator->SetVisible(!done);
  }
  libvint::CTextField* progress = TextRole(row, kRoleTextProgress);
  TTndString<char> counter;
  if (const CTndVariant* entry = ProgressOf(m_phase.stepProgress, id, index)) {
    const int64_t max = IntegerAt(*entry, "max");
    const int64_t current = IntegerAt(*entry, "current");
    if (max != 0 && max != current) {
      counter = TTndString<char>::Format("%d/%d", TndClampToInt32(current), TndClampToInt32(max));
      anyProgress = true;
    }
  }
  SetText(progress, counter);
  SetColour(progress, done ? m_look.progressCompleted : m_look.progressActive);
  row.root->SetVisible(true);
}

bool CGenericMissionsPromoViewDetailsPage::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (!show) {
    SetRootVisible(false);
    m_expanded = -1;
    ResetPhase();
    ReleaseMission();
    m_shown = false;
    return false;
  }
  const uint32_t orientation = DeviceOrientation();
  BuildLayout(m_stage, orientation);
  if (GetLayout() == nullptr) return false;
  ResetPhase();
  if (!LoadMission()) return false;
  if (!m_mission->GetPhase(m_phaseNumber, m_phase)) {
    ReleaseMission();
    return false;
  }
  EnsureItems(orientation);
  UpdateReadMoreLink();
  m_expanded = TndFirstOpenStep(m_phase.steps);
  FillItems();
  SetRootVisible(true);
  m_shown = true;
  return false;
}

void CGenericMissionsPromoViewDetailsPage::SetMission(uint32_t missionId, int32_t phase) {
  if (missionId == m_missionId && phase == m_phaseNumber) return;
  m_missionId = missionId;
  m_phaseNumber = phase;
  if (!m_shown) return;
  m_expanded = -1;
  Refresh();
  if (m_phase.phaseId <= 0) return;
  m_expanded = TndFirstOpenStep(m_phase.steps);
  SLayout* layout = GetLayout();
  if (layout == nullptr || m_expanded < 0 || static_cast<size_t>(m_expanded) >= layout->rows.size()) return;
  const CTndStageLock lock(m_stage);
  SetVisible(layout->rows[m_expanded].roles[kRoleTextDetailedDesc], true);
}

void CGenericMissionsPromoViewDetailsPage::Refresh() {
  const CTndStageLock lock(m_stage);
  ResetPhase();
  if (!LoadMission()) {
    SetRootVisible(false);
    return;
  }
  // A phase gone would leave the last phase's rows on screen.
  if (!m_mission->GetPhase(m_phaseNumber, m_phase)) {
    SetRootVisible(false);
    return;
  }
  SetRootVisible(true);
  EnsureItems(DeviceOrientation());
  FillItems();
}

void CGenericMissionsPromoViewDetailsPage::SetOrientation(uint32_t orientation, libvint::IStage* stage) {
  SetOrientationFrame(orientation, stage);
}

int32_t CGenericMissionsPromoViewDetailsPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                        const CTndVariant&) {
  SLayout* layout = GetLayout();
  if (!m_shown || layout == nullptr) return -1;
  if (OnSharedMessage(sender, id)) return -1;
  if (id != kClick || sender == nullptr) return -1;
  if (sender == layout->readMore) return 0;
  const int32_t row = RowOf(sender);
  if (row < 0) return -1;
  const CTndStageLock lock(m_stage);
  m_expanded = m_expanded == row ? -1 : row;
  FillItems();
  return 0;
}

}  // namespace tndpokerlib
