#include "app/gamelab/game_lab_section_mtt_page.h"

#include <climits>
#include <type_traits>

#include "app/gamelab/game_lab_section_tridora_page.h"
#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

using libvint::CDisplayObject;
using libvint::CTextField;
using tndpokerlib::CTndPokerAvatar;

namespace {

constexpr int32_t kKindGrouped = 10;
constexpr int32_t kKindMoney = 1;

int32_t Clamped32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void ShowText(CTextField* field, const CTndVariant* value, const TTndString<char>& text) {
  if (field == nullptr) return;
  field->SetVisible(value != nullptr);
  if (value != nullptr) field->SetText(text);
}

}  // namespace

int64_t CGameLabSectionMttPage::WholeNumber(const CTndVariant* value) {
  if (value == nullptr) return 0;
  switch (value->GetType()) {
    case CTndVariant::TYPE_EMPTY:
    case CTndVariant::TYPE_VECTOR:
    case CTndVariant::TYPE_MAP:
    case CTndVariant::TYPE_OPAQUE:
    case CTndVariant::TYPE_SHARED:
      return 0;
    case CTndVariant::TYPE_BOOL:
      return value->ToBool() ? 1 : 0;
    default:
      return value->ToInt64();
  }
}

bool CGameLabSectionMttPage::ReadConfiguration(const CTndVariant& configuration) {
  const auto read = [&](const char* key, auto& target) {
    if (const CTndVariant* value = TndRecord::MemberPointer(configuration, key))
      target = static_cast<std::remove_reference_t<decltype(target)>>(Clamped32(WholeNumber(value)));
  };
  read("goalValueStrikeTeam", m_strikeTeamGoal);
  read("goalValueHatTrickHero", m_hatTrickHeroGoal);
  read("avatarIdStrikeTeamNotReachedGoal", m_strikeTeamOpenAvatar);
  read("avatarIdStrikeTeam", m_strikeTeamAvatar);
  read("avatarIdHatTrickHeroNotReachedGoal", m_hatTrickHeroOpenAvatar);
  read("avatarIdHatTrickHero", m_hatTrickHeroAvatar);
  return true;
}

void CGameLabSectionMttPage::BindRoles(int32_t slot, CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  const auto text = [&](const char* role) { return dynamic_cast<CTextField*>(PatternChild(&root, patterns, role)); };
  const auto avatar = [&](const char* role) {
    return dynamic_cast<CTndPokerAvatar*>(PatternChild(&root, patterns, role));
  };
  r.lockable = PatternChild(&root, patterns, "containerLockable");
  r.tournaments = text("textTournamentsPlayedValue");
  r.itm = text("textPercentItmValue");
  r.winnings = text("textWinningsValue");
  const TTndString<char> pattern = TndRecord::TextMember(patterns, "textBigFieldSuccessTemplate");
  for (int32_t n = 0; !pattern.empty(); ++n) {
    const TTndString<char> path = CGameLabSectionTridoraPage::TemplatePath(pattern, n);
    auto* field =
        path.empty() ? nullptr : dynamic_cast<CTextField*>(libvint::TndGetChildByIndexPath(&root, path).get());
    // A template without "%d" names one text only.
    if (field == nullptr || (n > 0 && path == pattern)) break;
    r.bigField.push_back(field);
  }
  r.hatTrickHeroAvatar = avatar("avatarHatTrickHero");
  r.strikeTeamAvatar = avatar("avatarStrikeTeam");
  r.hatTrickHeroProgress = text("textHatTrickHeroFinishesValue");
  r.strikeTeamProgress = text("textStrikeTeamFinishesValue");
  for (CTndPokerAvatar* a : {r.hatTrickHeroAvatar, r.strikeTeamAvatar}) {
    if (a != nullptr) a->SetAvatarId(kAvatarGoalOpen);
  }
}

CDisplayObject* CGameLabSectionMttPage::LockablePart() const {
  const int32_t slot = CurrentSlot();
  return slot < 0 ? nullptr : m_records[slot].lockable;
}

void CGameLabSectionMttPage::RefreshValues() {
  const int32_t slot = CurrentSlot();
  if (slot < 0 || Services().table == nullptr) return;
  const TndVariantPtr data = Services().table->GetData(GetSectionType(), GetSectionSubType(), GetLevel());
  if (!data) return;
  Fill(m_records[slot], *data);
}

void CGameLabSectionMttPage::Fill(const SRecord& r, const CTndVariant& data) {
  const CTndVariant* played = TndRecord::MemberPointer(data, "tournamentsPlayed");
  ShowText(r.tournaments, played, FormatCount(Clamped32(WholeNumber(played)), kKindGrouped));
  const CTndVariant* itm = TndRecord::MemberPointer(data, "itmPercentage");
  ShowText(r.itm, itm, TTndString<char>::Format("%d%%", Clamped32(WholeNumber(itm))));
  const CTndVariant* winnings = TndRecord::MemberPointer(data, "winnings");
  const int64_t amount = WholeNumber(winnings);
  ShowText(r.winnings, winnings,
           Services().formatter != nullptr ? Services().formatter->FormatAmount(amount, kKindMoney)
                                           : TTndString<char>::Format("%lld", static_cast<long long>(amount)));
  const TndVariantVector& values = TndRecord::ListMember(data, "bigFieldSuccess");
  for (size_t i = 0; i < r.bigField.size(); ++i) {
    const int32_t count = i < values.size() ? Clamped32(WholeNumber(values[i].get())) : 0;
    r.bigField[i]->SetText(TTndString<char>::Format("%d", count));
  }
  m_hatTrickHeroShown = FillGoal(r.hatTrickHeroProgress, r.hatTrickHeroAvatar,
                                 {m_hatTrickHeroGoal, m_hatTrickHeroOpenAvatar, m_hatTrickHeroAvatar},
                                 TndRecord::MemberPointer(data, "yourStreak"));
  m_strikeTeamShown =
      FillGoal(r.strikeTeamProgress, r.strikeTeamAvatar, {m_strikeTeamGoal, m_strikeTeamOpenAvatar, m_strikeTeamAvatar},
               TndRecord::MemberPointer(data, "allTimeWins"));
}

// A goal without its progress text is never shown as reached.
uint32_t CGameLabSectionMttPage::FillGoal(CTextField* progress, CTndPokerAvatar* avatar, const SGoal& goal,
                                          const CTndVariant* value) const {
  const int32_t reachedCount = Clamped32(WholeNumber(value));
  bool reached = false;
  if (progress != nullptr) {
    progress->SetText(TTndString<char>::Format("%d/%d", reachedCount, goal.goal));
    reached = reachedCount >= goal.goal;
  }
  const uint32_t id = reached ? goal.reachedAvatar : goal.openAvatar;
  if (avatar != nullptr) avatar->SetAvatarId(id);
  return id;
}
