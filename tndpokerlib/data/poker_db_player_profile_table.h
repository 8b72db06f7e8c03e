#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The player profile, fed by the "getplayerprofile", "createidentity",
// "setidentity", "setbackground" and "changeavatar" replies. The profile
// array is read by position; short or malformed arrays read as defaults.
// Messages are posted after the lock is released.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBPlayerProfileTable : public ITndPokerDBPlayerProfileTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  static constexpr int32_t kDefaultAvatarId = 500;
  static constexpr int32_t kDefaultBackgroundId = 13;

  // `sendGetPlayerProfile` asks the server for the profile again.
  CTndPokerDBPlayerProfileTable(ITndNetMessagePoster* poster, std::function<bool()> sendGetPlayerProfile);

  int32_t GetAvatarId() override;
  TTndString<char> GetAlias() override;
  int32_t GetBackgroundId() override;
  std::vector<__SPlayerIdentityRecord__> GetIdentities() override;
  std::vector<int32_t> GetBackgroundIds() override { return List(m_backgroundIds[0]); }
  std::vector<int32_t> GetLockedBackgroundIds() override { return List(m_backgroundIds[1]); }
  std::vector<int32_t> GetNewBackgroundIds() override { return List(m_backgroundIds[2]); }
  std::vector<int32_t> GetAvatarIds() override { return List(m_avatarIds[0]); }
  std::vector<int32_t> GetLockedAvatarIds() override { return List(m_avatarIds[1]); }
  std::vector<int32_t> GetNewAvatarIds() override { return List(m_avatarIds[2]); }
  std::vector<int32_t> GetAvatarIdsList4() override { return List(m_avatarIds[3]); }
  uint32_t GetIdentityCount() override;
  std::vector<__SPreviousPlayerIdentityRecord__> GetPreviousIdentities() override;
  uint64_t GetIdentityCreationsLeft() override;
  uint64_t GetIdentityCreationBlockedUntil() override;

  // Back to the defaults; the two identity-creation members stay.
  void Clear();
  // `action` is the reply's first tag; other actions are ignored.
  void ApplyProfileReply(const CTndVariant& payload, const char* action);
  void SetChangeMessageIds(uint32_t changed, int32_t creationFailed);

 private:
  std::vector<int32_t> List(const std::vector<int32_t>& list);
  bool ApplyProfile(const CTndVariant& profile);
  void ApplyCreateIdentity(const CTndVariant& payload);
  bool ApplySetIdentity(const CTndVariant& payload);
  bool ApplyChangeAvatar(const CTndVariant& payload);
  void PostChanged();

  ITndNetMessagePoster* m_poster;
  std::function<bool()> m_sendGetPlayerProfile;
  std::recursive_mutex m_mutex;
  int32_t m_avatarId = kDefaultAvatarId;
  TTndString<char> m_alias;
  int32_t m_backgroundId = kDefaultBackgroundId;
  std::vector<__SPlayerIdentityRecord__> m_identities;
  std::vector<int32_t> m_backgroundIds[3];
  std::vector<int32_t> m_avatarIds[4];
  std::vector<__SPreviousPlayerIdentityRecord__> m_previousIdentities;
  uint64_t m_identityCreationsLeft = 0;
  uint64_t m_identityCreationBlockedUntil = 0;
  uint32_t m_changeMessageId = 0;
  int32_t m_creationFailedMessageId = 0;
};

}  // namespace tndpokerlib
