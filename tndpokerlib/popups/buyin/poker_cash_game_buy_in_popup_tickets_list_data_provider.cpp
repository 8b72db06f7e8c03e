#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup_tickets_list_data_provider.h"

#include <ctime>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

libvint::CDisplayObject* ChildAtPath(const libvint::CDisplayObject* root, const TTndString<char>& path) {
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

}  // namespace

CTndPokerCashGameBuyInPopupTicketsListDataProvider::CTndPokerCashGameBuyInPopupTicketsListDataProvider(
    const ITndCashGameBuyInTicketsSource* popup)
    : m_popup(popup) {}

bool CTndPokerCashGameBuyInPopupTicketsListDataProvider::Init(const CTndVariant& definitions,
                                                              const TTndString<char>& prefix) {
  if (!TndRecord::IsMap(definitions) || definitions.Count() == 0 || m_popup == nullptr) return false;
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemObjLandscape").c_str());
  if (landscape == nullptr || !TndRecord::IsMap(*landscape)) return false;
  m_landscapeItem = *landscape;
  if (const CTndVariant* portrait = MemberPointer(definitions, (prefix + "ItemObjPortrait").c_str())) {
    if (!TndRecord::IsMap(*portrait)) return false;
    m_portraitItem = *portrait;
  }
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  return true;
}

bool CTndPokerCashGameBuyInPopupTicketsListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

int32_t CTndPokerCashGameBuyInPopupTicketsListDataProvider::GetCount() {
  return m_popup != nullptr ? static_cast<int32_t>(m_popup->GetTicketRecords().size()) : 0;
}

TTndString<char> CTndPokerCashGameBuyInPopupTicketsListDataProvider::FormatExpiry(int64_t expires,
                                                                                  int32_t offsetMinutes,
                                                                                  const TTndString<char>& zone) {
  const int64_t shift = static_cast<int64_t>(offsetMinutes) * 60;
  int64_t local = expires;
  // Saturating: a server time near the ends must not wrap.
  if (shift > 0 && local > std::numeric_limits<int64_t>::max() - shift)
    local = std::numeric_limits<int64_t>::max();
  else if (shift < 0 && local < std::numeric_limits<int64_t>::min() - shift)
    local = 0;
  else
    local += shift;
  if (local < 0) local = 0;
  const std::time_t seconds = static_cast<std::time_t>(local);
  std::tm calendar{};
  char text[64] = {0};
  if (gmtime_r(&seconds, &calendar) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &calendar) == 0)
    return TTndString<char>();
  return TTndString<char>("exp. ") + text + "\xC2\xA0" + zone;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerCashGameBuyInPopupTicketsListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  const std::vector<std::shared_ptr<CTndVariant>> tickets =
      m_popup != nullptr ? m_popup->GetTicketRecords() : std::vector<std::shared_ptr<CTndVariant>>();
  if (creator == nullptr || position < 0 || position >= static_cast<int32_t>(tickets.size())) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = reuse;
  if (!view) {
    const CTndVariant& definition = m_orientation == 2 ? m_landscapeItem : m_portraitItem;
    if (!TndRecord::IsMap(definition)) return nullptr;
    view = creator->CreateFromDefinition(definition);
    if (!view) return nullptr;
  }
  if (m_namePath.empty()) m_namePath = Text(Member(view->GetTag(), "patternName"));
  if (m_expiryPath.empty()) m_expiryPath = Text(Member(view->GetTag(), "patterExpired"));
  const CTndVariant& ticket =
      tickets[static_cast<size_t>(position)] ? *tickets[static_cast<size_t>(position)] : TndEmptyVariant();
  if (!m_namePath.empty()) {
    if (libvint::CDisplayObject* child = ChildAtPath(view.get(), m_namePath)) {
      TTndString<char> label = Text(Member(ticket, "campaigndesc"));
      if (label.empty()) label = Text(Member(ticket, "name"));
      const CTndVariant* value = MemberPointer(ticket, "currentvalue");
      if (value != nullptr) {
        CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
        const TTndString<char> amount =
            formatter != nullptr ? formatter->FormatEuro(value->ToInt64(), 0) : TTndString<char>();
        label += TTndString<char>::Format(" (%s)", amount.c_str());
      }
      if (auto* text = dynamic_cast<libvint::ITextField*>(child)) text->SetText(label);
      const CTndVariant* id = MemberPointer(ticket, "ticketid");
      const bool selected = id != nullptr && id->ToUInt64() == m_selectedTicketId;
      child->SetColor(selected ? m_selectedColor : m_normalColor);
    }
  }
  if (!m_expiryPath.empty()) {
    if (auto* text = dynamic_cast<libvint::ITextField*>(ChildAtPath(view.get(), m_expiryPath))) {
      text->SetText(FormatExpiry(Member(ticket, "expires").ToInt64(), TndGetUserTimeZoneOffsetMinutes(),
                                 TndGetUserTimeZoneAbbreviation()));
    }
  }
  return view;
}

}  // namespace tndpokerlib
