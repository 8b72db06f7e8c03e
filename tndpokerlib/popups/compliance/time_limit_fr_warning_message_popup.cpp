#include "tndpokerlib/popups/compliance/time_limit_fr_warning_message_popup.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {
constexpr uint32_t kTimer = 275;
}  // namespace

CTimeLimitFrWarningMessagePopup::CTimeLimitFrWarningMessagePopup() = default;
CTimeLimitFrWarningMessagePopup::~CTimeLimitFrWarningMessagePopup() = default;

bool CTimeLimitFrWarningMessagePopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                             const CTndVariant& definitions) {
  auto* object = TndIsStageRoot(root.get()) ? nullptr : dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (object == nullptr || definitions.GetType() != CTndVariant::TYPE_MAP || object->GetStage() == nullptr ||
      object->GetName().empty()) {
    return false;
  }
  if (const CTndVariant* prefix = TndRecord::MemberPointer(object->GetTag(), "viewLayoutCreateDefIdPrefix"))
    m_layoutPrefix = prefix->ToString();
  if (const CTndVariant* visible =
          TndRecord::MemberPointerAt(definitions, {"defTimelimitFRWarningMessagePopupConfiguration", "timeVisible"})) {
    m_timeVisible = static_cast<uint32_t>(std::max<int64_t>(0, TndDefinitionInteger(*visible, m_timeVisible)));
  }
  m_name = object->GetName();
  m_definitions = definitions;
  m_stage = object->GetStage();
  return true;
}

void CTimeLimitFrWarningMessagePopup::FindControls(libvint::IStage* stage) {
  if (stage == nullptr) return;
  if (!m_controls.Has(stage)) TndReplaceRootFromLayoutDefinition(stage, m_name, m_layoutPrefix, m_definitions);
  m_controls.Bind(stage, [&](SControls& c) {
    c.root = TndFindStageChild(stage, m_name, "");
    if (c.root == nullptr) return false;
    c.warning =
        dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_name + "ContainerWarning", c.root));
    c.countdown = TndTextFieldOf(stage->FindObjectByNameUnder(m_name + "TextCountdown", c.root));
    if (const auto listener = TndGetPokerManagerEventListener(); listener && c.warning != nullptr)
      c.warning->AddEventListener(listener);
    return true;
  });
}

void CTimeLimitFrWarningMessagePopup::StopTimer() {
  if (Current() != nullptr && Current()->countdown != nullptr) Current()->countdown->SetTimer(0, true);
}

bool CTimeLimitFrWarningMessagePopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      FindControls(m_stage);
      StartCountdown(m_timeVisible);
    } else {
      StopTimer();
      m_countdown = 0;
    }
    if (Current() != nullptr) TndSetShown(Current()->root, show);
    m_shown = show;
  }
  TndPostThroughStage(m_stage,
                      show ? VRM_TNDPOKERLIB_TIME_LIMIT_FR_WARNING_SHOWN : VRM_TNDPOKERLIB_TIME_LIMIT_FR_WARNING_HIDDEN,
                      CTndVariant());
  return true;
}

void CTimeLimitFrWarningMessagePopup::StartCountdown(uint32_t seconds) {
  if (Current() == nullptr || Current()->countdown == nullptr) return;
  m_countdown = seconds;
  if (seconds == 0) {
    Show(false);
    return;
  }
  const CTndStageLock lock(m_stage);
  Current()->countdown->SetTimer(1000, true);
  UpdateCountdown();
}

void CTimeLimitFrWarningMessagePopup::UpdateCountdown() {
  if (Current() == nullptr || Current()->countdown == nullptr) return;
  if (m_template.empty()) m_template = TndLocalizedText("timeLimitFrWarningMessagePopup.countdownText");
  if (m_countdown == 0) {
    StartCountdown(0);
    return;
  }
  if (!m_template.empty()) {
    Current()->countdown->SetText(TndFillPlaceholders(m_template, {TTndString<char>::Format("%u", m_countdown)}));
  }
  --m_countdown;
}

void CTimeLimitFrWarningMessagePopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Current() == nullptr) return;
  const CTndStageLock lock(m_stage);
  TndSetShown(Current()->root, false);
  StopTimer();
}

void CTimeLimitFrWarningMessagePopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  FindControls(stage);
  if (Current() != nullptr) TndSetShown(Current()->root, true);
  // The countdown goes on from the seconds that were left.
  StartCountdown(m_countdown);
}

std::shared_ptr<libvint::IDisplayObject> CTimeLimitFrWarningMessagePopup::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

int32_t CTimeLimitFrWarningMessagePopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id != kTimer || m_stage == nullptr || Current() == nullptr || !m_shown) return -1;
  if (!TndIsSender(sender, Current()->countdown)) return -1;
  const CTndStageLock lock(m_stage);
  UpdateCountdown();
  return 0;
}

}  // namespace tndpokerlib
