#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableBase;
class ITndPokerTableCardsContainer;
class ITndPokerTableSeatView;

// The hand as the table plays it: applies the game-state messages to the
// model and the views, refreshes the table view after them, pings the hand
// address, plays the table's sounds and sends the hero's actions. Owned by its
// table; runs on the table's window message thread under the module mutex,
// the game stage's objects changed under that stage's lock.
class CTndTableHand {
 public:
  explicit CTndTableHand(CTndPokerTableBase& table);
  CTndTableHand(const CTndTableHand&) = delete;
  CTndTableHand& operator=(const CTndTableHand&) = delete;

  void UpdateGameState(const CTndObject& message);
  void RefreshTableView();
  void HighlightWinningCards(ITndPokerTableCardsContainer* container);
  int32_t ShowRabbitHuntCards(const CTndVariant& record, const TTndString<char>& animation);
  void OnDistributeTimer();
  int32_t OnRefreshRequest(const CTndVariant& data);
  void StartHandPing();
  void StopHandPing();
  void SendHandPing();
  bool ShowEmote(const CTndVariant& payload);
  void OnTableUpdate(const CTndVariant& payload);
  void PlayActionSound();
  void PlayTurnAlertSound();
  void PlayActionClip(const TTndString<char>& clip);
  void PlayFastFoldAllInSound(bool plain);
  void SendFold(int32_t hPos, int32_t vPos);
  void SendCheck();
  void SendCall(int64_t amount);
  void SendBet(int64_t amount);
  void OnConnectionStateChanged(int32_t state);
  void SetTableId(uint64_t tableId);
  void SubscribeHud();
  TTndString<char> GetHudGameKey() const;
  bool RememberLastPlayedGame(const TTndString<char>& key, int32_t gameId);
  std::shared_ptr<ITndPokerTableSeatView> SeatView(size_t index) const;

 private:
  libvint::CDisplayObject* TableStageObject() const;
  void ApplyGameStateTail(const CTndObject& message, const TTndString<char>& tag);
  void ScheduleDistribute();

  CTndPokerTableBase& m_table;
  // A refresh of the table view is posted and not yet run.
  bool m_refreshPending = false;
  int32_t m_dealerViewIndex = -1;
  libvint::SPoint m_dealerPosition{};
  int64_t m_potsTotal = 0;
  int32_t m_heroStatus = -1;
  bool m_disableRabbitHunt = false;
};

}  // namespace tndpokerlib
