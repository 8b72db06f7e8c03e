#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_base.h"

namespace tndpokerlib {

class CTndPokerSoundsManager;

// A seat's bet in front of the player: placed per seat and seat count
// ("chips_pos", "chips_label_side", "chips_label_distance", "collect_pos",
// "chipsTowerHeightLimit"), its plate coloured by the last action from the
// process-wide "action_colors" map, its label popping in. MoveToPots sends
// one mover per pot that has a position; AwardPots brings winnings back.
// Owned by its seat view; see its base for threads.
class CTndPokerTableChipStackPlayer : public CTndPokerTableChipStackBase, public ITndAppCommonUIView {
 public:
  static constexpr int32_t kNoAction = 999;

  explicit CTndPokerTableChipStackPlayer(ITndPokerTable* table);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override {
    return CTndPokerTableChipStackBase::Create(root, definitions);
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override {
    CTndPokerTableChipStackBase::SetOrientation(orientation, extra);
  }
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override {
    return CTndPokerTableChipStackBase::GetRootObject();
  }
  void SetLabel(const TTndString<char>& text) override;
  void UpdateLabel() override;
  // The pot positions of an orientation, kept the first time only.
  virtual void SetPotPositions(int32_t orientation, const std::shared_ptr<const std::vector<libvint::SPoint>>& points);
  // Per orientation: the seat's record, the default record; by seat count.
  virtual void LoadSeatConfig(const std::vector<const CTndVariant*>& seatRecords,
                              const std::vector<const CTndVariant*>& defaultRecords, int32_t seatCount);
  virtual void ApplySeatConfig(int32_t orientation);
  // The sum of the contributions; pots without a position count, unmoved.
  int64_t MoveToPots(const std::vector<int64_t>& contributions, const std::vector<int64_t>& winnings);
  int64_t AwardPots();
  // An uncalled bet going back: chips worth `remainder` fly to the collect
  // point when the stack animates; otherwise the stack empties at once.
  void ReturnToSeat(int64_t remainder);
  void SetActionColor(int32_t action);
  int32_t GetLastAction() const { return m_lastAction; }
  void SetLabelOverride(const TTndString<char>& text, bool on);
  // The plate's colour as last set.
  uint32_t GetPlateColor() const { return m_plateColor; }
  // Mover i; made on first use (the pot index has a position).
  CTndPokerTableChipStackRenderer* GetMover(size_t index);

  // Forgets the process-wide action colours (tests only).
  static void ResetActionColorsForTests();

 private:
  bool MovesAnimate() const;
  void PostPotChips(int32_t pot, int64_t amount);

  int32_t m_lastAction = kNoAction;
  TTndString<char> m_labelOverride;
  bool m_labelOverrideOn = false;
  std::vector<int64_t> m_winnings;
  uint32_t m_plateColor = kDefaultPlateColor | 0xFF000000u;
  CTndPokerSoundsManager* m_sounds = nullptr;
};

}  // namespace tndpokerlib
