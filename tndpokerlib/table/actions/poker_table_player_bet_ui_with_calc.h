#pragma once

#include <memory>

#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"

namespace tndpokerlib {

class CTndPokerTablePlayerEnterBetCalculatorView;

// The bet entry with a button ("betButtonOpenCalculator") that opens the
// digit keypad on the object the create parameters name
// ("calculatorViewContainerId", "tabelBetUICalculatorView" by default). While
// the keypad shows, minus, plus, reset and the quick bets hide; the amount
// the keypad submits becomes the entry's value. The keypad is made on the
// first press and kept, hidden, for the entry's life.
class CTndPokerTablePlayerBetUIWithCalc : public CTndPokerTablePlayerBetUI {
 public:
  static constexpr uint32_t kClick = 514;

  CTndPokerTablePlayerBetUIWithCalc(ITndPokerTable* table, CTndPokerTablePlayerActionUI* panel);
  ~CTndPokerTablePlayerBetUIWithCalc() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetBetButtonsVisible(bool visible);

  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  CTndPokerTablePlayerEnterBetCalculatorView* GetKeypad() const { return m_keypad.get(); }

 protected:
  struct SCalcControls : SBetControls {
    std::weak_ptr<libvint::CDisplayObject> openCalculator;
  };

  std::unique_ptr<SBetControls> NewControls() override;
  void BindExtraControls(libvint::IStage* stage, SBetControls& controls) override;

 private:
  void OpenKeypad();
  // The object the keypad is built on.
  TTndString<char> KeypadContainer() const;

  std::unique_ptr<CTndPokerTablePlayerEnterBetCalculatorView> m_keypad;
};

}  // namespace tndpokerlib
