#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_routes.h"

namespace tndpokerlib {

class CTndPokerTableBase;

// The table's server messages that are no game state: the replies to its
// commands (hello, leave, sit out and in, the sit-and-go queue) and the
// server's notices, each applied by the route its tag and sub-tag declare,
// so a message is looked up once. Owned by its table; runs on the table's
// window message thread under the module mutex.
class CTndTableServerReplies {
 public:
  explicit CTndTableServerReplies(CTndPokerTableBase& table);
  ~CTndTableServerReplies();
  CTndTableServerReplies(const CTndTableServerReplies&) = delete;
  CTndTableServerReplies& operator=(const CTndTableServerReplies&) = delete;

  // The table's OnServerMessage: 1 when the reply was the table's.
  int32_t Apply(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& status,
                const TTndString<char>& from);
  bool OnTableMessage(const CTndObject& message, const TTndString<char>& tag, const TTndString<char>& tag1);
  bool OnServerNotification(const CTndVariant& payload, const TTndString<char>& kind);
  bool SubscribeSngDetailsOnce(uint64_t tournamentId);
  uint64_t GetSngTournamentId() const;
  void OnBonusTimePlayAnother();
  void RestartBonusTimeCall();
  std::function<void(const CTndVariant&)> MakeBonusTimeCallback();

 private:
  void AnswerHello(const CTndVariant& payload, const TTndString<char>& status, const TTndString<char>& from);
  void OnLeave(const CTndVariant& payload);
  void OnTournamentEnd(const TTndString<char>& code, const TTndString<char>& textId,
                       const std::vector<TTndString<char>>& args);
  void OnQueueRefused(const CTndVariant& payload);
  void OnSitOutTime(const CTndVariant& payload);
  // A notice of this table's id.
  bool IsOwnTable(const CTndVariant& payload) const;
  // 1 when the prize drop was this table's, shown or not for this player.
  int32_t OnPrizeDrop(const CTndVariant& payload);
  void OnLaunchPromoDrop(const CTndVariant& payload);
  bool IsExcludedPlayer(const CTndVariant& record);

  CTndPokerTableBase& m_table;
  CTndDataStoreRoutes m_routes;
  // The answer and the sender of the message Apply runs the route of.
  int32_t m_answer = 0;
  const TTndString<char>* m_from = nullptr;
  uint64_t m_subscribedTournamentId = 0;
  uint64_t m_lastSngTournamentId = 0;
  TTndString<char> m_bonusPlayAnotherTextId;
  std::vector<TTndString<char>> m_bonusPlayAnotherArguments;
};

}  // namespace tndpokerlib
