#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerTable;

// The digit keypad of the bet entry with keypad: the player types digits and
// one decimal point, or steps the amount by the step, and submits; the
// amount goes to the window as 110319 (the hero's total for the round).
// Showing and hiding post 110317 and 110318. Parts, named after its object:
// "ButtonClose", "ButtonBetDecrease", "ButtonBetIncrease", "ButtonDecimal",
// "ButtonDelete", "ButtonSubmit", "ButtonDigit%d" and "TextBetValue". Owned
// by the bet entry, which hands it the messages it does not take itself;
// runs on the table window's message thread.
class CTndPokerTablePlayerEnterBetCalculatorView : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  explicit CTndPokerTablePlayerEnterBetCalculatorView(ITndPokerTable* table) : m_table(table) {}
  ~CTndPokerTablePlayerEnterBetCalculatorView() override;

  // Clicks (514) on its buttons while shown: 0; everything else -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetRange(int64_t minimum, int64_t maximum, int64_t step);
  virtual int64_t GetAmount() const { return m_amount; }
  virtual void BindStage(libvint::IStage* stage);
  // Not clamped: the bet entry clamps what it receives.
  virtual void SetAmount(int64_t amount);
  virtual void UpdateAmountText();
  virtual void UpdateButtons();
  // The entry as an amount: the bet entry's rules for typed text, raised to
  // the minimum in big-blind display.
  virtual int64_t ParseEntry() const;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Each show starts from an empty entry and amount 0.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const TTndString<char>& GetEntry() const { return m_entry; }

 private:
  struct SKeypadControls {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CDisplayObject> close;
    std::weak_ptr<libvint::CDisplayObject> decrease;
    std::weak_ptr<libvint::CDisplayObject> increase;
    std::weak_ptr<libvint::CDisplayObject> decimal;
    std::weak_ptr<libvint::CDisplayObject> erase;
    std::weak_ptr<libvint::CDisplayObject> submit;
    std::vector<std::weak_ptr<libvint::CDisplayObject>> digits;
    std::weak_ptr<libvint::CTextField> valueText;
    bool bound = false;
  };

  int32_t OnClick(libvint::IDisplayObject* sender);
  // Appends a typed character; refused past the longest entry.
  void Type(char character);
  void SetSteppedAmount(int64_t amount);
  void PostThroughStage(uint32_t id, const CTndVariant& data);
  bool InBigBlinds() const;

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  int64_t m_minimum = 0;
  int64_t m_maximum = 0;
  int64_t m_step = 0;
  int64_t m_amount = 0;
  TTndString<char> m_entry;
  std::map<libvint::IStage*, std::unique_ptr<SKeypadControls>> m_controlsByStage;
  SKeypadControls* m_controls = nullptr;
};

}  // namespace tndpokerlib
