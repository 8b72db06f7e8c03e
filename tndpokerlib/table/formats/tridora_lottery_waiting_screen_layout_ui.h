#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/table/formats/itridora_lottery_waiting_screen_layout_ui.h"

namespace libvint {
class CDisplayObject;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerDBSNGQueuesTable;

// The jackpot table's waiting-queue panel on its UI-layout stage, above the
// lottery's waiting screen: the status line "jpsngWaitingQueueText" and the
// group "jpsngLotteryGameTypeStakeInfo" with the queue's game type
// ("jpsngLotteryTextGameTypeInfo") and stake ("jpsngLotteryTextGameStakeInfo").
// Owned (shared) by its table, which drives it on the table window's message
// thread; every change is made under the stage lock. Handles no message.
class CTridoraLotteryWaitingScreenLayoutUI : public ITridoraLotteryWaitingScreenLayoutUI {
 public:
  // Takes the data store's sit-and-go queues table, when there is one.
  CTridoraLotteryWaitingScreenLayoutUI();
  ~CTridoraLotteryWaitingScreenLayoutUI() override = default;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool visible) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void SetStatusText(const TTndString<char>& text) override;
  void SetQueue(int32_t queueId) override;

  const TTndString<char>& GetGameTypeText() const { return m_gameTypeText; }
  const TTndString<char>& GetStakeText() const { return m_stakeText; }

 private:
  struct SLayout {
    std::weak_ptr<libvint::CDisplayObject> status;
    std::weak_ptr<libvint::CDisplayObject> stakeInfo;
    std::weak_ptr<libvint::CDisplayObject> gameType;
    std::weak_ptr<libvint::CDisplayObject> stake;
  };

  void BuildLayout(libvint::IStage* stage);
  void ApplyVisibility(bool visible);
  static libvint::ITextField* TextOf(const std::weak_ptr<libvint::CDisplayObject>& object);

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
  TTndString<char> m_statusText;
  TTndString<char> m_gameTypeText;
  TTndString<char> m_stakeText;
  int32_t m_queueId = 0;
  ITndPokerDBSNGQueuesTable* m_queuesTable = nullptr;
};

}  // namespace tndpokerlib
