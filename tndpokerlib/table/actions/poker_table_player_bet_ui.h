#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEditBox;
class CEventListener;
class CLangLocalizer;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTablePlayerActionUI;
class ITndBetSlider;
class ITndPokerTable;
class ITndStepsBetSlider;

// The amount part of the hero's action panel: the amount of the next bet or
// raise, changed with a bet slider, minus, plus and reset buttons, the wheel,
// quick-bet buttons and a typed value, within the range of the turn. The
// value is what the hero adds; the hero's bet of this round is added for
// display. Return in its edit box bets (109201). Parts, under the root named
// like its container: "tableBetSlider", "betButtonMinus", "betButtonPlus",
// "betButtonReset", "betQuickButton%d", "betValueInput"; the root's tag
// "supported" (true when absent). Owned by the panel, which offers it every
// window message first; runs on the table window's message thread and
// changes display objects under the stage lock.
class CTndPokerTablePlayerBetUI : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr uint32_t kButtonDown = 513;
  static constexpr uint32_t kWheel = 522;

  CTndPokerTablePlayerBetUI(ITndPokerTable* table, CTndPokerTablePlayerActionUI* panel);
  ~CTndPokerTablePlayerBetUI() override;

  // 0 for a press on one of its buttons and for Return and focus in its edit
  // box; the wheel and 109206 are handled and passed on (-1).
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // A step below 1 counts as 1 and a maximum below the minimum as the
  // minimum, so that a turn's range always reaches the slider.
  virtual void SetRange(int64_t minimum, int64_t maximum, int64_t roundBet, int64_t step);
  virtual void SetQuickBet(uint32_t index, int64_t amount, const TTndString<char>& label);
  // Back to 0 and hidden, forgetting a typed value.
  virtual void Dismiss();
  virtual bool WasEdited() const { return m_edited; }
  virtual int64_t GetValue() const;
  virtual int64_t GetMax() const;
  virtual int64_t GetMin() const;
  // Clamped into the range.
  virtual void SetValue(int64_t amount);
  // Takes the edit box's text as the value; true when it lay within the
  // range (without an edit box, always), false when the text was empty or
  // the amount had to be clamped.
  virtual bool ApplyTypedAmount();
  // The root's "supported" flag on that stage; false for a stage not bound.
  virtual bool IsSupportedOn(libvint::IStage* stage) const;
  virtual void SetCreateParams(const CTndVariant& params) { m_createParams.DeepCopyFrom(params); }
  virtual void OnSliderChanged(libvint::IEvent* event);
  virtual void OnEditTextChanged(libvint::IEvent* event);
  virtual void OnEditFocusLost(libvint::IEvent* event);
  // The amount into the edit box (unless it has the focus and `force` is
  // false), else into the panel's amount label.
  virtual void UpdateAmountText(bool force);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const std::vector<int64_t>& GetQuickAmounts() const { return m_quickAmounts; }
  int64_t GetRoundBet() const { return m_roundBet; }
  int64_t GetStep() const { return m_step; }
  libvint::CEditBox* GetEditBox() const;
  ITndBetSlider* GetSlider() const;

 protected:
  struct SBetControls {
    virtual ~SBetControls() = default;
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CDisplayObject> slider;
    std::weak_ptr<libvint::CDisplayObject> minus;
    std::weak_ptr<libvint::CDisplayObject> plus;
    std::weak_ptr<libvint::CDisplayObject> reset;
    std::vector<std::weak_ptr<libvint::CDisplayObject>> quickButtons;
    std::weak_ptr<libvint::CEditBox> editBox;
    bool supported = true;
    // The parts were looked up (once, when the root was found).
    bool bound = false;
  };

  virtual std::unique_ptr<SBetControls> NewControls();
  virtual void BindStage(libvint::IStage* stage);
  virtual void BindExtraControls(libvint::IStage* stage, SBetControls& controls);
  // Moves by whole steps; a slider that does not move (a stepped slider
  // steps nothing) is given value ± step instead.
  void StepValue(int32_t steps);
  void PostThroughStage(uint32_t id, const CTndVariant& data);
  bool IsTournament() const;
  bool InBigBlinds() const;

  ITndPokerTable* m_table;
  CTndPokerTablePlayerActionUI* m_panel;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  CTndVariant m_createParams;
  bool m_edited = false;
  std::map<libvint::IStage*, std::unique_ptr<SBetControls>> m_controlsByStage;
  SBetControls* m_controls = nullptr;
  std::vector<int64_t> m_quickAmounts;
  libvint::CLangLocalizer* m_localizer = nullptr;
  std::shared_ptr<libvint::CEventListener> m_sliderListener;
  std::shared_ptr<libvint::CEventListener> m_textListener;
  std::shared_ptr<libvint::CEventListener> m_focusLostListener;
  int64_t m_roundBet = 1;
  int64_t m_minimum = 0;
  int64_t m_maximum = 0;
  int64_t m_step = 0;
  int64_t m_value = 0;

 private:
  ITndStepsBetSlider* GetSteppedSlider() const;
  int32_t OnButtonDown(libvint::IDisplayObject* sender);
  int32_t OnReturnPressed();
  int32_t OnEditFocusGained();
};

}  // namespace tndpokerlib
