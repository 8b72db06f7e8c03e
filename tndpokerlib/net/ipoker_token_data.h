#pragma once

#include <cstdint>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/xmpp_account.h"

namespace tndpokerlib {

// The data-store table GUID the session is found by.
inline constexpr const char* kPokerTokenDataTableGuid = "ce8d62ae-f579-4adf-94a9-5b252234ac3c";

// The session after the platform login: player id, session token, XMPP
// accounts, component addresses and the server's per-player data. Every
// operation may be called on any thread; values are returned as copies, so
// that a new login never changes what a caller holds.
class ITndPokerTokenData {
 public:
  virtual ~ITndPokerTokenData() = default;

  // "xmpp"."username"; empty before login.
  virtual TTndString<char> GetPlayerId() const = 0;
  TTndString<char> GetXmppUserName() const { return GetPlayerId(); }
  // "xmpp"."password", the session token; never log it.
  virtual TTndString<char> GetSessionToken() const = 0;
  TTndString<char> GetXmppPassword() const { return GetSessionToken(); }
  // The top-level "jurisdiction" and "country" texts; empty when absent.
  virtual TTndString<char> GetJurisdiction() const = 0;
  virtual TTndString<char> GetCountry() const = 0;
  // "promoeligibility"; empty when absent.
  virtual CTndVariant GetPromoEligibility() const = 0;
  // Every entry of "tokendata".
  virtual CTndObject GetTokenData() const = 0;
  // The stored element under the key of "tokendata"; it stays valid while the
  // caller keeps the session from changing (a new Parse or Clear may end it).
  // False when absent.
  virtual bool GetValuePtr(const TTndString<char>& key, const CTndVariant** value) const = 0;
  // A copy of the "tokendata" value under the key; false when absent.
  virtual bool GetTokenValue(const TTndString<char>& key, CTndVariant& value) const = 0;
  // The "tokendata" value as text (empty when absent or not a string) and as
  // bool (false when absent).
  virtual TTndString<char> GetString(const TTndString<char>& key) const = 0;
  virtual bool GetBool(const TTndString<char>& key) const = 0;
  // "leaderboards" and "specialmissions"; empty values when absent.
  virtual CTndVariant GetLeaderboardsData() const = 0;
  virtual CTndVariant GetSpecialMissions() const = 0;
  // 2 for "loyalty" "newloyalty", 1 for "challenges", else 0.
  virtual int32_t GetLoyaltyProgramme() const = 0;
  int32_t GetLoyaltyProgram() const { return GetLoyaltyProgramme(); }
  // "tridora" as bool; true when absent.
  virtual bool IsTridoraEnabled() const = 0;
  // "maxidentities"; 0 when absent.
  virtual uint32_t GetMaxIdentities() const = 0;
  // The address the login reply gave for a component key ("statusjid" ...),
  // or the key itself when it gave none.
  virtual TTndString<char> ResolveAddress(const TTndString<char>& key) const = 0;
  // Whether the sender's address lies in the domain of one of the session's
  // component addresses, so that its messages may be taken as the server's.
  virtual bool IsServerAddress(const TTndString<char>& address) const = 0;
  // The master ("xmpp") or monitor ("xmppmonitor") account; false when the
  // session has none (no user name or no password).
  virtual bool GetXmppAccount(bool monitor, SXmppAccount& account) const = 0;
  // The table holds the data of a login (anything parsed).
  virtual bool HasSession() const = 0;
  // A login reply was parsed and carries no "errorcode".
  virtual bool IsTokenValid() const = 0;
};

}  // namespace tndpokerlib
