#include "tests/app/e2e/bet_amount_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "libvint/core/igame_module.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iedit_box.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

constexpr const char* kKeypad = "tabelBetUICalculatorView";
constexpr const char* kHidden = "(hidden)";
// The table's slider is 200 pixels wide with a knob of 28.
constexpr double kKnobShare = 28.0 / 200.0;
// How far the amount a drag gives may lie from the spot's share of the range.
constexpr double kDragTolerance = 0.05;
// The track's fill colour in the table's definition, and how many pixels the
// fill drawn may differ from the knob's place.
constexpr uint8_t kFill[] = {0x43, 0xA0, 0x47};
constexpr double kFillTolerance = 3;
// A label in white, apart from the grey of a disabled one.
constexpr int32_t kLabelTolerance = 24;

std::string TextOf(libvint::IStage* stage, libvint::IDisplayObject* object) {
  if (stage == nullptr || object == nullptr) return kHidden;
  stage->GetStageObject().Lock();
  std::string text = kHidden;
  if (auto* box = dynamic_cast<libvint::IEditBox*>(object)) {
    text = box->GetText().c_str();
  } else if (auto* display = dynamic_cast<libvint::CDisplayObject*>(object)) {
    auto* field = static_cast<libvint::ITextField*>(display->QueryKind(libvint::kQueryKindTextField));
    if (field != nullptr) text = field->GetText().c_str();
  }
  stage->GetStageObject().Unlock();
  return text;
}

// The amount of a text such as "12.50" or "1,000.00", in cents; -1 without digits.
int64_t CentsOf(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  }
  return digits.empty() ? -1 : std::llround(std::atof(digits.c_str()) * 100);
}

// The amount as a player types it: "3", "3.4", "3.45".
std::string Typed(int64_t cents) {
  std::string text = std::to_string(cents / 100);
  const int64_t rest = cents % 100;
  if (rest == 0) return text;
  text += "." + std::to_string(rest / 10);
  if (rest % 10 != 0) text += std::to_string(rest % 10);
  return text;
}

std::string Keypad(const std::string& button) { return std::string(kKeypad) + "Button" + button; }

// The keypad's button that types the character.
std::string KeyOf(char c) { return c == '.' ? Keypad("Decimal") : Keypad("Digit" + std::string(1, c)); }

}  // namespace

const char* CBetAmountEntry::NameOf(EWay way) {
  switch (way) {
    case EWay::kDefault:
      return "default";
    case EWay::kSliderDrag:
      return "slider drag";
    case EWay::kKeypadDigits:
      return "keypad digits";
    case EWay::kKeypadSteps:
      return "keypad steps";
    case EWay::kAmountBox:
      return "amount box";
    case EWay::kQuickButton:
      return "quick button";
    case EWay::kPlusMinus:
      return "plus and minus";
    case EWay::kMinimum:
      return "minimum";
  }
  return "?";
}

void CBetAmountEntry::Start(EWay way, const STurn& turn, int32_t variant) {
  m_turn = turn;
  // A turn that allows one amount only leaves nothing to choose.
  m_way = turn.maximum > turn.minimum ? way : EWay::kDefault;
  m_actions.clear();
  m_next = 0;
  m_deadline.Restart();
  m_framesToShow = 0;
  m_lastTotal = -2;
  m_totals.clear();
  m_shown = -1;
  m_sends = false;
  m_failure.clear();
  m_waiting.clear();
  Plan(variant);
}

