#include "tndpokerlib/lobby/clock_text_control.h"

#include <ctime>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kTimerMessage = 275;
constexpr int32_t kTickMs = 3000;
constexpr int32_t kBlinkTickMs = 500;
constexpr const char* kNoBreakSpace = "\xC2\xA0";

}  // namespace

std::shared_ptr<CTndClockTextControl> CTndClockTextControl::MakeShared() {
  return std::make_shared<CTndClockTextControl>();
}

CTndClockTextControl::CTndClockTextControl() = default;

CTndClockTextControl::~CTndClockTextControl() {
  if (const std::shared_ptr<libvint::CDisplayObject> object = Object()) object->SetTimer(0, false);
}

std::shared_ptr<libvint::CDisplayObject> CTndClockTextControl::Object() const { return m_object.lock(); }

bool CTndClockTextControl::Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant&) {
  auto display = std::dynamic_pointer_cast<libvint::CDisplayObject>(object);
  if (!display || display->GetStage() == nullptr || display->GetName().empty()) return false;
  m_name = display->GetName();
  m_shown = display->IsVisible();
  m_stage = display->GetStage();
  m_object = display;
  CTndStageLock lock(m_stage);
  SetUpClock();
  if (m_shown) {
    UpdateClockText();
    StartClockTimer();
  }
  return true;
}

bool CTndClockTextControl::IsShown() { return m_shown; }

bool CTndClockTextControl::Show(bool show) {
  const std::shared_ptr<libvint::CDisplayObject> object = Object();
  if (!object) return false;
  if (show == m_shown || m_stage == nullptr) return true;
  CTndStageLock lock(m_stage);
  if (show) {
    UpdateClockText();
    StartClockTimer();
  } else {
    StopClockTimer();
  }
  object->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndClockTextControl::SetOrientation(int32_t, int32_t) {
  CTndStageLock lock(m_stage);
  StopClockTimer();
}

void CTndClockTextControl::Resize(int32_t, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  CTndStageLock lock(stage);
  auto found = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name));
  if (!found) return;
  m_object = found;
  SetUpClock();
  if (m_shown) {
    UpdateClockText();
    StartClockTimer();
  }
  found->SetVisible(m_shown);
}

std::shared_ptr<libvint::IDisplayObject> CTndClockTextControl::GetRootObject() { return Object(); }

void CTndClockTextControl::SetUpClock() {
  const std::shared_ptr<libvint::CDisplayObject> object = Object();
  m_textField = nullptr;
  if (!object) return;
  m_textField = static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField));
  CTndVariant* value = nullptr;
  if (object->GetTag().TryGet("animated", &value)) m_animated = value->ToBool();
  if (object->GetTag().TryGet("showTimezone", &value)) m_showTimeZone = value->ToBool();
}

void CTndClockTextControl::StartClockTimer() {
  if (const std::shared_ptr<libvint::CDisplayObject> object = Object()) {
    object->SetTimer(m_animated ? kBlinkTickMs : kTickMs, true);
  }
}

void CTndClockTextControl::StopClockTimer() {
  if (const std::shared_ptr<libvint::CDisplayObject> object = Object()) object->SetTimer(0, false);
}

void CTndClockTextControl::UpdateClockText() {
  const std::shared_ptr<libvint::CDisplayObject> object = Object();
  if (m_stage == nullptr || m_textField == nullptr || !object) return;
  CTndStageLock lock(m_stage);
  const int64_t serverNow = TndGetServerTime();
  // The zone's offset at this very instant, so that the clock follows a
  // daylight-saving change without waiting for the kept offset's update.
  int32_t offsetMinutes = 0;
  TTndString<char> abbreviation;
  TndGetUserTimeZoneOffset(static_cast<uint64_t>(serverNow < 0 ? 0 : serverNow), offsetMinutes, abbreviation);
  int64_t local = 0;
  if (__builtin_add_overflow(serverNow, int64_t{offsetMinutes} * 60, &local)) local = serverNow;
  std::tm fields{};
  if (!platform::clock::UtcFields(local < 0 ? 0 : local, fields)) return;
  char text[81] = {};
  std::strftime(text, sizeof(text), (m_colon ? m_colonFormat : m_blankFormat).c_str(), &fields);
  TTndString<char> shown = text;
  if (m_showTimeZone) shown += kNoBreakSpace + abbreviation;
  m_textField->SetText(shown);
  if (m_animated) m_colon = !m_colon;
}

int32_t CTndClockTextControl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::shared_ptr<libvint::CDisplayObject> object = Object();
  if (id == kTimerMessage && object && sender == object.get()) {
    UpdateClockText();
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && data.GetType() == CTndVariant::TYPE_MAP &&
      data.HasKey("timeZone")) {
    UpdateClockText();
  }
  return -1;
}

}  // namespace tndpokerlib
