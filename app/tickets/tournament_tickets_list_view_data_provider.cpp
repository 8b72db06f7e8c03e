#include "app/tickets/tournament_tickets_list_view_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

namespace {

using Text = TTndString<char>;

void Show(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

CTournamentTicketsListViewDataProvider::CTournamentTicketsListViewDataProvider(
    EKind kind, ITicketsStacksSource<CTournamentTicketsStacks::STicketsStack>* owner,
    const STalmirSelectorServices& services, tndpokerlib::CTndPokerTicketHelper* helper)
    : CTicketsStacksListViewDataProvider(owner, services, helper), m_kind(kind) {}

void CTournamentTicketsListViewDataProvider::ReadConfiguration(const CTndVariant& config) {
  ReadAlphas(config);
  if (m_kind != EKind::Jackpot) return;
  m_gameTypeIdPrefix = TndRecord::TextMember(config, "triDoraTicketGameTypeLangidPrefix", m_gameTypeIdPrefix);
  m_extremeId = TndRecord::TextMember(config, "triDoraTicketGameTypeLangIdExtreme", m_extremeId);
}

void CTournamentTicketsListViewDataProvider::LocalizeGameTypeTexts() {
  if (m_kind != EKind::Jackpot || m_services.localizer == nullptr) return;
  const Text trad = Localized(m_gameTypeIdPrefix + "trad");
  const Text lumora = Localized(m_gameTypeIdPrefix + "lumora");
  const Text extreme = Localized(m_extremeId.empty() ? m_gameTypeIdPrefix + "extreme" : m_extremeId);
  const std::lock_guard lock(m_textsMutex);
  m_tradText = trad;
  m_lumoraText = lumora;
  m_extremeText = extreme;
}

void CTournamentTicketsListViewDataProvider::FillStack(libvint::CDisplayObject& card,
                                                       const CTournamentTicketsStacks::STicketsStack& stack,
                                                       const SPattern& pattern) {
  FillSharedChildren(card, pattern, stack.ticketCount, stack.buyInAmount, stack.expiry, stack.state, true);
  switch (m_kind) {
    case EKind::Jackpot:
      FillGameTypeLabel(card, stack.gameTypeFlags, pattern);
      break;
    case EKind::SitAndGo: {
      const bool first = (stack.gameTypeFlags & 1) != 0;
      const bool second = (stack.gameTypeFlags & 2) != 0;
      Show(Child(card, pattern, "imageGameVariant0"), first);
      Show(Child(card, pattern, "imageGameVariant1"), second);
      Show(Child(card, pattern, "objGameVariantsSeparator"), first && second);
      break;
    }
    case EKind::Tournament:
      if (auto* name = ChildAs<libvint::CTextField>(card, pattern, "ticketNameText")) name->SetText(stack.name);
      break;
  }
}

// Bit 0 alone: trad; with bit 1 or 2: hidden; bit 1 without bit 0: lumora;
// bit 2 alone: extreme; none: shown as it was.
void CTournamentTicketsListViewDataProvider::FillGameTypeLabel(libvint::CDisplayObject& card, int32_t flags,
                                                               const SPattern& pattern) {
  if (ChildAs<libvint::CTextField>(card, pattern, "textTriDoraLabel") == nullptr) return;
  auto* label = ChildAs<libvint::CTextField>(card, pattern, "textGameTypeLabel");
  if (label == nullptr) return;
  const bool trad = (flags & 1) != 0;
  const bool lumora = (flags & 2) != 0;
  const bool extreme = (flags & 4) != 0;
  if (trad && (lumora || extreme)) {
    label->SetVisible(false);
    return;
  }
  Text text;
  bool set = true;
  {
    const std::lock_guard lock(m_textsMutex);
    if (trad)
      text = m_tradText;
    else if (lumora)
      text = m_lumoraText;
    else if (extreme)
      text = m_extremeText;
    else
      set = false;
  }
  if (set) label->SetText(text);
  label->SetVisible(true);
}
