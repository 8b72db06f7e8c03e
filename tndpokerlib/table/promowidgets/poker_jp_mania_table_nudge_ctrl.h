#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/ipoker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IAnimateable;
class IAnimation;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CDigitalDigitCell;
class CTndPokerSNGQueueRecord;
class IPromotionProviderItemTridoraPromo;
class ITndPokerDBSNGQueuesTable;
class ITndPokerTable;

// The jackpot launch promotion's countdown at a table while its time-based
// mode runs: the jackpot game with its buy-in, the jackpot value and the
// time left in the round on seven-segment digit cells (hhmm from an hour
// up, mmss below), shown from when the promotion says it is due until the
// round ends or the player closes it (then until a round with another end).
// Its parts are the container's name + "ContainerAnimation",
// "ContainerContent", "ButtonClose", "TextJPValue", "TextJPGameName" and
// "CountdownDigit<n>". Posts 110341 when shown, 110342 when hidden. Owned
// (shared) by its table; every call comes on the table window's message
// thread.
class CTndPokerJPManiaTableNudgeCtrl : public ITndAppCommonUIView,
                                       public libvint::IWindowMessageCallback,
                                       public std::enable_shared_from_this<CTndPokerJPManiaTableNudgeCtrl> {
 public:
  // Without an item or a queues table the hub's and the data store's are
  // asked for at each use.
  explicit CTndPokerJPManiaTableNudgeCtrl(ITndPokerTable* table, IPromotionProviderItemTridoraPromo* item = nullptr,
                                          ITndPokerDBSNGQueuesTable* queues = nullptr);
  ~CTndPokerJPManiaTableNudgeCtrl() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  virtual void Bind(libvint::IStage* stage);
  virtual bool ShouldShow();
  virtual bool UpdateData();
  virtual bool UpdateCountdown();
  virtual void UpdateText();

  // The digits' text for that many seconds left (hours clamped to 99).
  static TTndString<char> CountdownText(int64_t remainingSeconds);
  // The jackpot of the round shown, in cents; 0 before UpdateData.
  int64_t GetJackpotValue() const { return m_jackpotValue; }
  bool HasPendingShow() const { return m_pendingShow != nullptr; }
  // The longest delay a delayed show waits.
  static constexpr int64_t kMaxDelayMs = 24LL * 60 * 60 * 1000;

 private:
  struct SRecord {
    std::shared_ptr<libvint::CDisplayObject> container;
    std::shared_ptr<libvint::CDisplayObject> animationObject;
    libvint::IAnimation* animation = nullptr;
    std::shared_ptr<libvint::CDisplayObject> content;
    std::shared_ptr<libvint::CDisplayObject> closeButton;
    std::shared_ptr<libvint::CDisplayObject> valueText;
    std::shared_ptr<libvint::CDisplayObject> gameText;
    std::vector<std::shared_ptr<CDigitalDigitCell>> digits;
  };
  SRecord* Record() const { return m_records.Current(); }
  IPromotionProviderItemTridoraPromo* Item() const;
  ITndPokerDBSNGQueuesTable* Queues() const;
  bool GameOfTable(int32_t& kind, uint64_t& id) const;
  void ScheduleShow(int64_t delaySeconds);
  void PostToOwnWindow(uint32_t id);

  ITndPokerTable* m_table = nullptr;
  TTndString<char> m_baseName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  bool m_created = false;
  bool m_closedByPlayer = false;
  int64_t m_roundEnd = 0;
  std::shared_ptr<CTndPokerSNGQueueRecord> m_queue;
  TTndStageBindings<SRecord> m_records;
  IPromotionProviderItemTridoraPromo* m_item = nullptr;
  ITndPokerDBSNGQueuesTable* m_queues = nullptr;
  std::shared_ptr<libvint::IAnimateable> m_pendingShow;
  // A delayed show posted by the juggler names its arming; a later arming
  // makes an older one stale.
  int32_t m_showGeneration = 0;
  bool m_hoursMode = true;
  int32_t m_savedAnimationTime = 0;
  int64_t m_jackpotValue = 0;
};

}  // namespace tndpokerlib
