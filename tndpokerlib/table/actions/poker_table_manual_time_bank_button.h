#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class CTween;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerTable;

// The button with which the hero asks for extra thinking time ("manualtb" to
// the hand address), with a badge and a countdown while the time bank runs.
// With the user setting "automaticTimebank" on it presses itself once the
// hero's turn has 1200 ms or less left, checked on the root's 200 ms timer.
// Parts on the stage: the root ("manualTimebankContainer") and the prefix
// "manualTimebankContainer" + "TimerText", "TimerBadge", "ButtonImage",
// "Button". Made shared by its table and driven by the action controls; runs
// on the table window's message thread, its fade completion on the render
// thread, every change under the stage lock.
class CTndPokerTableManualTimeBankButton : public libvint::IWindowMessageCallback,
                                           public ITndAppCommonUIView,
                                           public std::enable_shared_from_this<CTndPokerTableManualTimeBankButton> {
 public:
  static constexpr const char* kPartPrefix = "manualTimebankContainer";
  static constexpr int32_t kFadeMs = 300;
  static constexpr int32_t kCountdownTickMs = 500;
  static constexpr int32_t kAutomaticCheckMs = 200;
  // The automatic request fires at or below this much of the turn left...
  static constexpr int64_t kAutomaticThresholdMs = 1200;
  // ...but not once the turn is this much over.
  static constexpr int64_t kAutomaticLateLimitMs = -1000;

  explicit CTndPokerTableManualTimeBankButton(ITndPokerTable* table);
  ~CTndPokerTableManualTimeBankButton() override;

  // Timers of the countdown text and the root and clicks on the button (or
  // its image) answer 0; 108694 with "automaticTimebank" re-arms or stops
  // the automatic check while shown and, a broadcast, answers -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // The length of the running time bank; 0 hides the button.
  virtual void SetTimeBankSeconds(int32_t seconds);
  virtual void UpdateTimeBankTimer();
  virtual void OnHideFinished(const CTndVariant& ignored);
  // The root's definition entry "%dp%dc" (seats, hole cards), else "%dp",
  // else "%dc", applied to the root.
  virtual void ApplyLayout(int32_t holeCards, int32_t seats);
  virtual void BindStage(libvint::IStage* stage);
  // Sends "manualtb" for the current hand and action; the button stays
  // disabled when it was sent.
  virtual void RequestTimeBank();
  virtual void UpdateAutomaticTimeBank(bool stop);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The juggler the fades run on; null (the default) means the stage window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }
  int32_t GetTimeBankSeconds() const { return m_timeBankSeconds; }
  libvint::CDisplayObject* GetRoot() const;
  libvint::CTextField* GetTimerText() const;
  libvint::CDisplayObject* GetBadge() const;
  libvint::CDisplayObject* GetButton() const;
  libvint::CDisplayObject* GetButtonImage() const;

 private:
  struct SElements {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CTextField> timerText;
    std::weak_ptr<libvint::CDisplayObject> badge;
    std::weak_ptr<libvint::CDisplayObject> buttonImage;
    std::weak_ptr<libvint::CDisplayObject> button;
  };

  bool HasElements() const;
  void DropFadeTween();
  void StartFade(bool in);
  // The milliseconds left of the hero's turn; false without a timed turn.
  bool HeroTurnLeftMs(int64_t& leftMs) const;
  bool IsAutomaticOn() const;
  void ApplyCurrentLayout();
  void StartCountdownTimer();
  libvint::IJuggler* Juggler() const;

  ITndPokerTable* m_table;
  // The window owns the stage; the fade can end after it is gone.
  CTndStageReference m_stage;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_timeBankSeconds = 0;
  std::shared_ptr<libvint::CTween> m_fadeTween;
  bool m_orientationChanging = false;
  int64_t m_startTimeNs = 0;
  std::map<libvint::IStage*, SElements> m_elementsByStage;
  SElements* m_elements = nullptr;
  ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

}  // namespace tndpokerlib
