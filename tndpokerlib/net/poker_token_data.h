#pragma once

#include <mutex>

#include "foundation/object.h"
#include "tndpokerlib/net/ipoker_token_data.h"

namespace tndpokerlib {

// The session table: holds the platform login's reply and answers the
// session's accessors under its own mutex. The data store fills it from the
// login reply (108998, 109003) on its message thread and empties it at
// disconnection; any thread reads it. Reading it sets the server clock
// offset from the reply's "servertime" (UTC seconds).
//   auto session = std::make_shared<CTndPokerTokenData>();
//   session->Parse(reply);
//   TTndString<char> status = session->ResolveAddress("statusjid");
class CTndPokerTokenData : public ITndPokerTokenData {
 public:
  // Replaces the session by the reply's record; a reply that is not a map
  // clears it and gives false.
  bool Parse(const CTndVariant& reply);
  void Clear();
  bool IsValid() const { return IsTokenValid(); }

  TTndString<char> GetPlayerId() const override;
  TTndString<char> GetSessionToken() const override;
  TTndString<char> GetJurisdiction() const override;
  TTndString<char> GetCountry() const override;
  CTndVariant GetPromoEligibility() const override;
  CTndObject GetTokenData() const override;
  bool GetValuePtr(const TTndString<char>& key, const CTndVariant** value) const override;
  bool GetTokenValue(const TTndString<char>& key, CTndVariant& value) const override;
  TTndString<char> GetString(const TTndString<char>& key) const override;
  bool GetBool(const TTndString<char>& key) const override;
  CTndVariant GetLeaderboardsData() const override;
  CTndVariant GetSpecialMissions() const override;
  int32_t GetLoyaltyProgramme() const override;
  bool IsTridoraEnabled() const override;
  uint32_t GetMaxIdentities() const override;
  TTndString<char> ResolveAddress(const TTndString<char>& key) const override;
  bool IsServerAddress(const TTndString<char>& address) const override;
  bool GetXmppAccount(bool monitor, SXmppAccount& account) const override;
  bool HasSession() const override;
  bool IsTokenValid() const override;

 private:
  // With m_mutex held.
  const CTndVariant* Find(const char* key) const;
  const CTndVariant* FindTokenValue(const TTndString<char>& key) const;
  TTndString<char> TextOf(const char* key) const;
  TTndString<char> AccountText(const char* account, const char* key) const;

  mutable std::mutex m_mutex;
  CTndVariant m_reply;
};

}  // namespace tndpokerlib
