#include "tndpokerlib/data/poker_db_playthrough_bonus_table.h"

#include <algorithm>
#include <exception>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr size_t kRecordElements = 12;

const CTndVariant& Element(const TndVariantVector& elements, size_t index) {
  return elements[index] != nullptr ? *elements[index] : TndEmptyVariant();
}

// False, leaving `record` as it was, when the array is too short or one of
// its numbers is a text that does not convert.
bool Fill(const TndVariantVector& elements, SPlaythroughBonusDBTableRecord& record) {
  if (elements.size() < kRecordElements) return false;
  SPlaythroughBonusDBTableRecord filled;
  try {
    filled.bonusId = Element(elements, 0).ToUInt32();
    filled.secondNumber = Element(elements, 1).ToUInt32();
    filled.currentStep = Element(elements, 5).ToUInt32();
    filled.lastNumber = Element(elements, 11).ToUInt32();
  } catch (const std::exception&) {
    return false;
  }
  filled.name = TndRecord::Text(Element(elements, 2));
  const CTndVariant& steps = Element(elements, 3);
  if (steps.GetType() == CTndVariant::TYPE_VECTOR) filled.steps = steps.GetVector();
  filled.expires = Element(elements, 4).ToUInt64();
  filled.progress = Element(elements, 6).ToInt64();
  filled.status = TndRecord::Text(Element(elements, 7));
  for (size_t i = 0; i < 3; ++i) filled.furtherNumbers[i] = Element(elements, 8 + i).ToUInt64();
  record = std::move(filled);
  return true;
}

CTndVariant AddedBonus(const SPlaythroughBonusDBTableRecord& record) {
  int64_t amount = 0;
  for (const TndVariantPtr& step : record.steps)
    if (step != nullptr && step->GetType() == CTndVariant::TYPE_VECTOR && step->Count() > 0)
      amount += Element(step->GetVector(), 0).ToInt64();
  CTndVariant added(TndVariantMap{});
  added.SetKey("id", CTndVariant().SetUInt32(record.bonusId));
  added.SetKey("name", CTndVariant(record.name));
  added.SetKey("expires", CTndVariant().SetUInt64(record.expires));
  added.SetKey("amount", CTndVariant().SetInt64(amount));
  return added;
}

}  // namespace

CTndPokerDBPlaythroughBonusTable::CTndPokerDBPlaythroughBonusTable(ITndNetMessagePoster* poster,
                                                                   std::function<int64_t()> now)
    : m_poster(poster), m_now(now ? std::move(now) : std::function<int64_t()>(TndGetServerTime)) {}

bool CTndPokerDBPlaythroughBonusTable::IsLoaded() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_loaded;
}

bool CTndPokerDBPlaythroughBonusTable::GetActiveBonus(SPlaythroughBonusDBTableRecord& out) {
  const int64_t now = m_now();
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const SPlaythroughBonusDBTableRecord& record : m_records) {
    if (record.status != "active" || (now >= 0 && record.expires <= static_cast<uint64_t>(now))) continue;
    out = record;
    return true;
  }
  return false;
}

bool CTndPokerDBPlaythroughBonusTable::GetPendingBonuses(std::vector<SPlaythroughBonusDBTableRecord>& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::copy_if(m_records.begin(), m_records.end(), std::back_inserter(out),
               [](const SPlaythroughBonusDBTableRecord& record) { return record.status == "pending"; });
  return !out.empty();
}

void CTndPokerDBPlaythroughBonusTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_records.clear();
  m_loaded = false;
}

void CTndPokerDBPlaythroughBonusTable::ApplyBonuses(const CTndVariant& payload, bool isUpdate) {
  CTndVariant* bonuses = nullptr;
  if (payload.GetType() != CTndVariant::TYPE_MAP || !payload.TryGet("bonuses", &bonuses) || bonuses == nullptr ||
      bonuses->GetType() != CTndVariant::TYPE_VECTOR)
    return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!isUpdate) m_records.clear();
  m_loaded = true;
  TndVariantVector added;
  for (const TndVariantPtr& element : bonuses->GetVector()) {
    if (element == nullptr || element->GetType() != CTndVariant::TYPE_VECTOR || element->Count() == 0) continue;
    const TndVariantVector& elements = element->GetVector();
    SPlaythroughBonusDBTableRecord record;
    if (!isUpdate) {
      Fill(elements, record);
      m_records.push_back(std::move(record));
      continue;
    }
    uint32_t id = 0;
    try {
      id = Element(elements, 0).ToUInt32();
    } catch (const std::exception&) {
      continue;
    }
    auto known = std::find_if(m_records.begin(), m_records.end(),
                              [id](const SPlaythroughBonusDBTableRecord& r) { return r.bonusId == id; });
    if (known != m_records.end()) {
      Fill(elements, *known);
      continue;
    }
    Fill(elements, record);
    added.push_back(TndMakeVariant(AddedBonus(record)));
    m_records.push_back(std::move(record));
  }
  if (m_poster == nullptr) return;
  m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED,
                             added.empty() ? CTndVariant() : CTndVariant().SetVector(added));
}

void CTndPokerDBPlaythroughBonusTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("getbonuses", nullptr, [this](const STndServerMessage& m) { ApplyBonuses(m.payload, false); });
  routes.OnServerMessage("notify", "bonusupdate",
                         [this](const STndServerMessage& m) { ApplyBonuses(m.payload, true); });
}

}  // namespace tndpokerlib
