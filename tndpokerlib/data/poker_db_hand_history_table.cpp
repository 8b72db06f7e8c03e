#include "tndpokerlib/data/poker_db_hand_history_table.h"

#include <iterator>

#include "foundation/record_members.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

namespace {

using CHandMessageHistory = ITndPokerDBHandHistoryTable::CHandMessageHistory;

using TndRecord::MemberPointer;

void ReadTridoraData(const CTndVariant& data, CHandMessageHistory& record) {
  if (const CTndVariant* value = MemberPointer(data, "background")) record.background = value->ToInt32();
  if (const CTndVariant* value = MemberPointer(data, "colorCodeTableBack"))
    record.tableBackColorCode = TndRecord::UInt32(*value);
  if (const CTndVariant* value = MemberPointer(data, "colorCodeTableBackText"))
    record.tableBackTextColorCode = TndRecord::UInt32(*value);
  if (const CTndVariant* value = MemberPointer(data, "prizePoolValue")) record.prizePoolValue = value->ToInt64();
  if (const CTndVariant* value = MemberPointer(data, "prizeDistributionText"))
    record.prizeDistributionText = value->GetStringRef();
  if (const CTndVariant* value = MemberPointer(data, "prizetype")) {
    record.prizeType = value->ToInt32();
    record.mainPrize = record.prizeType == 1 || record.prizeType == 2;
  }
  if (const CTndVariant* value = MemberPointer(data, "mainprizeCount")) record.mainPrizeCount = value->ToInt32();
}

void ReadMttData(const CTndVariant& data, CHandMessageHistory& record) {
  if (const CTndVariant* value = MemberPointer(data, "background")) record.background = value->ToInt32();
  if (const CTndVariant* value = MemberPointer(data, "mysteryProgressive")) record.mysteryProgressive = value->ToBool();
  if (const CTndVariant* value = MemberPointer(data, "bounties")) record.bounties.CopyFrom(*value);
}

void ReadTableFormatData(const CTndObject& message, CHandMessageHistory& record) {
  const CTndVariant* tridora = MemberPointer(message, "__tridoraData");
  if (tridora != nullptr && tridora->GetType() == CTndVariant::TYPE_MAP) {
    ReadTridoraData(*tridora, record);
    return;
  }
  const CTndVariant* mtt = MemberPointer(message, "__mttData");
  if (mtt != nullptr) ReadMttData(*mtt, record);
}

std::shared_ptr<const CTndObject> CopyOf(const CTndObject& message) {
  return std::make_shared<const CTndObject>(&message.GetEntries());
}

}  // namespace

CTndPokerDBHandHistoryTable::CTndPokerDBHandHistoryTable(ITndNetMessagePoster* poster)
    : m_poster(poster), m_emptyMessage(std::make_shared<const CTndObject>()) {}

template <class TIterator>
uint64_t CTndPokerDBHandHistoryTable::FirstFinished(TIterator first, TIterator last, const TTndString<char>& tableKey) {
  for (; first != last; ++first)
    if (first->second.tableKey == tableKey && first->second.record->finished) return first->first;
  return 0;
}

uint64_t CTndPokerDBHandHistoryTable::GetNextHandId(uint64_t handId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (handId == 0) return 0;
  const auto found = m_hands.find(handId);
  if (found == m_hands.end()) return 0;
  return FirstFinished(std::next(found), m_hands.end(), found->second.tableKey);
}

uint64_t CTndPokerDBHandHistoryTable::GetPreviousHandId(uint64_t handId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (handId == 0) return 0;
  const auto found = m_hands.find(handId);
  if (found == m_hands.end()) return 0;
  return FirstFinished(std::make_reverse_iterator(found), m_hands.rend(), found->second.tableKey);
}

bool CTndPokerDBHandHistoryTable::HasHand(uint64_t handId, bool finishedOnly) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SHand* hand = Find(handId);
  return hand != nullptr && (!finishedOnly || hand->record->finished);
}

TTndString<char> CTndPokerDBHandHistoryTable::GetHandTableKey(uint64_t handId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SHand* hand = Find(handId);
  return hand != nullptr ? hand->tableKey : TTndString<char>();
}

uint64_t CTndPokerDBHandHistoryTable::GetFirstHandId(const TTndString<char>& tableKey) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return FirstFinished(m_hands.begin(), m_hands.end(), tableKey);
}

uint64_t CTndPokerDBHandHistoryTable::GetLastHandId(const TTndString<char>& tableKey) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return FirstFinished(m_hands.rbegin(), m_hands.rend(), tableKey);
}

std::shared_ptr<const CHandMessageHistory> CTndPokerDBHandHistoryTable::GetHandHistory(uint64_t handId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SHand* hand = Find(handId);
  if (hand == nullptr || !hand->record->finished) return nullptr;
  return hand->record;
}

std::shared_ptr<const CTndObject> CTndPokerDBHandHistoryTable::GetHandMessage(uint64_t handId, uint32_t index) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SHand* hand = Find(handId);
  if (hand == nullptr || index >= hand->record->messages.size()) return m_emptyMessage;
  return hand->record->messages[index];
}

