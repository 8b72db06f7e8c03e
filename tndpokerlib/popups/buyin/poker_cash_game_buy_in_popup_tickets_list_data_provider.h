#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace tndpokerlib {

// Where the provider reads its rows: the cash buy-in popup's tickets.
class ITndCashGameBuyInTicketsSource {
 public:
  virtual ~ITndCashGameBuyInTicketsSource() = default;
  virtual std::vector<std::shared_ptr<CTndVariant>> GetTicketRecords() const = 0;
};

// The drop-down list of the cash buy-in popup's tickets: one row per ticket
// with its description and current value (coloured when selected) and its
// expiry date in the player's zone. Made and owned (shared) by the popup,
// which is its source and outlives it; used on the popup's window message
// thread with the stage locked.
class CTndPokerCashGameBuyInPopupTicketsListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  explicit CTndPokerCashGameBuyInPopupTicketsListDataProvider(const ITndCashGameBuyInTicketsSource* popup);

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;

  // Reads the item definitions `prefix` + "ItemObjLandscape" (required) and
  // + "ItemObjPortrait" (optional) of the definition set.
  virtual bool Init(const CTndVariant& definitions, const TTndString<char>& prefix);
  virtual bool SetOrientation(int32_t orientation);
  virtual void SetSelectedTicket(uint64_t ticketId) { m_selectedTicketId = ticketId; }
  virtual void SetNormalColor(const uint32_t& color) { m_normalColor = color; }
  virtual void SetSelectedColor(const uint32_t& color) { m_selectedColor = color; }

  // "exp. %Y-%m-%d %H:%M" of `expires` shifted by the zone, floored at 0,
  // then U+00A0 and the zone's abbreviation.
  static TTndString<char> FormatExpiry(int64_t expires, int32_t offsetMinutes, const TTndString<char>& zone);

 private:
  const ITndCashGameBuyInTicketsSource* m_popup;
  uint64_t m_selectedTicketId = 0;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  int32_t m_orientation = 2;
  TTndString<char> m_namePath;
  TTndString<char> m_expiryPath;
  uint32_t m_normalColor = 0xFFCCCCCC;
  uint32_t m_selectedColor = 0x00000000;
};

}  // namespace tndpokerlib
