#include "tndpokerlib/table/formats/tridora_blinds_panel.h"

#include <algorithm>
#include <cinttypes>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kTimerMessage = 275;
constexpr int32_t kTickMs = 500;

// A colour that holds no number counts as 0, never as a failure.
uint32_t ColorOf(const CTndVariant* value) {
  uint32_t argb = 0;
  return TndViewReadColor(value, argb) ? argb : 0;
}

// The blind of a record in whole units, the remainder dropped.
TTndString<char> Units(int64_t hundredths) { return TTndString<char>::Format("%" PRId64, hundredths / 100); }

}  // namespace

CTridoraBlindsPanel::CTridoraBlindsPanel(ITndPokerTable& table) : m_table(&table) {}

CTridoraBlindsPanel::~CTridoraBlindsPanel() = default;

bool CTridoraBlindsPanel::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  m_stage = object->GetStage();
  const CTndStageLock lock(m_stage);
  object->SetVisible(false);
  m_shown = false;
  BindLayout(m_stage);
  return true;
}

void CTridoraBlindsPanel::ReadColorSettings(const CTndVariant& tag) {
  m_alphaOn = TndViewReadFloat(TndRecord::MemberPointer(tag, "alphaOn"), m_alphaOn);
  m_alphaOff = TndViewReadFloat(TndRecord::MemberPointer(tag, "alphaOff"), m_alphaOff);
  if (const CTndVariant* off = TndRecord::MemberPointer(tag, "colorOff")) m_colorOff = ColorOf(off);
  const CTndVariant* list = TndRecord::MemberPointer(tag, "colorsOn");
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return;
  m_colorsOn.clear();
  for (const TndVariantPtr& entry : list->GetVector()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() < 2) continue;
    const TndVariantVector& pair = entry->GetVector();
    m_colorsOn.emplace_back(TndViewReadInt(pair[0].get(), 0), ColorOf(pair[1].get()));
  }
}

void CTridoraBlindsPanel::FillLayout(SLayout& layout, libvint::IStage* stage) {
  layout.root = TndViewFindOnStageShared(stage, m_name);
  layout.timerLayout = TndViewFindOnStageShared(stage, m_name + "TimerLayout");
  if (layout.timerLayout) ReadColorSettings(layout.timerLayout->GetTag());
  layout.smallBlind = TndViewFindOnStageShared(stage, m_name + "CurrentSBText");
  layout.bigBlind = TndViewFindOnStageShared(stage, m_name + "CurrentBBText");
  layout.nextBlinds = TndViewFindOnStageShared(stage, m_name + "NextBlindsText");
  layout.indicator = TndViewFindOnStageShared(stage, m_name + "ExtraFeatureIndicator");
  layout.dots = TndViewFindOnStageShared(stage, m_name + "FlashingDotsLayout");
  for (int32_t i = 0;; ++i) {
    auto cell = std::dynamic_pointer_cast<CDigitalDigitCell>(
        TndViewFindOnStageShared(stage, TTndString<char>::Format("%sDigit%d", m_name.c_str(), i)));
    if (!cell) break;
    cell->SetOffAlpha(m_alphaOff);
    cell->SetOnAlpha(m_alphaOn);
    cell->SetColor(m_colorOff);
    cell->SetChar(0, true);
    layout.digits.push_back(cell);
  }
}

void CTridoraBlindsPanel::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SLayout>& layout = m_layouts[stage];
  if (!layout) layout = std::make_unique<SLayout>();
  if (!layout->root) FillLayout(*layout, stage);
  m_layout = layout.get();
}

std::shared_ptr<libvint::IDisplayObject> CTridoraBlindsPanel::GetRootObject() {
  return m_layout ? m_layout->root : nullptr;
}