int32_t CTndPokerDBHandHistoryTable::GetFlopMessageIndex(uint64_t handId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SHand* hand = Find(handId);
  return hand != nullptr ? hand->record->flopMessageIndex : 0;
}

int32_t CTndPokerDBHandHistoryTable::GetTurnMessageIndex(uint64_t handId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SHand* hand = Find(handId);
  return hand != nullptr ? hand->record->turnMessageIndex : 0;
}

int32_t CTndPokerDBHandHistoryTable::GetRiverMessageIndex(uint64_t handId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SHand* hand = Find(handId);
  return hand != nullptr ? hand->record->riverMessageIndex : 0;
}

uint32_t CTndPokerDBHandHistoryTable::GetHandMessageCount(uint64_t handId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const SHand* hand = Find(handId);
  return hand != nullptr ? static_cast<uint32_t>(hand->record->messages.size()) : 0;
}

CTndVariant CTndPokerDBHandHistoryTable::GetFinishedHandIds() {
  CTndVariant ids;
  ids.SetType(CTndVariant::TYPE_VECTOR);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [handId, hand] : m_hands)
    if (hand.record->finished) ids.PushBack(handId);
  return ids;
}

void CTndPokerDBHandHistoryTable::AddHandMessage(const CTndObject& message) { ProcessHandMessage(message); }

bool CTndPokerDBHandHistoryTable::SetHandBountyReveal(uint64_t handId, const CTndVariant& data) {
  const bool container = data.GetType() == CTndVariant::TYPE_VECTOR || data.GetType() == CTndVariant::TYPE_MAP;
  if (!container || data.Count() == 0 || handId == 0) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const auto found = m_hands.find(handId);
  if (found == m_hands.end()) return false;
  auto changed = std::make_shared<CHandMessageHistory>(*found->second.record);
  changed->bountyReveal.CopyFrom(data);
  found->second.record = std::move(changed);
  return true;
}

void CTndPokerDBHandHistoryTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_hands.clear();
  m_lastHandId = 0;
}

void CTndPokerDBHandHistoryTable::ProcessHandMessage(const CTndObject& message) {
  const CTndVariant* tags = MemberPointer(message, "tags");
  const CTndVariant* payload = MemberPointer(message, "payLoad");
  if (tags == nullptr || tags->GetType() != CTndVariant::TYPE_VECTOR || payload == nullptr) return;
  const CTndVariant* hid = MemberPointer(*payload, "hid");
  const CTndVariant* players = MemberPointer(*payload, "p");
  if (hid == nullptr || players == nullptr) return;
  const TTndString<char> tableKey = TndRecord::Text(TndRecord::Element(*players, 0));
  if (tableKey.empty()) return;
  const TTndString<char> tag0 = TndRecord::Text(TndRecord::Element(*tags, 0));
  const uint64_t handId = hid->ToUInt64();

  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const auto found = m_hands.find(handId);
  if (found != m_hands.end()) {
    AppendToHand(found->second, tag0, message);
  } else if (tag0 == "init") {
    StartHand(handId, tableKey, message);
  } else {
    return;
  }
  Announce();
}

const CTndPokerDBHandHistoryTable::SHand* CTndPokerDBHandHistoryTable::Find(uint64_t handId) const {
  const auto found = m_hands.find(handId);
  return found != m_hands.end() ? &found->second : nullptr;
}

void CTndPokerDBHandHistoryTable::StartHand(uint64_t handId, const TTndString<char>& tableKey,
                                            const CTndObject& message) {
  auto record = std::make_shared<CHandMessageHistory>();
  record->handId = handId;
  record->previousHandId = m_lastHandId;
  record->messages.push_back(CopyOf(message));
  ReadTableFormatData(message, *record);
  m_lastHandId = handId;
  m_hands[handId] = SHand{tableKey, std::move(record)};
  // The lowest other hand goes, so that a new hand below all others is kept
  // while its message is announced.
  if (m_hands.size() <= kMaxHands) return;
  auto lowest = m_hands.begin();
  if (lowest->first == handId) ++lowest;
  m_hands.erase(lowest);
}

void CTndPokerDBHandHistoryTable::AppendToHand(SHand& hand, const TTndString<char>& tag0, const CTndObject& message) {
  auto changed = std::make_shared<CHandMessageHistory>(*hand.record);
  changed->messages.push_back(CopyOf(message));
  const int32_t index = static_cast<int32_t>(changed->messages.size() - 1);
  if (tag0 == "flop") {
    changed->flopMessageIndex = index;
  } else if (tag0 == "turn") {
    changed->turnMessageIndex = index;
  } else if (tag0 == "river") {
    changed->riverMessageIndex = index;
  } else if (tag0 == "finished") {
    changed->finished = true;
  }
  hand.record = std::move(changed);
}

void CTndPokerDBHandHistoryTable::Announce() {
  if (m_poster != nullptr) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_HAND_HISTORY_UPDATED, CTndVariant());
}

}  // namespace tndpokerlib
