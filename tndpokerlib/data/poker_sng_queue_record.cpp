#include "tndpokerlib/data/poker_sng_queue_record.h"

#include "foundation/record_members.h"

namespace tndpokerlib {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

using TLock = std::lock_guard<std::recursive_mutex>;

}  // namespace

uint32_t CTndPokerSNGQueueRecord::GetPlaying() {
  TLock lock(m_dataMutex);
  return TndRecord::UInt32(GetValue("playing", false));
}

uint32_t CTndPokerSNGQueueRecord::GetQueued() {
  TLock lock(m_dataMutex);
  return TndRecord::UInt32(GetValue("queued", false));
}

uint32_t CTndPokerSNGQueueRecord::GetSngId() {
  TLock lock(m_dataMutex);
  return TndRecord::UInt32(GetValue("sngid", false));
}

uint64_t CTndPokerSNGQueueRecord::GetBuyIn() {
  TLock lock(m_dataMutex);
  return GetValue("buyIn", true).ToUInt64();
}

TTndString<char> CTndPokerSNGQueueRecord::GetControlJid() { return TextOf("ctrljid", true); }

TTndString<char> CTndPokerSNGQueueRecord::GetGame() { return TextOf("game", true); }

uint32_t CTndPokerSNGQueueRecord::GetLevelLength() {
  TLock lock(m_dataMutex);
  return TndRecord::UInt32(GetValue("levelLength", true));
}

bool CTndPokerSNGQueueRecord::IsLevelTimeInSeconds() { return TextOf("levelTimeUnits", true) == "seconds"; }

uint32_t CTndPokerSNGQueueRecord::GetMinimumPlayers() {
  TLock lock(m_dataMutex);
  return TndRecord::UInt32(GetValue("minimumPlayers", true));
}

TndVariantVector CTndPokerSNGQueueRecord::GetPrizes() {
  TLock lock(m_dataMutex);
  return TndRecord::Elements(GetValue("prizes", true));
}

uint32_t CTndPokerSNGQueueRecord::GetStack() {
  TLock lock(m_dataMutex);
  return TndRecord::UInt32(GetValue("stack", true));
}

uint64_t CTndPokerSNGQueueRecord::GetMinStack() {
  TLock lock(m_dataMutex);
  return GetValue("minStack", true).ToUInt64();
}

uint64_t CTndPokerSNGQueueRecord::GetMaxStack() {
  TLock lock(m_dataMutex);
  return GetValue("maxStack", true).ToUInt64();
}

float CTndPokerSNGQueueRecord::GetMaxMultiplier() {
  TLock lock(m_dataMutex);
  return GetValue("maxMultiplier", true).ToFloat();
}

TTndString<char> CTndPokerSNGQueueRecord::GetTournamentName() { return TextOf("tname", true); }

TndVariantVector CTndPokerSNGQueueRecord::GetTournamentTags() {
  TLock lock(m_dataMutex);
  return TndRecord::Elements(GetValue("tournamentTags", true));
}

TTndString<char> CTndPokerSNGQueueRecord::GetTournamentType() { return TextOf("tournamentType", true); }

TTndString<char> CTndPokerSNGQueueRecord::GetType() { return TextOf("type", true); }

int64_t CTndPokerSNGQueueRecord::GetRake() {
  TLock lock(m_dataMutex);
  return GetValue("rake", true).ToInt64();
}

TTndString<char> CTndPokerSNGQueueRecord::GetMatchedTag() {
  TLock lock(m_dataMutex);
  return m_matchedTag;
}

bool CTndPokerSNGQueueRecord::HasExtraTimes() { return GetMaximumExtraTimes() > 0; }

int32_t CTndPokerSNGQueueRecord::GetMaximumExtraTimes() {
  TLock lock(m_dataMutex);
  return GetValue("maximumExtraTimes", true).ToInt32();
}

void CTndPokerSNGQueueRecord::Update(const CTndVariant& queue) {
  TLock lock(m_dataMutex);
  if (m_data.HasKey("sngid") && queue.HasKey("sngid") && Member(m_data, "sngid").Equals(Member(queue, "sngid"))) {
    for (const char* key : {"rules", "playing", "queued"}) CopyKey(key, queue);
    return;
  }
  m_data.Clear();
  m_data.CopyFrom(queue);
}

void CTndPokerSNGQueueRecord::ResolveTag(const TndVariantVector& candidates) {
  TLock lock(m_dataMutex);
  const CTndVariant& tags = GetValue("tournamentTags", true);
  if ((!IsArray(tags) && !IsMap(tags)) || tags.Count() == 0) return;
  TndVariantVector remaining = TndRecord::Elements(tags);
  for (const TndVariantPtr& candidate : candidates) {
    const TTndString<char>& text = candidate ? Text(*candidate) : Text(TndEmptyVariant());
    for (auto tag = remaining.begin(); tag != remaining.end(); ++tag) {
      if (Text(*tag ? **tag : TndEmptyVariant()) != text) continue;
      remaining.erase(tag);
      m_matchedTag = text;
      m_remainingTags = std::move(remaining);
      return;
    }
  }
  m_remainingTags = std::move(remaining);
}

TndVariantVector CTndPokerSNGQueueRecord::GetRemainingTags() {
  TLock lock(m_dataMutex);
  return m_remainingTags;
}

void CTndPokerSNGQueueRecord::CopyKey(const char* key, const CTndVariant& source) {
  if (!IsMap(source) || !source.HasKey(key)) return;
  m_data.SetKey(key, Member(source, key));
}

const CTndVariant& CTndPokerSNGQueueRecord::GetValue(const char* key, bool inRules) const {
  if (inRules && m_data.HasKey("rules")) return Member(Member(m_data, "rules"), key);
  return Member(m_data, key);
}

TTndString<char> CTndPokerSNGQueueRecord::TextOf(const char* key, bool inRules) {
  TLock lock(m_dataMutex);
  return Text(GetValue(key, inRules));
}

}  // namespace tndpokerlib
