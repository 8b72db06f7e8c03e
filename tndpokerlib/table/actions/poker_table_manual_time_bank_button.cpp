#include "tndpokerlib/table/actions/poker_table_manual_time_bank_button.h"

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/tablecore/poker_table_tag_pturn.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kTimer = 275;
constexpr uint32_t kLeftButtonUp = 514;
constexpr const char* kAutomaticSetting = "automaticTimebank";

template <class T>
T* Live(const std::weak_ptr<T>& part) {
  return part.lock().get();
}

}  // namespace

CTndPokerTableManualTimeBankButton::CTndPokerTableManualTimeBankButton(ITndPokerTable* table)
    : m_table(table),
      m_userSettings(FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerDataStore(), kUserSettingsTableGuid)) {}

// The juggler holds the fade weakly, so dropping it cancels it; the stage may
// be gone already when the table releases its views after its stages.
CTndPokerTableManualTimeBankButton::~CTndPokerTableManualTimeBankButton() {
  if (m_fadeTween) m_fadeTween->SetOnComplete(nullptr, CTndVariant());
}

bool CTndPokerTableManualTimeBankButton::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  m_stage.Reset(object->GetStage());
  const CTndStageLock lock(object->GetStage());
  BindStage(object->GetStage());
  return true;
}

void CTndPokerTableManualTimeBankButton::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const bool known = m_elementsByStage.count(stage) != 0;
  SElements& elements = m_elementsByStage[stage];
  if (!known) {
    const TTndString<char> prefix = kPartPrefix;
    elements.root = TndViewFindOnStageShared(stage, m_name);
    elements.timerText =
        std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, prefix + "TimerText"));
    elements.badge = TndViewFindOnStageShared(stage, prefix + "TimerBadge");
    elements.button = TndViewFindOnStageShared(stage, prefix + "Button");
    elements.buttonImage = TndViewFindOnStageShared(stage, prefix + "ButtonImage");
    if (elements.buttonImage.expired()) elements.buttonImage = elements.button;
  }
  m_elements = &elements;
}

bool CTndPokerTableManualTimeBankButton::HasElements() const {
  return m_stage.Get() != nullptr && m_elements != nullptr && !m_elements->root.expired();
}

libvint::CDisplayObject* CTndPokerTableManualTimeBankButton::GetRoot() const {
  return m_elements ? Live(m_elements->root) : nullptr;
}

libvint::CTextField* CTndPokerTableManualTimeBankButton::GetTimerText() const {
  return m_elements ? Live(m_elements->timerText) : nullptr;
}

libvint::CDisplayObject* CTndPokerTableManualTimeBankButton::GetBadge() const {
  return m_elements ? Live(m_elements->badge) : nullptr;
}

libvint::CDisplayObject* CTndPokerTableManualTimeBankButton::GetButton() const {
  return m_elements ? Live(m_elements->button) : nullptr;
}

libvint::CDisplayObject* CTndPokerTableManualTimeBankButton::GetButtonImage() const {
  return m_elements ? Live(m_elements->buttonImage) : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableManualTimeBankButton::GetRootObject() {
  libvint::CDisplayObject* root = GetRoot();
  return root ? root->GetSharedPtr() : nullptr;
}

libvint::IJuggler* CTndPokerTableManualTimeBankButton::Juggler() const {
  return m_jugglerOverride != nullptr ? m_jugglerOverride : TndViewJuggler(m_stage.Get());
}

void CTndPokerTableManualTimeBankButton::DropFadeTween() {
  if (!m_fadeTween) return;
  m_fadeTween->SetOnComplete(nullptr, CTndVariant());
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_fadeTween);
  m_fadeTween.reset();
}

void CTndPokerTableManualTimeBankButton::StartFade(bool in) {
  libvint::CDisplayObject* image = GetButtonImage();
  if (image == nullptr) return;
  DropFadeTween();
  if (in) {
    image->SetAlpha(0.0f);
    image->SetScale(0.5f);
  }
  m_fadeTween = std::make_shared<libvint::CTween>(image->GetSharedPtr(), kFadeMs, in ? "easeOutBack" : "easeIn");
  m_fadeTween->ScaleTo(in ? 1.0 : 0.8);
  m_fadeTween->Animate("alpha", CTndVariant().SetFloat(in ? 1.0f : 0.0f));
  if (!in) {
    // The fade ends on the render thread, maybe after the table let the
    // button go: only a living button hears of it.
    std::weak_ptr<CTndPokerTableManualTimeBankButton> self = weak_from_this();
    m_fadeTween->SetOnComplete(
        [self](const CTndVariant& argument) {
          if (auto button = self.lock()) button->OnHideFinished(argument);
        },
        CTndVariant());
  }
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(m_fadeTween);
  } else {
    m_fadeTween->Finish();
  }
}

