#pragma once

#include <cstdint>

#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_base.h"

namespace tndpokerlib {

// A pot on the table: the amount it shows grows through AddAmount (the chips
// the seats' movers bring, 109214) up to the target the table set, never
// beyond, and saturating rather than overflowing. Owned by the table; see
// its base for threads.
class CTndPokerTableChipStackPotBase : public CTndPokerTableChipStackBase, public ITndPokerTableChipStackPot {
 public:
  using CTndPokerTableChipStackBase::CTndPokerTableChipStackBase;

  // Target and amount both; nothing when both already show it.
  void SetAmount(int64_t amount) override;
  // The target only: the amount follows through AddAmount.
  void SetTargetAmount(int64_t target) override;
  // A negative delta adds nothing.
  void AddAmount(int64_t delta) override;
  int64_t GetAmount() const override { return CTndPokerTableChipStackBase::GetAmount(); }
  void SetScaleFactor(float scale) override { CTndPokerTableChipStackBase::SetScaleFactor(scale); }
  int64_t GetTargetAmount() const;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override {
    return CTndPokerTableChipStackBase::Create(root, definitions);
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override { return CTndPokerTableChipStackBase::Show(show); }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override {
    CTndPokerTableChipStackBase::SetOrientation(orientation, extra);
  }
  void Resize(int32_t orientation, libvint::IStage* stage) override {
    CTndPokerTableChipStackBase::Resize(orientation, stage);
  }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override {
    return CTndPokerTableChipStackBase::GetRootObject();
  }

  void AddChips(int64_t delta) { AddAmount(delta); }

 protected:
  int64_t m_targetAmount = 0;
};

}  // namespace tndpokerlib
