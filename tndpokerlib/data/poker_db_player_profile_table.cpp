#include "tndpokerlib/data/poker_db_player_profile_table.h"

#include <cstring>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

using TLock = std::lock_guard<std::recursive_mutex>;

constexpr size_t kProfileElements = 6;

void ReadNumbers(const CTndVariant& array, std::vector<int32_t>& out) {
  for (const TndVariantPtr& number : Elements(array))
    if (number != nullptr) out.push_back(number->ToInt32());
}

__SPlayerIdentityRecord__ ReadIdentity(const CTndVariant& entry) {
  __SPlayerIdentityRecord__ identity;
  identity.alias = Text(Element(entry, 0));
  identity.avatarId = Element(entry, 1).ToInt32();
  return identity;
}

}  // namespace

CTndPokerDBPlayerProfileTable::CTndPokerDBPlayerProfileTable(ITndNetMessagePoster* poster,
                                                             std::function<bool()> sendGetPlayerProfile)
    : m_poster(poster), m_sendGetPlayerProfile(std::move(sendGetPlayerProfile)) {}

int32_t CTndPokerDBPlayerProfileTable::GetAvatarId() {
  TLock lock(m_mutex);
  return m_avatarId;
}

TTndString<char> CTndPokerDBPlayerProfileTable::GetAlias() {
  TLock lock(m_mutex);
  return m_alias;
}

int32_t CTndPokerDBPlayerProfileTable::GetBackgroundId() {
  TLock lock(m_mutex);
  return m_backgroundId;
}

std::vector<__SPlayerIdentityRecord__> CTndPokerDBPlayerProfileTable::GetIdentities() {
  TLock lock(m_mutex);
  return m_identities;
}

uint32_t CTndPokerDBPlayerProfileTable::GetIdentityCount() {
  TLock lock(m_mutex);
  return static_cast<uint32_t>(m_identities.size());
}

std::vector<__SPreviousPlayerIdentityRecord__> CTndPokerDBPlayerProfileTable::GetPreviousIdentities() {
  TLock lock(m_mutex);
  return m_previousIdentities;
}

uint64_t CTndPokerDBPlayerProfileTable::GetIdentityCreationsLeft() {
  TLock lock(m_mutex);
  return m_identityCreationsLeft;
}

uint64_t CTndPokerDBPlayerProfileTable::GetIdentityCreationBlockedUntil() {
  TLock lock(m_mutex);
  return m_identityCreationBlockedUntil;
}

std::vector<int32_t> CTndPokerDBPlayerProfileTable::List(const std::vector<int32_t>& list) {
  TLock lock(m_mutex);
  return list;
}

void CTndPokerDBPlayerProfileTable::Clear() {
  TLock lock(m_mutex);
  m_avatarId = kDefaultAvatarId;
  m_alias.clear();
  m_backgroundId = kDefaultBackgroundId;
  m_identities.clear();
  for (std::vector<int32_t>& list : m_backgroundIds) list.clear();
  for (std::vector<int32_t>& list : m_avatarIds) list.clear();
  m_previousIdentities.clear();
}

void CTndPokerDBPlayerProfileTable::SetChangeMessageIds(uint32_t changed, int32_t creationFailed) {
  m_changeMessageId = changed;
  m_creationFailedMessageId = creationFailed;
}

void CTndPokerDBPlayerProfileTable::ApplyProfileReply(const CTndVariant& payload, const char* action) {
  if (action == nullptr || !IsMap(payload)) return;
  if (std::strcmp(action, "getplayerprofile") == 0) {
    if (payload.HasKey("profile") && ApplyProfile(Member(payload, "profile"))) PostChanged();
  } else if (std::strcmp(action, "createidentity") == 0) {
    ApplyCreateIdentity(payload);
  } else if (std::strcmp(action, "setidentity") == 0) {
    if (ApplySetIdentity(payload)) PostChanged();
  } else if (std::strcmp(action, "setbackground") == 0) {
    if (!payload.HasKey("bg")) return;
    {
      TLock lock(m_mutex);
      m_backgroundId = Member(payload, "bg").ToInt32();
    }
    PostChanged();
  } else if (std::strcmp(action, "changeavatar") == 0) {
    if (ApplyChangeAvatar(payload)) PostChanged();
  }
}

