#pragma once

#include <cstdint>
#include <memory>

#include "tndpokerlib/table/seats/poker_table_player_equity_box.h"

namespace libvint {
class CTween;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {

// A fast cash seat's all-in equity as a bar: the clip group's
// "clipAreaRight" follows 1 - equity / 100, animated linearly from one value
// to the next over "timeTweenEquityChange" ms, after which the fill takes
// the colour of the seat's leader key (process-wide "colors", the first
// configuration applied wins). The first value of a hand is set at once.
// Owned by its fast cash seat view, which places it, hands it the seat's
// state and shows it; runs on the table window's message thread under the
// seat's stage lock; the tween ends on the render thread and takes the lock.
class CLumora20TablePlayerEquityBoxCtrl : public CTndPokerTablePlayerEquityBox {
 public:
  static constexpr int64_t kDefaultChangeMs = 300;
  static constexpr uint32_t kNoLeaderColor = 0x333333;

  explicit CLumora20TablePlayerEquityBoxCtrl(ITndPokerTable* table);
  ~CLumora20TablePlayerEquityBoxCtrl() override;

  // The bar has no text to size.
  void SetScale(float) override {}
  void Refresh() override;

  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;

  // The bar animation's duration for a "timeTweenEquityChange" value (null
  // when absent): a number or numeric text of at least 16 ms as it is, less
  // or no number one frame at the frame rate (30 when it is not above 0).
  static int64_t ReadChangeTime(const CTndVariant* value, int32_t frameRate, int64_t current);
  // The opaque colour of a leader key; kNoLeaderColor without an entry.
  static uint32_t LeaderColor(int32_t key);
  // Forgets the process-wide leader colours (tests only).
  static void ResetLeaderColorsForTests();

  // Test seam: the juggler the bar animates on in place of its window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }
  float GetLastEquity() const { return m_lastEquity; }
  int64_t GetChangeTime() const { return m_changeMs; }
  std::shared_ptr<libvint::CDisplayObject> GetClipGroup() const;
  std::shared_ptr<libvint::CDisplayObject> GetFill() const;

  // The names the fast format's own description gives these operations.
  void UpdateEquity() { Refresh(); }

 protected:
  struct SBarParts : SParts {
    std::shared_ptr<libvint::CDisplayObject> clipGroup;
    std::shared_ptr<libvint::CDisplayObject> fill;
  };

  std::unique_ptr<SParts> CreatePartsRecord() override { return std::make_unique<SBarParts>(); }
  void OnLayoutBuilt(SParts& parts, const CTndVariant* patterns) override;
  void ApplyConfig(const CTndVariant& config) override;

  // The piece's names of the hooks above.
  std::unique_ptr<SParts> CreateBoxParts() { return CreatePartsRecord(); }
  void BindBarParts(SParts& parts, const CTndVariant* patterns) { OnLayoutBuilt(parts, patterns); }

 private:
  SBarParts* Bar() const;
  libvint::IJuggler* Juggler() const;
  void FinishTween();
  void ReleaseTween();

  float m_lastEquity = -1.0f;
  int64_t m_changeMs = kDefaultChangeMs;
  std::shared_ptr<libvint::CTween> m_tween;
  libvint::IJuggler* m_juggler = nullptr;
};

}  // namespace tndpokerlib