void CBetAmountEntry::Plan(int32_t variant) {
  using A = SAction;
  switch (m_way) {
    case EWay::kDefault:
      m_actions = {{A::kCheck, "atMinimum"}};
      break;
    case EWay::kSliderDrag: {
      static const float kSpots[] = {0.15f, 0.3f, 0.45f};
      m_spot = kSpots[static_cast<size_t>(variant) % 3];
      m_actions = {{A::kCheck, "atMinimum"}, {A::kPress, "knob"}};
      // The pointer moves along the track in a few motions, as a hand drags it.
      for (int32_t i = 1; i <= 4; ++i) m_actions.push_back({A::kMove, std::to_string(m_spot * i / 4)});
      m_actions.push_back({A::kRelease, ""});
      m_actions.push_back({A::kCheck, "dragged"});
      break;
    }
    case EWay::kKeypadDigits:
      PlanKeypadEntry(Typed(Target(variant)));
      break;
    case EWay::kKeypadSteps: {
      // Half a big blind under the least total, then stepped up over it and back.
      const std::string typed = Typed(std::max<int64_t>(m_turn.minimum + m_turn.roundBet - m_turn.bigBlind / 2, 10));
      m_actions = {{A::kClick, "betButtonOpenCalculator"}, {A::kCheck, "keypadOpen"},
                   {A::kClick, Keypad("Close")},           {A::kCheck, "keypadClosed"},
                   {A::kClick, "betButtonOpenCalculator"}, {A::kCheck, "keypadOpen"}};
      for (const char c : typed) m_actions.push_back({A::kClick, KeyOf(c)});
      const std::vector<SAction> steps = {
          {A::kCheck, "keypad:" + typed},     {A::kCheck, "keypadRecord"}, {A::kCheck, "keypadSubmit"},
          {A::kClick, Keypad("BetIncrease")}, {A::kCheck, "keypadGrew"},   {A::kCheck, "keypadSubmit"},
          {A::kClick, Keypad("BetIncrease")}, {A::kCheck, "keypadGrew"},   {A::kClick, Keypad("BetDecrease")},
          {A::kCheck, "keypadFell"},          {A::kCheck, "keypadSubmit"}, {A::kClick, Keypad("Submit")},
          {A::kCheck, "keypadTaken"}};
      m_actions.insert(m_actions.end(), steps.begin(), steps.end());
      break;
    }
    case EWay::kAmountBox: {
      const std::string typed = Typed(Target(variant));
      m_actions = {{A::kClick, "betValueInput"}, {A::kType, typed}, {A::kCheck, "box:" + typed}, {A::kKey, "Return"}};
      m_sends = true;
      break;
    }
    case EWay::kQuickButton:
      // The fourth, all in, is left to kMinimum, which takes it back: the player is to last his hands.
      m_actions = {{A::kClick, "betQuickButton" + std::to_string(variant % 3)}, {A::kCheck, "quick"}};
      break;
    case EWay::kPlusMinus:
      m_actions = {{A::kCheck, "record"},        {A::kClick, "betButtonPlus"}, {A::kCheck, "grew"},
                   {A::kClick, "betButtonPlus"}, {A::kCheck, "grew"},          {A::kClick, "betButtonMinus"},
                   {A::kCheck, "fell"}};
      break;
    case EWay::kMinimum:
      m_actions = {{A::kClick, "betQuickButton3"},
                   {A::kCheck, "quick"},
                   {A::kClick, "betButtonReset"},
                   {A::kCheck, "atMinimum"}};
      break;
  }
}

void CBetAmountEntry::PlanKeypadEntry(const std::string& typed) {
  using A = SAction;
  m_actions = {{A::kClick, "betButtonOpenCalculator"}, {A::kCheck, "keypadOpen"}};
  for (const char c : typed) m_actions.push_back({A::kClick, KeyOf(c)});
  // A digit too many, taken back.
  m_actions.push_back({A::kClick, Keypad("Digit7")});
  m_actions.push_back({A::kCheck, "keypad:" + typed + "7"});
  m_actions.push_back({A::kClick, Keypad("Delete")});
  m_actions.push_back({A::kCheck, "keypad:" + typed});
  m_actions.push_back({A::kCheck, "keypadRecord"});
  m_actions.push_back({A::kCheck, "keypadSubmit"});
  m_actions.push_back({A::kClick, Keypad("Submit")});
  m_actions.push_back({A::kCheck, "keypadTaken"});
}

namespace {

// The window of the module's first active stage; null without one.
libvint::IWindow* WindowOf(libvint::IGameModule& module) {
  std::vector<libvint::IStage*> stages;
  module.GetStages(stages);
  for (libvint::IStage* stage : stages) {
    if (stage != nullptr && stage->IsActive() && stage->GetWindow() != nullptr) return stage->GetWindow();
  }
  return nullptr;
}

}  // namespace

