#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"

namespace tndpokerlib {

// The drop-down list of the tournament buy-in popup's usable tickets: one
// row per ticket with its name, its amount and its expiry in the player's
// zone. Made and owned (shared) by the popup, whose ticket list it reads
// under its own mutex: the list view lays out rows while the popup replaces
// the list, so the popup changes the list only between Lock and Unlock.
class CTndPokerMttBuyInPopupTicketsListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  using TTickets = std::vector<__STournamentTicketDBTableRecord__>;

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;

  // Reads the item definitions `prefix` + "ItemObjLandscape" (required) and
  // + "ItemObjPortrait" (optional, a record when present).
  virtual bool Init(const CTndVariant& definitions, const TTndString<char>& prefix);
  // The popup's list (not owned; outlives the provider's use of it).
  virtual void SetTickets(const TTickets* tickets);
  virtual void Lock() { m_mutex.lock(); }
  virtual void Unlock() { m_mutex.unlock(); }
  virtual bool SetOrientation(int32_t orientation);

  // "exp. %Y-%m-%d %H:%M" of `expires` shifted by the zone (saturating,
  // floored at 0), U+00A0 and the zone; empty when the date cannot be made.
  static TTndString<char> FormatExpiry(uint64_t expires, int32_t offsetMinutes, const TTndString<char>& zone);

 private:
  std::recursive_mutex m_mutex;
  const TTickets* m_tickets = nullptr;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  int32_t m_orientation = 2;
  TTndString<char> m_namePath;
  TTndString<char> m_expiryPath;
  bool m_pathsRead = false;
};

}  // namespace tndpokerlib
