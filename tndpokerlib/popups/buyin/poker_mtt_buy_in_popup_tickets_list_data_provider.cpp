#include "tndpokerlib/popups/buyin/poker_mtt_buy_in_popup_tickets_list_data_provider.h"

#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup_tickets_list_data_provider.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

libvint::ITextField* TextAtPath(const libvint::CDisplayObject* root, const TTndString<char>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::ITextField*>(libvint::TndGetChildByIndexPath(root, path).get());
}

}  // namespace

bool CTndPokerMttBuyInPopupTicketsListDataProvider::Init(const CTndVariant& definitions,
                                                         const TTndString<char>& prefix) {
  if (!TndRecord::IsMap(definitions) || definitions.Count() == 0) return false;
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemObjLandscape").c_str());
  if (landscape == nullptr || !TndRecord::IsMap(*landscape)) return false;
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "ItemObjPortrait").c_str());
  if (portrait != nullptr && !TndRecord::IsMap(*portrait)) return false;
  m_landscapeItem = *landscape;
  m_portraitItem = portrait != nullptr ? *portrait : *landscape;
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  return true;
}

void CTndPokerMttBuyInPopupTicketsListDataProvider::SetTickets(const TTickets* tickets) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_tickets = tickets;
  }
  NotifyDataSetChanged();
}

bool CTndPokerMttBuyInPopupTicketsListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

int32_t CTndPokerMttBuyInPopupTicketsListDataProvider::GetCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_tickets != nullptr ? static_cast<int32_t>(m_tickets->size()) : 0;
}

TTndString<char> CTndPokerMttBuyInPopupTicketsListDataProvider::FormatExpiry(uint64_t expires, int32_t offsetMinutes,
                                                                             const TTndString<char>& zone) {
  const int64_t seconds = expires > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                              ? std::numeric_limits<int64_t>::max()
                              : static_cast<int64_t>(expires);
  return CTndPokerCashGameBuyInPopupTicketsListDataProvider::FormatExpiry(seconds, offsetMinutes, zone);
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerMttBuyInPopupTicketsListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (creator == nullptr || m_tickets == nullptr || position < 0 || position >= static_cast<int32_t>(m_tickets->size()))
    return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = reuse;
  if (!view) view = creator->CreateFromDefinition(m_orientation == 2 ? m_landscapeItem : m_portraitItem);
  if (!view) return nullptr;
  if (!m_pathsRead) {
    m_namePath = Text(Member(view->GetTag(), "patternName"));
    m_expiryPath = Text(Member(view->GetTag(), "patterExpired"));
    m_pathsRead = true;
  }
  const __STournamentTicketDBTableRecord__& ticket = (*m_tickets)[static_cast<size_t>(position)];
  if (libvint::ITextField* name = TextAtPath(view.get(), m_namePath)) {
    TTndString<char> label = ticket.name;
    CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
    if (ticket.amount > 0 && formatter != nullptr)
      label += TTndString<char>::Format(" (%s)", formatter->FormatEuro(ticket.amount, 0).c_str());
    name->SetText(label);
  }
  if (libvint::ITextField* expiry = TextAtPath(view.get(), m_expiryPath))
    expiry->SetText(FormatExpiry(ticket.expires, TndGetUserTimeZoneOffsetMinutes(), TndGetUserTimeZoneAbbreviation()));
  return view;
}

}  // namespace tndpokerlib
