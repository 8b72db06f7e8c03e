#include "tndpokerlib/net/poker_token_data.h"

#include <limits>

#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "platform/clock.h"

namespace tndpokerlib {

namespace {

// The domain of an address "node@domain/resource", "domain/resource" or "domain".
TTndString<char> DomainOf(const TTndString<char>& address) {
  size_t start = address.find('@');
  start = start == TTndString<char>::npos ? 0 : start + 1;
  const size_t slash = address.find('/', start);
  TTndString<char> domain =
      address.substr(start, slash == TTndString<char>::npos ? TTndString<char>::npos : slash - start);
  return domain.MakeLower();
}

bool EndsWith(const TTndString<char>& text, const char* suffix) {
  const TTndString<char> tail(suffix);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void SetClockOffsetFrom(const CTndVariant& reply) {
  CTndVariant* serverTime = nullptr;
  if (!reply.TryGet("servertime", &serverTime) || !serverTime->IsNumber()) return;
  const int64_t offset = serverTime->ToInt64() - platform::clock::WallUnixSeconds();
  const int64_t lowest = std::numeric_limits<int32_t>::min();
  const int64_t highest = std::numeric_limits<int32_t>::max();
  TndSetServerClockOffset(static_cast<int32_t>(offset < lowest ? lowest : (offset > highest ? highest : offset)));
}

}  // namespace

bool CTndPokerTokenData::Parse(const CTndVariant& reply) {
  if (reply.GetType() != CTndVariant::TYPE_MAP) {
    Clear();
    return false;
  }
  CTndVariant copy;
  copy.DeepCopyFrom(reply);
  SetClockOffsetFrom(copy);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_reply = std::move(copy);
  return true;
}

void CTndPokerTokenData::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_reply.Clear();
}

TTndString<char> CTndPokerTokenData::GetPlayerId() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return AccountText("xmpp", "username");
}

TTndString<char> CTndPokerTokenData::GetSessionToken() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return AccountText("xmpp", "password");
}

TTndString<char> CTndPokerTokenData::GetJurisdiction() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return TextOf("jurisdiction");
}

TTndString<char> CTndPokerTokenData::GetCountry() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return TextOf("country");
}

CTndVariant CTndPokerTokenData::GetPromoEligibility() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* value = Find("promoeligibility");
  return value ? *value : CTndVariant();
}

CTndObject CTndPokerTokenData::GetTokenData() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  CTndObject record;
  const CTndVariant* tokenData = Find("tokendata");
  if (tokenData != nullptr) record.InsertAll(tokenData->GetMap());
  return record;
}

bool CTndPokerTokenData::GetValuePtr(const TTndString<char>& key, const CTndVariant** value) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* found = FindTokenValue(key);
  if (found == nullptr) return false;
  *value = found;
  return true;
}

bool CTndPokerTokenData::GetTokenValue(const TTndString<char>& key, CTndVariant& value) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* found = FindTokenValue(key);
  if (found == nullptr) return false;
  value.DeepCopyFrom(*found);
  return true;
}

TTndString<char> CTndPokerTokenData::GetString(const TTndString<char>& key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* found = FindTokenValue(key);
  return found ? found->GetStringRef() : TTndString<char>();
}

bool CTndPokerTokenData::GetBool(const TTndString<char>& key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* found = FindTokenValue(key);
  return found != nullptr && found->ToBool();
}

CTndVariant CTndPokerTokenData::GetLeaderboardsData() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* value = Find("leaderboards");
  return value ? *value : CTndVariant();
}

CTndVariant CTndPokerTokenData::GetSpecialMissions() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* value = Find("specialmissions");
  return value ? *value : CTndVariant();
}

int32_t CTndPokerTokenData::GetLoyaltyProgramme() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const TTndString<char> loyalty = TextOf("loyalty");
  if (loyalty == "newloyalty") return 2;
  if (loyalty == "challenges") return 1;
  return 0;
}

bool CTndPokerTokenData::IsTridoraEnabled() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* value = Find("tridora");
  return value == nullptr || value->ToBool();
}

uint32_t CTndPokerTokenData::GetMaxIdentities() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CTndVariant* value = Find("maxidentities");
  if (value == nullptr || !value->IsNumber()) return 0;
  const int64_t count = value->ToInt64();
  if (count < 0) return 0;
  return count > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(count);
}

TTndString<char> CTndPokerTokenData::ResolveAddress(const TTndString<char>& key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const TTndString<char> address = TextOf(key.c_str());
  return address.empty() ? key : address;
}

bool CTndPokerTokenData::IsServerAddress(const TTndString<char>& address) const {
  const TTndString<char> domain = DomainOf(address);
  if (domain.empty()) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& [key, value] : m_reply.GetMap()) {
    if (!EndsWith(key, "jid") || value->GetType() != CTndVariant::TYPE_STRING) continue;
    if (!value->GetStringRef().empty() && DomainOf(value->GetStringRef()) == domain) return true;
  }
  return false;
}

bool CTndPokerTokenData::GetXmppAccount(bool monitor, SXmppAccount& account) const {
  const char* record = monitor ? "xmppmonitor" : "xmpp";
  std::lock_guard<std::mutex> lock(m_mutex);
  SXmppAccount found;
  found.username = AccountText(record, "username");
  found.password = AccountText(record, "password");
  if (found.username.empty() || found.password.empty()) return false;
  // The monitor account logs in to the master's server unless it names its own.
  found.server = AccountText(record, "server");
  if (found.server.empty()) found.server = AccountText("xmpp", "server");
  found.domain = AccountText(record, "domain");
  if (found.domain.empty()) found.domain = AccountText("xmpp", "domain");
  for (const char* source : {record, "xmpp"}) {
    const CTndVariant* accountRecord = Find(source);
    CTndVariant* port = nullptr;
    if (accountRecord == nullptr || !accountRecord->TryGet("port", &port) || !port->IsNumber()) continue;
    found.port = port->ToInt32();
    break;
  }
  if (found.domain.empty() || found.port <= 0 || found.port > 65535) return false;
  account = found;
  return true;
}

bool CTndPokerTokenData::HasSession() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reply.Count() > 0;
}

bool CTndPokerTokenData::IsTokenValid() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reply.Count() > 0 && TextOf("errorcode").empty();
}

const CTndVariant* CTndPokerTokenData::Find(const char* key) const { return TndRecord::MemberPointer(m_reply, key); }

const CTndVariant* CTndPokerTokenData::FindTokenValue(const TTndString<char>& key) const {
  return TndRecord::MemberPointer(Find("tokendata"), key.c_str());
}

TTndString<char> CTndPokerTokenData::TextOf(const char* key) const { return TndRecord::TextOf(Find(key)); }

TTndString<char> CTndPokerTokenData::AccountText(const char* account, const char* key) const {
  return TndRecord::TextOf(TndRecord::MemberPointer(Find(account), key));
}

}  // namespace tndpokerlib
