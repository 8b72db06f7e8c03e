#pragma once

#include <cstdint>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One sit-and-go queue as the server describes it, shared between the queues
// table and its readers: typed accessors over the queue object, each under
// the record's own recursive mutex. Rule keys are read from the object's
// "rules", or from its top level when it has none. Lists and texts come back
// as copies, since the worker may update the record at any time.
class CTndPokerSNGQueueRecord {
 public:
  virtual ~CTndPokerSNGQueueRecord() = default;

  virtual uint32_t GetPlaying();
  virtual uint32_t GetQueued();
  virtual uint32_t GetSngId();
  virtual uint64_t GetBuyIn();
  virtual TTndString<char> GetControlJid();
  virtual TTndString<char> GetGame();
  virtual uint32_t GetLevelLength();
  virtual bool IsLevelTimeInSeconds();
  virtual uint32_t GetMinimumPlayers();
  virtual TndVariantVector GetPrizes();
  virtual uint32_t GetStack();
  virtual uint64_t GetMinStack();
  virtual uint64_t GetMaxStack();
  virtual float GetMaxMultiplier();
  virtual TTndString<char> GetTournamentName();
  virtual TndVariantVector GetTournamentTags();
  virtual TTndString<char> GetTournamentType();
  virtual TTndString<char> GetType();
  virtual int64_t GetRake();
  virtual TTndString<char> GetMatchedTag();
  virtual bool HasExtraTimes();
  virtual int32_t GetMaximumExtraTimes();
  // The same "sngid" merges "rules", "playing" and "queued"; another replaces the object.
  virtual void Update(const CTndVariant& queue);
  // Takes the first candidate found among the queue's tags as the matched
  // tag; the other tags stay as the remaining ones.
  virtual void ResolveTag(const TndVariantVector& candidates);
  virtual TndVariantVector GetRemainingTags();
  // The name the special formats know the matched tag by.
  TTndString<char> GetVariantTag() { return GetMatchedTag(); }
  // The caller holds the record's mutex.
  virtual void CopyKey(const char* key, const CTndVariant& source);
  virtual const CTndVariant& GetValue(const char* key, bool inRules) const;

 private:
  TTndString<char> TextOf(const char* key, bool inRules);

  mutable std::recursive_mutex m_dataMutex;
  CTndVariant m_data;
  TTndString<char> m_matchedTag;
  TndVariantVector m_remainingTags;
};

}  // namespace tndpokerlib
