#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_promotion_table.h"

namespace tndpokerlib {

class ITndNetMessagePoster;
class ITndPokerAppDB;
class ITndPokerPromoEligibilityTable;
class ITndPokerTokenData;

// The part every promotion table shares: the kind, the period [start, end) in
// server time with the jurisdiction and country verdict taken once from the
// eligibility rules, the priority from the session's "promopriority", the
// progress pair and the change message. Its fields are atomics, since tables
// write them on the store's worker while readers ask from their own threads.
class CTndPokerDBPromotionBaseTable : public virtual ITndPokerDBPromotionTable {
 public:
  static constexpr int32_t kPriorityNotRead = 1000;

  // Finds the eligibility and session tables in the store (either may be null).
  CTndPokerDBPromotionBaseTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster);
  ~CTndPokerDBPromotionBaseTable() override = default;
  CTndPokerDBPromotionBaseTable(const CTndPokerDBPromotionBaseTable&) = delete;
  CTndPokerDBPromotionBaseTable& operator=(const CTndPokerDBPromotionBaseTable&) = delete;

  // Eligible, with both times known, and start <= server now < end.
  bool IsRunning() override;
  // Repeats the "promopriority" lookup while the priority is still 1000.
  int32_t GetPriority() override;
  const TTndString<char>& GetKind() override { return m_kind; }
  SPromotionProgress GetProgress() override { return m_progress.load(); }
  uint64_t GetEndTime() override { return m_end.load(); }

  // Forgets the period, the verdict and the priority (kind, change message and
  // progress stay); the tables override it to drop their own data too. 0.
  virtual int Reset();
  void Clear() { Reset(); }
  virtual void SetChangeMessageId(int32_t id) { m_changeMessageId = id; }
  // Once per loaded period, and only with a kind and a session table.
  virtual void LoadEligibility();
  virtual void LoadPriority();
  // Set by the creator before the table is handed out.
  void SetKind(const TTndString<char>& kind) { m_kind = kind; }

 protected:
  bool IsRunningAt(int64_t now);
  // The priority as it stands, without the lookup.
  int32_t GetStoredPriority() const { return m_priority; }
  void ResetBase();
  uint64_t GetStartTime() const { return m_start.load(); }
  void SetStartTime(uint64_t seconds) { m_start = seconds; }
  void SetEndTime(uint64_t seconds) { m_end = seconds; }
  void SetProgress(SPromotionProgress progress) { m_progress = progress; }
  int32_t GetChangeMessageId() const { return m_changeMessageId; }
  // Posts to every window when the id is above 0.
  void PostChange(int32_t id, const CTndVariant& data);
  ITndPokerTokenData* GetSessionTable() const { return m_session; }
  ITndPokerPromoEligibilityTable* GetEligibilityTable() const { return m_eligibility; }
  ITndNetMessagePoster* GetPoster() const { return m_poster; }

 private:
  TTndString<char> m_kind;
  std::atomic<bool> m_eligible{false};
  std::atomic<int32_t> m_priority{kPriorityNotRead};
  std::atomic<uint64_t> m_start{0};
  std::atomic<uint64_t> m_end{0};
  std::atomic<SPromotionProgress> m_progress{SPromotionProgress{}};
  std::atomic<bool> m_loaded{false};
  std::atomic<int32_t> m_changeMessageId{0};
  ITndPokerTokenData* m_session = nullptr;
  ITndPokerPromoEligibilityTable* m_eligibility = nullptr;
  ITndNetMessagePoster* m_poster;
};

}  // namespace tndpokerlib