void CTndPokerTableManualTimeBankButton::ApplyCurrentLayout() {
  CTndPokerDataTableState* state = m_table ? m_table->GetDataTableState() : nullptr;
  if (state == nullptr) return;
  ApplyLayout(state->GetHoleCardCount(), static_cast<int32_t>(state->GetSeatCount()));
}

bool CTndPokerTableManualTimeBankButton::Show(bool show) {
  if (!HasElements() || show == m_shown) return false;
  const CTndStageLock lock(m_stage.Get());
  if (show) {
    BindStage(m_stage.Get());
    ApplyCurrentLayout();
    StartFade(true);
    if (libvint::CDisplayObject* button = GetButton()) button->SetEnabled(true);
    if (libvint::CDisplayObject* root = GetRoot()) root->SetVisible(true);
    m_shown = true;
    UpdateAutomaticTimeBank(false);
    return true;
  }
  if (!m_orientationChanging) {
    StartFade(false);
    if (libvint::CTextField* text = GetTimerText()) {
      text->SetVisible(false);
      text->SetTimer(0, false);
    }
    if (libvint::CDisplayObject* root = GetRoot()) root->SetTimer(0, false);
    if (libvint::CDisplayObject* badge = GetBadge()) badge->SetVisible(false);
    m_timeBankSeconds = 0;
    // Without a picture to fade the button is gone at once.
    if (GetButtonImage() == nullptr) OnHideFinished(CTndVariant());
  }
  UpdateAutomaticTimeBank(true);
  return true;
}

void CTndPokerTableManualTimeBankButton::OnHideFinished(const CTndVariant&) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  m_fadeTween.reset();
  if (libvint::CDisplayObject* root = GetRoot()) root->SetVisible(false);
  m_shown = false;
}

void CTndPokerTableManualTimeBankButton::StartCountdownTimer() {
  libvint::CTextField* text = GetTimerText();
  if (text == nullptr) return;
  text->SetTimer(kCountdownTickMs, true);
  UpdateTimeBankTimer();
  // The countdown may have run out at once; it then hid the text itself.
  if (m_timeBankSeconds > 0) text->SetVisible(true);
}

void CTndPokerTableManualTimeBankButton::SetTimeBankSeconds(int32_t seconds) {
  m_timeBankSeconds = seconds < 0 ? 0 : seconds;
  if (m_timeBankSeconds == 0) {
    Show(false);
    return;
  }
  if (GetTimerText() != nullptr) {
    const CTndStageLock lock(m_stage.Get());
    m_startTimeNs = platform::clock::MonotonicNs();
    StartCountdownTimer();
  }
  Show(true);
}

void CTndPokerTableManualTimeBankButton::UpdateTimeBankTimer() {
  const int64_t elapsedNs = platform::clock::MonotonicNs() - m_startTimeNs;
  const int64_t elapsed = elapsedNs <= 0 ? 0 : elapsedNs / 1000000000;
  if (elapsed >= m_timeBankSeconds) m_timeBankSeconds = 0;
  if (libvint::CDisplayObject* badge = GetBadge()) badge->SetVisible(m_timeBankSeconds > 0);
  libvint::CTextField* text = GetTimerText();
  if (text == nullptr) return;
  if (m_timeBankSeconds > 0) {
    text->SetText(TndFormatDuration(static_cast<uint64_t>(m_timeBankSeconds - elapsed), false, true));
    text->SetVisible(true);
    return;
  }
  text->SetVisible(false);
  text->SetTimer(0, false);
}

bool CTndPokerTableManualTimeBankButton::HeroTurnLeftMs(int64_t& leftMs) const {
  CTndPokerDataTableState* state = m_table ? m_table->GetDataTableState() : nullptr;
  CTndPokerTableDataPlayerState* hero = state ? state->GetHeroPlayerState() : nullptr;
  STndPokerSeatTurnInfo info;
  if (hero == nullptr || !hero->GetTurnInfo(info) || !info.record) return false;
  const CTndPokerTableTagPturn* turn = info.record->GetPturn();
  if (turn == nullptr || turn->GetSeconds() <= 0) return false;
  leftMs = (turn->GetLocalDeadline() - platform::clock::MonotonicNs()) / 1000000;
  return true;
}