bool CTridoraBlindsPanel::Show(bool on) {
  if (m_stage == nullptr || on == m_shown) return true;
  const CTndStageLock lock(m_stage);
  m_shown = on;
  if (on) {
    BindLayout(m_stage);
    SetVisible(m_layout->indicator, m_indicatorOn);
    UpdateTimer(false);
  } else {
    StopTimer();
    m_nextLevelTime = 0;
  }
  if (m_layout) SetVisible(m_layout->root, m_shown);
  return true;
}

bool CTridoraBlindsPanel::TakeBlind(const CTndVariant& record, const char* key, bool small, int64_t& stored) {
  if (const CTndVariant* value = TndRecord::MemberPointer(record, key)) {
    stored = value->ToInt64();
    return true;
  }
  CTndPokerDataTableState* state = m_expired && m_table != nullptr ? m_table->GetDataState() : nullptr;
  if (state == nullptr) return false;
  const int64_t current = small ? state->GetSmallBlind() : state->GetBigBlind();
  if (current == stored) return false;
  stored = current;
  return true;
}

void CTridoraBlindsPanel::Update(const CTndVariant& record) {
  if (m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  SLayout* layout = m_layout;
  if (TakeBlind(record, "sb", true, m_smallBlind) && layout) SetText(layout->smallBlind, Units(m_smallBlind));
  if (TakeBlind(record, "bb", false, m_bigBlind) && layout) SetText(layout->bigBlind, Units(m_bigBlind));
  const CTndVariant* next = TndRecord::MemberPointer(record, "nextLevel");
  if (next == nullptr || next->GetType() != CTndVariant::TYPE_MAP) {
    if (layout) SetText(layout->nextBlinds, TTndString<char>());
    return;
  }
  const CTndVariant* small = TndRecord::MemberPointer(*next, "sb");
  const CTndVariant* big = TndRecord::MemberPointer(*next, "bb");
  if (layout) {
    SetText(layout->nextBlinds, Units(small ? small->ToInt64() : 0) + "/" + Units(big ? big->ToInt64() : 0));
  }
  const CTndVariant* time = TndRecord::MemberPointer(*next, "time");
  if (time == nullptr || time->ToUInt64() == m_nextLevelTime) return;
  m_nextLevelTime = time->ToUInt64();
  UpdateTimer(false);
}

TTndString<char> CTridoraBlindsPanel::CountdownText(int64_t remaining) {
  if (remaining <= 0) return "0000";
  remaining = std::min(remaining, kMaxCountdownSeconds);
  return TTndString<char>::Format("%02d%02d", static_cast<int>(remaining / 60), static_cast<int>(remaining % 60));
}

void CTridoraBlindsPanel::UpdateTimer(bool blink) {
  if (m_nextLevelTime == 0) {
    StopTimer();
    return;
  }
  // Server times are 64-bit: subtract them whole, then bound the result.
  const int64_t level = static_cast<int64_t>(std::min<uint64_t>(m_nextLevelTime, INT64_MAX / 2));
  const int64_t remaining = std::clamp<int64_t>(level - TndGetServerTime(), INT32_MIN, INT32_MAX);
  uint32_t color = m_colorOff;
  for (const auto& [threshold, on] : m_colorsOn) {
    if (threshold < remaining) continue;
    color = on;
    break;
  }
  SLayout* layout = m_layout;
  // Once the level has begun the digits stay blank until a later level time.
  if (remaining <= -2) {
    if (!m_expired) {
      BlankDigits(true);
      m_expired = true;
      blink = true;
    }
    Update(CTndVariant());
  } else if (layout) {
    const TTndString<char> digits = CountdownText(remaining);
    for (const auto& cell : layout->digits) cell->SetOnColor(color);
    TndSetDigitCells(layout->digits, digits, 0, false);
    m_expired = false;
  } else {
    m_expired = false;
  }
  if (blink) m_dotsOn = remaining > -2 ? !m_dotsOn : false;
  if (blink || color != m_lastColor) PaintDots(m_dotsOn ? color : m_colorOff, m_dotsOn ? m_alphaOn : m_alphaOff);
  m_lastColor = color;
  if (m_timerRunning || layout == nullptr || !layout->timerLayout) return;
  m_timerRunning = layout->timerLayout->SetTimer(kTickMs, true);
}

void CTridoraBlindsPanel::BlankDigits(bool force) {
  if (m_layout == nullptr) return;
  for (const auto& cell : m_layout->digits) cell->SetChar(0, force);
}

void CTridoraBlindsPanel::PaintDots(uint32_t color, float alpha) {
  if (m_layout == nullptr || !m_layout->dots) return;
  for (int32_t i = 0; i < m_layout->dots->GetNumChildren(); ++i) {
    auto* dot = dynamic_cast<libvint::CDisplayObject*>(m_layout->dots->GetChildAt(i).get());
    if (dot == nullptr) continue;
    dot->SetColor(color);
    dot->SetAlpha(alpha);
  }
}

void CTridoraBlindsPanel::StopTimer() {
  if (m_timerRunning && m_layout && m_layout->timerLayout) m_layout->timerLayout->SetTimer(0, false);
  m_timerRunning = false;
  BlankDigits(false);
  PaintDots(m_colorOff, m_alphaOff);
  m_dotsOn = false;
}

int32_t CTridoraBlindsPanel::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || id != kTimerMessage || m_layout == nullptr || sender == nullptr ||
      sender != m_layout->timerLayout.get()) {
    return -1;
  }
  const CTndStageLock lock(m_stage);
  UpdateTimer(true);
  return 0;
}

