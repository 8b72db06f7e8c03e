#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>

#include "foundation/string.h"

namespace libvint {
class CEventListener;
class CLangLocalizer;
}  // namespace libvint

namespace tndpokerlib {

class ITndCommonDBAppConfigTable;

// Turns a ticket's expiry (server seconds) into the two texts ticket lists
// show: a label (the usual one, or the expires-in one near the expiry) and a
// value (hours left, days left, or the expiry's UTC date). One process-wide
// instance (GetInstance), initialised by the service container and refreshed
// on every loaded language. Init and UpdateTexts run on the container's
// message thread; the two text operations on any thread (the ticket lists
// fill their rows on the render thread), so the texts are guarded.
//   const TTndString<char> label = CTndPokerTicketHelper::GetInstance().GetExpirationLabel(expiry);
class CTndPokerTicketHelper {
 public:
  // The language ids of the texts, in the order Init copies them.
  struct STextIds {
    TTndString<char> labelId;
    TTndString<char> nearLabelId;
    TTndString<char> daysValueId;
    TTndString<char> hoursValueId;
    TTndString<char> monthIdPrefix;
  };

  static constexpr int32_t kDefaultHoursLimit = 48;
  static constexpr int32_t kDefaultDaysLimit = 30;

  // Made on first use, so it exists whenever a caller asks, whatever the
  // order in which the program's statics come up.
  static CTndPokerTicketHelper& GetInstance();
  // The ids the service container gives.
  static STextIds ContainerTextIds();

  CTndPokerTicketHelper();
  virtual ~CTndPokerTicketHelper();
  CTndPokerTicketHelper(const CTndPokerTicketHelper&) = delete;
  CTndPokerTicketHelper& operator=(const CTndPokerTicketHelper&) = delete;

  // Takes the localizer and the limits of the configuration table (either may
  // be null; the table is read here only) and the ids (null keeps the ones
  // held), then resolves the texts, and again after every file the localizer
  // loads (also one of the same language, which the container is not told of
  // before its window exists).
  virtual bool Init(const STextIds* ids, libvint::CLangLocalizer* localizer, ITndCommonDBAppConfigTable* config);
  // Resolves the texts again when the localizer's language changed or `force`.
  virtual void UpdateTexts(bool force);
  // Both first resolve texts still missing that the localizer now has (texts
  // added to it without a file load raise no event).
  virtual TTndString<char> GetExpirationLabel(uint64_t expiry);
  virtual TTndString<char> GetExpirationText(uint64_t expiry);
  // The name other parts of the client use; forwards to GetExpirationText.
  TTndString<char> GetExpirationValue(uint64_t expiry) { return GetExpirationText(expiry); }

  // Now on the server clock; TndGetServerTime unless replaced (tests).
  void SetClock(std::function<int64_t()> serverNow);
  int32_t GetHoursLimit() const;
  int32_t GetDaysLimit() const;

 private:
  void TakeMissingTexts();
  int64_t Now() const;
  // Seconds left when the expiry lies after now, else 0.
  int64_t SecondsLeft(uint64_t expiry) const;
  TTndString<char> FormatDate(uint64_t expiry) const;

  mutable std::shared_mutex m_mutex;
  STextIds m_ids;
  TTndString<char> m_label;
  TTndString<char> m_nearLabel;
  TTndString<char> m_daysValue;
  TTndString<char> m_hoursValue;
  std::array<TTndString<char>, 12> m_months;
  TTndString<char> m_language;
  libvint::CLangLocalizer* m_localizer = nullptr;
  int32_t m_hoursLimit = kDefaultHoursLimit;
  int32_t m_daysLimit = kDefaultDaysLimit;
  std::function<int64_t()> m_serverNow;
  std::shared_ptr<libvint::CEventListener> m_languageListener;
  // Reset by the destructor: a listener left in a localizer that outlives the helper does nothing.
  std::shared_ptr<CTndPokerTicketHelper*> m_alive;
};

}  // namespace tndpokerlib