bool CTndPokerTableManualTimeBankButton::IsAutomaticOn() const {
  CTndVariant* value = nullptr;
  return m_userSettings != nullptr && m_userSettings->GetValuePtr(kAutomaticSetting, &value) && value != nullptr &&
         value->ToBool();
}

void CTndPokerTableManualTimeBankButton::UpdateAutomaticTimeBank(bool stop) {
  libvint::CDisplayObject* root = GetRoot();
  if (stop) {
    if (root != nullptr) root->SetTimer(0, false);
    return;
  }
  libvint::CDisplayObject* button = GetButton();
  int64_t leftMs = 0;
  if (!IsAutomaticOn() || button == nullptr || !button->IsEnabled() || m_timeBankSeconds != 0 ||
      !HeroTurnLeftMs(leftMs)) {
    return;
  }
  if (leftMs > kAutomaticThresholdMs) {
    if (root != nullptr) root->SetTimer(kAutomaticCheckMs, true);
  } else if (leftMs > kAutomaticLateLimitMs) {
    RequestTimeBank();
  }
}

void CTndPokerTableManualTimeBankButton::RequestTimeBank() {
  UpdateAutomaticTimeBank(true);
  CTndPokerDataTableState* state = m_table ? m_table->GetDataTableState() : nullptr;
  const auto parameters = m_table ? m_table->GetTableParameters() : nullptr;
  const bool sent = state != nullptr && parameters != nullptr &&
                    TndSendManualTimeBank(state->GetHandId(), state->GetActionId(), parameters->handJid);
  if (libvint::CDisplayObject* button = GetButton()) button->SetEnabled(!sent);
}

void CTndPokerTableManualTimeBankButton::ApplyLayout(int32_t holeCards, int32_t seats) {
  libvint::CDisplayObject* root = GetRoot();
  if (root == nullptr) return;
  const TTndString<char> keys[] = {TTndString<char>::Format("%dp%dc", seats, holeCards),
                                   TTndString<char>::Format("%dp", seats), TTndString<char>::Format("%dc", holeCards)};
  for (const TTndString<char>& key : keys) {
    if (const CTndVariant* layout = TndRecord::MemberPointer(root->GetTag(), key.c_str())) {
      const CTndVariant copy = *layout;
      root->LoadDefinition(copy);
      return;
    }
  }
}

void CTndPokerTableManualTimeBankButton::SetOrientation(int32_t, int32_t) {
  m_orientationChanging = true;
  const CTndStageLock lock(m_stage.Get());
  if (libvint::CTextField* text = GetTimerText()) text->SetTimer(0, false);
  libvint::CDisplayObject* root = GetRoot();
  if (root != nullptr) root->SetTimer(0, false);
  DropFadeTween();
  if (m_shown && root != nullptr) root->SetVisible(false);
}

void CTndPokerTableManualTimeBankButton::Resize(int32_t, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (m_shown && stage != nullptr) {
    const CTndStageLock lock(stage);
    BindStage(stage);
    ApplyCurrentLayout();
    if (m_timeBankSeconds > 0) {
      StartCountdownTimer();
    } else {
      UpdateAutomaticTimeBank(false);
    }
    if (libvint::CDisplayObject* image = GetButtonImage()) {
      image->SetScale(1.0f);
      image->SetAlpha(1.0f);
    }
    if (libvint::CDisplayObject* button = GetButton()) button->SetEnabled(true);
    if (libvint::CDisplayObject* root = GetRoot()) root->SetVisible(true);
  }
  m_orientationChanging = false;
}

int32_t CTndPokerTableManualTimeBankButton::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                      const CTndVariant& data) {
  if (sender == nullptr) {
    CTndVariant* changed = nullptr;
    if (id != VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED || !m_shown || !data.TryGet(kAutomaticSetting, &changed) ||
        changed == nullptr) {
      return -1;
    }
    const CTndStageLock lock(m_stage.Get());
    UpdateAutomaticTimeBank(!changed->ToBool());
    // A broadcast: every view of the table sees it.
    return -1;
  }
  if (!HasElements()) return -1;
  const CTndStageLock lock(m_stage.Get());
  if (id == kTimer && sender == GetTimerText()) {
    UpdateTimeBankTimer();
    return 0;
  }
  if (id == kTimer && sender == GetRoot()) {
    int64_t leftMs = 0;
    if (HeroTurnLeftMs(leftMs) && leftMs <= kAutomaticThresholdMs) RequestTimeBank();
    return 0;
  }
  if (id == kLeftButtonUp && sender != nullptr && (sender == GetButton() || sender == GetButtonImage())) {
    RequestTimeBank();
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