void CTridoraBlindsPanel::SetPanelVisible(bool visible) {
  if (m_stage == nullptr || m_layout == nullptr) return;
  const CTndStageLock lock(m_stage);
  SetVisible(m_layout->root, visible);
}

void CTridoraBlindsPanel::SetExtraFeatureIndicator(bool on) {
  if (on == m_indicatorOn || m_layout == nullptr || !m_layout->indicator) return;
  const CTndStageLock lock(m_stage);
  m_layout->indicator->SetVisible(on);
  m_indicatorOn = on;
}

void CTridoraBlindsPanel::SetOrientation(int32_t, int32_t) {
  if (m_layout == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (m_timerRunning && m_layout->timerLayout) m_layout->timerLayout->SetTimer(0, false);
  m_timerRunning = false;
  m_dotsOn = false;
  const std::shared_ptr<libvint::CDisplayObject> fields[3] = {m_layout->smallBlind, m_layout->bigBlind,
                                                              m_layout->nextBlinds};
  for (int i = 0; i < 3; ++i) {
    libvint::ITextField* text = TextOf(fields[i]);
    m_savedTexts[i] = text ? text->GetText() : TTndString<char>();
  }
  SetVisible(m_layout->indicator, false);
  m_savedVisible = m_layout->root && m_layout->root->IsVisible();
  SetVisible(m_layout->root, false);
}

void CTridoraBlindsPanel::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr || !m_shown) return;
  const CTndStageLock lock(m_stage);
  BindLayout(stage);
  SetText(m_layout->smallBlind, m_savedTexts[0]);
  SetText(m_layout->bigBlind, m_savedTexts[1]);
  SetText(m_layout->nextBlinds, m_savedTexts[2]);
  SetVisible(m_layout->indicator, m_indicatorOn);
  UpdateTimer(false);
  SetVisible(m_layout->root, m_savedVisible);
}

libvint::ITextField* CTridoraBlindsPanel::TextOf(const std::shared_ptr<libvint::CDisplayObject>& object) {
  return object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
}

void CTridoraBlindsPanel::SetText(const std::shared_ptr<libvint::CDisplayObject>& object,
                                  const TTndString<char>& text) {
  if (libvint::ITextField* field = TextOf(object)) field->SetText(text);
}

void CTridoraBlindsPanel::SetVisible(const std::shared_ptr<libvint::CDisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

}  // namespace tndpokerlib
