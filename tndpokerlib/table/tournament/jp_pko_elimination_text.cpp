#include "tndpokerlib/table/tournament/jp_pko_elimination_text.h"

#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "tndpokerlib/table/tournament/jp_pko_values.h"

namespace tndpokerlib {

namespace {

TTndString<char> WinnerAliases(const CTndVariant& record) {
  TTndString<char> winners;
  const CTndVariant* list = TndRecord::MemberPointer(record, "winners");
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return winners;
  for (const TndVariantPtr& winner : list->GetVector()) {
    const TTndString<char> alias = TndJpPkoAlias(winner.get());
    if (alias.empty()) continue;
    if (!winners.empty()) winners += ", ";
    winners += alias;
  }
  return winners;
}

}  // namespace

TTndString<char> TndJpPkoEliminationText(const CTndVariant& record, const TTndString<char>& amount) {
  const TTndString<char> winners = WinnerAliases(record);
  const TTndString<char> loser = TndJpPkoAlias(TndRecord::MemberPointer(record, "loser"));
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  const TTndString<char> pattern =
      texts ? texts->GetText("mttJpPkoEliminationPopup.text.eliminationData", true) : TTndString<char>();
  return TTndString<char>::FormatIndexedArgs(pattern.c_str(), winners.c_str(), amount.c_str(), loser.c_str());
}

}  // namespace tndpokerlib