bool CTndPokerDBPlayerProfileTable::ApplyProfile(const CTndVariant& profile) {
  if (Elements(profile).size() < kProfileElements) return false;
  TLock lock(m_mutex);
  Clear();
  const __SPlayerIdentityRecord__ current = ReadIdentity(Element(profile, 0));
  m_alias = current.alias;
  m_avatarId = current.avatarId;
  for (const TndVariantPtr& entry : Elements(Element(profile, 1)))
    if (entry != nullptr) m_identities.push_back(ReadIdentity(*entry));
  m_backgroundId = Element(profile, 3).ToInt32();
  for (size_t list = 0; list < 3; ++list) ReadNumbers(Element(Element(profile, 4), list), m_backgroundIds[list]);
  for (size_t list = 0; list < 4; ++list) ReadNumbers(Element(Element(profile, 5), list), m_avatarIds[list]);
  for (const TndVariantPtr& entry : Elements(Element(profile, 6))) {
    if (entry == nullptr || Elements(*entry).empty()) continue;
    __SPreviousPlayerIdentityRecord__ previous;
    previous.alias = Text(Element(*entry, 0));
    previous.avatarId = Element(*entry, 1).ToInt32();
    previous.validUntil = Element(*entry, 2).ToUInt64();
    m_previousIdentities.push_back(std::move(previous));
  }
  if (profile.Count() <= 7) return true;
  const CTndVariant& limits = Element(profile, 7);
  uint32_t creationsLeft = 0;
  // A count that is no unsigned 32-bit number ends the reading, unannounced.
  if (!TndRecord::TryUInt32(Element(limits, 0), creationsLeft)) return false;
  m_identityCreationsLeft = creationsLeft;
  m_identityCreationBlockedUntil = Element(limits, 1).ToUInt64();
  return true;
}

void CTndPokerDBPlayerProfileTable::ApplyCreateIdentity(const CTndVariant& payload) {
  if (!payload.HasKey("alias") || !payload.HasKey("avatarid") || payload.HasKey("errorcode")) {
    if (payload.HasKey("errorcode") && m_creationFailedMessageId > 0 && m_poster != nullptr)
      m_poster->PostToAllWindows(static_cast<uint32_t>(m_creationFailedMessageId), payload);
    return;
  }
  const TTndString<char> alias = Text(Member(payload, "alias"));
  const int32_t avatarId = Member(payload, "avatarid").ToInt32();
  {
    TLock lock(m_mutex);
    if (m_identityCreationsLeft != 0 && --m_identityCreationsLeft == 0 && m_sendGetPlayerProfile)
      m_sendGetPlayerProfile();
    const TTndString<char>& replaced = Text(Member(payload, "replacealias"));
    bool found = false;
    for (__SPlayerIdentityRecord__& identity : m_identities) {
      if (replaced.empty() || identity.alias != replaced) continue;
      identity.alias = alias;
      identity.avatarId = avatarId;
      found = true;
      break;
    }
    if (!found) m_identities.insert(m_identities.begin(), __SPlayerIdentityRecord__{avatarId, alias});
    m_alias = alias;
    m_avatarId = avatarId;
  }
  PostChanged();
}

bool CTndPokerDBPlayerProfileTable::ApplySetIdentity(const CTndVariant& payload) {
  if (!payload.HasKey("alias")) return false;
  const TTndString<char>& alias = Text(Member(payload, "alias"));
  TLock lock(m_mutex);
  for (const __SPlayerIdentityRecord__& identity : m_identities) {
    if (identity.alias != alias) continue;
    m_alias = identity.alias;
    m_avatarId = identity.avatarId;
    return true;
  }
  return false;
}

bool CTndPokerDBPlayerProfileTable::ApplyChangeAvatar(const CTndVariant& payload) {
  if (!payload.HasKey("alias") || !payload.HasKey("avatarid")) return false;
  const TTndString<char>& alias = Text(Member(payload, "alias"));
  const int32_t avatarId = Member(payload, "avatarid").ToInt32();
  TLock lock(m_mutex);
  for (__SPlayerIdentityRecord__& identity : m_identities) {
    if (identity.alias != alias) continue;
    identity.avatarId = avatarId;
    if (identity.alias == m_alias) m_avatarId = avatarId;
    return true;
  }
  return false;
}

void CTndPokerDBPlayerProfileTable::PostChanged() {
  if (m_changeMessageId != 0 && m_poster != nullptr) m_poster->PostToAllWindows(m_changeMessageId, CTndVariant());
}

void CTndPokerDBPlayerProfileTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  for (const char* reply : {"getplayerprofile", "createidentity", "setidentity", "setbackground", "changeavatar"})
    routes.OnServerMessage(reply, nullptr,
                           [this](const STndServerMessage& m) { ApplyProfileReply(m.payload, m.tag.c_str()); });
}

}  // namespace tndpokerlib
