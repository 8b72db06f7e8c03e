#include "app/tickets/cash_games_tickets_list_view_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

namespace {

using Text = TTndString<char>;

}  // namespace

void CCashGamesTicketsListViewDataProvider::ReadConfiguration(const CTndVariant& config) {
  if (TndRecord::MemberPointer(config, "langIdFlopsLeft") == nullptr) return;
  m_flopsLeftId = TndRecord::TextMember(config, "langIdFlopsLeft");
  RefreshTexts();
}

void CCashGamesTicketsListViewDataProvider::RefreshTexts() {
  if (m_flopsLeftId.empty()) return;
  const Text text = Localized(m_flopsLeftId);
  const std::lock_guard lock(m_textsMutex);
  m_flopsLeftText = text;
}

void CCashGamesTicketsListViewDataProvider::FillStack(libvint::CDisplayObject& card,
                                                      const CCashGamesTicketsStacks::STicketsStack& stack,
                                                      const SPattern& pattern) {
  const auto count = static_cast<int32_t>(stack.ticketIds.size());
  FillSharedChildren(card, pattern, count, stack.buyInAmount, stack.expiry, stack.state, false);
  if (auto* flops = ChildAs<libvint::CTextField>(card, pattern, "textFlopsLeft")) {
    switch (stack.state) {
      case 0:
      case 1:
        if (stack.flopsLeft > 0) {
          Text format;
          {
            const std::lock_guard lock(m_textsMutex);
            format = m_flopsLeftText;
          }
          flops->SetText(Text::FormatIndexedArgs(format.c_str(), Text::Format("%u", stack.flopsLeft).c_str()));
        }
        flops->SetVisible(stack.flopsLeft > 0);
        break;
      case 2:
        flops->SetText(Localized("myProfile.ticketList.complete"));
        flops->SetVisible(true);
        break;
      case 3:
        flops->SetText(Localized("myProfile.ticketList.expired"));
        flops->SetVisible(true);
        break;
      default:
        flops->SetVisible(false);
        break;
    }
  }
  if (libvint::CDisplayObject* label = Child(card, pattern, "imageCashGameLabel"))
    label->SetVisible(!stack.gameName.empty());
  if (auto* name = ChildAs<libvint::CTextField>(card, pattern, "ticketNameText"))
    name->SetText(stack.gameName.empty() ? stack.ticketName : stack.gameName);
}