CBetAmountEntry::EState CBetAmountEntry::Step(libvint::IGameModule& table) {
  if (!m_failure.empty()) return EState::kFailed;
  if (m_next >= m_actions.size()) return m_sends ? EState::kSent : EState::kReady;
  const int64_t total = EntryTotal(table);
  m_lastTotal = total;
  m_keypadText = KeypadText(table);
  if (m_deadline.Passed()) return Fail("timed out: " + Progress());
  // The table takes an input on its render thread and answers it on its
  // message thread: what follows an input waits for two frames of the
  // table's window begun after it to show.
  if (m_framesToShow > 0) {
    libvint::IWindow* window = WindowOf(table);
    if (window == nullptr || !m_run.ServerShowsAFrameSince(window)) return EState::kBusy;
    --m_framesToShow;
    return EState::kBusy;
  }
  const SAction& action = m_actions[m_next];
  if (action.kind == SAction::kCheck ? !Check(table, action.text) : !Do(table, action)) return EState::kBusy;
  if (action.kind != SAction::kCheck) m_framesToShow = 2;
  ++m_next;
  if (m_next < m_actions.size()) return EState::kBusy;
  if (!m_sends) m_shown = total;
  return m_sends ? EState::kSent : EState::kReady;
}

bool CBetAmountEntry::Do(libvint::IGameModule& table, const SAction& action) {
  platform::SPoint point;
  switch (action.kind) {
    case SAction::kClick:
      // A click meets the button where it stays.
      return e2etest::CObjectRest::ClickAtRest(m_run, table, action.text);
    case SAction::kType:
      m_run.Type(action.text);
      return true;
    case SAction::kKey:
      m_run.PressKey(action.text);
      return true;
    case SAction::kPress:
    case SAction::kMove:
      if (!DragPoint(table, action.text, point)) return false;
      if (action.kind == SAction::kPress) {
        m_run.Press(point);
      } else {
        m_run.MoveTo(point);
      }
      return true;
    case SAction::kRelease:
      m_run.Release(m_knob);
      return true;
    case SAction::kCheck:
      break;
  }
  return false;
}

bool CBetAmountEntry::DragPoint(libvint::IGameModule& table, const std::string& at, platform::SPoint& point) {
  const CX11ClientRun::SShown slider = CX11ClientRun::FindShownOn(table, "tableBetSlider");
  platform::SPoint left;
  platform::SPoint right;
  if (slider.object == nullptr || !m_run.ScreenPointOfObject(slider.stage, slider.object, 0, 0.5f, left) ||
      !m_run.ScreenPointOfObject(slider.stage, slider.object, 1, 0.5f, right)) {
    return false;
  }
  const double width = right.x - left.x;
  if (at == "knob") {
    // The knob sits at the track's left end while the entry is at its minimum.
    m_pressedAt = {left.x + static_cast<int32_t>(std::lround(width * kKnobShare / 2)), left.y};
    m_knob = m_pressedAt;
    point = m_knob;
    return true;
  }
  // The spot is a share of the knob's travel from where it was pressed.
  const double travel = width * (1 - kKnobShare);
  point = {m_pressedAt.x + static_cast<int32_t>(std::lround(travel * std::atof(at.c_str()))), m_pressedAt.y};
  m_knob = point;
  return true;
}

