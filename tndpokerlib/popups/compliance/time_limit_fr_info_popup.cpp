#include "tndpokerlib/popups/compliance/time_limit_fr_info_popup.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_time_limit_fr.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {
constexpr uint32_t kClick = 514;
}  // namespace

CTimeLimitFrInfoPopup::CTimeLimitFrInfoPopup()
    : m_timeLimit(FindTable<ITndPokerDBTimeLimitFr>(TndGetPokerDataStore(), kTimeLimitFrTableGuid)) {}

CTimeLimitFrInfoPopup::~CTimeLimitFrInfoPopup() = default;

bool CTimeLimitFrInfoPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty() || TndIsStageRoot(root.get())) return false;
  m_name = root->GetName();
  m_stage = root->GetStage();
  FindControls(m_stage);
  return true;
}

void CTimeLimitFrInfoPopup::FindControls(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_controls.Bind(stage, [&](SControls& c) {
    c.root = TndFindStageChild(stage, m_name, "");
    c.close = TndFindStageChild(stage, m_name, "ButtonClose");
    c.value = TndTextFieldOf(TndFindStageChild(stage, m_name, "TextTimeLimitValue"));
    c.description = TndTextFieldOf(TndFindStageChild(stage, m_name, "TextDescription"));
    c.openLink = TndFindStageChild(stage, m_name, "OpenLinkObj");
    const auto listener = TndGetPokerManagerEventListener();
    if (listener && c.openLink != nullptr) {
      c.openLink->AddEventListener(listener);
    } else if (listener && c.root != nullptr && TndRecord::MemberPointer(c.root->GetTag(), "linkId") != nullptr) {
      c.root->AddEventListener(listener);
    }
    if (listener && c.description != nullptr) c.description->AddEventListener(listener);
    if (c.root != nullptr && m_colors.empty()) m_colors = TndReadThresholdColors(c.root->GetTag(), "timeLimitColors");
    return c.root != nullptr;
  });
}

void CTimeLimitFrInfoPopup::UpdateTexts() {
  SControls* c = Current();
  if (c == nullptr || m_timeLimit == nullptr) return;
  if (c->value != nullptr) {
    const uint32_t limit = m_timeLimit->GetTimeLimit();
    c->value->SetText(
        TndFillPlaceholders(TndLocalizedText("timeLimitFrInfoPopup.text.yourPlayingTimeLimit"),
                            {TTndString<char>::Format("%u", limit / 60), TTndString<char>::Format("%u", limit % 60)}));
  }
  if (c->description == nullptr || m_colors.empty()) return;
  uint32_t color = 0xFFCCCCCC;
  TTndString<char> text = TndLocalizedText("timeLimitFrInfoPopup.text.youCanModifyLimitOn") + " " +
                          TndLocalizedText("timeLimitFrInfoPopup.label.deeplink");
  bool touchable = true;
  const int32_t left = m_timeLimit->GetTimeLeft();
  for (size_t i = 0; i < m_colors.size(); ++i) {
    if (m_colors[i].first < left) continue;
    color = m_colors[i].second;
    if (i == 0) {
      text = TndLocalizedText("timeLimitFrInfoPopup.text.timeLimitReached");
      touchable = false;
    } else if (i == 1) {
      text = TndFillPlaceholders(TndLocalizedText("timeLimitFrInfoPopup.text.notMuchTimeLeftWarning"),
                                 {TTndString<char>::Format("%d", left)});
      touchable = false;
    }
    break;
  }
  c->description->SetColor(color);
  c->description->SetText(text);
  c->description->SetTouchable(touchable);
}

bool CTimeLimitFrInfoPopup::Show(bool show) {
  if (m_stage == nullptr || Current() == nullptr || show == m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      FindControls(m_stage);
      UpdateTexts();
    }
    TndSetShown(Current()->root, show);
    m_shown = show;
  }
  TndPostThroughStage(
      m_stage, show ? VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN : VRM_TNDPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN,
      CTndVariant());
  return true;
}

void CTimeLimitFrInfoPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Current() == nullptr) return;
  const CTndStageLock lock(m_stage);
  TndSetShown(Current()->root, false);
}

void CTimeLimitFrInfoPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  FindControls(stage);
  UpdateTexts();
  if (Current() != nullptr) TndSetShown(Current()->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CTimeLimitFrInfoPopup::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

bool CTimeLimitFrInfoPopup::ContainsObject(libvint::IDisplayObject* object) {
  SControls* c = Current();
  if (c == nullptr || object == nullptr) return false;
  return TndIsSender(object, c->root) || TndIsSender(object, c->close) || TndIsSender(object, c->description);
}

int32_t CTimeLimitFrInfoPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SControls* c = Current();
  if (m_stage == nullptr || c == nullptr || !m_shown) return -1;
  if (id == VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED && sender == nullptr) {
    const CTndStageLock lock(m_stage);
    UpdateTexts();
    return -1;
  }
  if (id != kClick || sender == nullptr) return -1;
  if (TndIsSender(sender, c->close) || TndIsSender(sender, c->openLink)) {
    Show(false);
    return 1;
  }
  if (TndIsSender(sender, c->root)) {
    if (c->openLink == nullptr && TndRecord::MemberPointer(c->root->GetTag(), "linkId") != nullptr) Show(false);
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
