#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_geometry.h"
#include "tests/app/e2e/step_deadline.h"

class CX11ClientRun;

namespace libvint {
class IGameModule;
}  // namespace libvint

// Sets the amount of the hero's bet or raise at a dealer's table as a player
// does, one of the ways the bet entry offers, by XTest input on the table's
// window, and checks on the way that the entry shows what that way gives.
// Made by the test, stepped once a frame on its step (the main thread) from
// Start until it is done.
class CBetAmountEntry {
 public:
  enum class EWay {
    kDefault,       // the entry as the turn shows it
    kSliderDrag,    // the knob dragged along the track
    kKeypadDigits,  // the keypad's digits, point and delete, then OK
    kKeypadSteps,   // the keypad opened and closed, opened again, an amount under the least, + twice, - once, OK
    kAmountBox,     // the amount typed into the box, sent by Return
    kQuickButton,   // a pot-fraction button
    kPlusMinus,     // the entry's + and - buttons
    kMinimum,       // a pot-fraction button, then Min
  };
  // The hero's turn as the dealer offers it, in cents: what the hero may add
  // (minimum and maximum), his bet already in front of him, the big blind,
  // the presets.
  struct STurn {
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t roundBet = 0;
    int64_t bigBlind = 0;
    std::vector<int64_t> presets;
  };
  enum class EState { kBusy, kReady, kSent, kFailed };

  explicit CBetAmountEntry(CX11ClientRun& run) : m_run(run) {}

  // A new turn's amount set the given way; `variant` picks among a way's
  // spots (a slider spot, a quick button, a typed amount).
  void Start(EWay way, const STurn& turn, int32_t variant);
  // kReady: the amount is set, the Bet or Raise button is to be clicked;
  // kSent: the way sent the bet itself; kFailed: see Failure.
  EState Step(libvint::IGameModule& table);
  // The total the entry showed once the amount was set, in cents.
  int64_t Shown() const { return m_shown; }
  const std::string& Failure() const { return m_failure; }
  // Where the way has got to, for a test that gives up on it.
  std::string Progress() const;
  static const char* NameOf(EWay way);

 private:
  struct SAction {
    enum EKind { kClick, kType, kKey, kPress, kMove, kRelease, kCheck } kind;
    std::string text;
  };

  void Plan(int32_t variant);
  void PlanKeypadEntry(const std::string& typed);
  bool Do(libvint::IGameModule& table, const SAction& action);
  bool DragPoint(libvint::IGameModule& table, const std::string& at, platform::SPoint& point);
  bool Check(libvint::IGameModule& table, const std::string& what);
  // Whether the window shows the slider's knob at that share of its travel.
  bool ShowsTheKnobAt(libvint::IGameModule& table, double share);
  EState Fail(const std::string& why);
  int64_t EntryTotal(libvint::IGameModule& table) const;
  std::string KeypadText(libvint::IGameModule& table) const;
  int64_t Clamped(int64_t total) const;
  int64_t Target(int32_t variant) const;

  CX11ClientRun& m_run;
  EWay m_way = EWay::kDefault;
  STurn m_turn;
  std::vector<SAction> m_actions;
  size_t m_next = 0;
  // The guard of the whole entry against a hang.
  e2etest::CStepDeadline m_deadline;
  // Frames of the table's window still to show before what follows an input.
  int32_t m_framesToShow = 0;
  int64_t m_lastTotal = -2;
  std::vector<int64_t> m_totals;
  platform::SPoint m_pressedAt{};
  platform::SPoint m_knob{};
  float m_spot = 0;
  std::string m_keypadText;
  int64_t m_shown = -1;
  bool m_sends = false;
  // The first drag's picture and the first keypad's over a bet of the
  // hero's own are kept beside the test program.
  bool m_pictureSaved = false;
  bool m_keypadSaved = false;
  std::string m_failure;
  // What the check being waited for has not seen yet.
  std::string m_waiting;
};