bool CBetAmountEntry::Check(libvint::IGameModule& table, const std::string& what) {
  const int64_t total = EntryTotal(table);
  const int64_t minimum = m_turn.minimum + m_turn.roundBet;
  const std::string keypad = KeypadText(table);
  // A check that does not hold yet is tried again at the next frames.
  const auto why = [&](const std::string& text) {
    m_waiting = text;
    return false;
  };
  if (what == "atMinimum") {
    return total == minimum ||
           why("the entry shows " + std::to_string(total) + ", not the minimum " + std::to_string(minimum));
  }
  if (what == "dragged") {
    const double share = static_cast<double>(total - minimum) / static_cast<double>(m_turn.maximum - m_turn.minimum);
    // The slider rounds the amount up to its step, at most a big blind.
    const double tolerance =
        kDragTolerance + static_cast<double>(m_turn.bigBlind) / static_cast<double>(m_turn.maximum - m_turn.minimum);
    if (std::abs(share - m_spot) > tolerance) {
      return why("the knob dragged to " + std::to_string(m_spot) + " of the track gives " + std::to_string(total) +
                 " (" + std::to_string(share) + " of the range)");
    }
    return ShowsTheKnobAt(table, share);
  }
  if (what.rfind("keypad:", 0) == 0) {
    return keypad == what.substr(7) || why("the keypad shows \"" + keypad + "\", not " + what.substr(7));
  }
  if (what == "keypadOpen" || what == "keypadClosed") {
    // The entry's own buttons give way to the keypad while it shows.
    const bool open = keypad != kHidden;
    const bool quickShown = CX11ClientRun::FindShownOn(table, "betQuickButton0").object != nullptr;
    return (open == (what == "keypadOpen") && quickShown != open) ||
           why(std::string("the keypad ") + (open ? "shows" : "is hidden") + " and the quick buttons " +
               (quickShown ? "show" : "are hidden"));
  }
  // The keypad over a bet of the hero's own, as it shows its first amount.
  if (what == "keypadRecord" && !m_keypadSaved && keypad != kHidden && m_turn.roundBet > 0) {
    const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(table, kKeypad);
    if (shown.stage != nullptr) {
      m_keypadSaved =
          !CX11ClientRun::SavePng("dealer_cash_table_keypad.png", m_run.ReadWindow(shown.stage->GetWindow())).empty();
    }
  }
  if (what == "keypadRecord") {
    m_totals = {keypad == kHidden ? -1 : std::max<int64_t>(CentsOf(keypad), 0)};
    return true;
  }
  if (what == "keypadGrew" || what == "keypadFell" || what == "grew" || what == "fell") {
    const bool onKeypad = what.rfind("keypad", 0) == 0;
    const int64_t now = onKeypad ? CentsOf(keypad) : total;
    const bool grew = what == "grew" || what == "keypadGrew";
    if (grew ? now <= m_totals.back() : now >= m_totals.back()) {
      return why("the amount " + std::to_string(now) + " after " + std::to_string(m_totals.back()));
    }
    m_totals.push_back(now);
    return true;
  }
  if (what == "keypadSubmit") {
    // OK takes no amount under the turn's least total; the entry clamps what is over its most.
    const CX11ClientRun::SShown submit = CX11ClientRun::FindShownOn(table, Keypad("Submit"));
    if (submit.object == nullptr) return why("the keypad has no OK");
    submit.stage->GetStageObject().Lock();
    const bool enabled = submit.object->IsEnabled();
    submit.stage->GetStageObject().Unlock();
    const int64_t amount = m_totals.back();
    if (enabled != (amount >= minimum)) {
      return why(std::string("OK is ") + (enabled ? "enabled" : "disabled") + " at " + std::to_string(amount) +
                 " with a bet of " + std::to_string(m_turn.roundBet) + " for " + std::to_string(m_turn.minimum) +
                 " to " + std::to_string(m_turn.maximum));
    }
    // And it looks so: its label is white only while it takes the amount.
    platform::SRect rect{};
    if (!m_run.ClientRectOfObject(submit.stage, submit.object, rect)) return why("OK is not laid out");
    const int32_t white =
        CountNear(m_run.ReadWindow(submit.stage->GetWindow()), 0xFF, 0xFF, 0xFF, kLabelTolerance, rect);
    return (white > 0) == enabled || why("OK's label shows " + std::to_string(white) + " white pixels");
  }
  if (what == "keypadTaken") {
    const int64_t expected = Clamped(m_totals.back());
    return (keypad == kHidden && total == expected) ||
           why("the keypad's " + std::to_string(m_totals.back()) + " gives the entry " + std::to_string(total) +
               ", not " + std::to_string(expected));
  }
  if (what.rfind("box:", 0) == 0) {
    const CX11ClientRun::SShown box = CX11ClientRun::FindShownOn(table, "betValueInput");
    const std::string text = TextOf(box.stage, box.object);
    m_shown = CentsOf(what.substr(4));
    return text == what.substr(4) || why("the amount box shows \"" + text + "\" after typing " + what.substr(4));
  }
  if (what == "quick") {
    if (total == m_turn.maximum + m_turn.roundBet) return true;
    for (const int64_t preset : m_turn.presets) {
      if (total == Clamped(preset + m_turn.roundBet)) return true;
    }
    // Before the flop the buttons raise to two, three or four big blinds.
    for (const int64_t blinds : {2, 3, 4}) {
      if (total == Clamped(blinds * m_turn.bigBlind)) return true;
    }
    return why("the entry shows " + std::to_string(total) + ", none of the presets");
  }
  if (what == "record") {
    m_totals = {total};
    return total >= 0;
  }
  return why("no check " + what);
}

