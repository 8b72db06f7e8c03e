#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kTableHUDServiceGuid = "75804d80-0803-4d11-b647-ffcb372dd8cd";

// The server's statistics of one player at one table; -1: no value given.
struct SHUDPlayerStats {
  uint32_t hands = 0;
  int32_t profileTag = 0;
  float vpip = -1;
  float pfr = -1;
  float xbet = -1;
  float al = -1;
  float threeBet = -1;
  float ats = -1;
  float f3b = -1;
  float cb = -1;
  float fcb = -1;
  float tcb = -1;
  float ftcb = -1;
  float rcb = -1;
  float wsd = -1;
};

// The player's note and profile tag for an opponent.
struct SHUDPlayerNote {
  TTndString<char> note;
  int32_t tag = 0;
};

// The HUD: per open table the statistics of its players, per alias the
// note and tag, and the HUD's display settings. Any thread.
class ITndPokerTableHUDService : public ITndPokerLibService {
 public:
  ~ITndPokerTableHUDService() override = default;

  // 0 off, 1 or 2.
  virtual int32_t GetHUDMode() = 0;
  // 0 and 2 are stored as they are, anything else as 1.
  virtual void SetHUDMode(int32_t mode) = 0;
  virtual bool IsHUDIconShownOnTable() = 0;
  virtual bool IsTableSubscribed(uint64_t tableId) = 0;
  virtual bool SubscribeToTable(uint64_t tableId, const std::vector<TTndString<char>>& aliases,
                                const TTndString<char>& gameType) = 0;
  virtual bool SetMttLobbySubscription(uint64_t tournamentId, bool unsubscribe) = 0;
  virtual bool RequestNotes(const std::vector<TTndString<char>>& aliases) = 0;
  virtual bool GetPlayerStats(uint64_t tableId, const TTndString<char>& alias, bool requestLevel2,
                              SHUDPlayerStats& out) = 0;
  virtual bool GetPlayerNote(const TTndString<char>& alias, bool requestWhenMissing, TTndString<char>& note,
                             int32_t& tag) = 0;
  virtual bool SetPlayerTag(const TTndString<char>& alias, int32_t tag) = 0;
  virtual bool SetPlayerNote(const TTndString<char>& alias, const TTndString<char>& note) = 0;
  virtual uint32_t GetProfileTagColor(int32_t tag) = 0;

  int32_t GetUIMode() { return GetHUDMode(); }
  void SetUIMode(int32_t mode) { SetHUDMode(mode); }
  bool IsTableIconShown() { return IsHUDIconShownOnTable(); }
  bool IsSubscribedToTable(uint64_t tableId) { return IsTableSubscribed(tableId); }
};

}  // namespace tndpokerlib