std::string CBetAmountEntry::Progress() const {
  std::string at = NameOf(m_way) + std::string(" at step ") + std::to_string(m_next);
  if (m_next < m_actions.size()) at += " (" + m_actions[m_next].text + ")";
  return at + "; the entry shows " + std::to_string(m_lastTotal) + ", the keypad " + m_keypadText +
         (m_waiting.empty() ? "" : "; " + m_waiting);
}

bool CBetAmountEntry::ShowsTheKnobAt(libvint::IGameModule& table, double share) {
  const CX11ClientRun::SShown slider = CX11ClientRun::FindShownOn(table, "tableBetSlider");
  platform::SRect rect{};
  if (slider.object == nullptr || !m_run.ClientRectOfObject(slider.stage, slider.object, rect)) {
    m_waiting = "the slider does not show";
    return false;
  }
  // The track fills from its left end up to the knob, on the track's middle row.
  const platform::gpu::SRgbaImage picture = m_run.ReadWindow(slider.stage->GetWindow());
  const int32_t row = (rect.top + rect.bottom) / 2;
  const int32_t filled = CountNear(picture, kFill[0], kFill[1], kFill[2], 12, {rect.left, row, rect.right, row + 1});
  const double expected = (rect.right - rect.left) * (1 - kKnobShare) * share;
  if (std::abs(filled - expected) > kFillTolerance) {
    m_waiting = "the track shows " + std::to_string(filled) + " filled pixels, the knob's place gives " +
                std::to_string(expected);
    return false;
  }
  if (!m_pictureSaved) m_pictureSaved = !CX11ClientRun::SavePng("dealer_cash_table_slider_drag.png", picture).empty();
  return true;
}

CBetAmountEntry::EState CBetAmountEntry::Fail(const std::string& why) {
  m_failure = NameOf(m_way) + std::string(": ") + why;
  return EState::kFailed;
}

int64_t CBetAmountEntry::EntryTotal(libvint::IGameModule& table) const {
  const CX11ClientRun::SShown box = CX11ClientRun::FindShownOn(table, "betValueInput");
  return CentsOf(TextOf(box.stage, box.object));
}

std::string CBetAmountEntry::KeypadText(libvint::IGameModule& table) const {
  const CX11ClientRun::SShown text = CX11ClientRun::FindShownOn(table, std::string(kKeypad) + "TextBetValue");
  return TextOf(text.stage, text.object);
}

int64_t CBetAmountEntry::Clamped(int64_t total) const {
  return std::clamp(total, m_turn.minimum + m_turn.roundBet, m_turn.maximum + m_turn.roundBet);
}

int64_t CBetAmountEntry::Target(int32_t variant) const {
  // An eighth, a quarter or three eighths into the range, in whole tens of cents.
  const int64_t share = (m_turn.maximum - m_turn.minimum) * (variant % 3 + 1) / 8;
  const int64_t total = m_turn.minimum + m_turn.roundBet + share;
  return std::max(total - total % 10, m_turn.minimum + m_turn.roundBet);
}
