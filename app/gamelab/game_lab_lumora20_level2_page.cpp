#include "app/gamelab/game_lab_lumora20_level2_page.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

constexpr uint32_t kButtonReleased = 514;
constexpr const char* kSuffixes[2] = {"Euro", "BB"};
constexpr const char* kDataKeys[2] = {"biggestWin", "biggestWinBB"};
constexpr int32_t kKindFirstPlace = 1;
constexpr int32_t kKindOtherPlaces = 3;
constexpr int32_t kKindGrouped = 10;

// Shows the text, or hides the field when there is none to show.
void ShowOrHide(libvint::CTextField* field, bool shown, const TTndString<char>& text) {
  if (field == nullptr) return;
  if (shown) field->SetText(text);
  field->SetVisible(shown);
}

bool IsNumber(const CTndVariant& value) {
  const int32_t type = value.GetType();
  return type >= 1 && type <= 9;
}

}  // namespace

void CGameLabLumora20Level2Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  r.containerContent = PatternChild(&root, patterns, "containerContent");
  if (r.containerContent == nullptr) r.containerContent = &root;
  for (size_t g = 0; g < 2; ++g) {
    const auto key = [&](const char* format) { return TTndString<char>::Format(format, kSuffixes[g]); };
    const auto texts = [&](const char* format) {
      return TypedPatternChildren<libvint::CTextField>(&root, patterns, key(format).c_str());
    };
    SGroup& group = r.groups[g];
    group.wins = texts("podiumTextWinValues%s");
    group.aliases = texts("podiumTextAliases%s");
    group.games = texts("podiumTextGame%s");
    group.dates = texts("podiumTextDate%s");
    group.replays = PatternChildren(&root, patterns, key("podiumButtonReplay%s").c_str());
  }
}

libvint::CDisplayObject* CGameLabLumora20Level2Page::LockablePart() const {
  return CurrentSlot() < 0 ? nullptr : m_records[CurrentSlot()].containerContent;
}

void CGameLabLumora20Level2Page::ReadData(const CTndVariant& data) {
  for (size_t g = 0; g < 2; ++g) {
    m_entries[g].clear();
    const CTndVariant* list = TndRecord::MemberPointer(data, kDataKeys[g]);
    if (list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR) m_entries[g] = list->GetVector();
  }
}

void CGameLabLumora20Level2Page::FillValues(int32_t slot) {
  for (size_t g = 0; g < 2; ++g) FillGroup(m_records[slot].groups[g], g);
}

// Wins are read in 64 bits: a money amount in hundredths passes 32 bits.
TTndString<char> CGameLabLumora20Level2Page::WinText(size_t group, size_t place, int64_t win) const {
  tndpokerlib::CTndPokerCurrencyFormatter* formatter = Services().formatter;
  if (group == 0) {
    const int32_t kind = place == 0 ? kKindFirstPlace : kKindOtherPlaces;
    return formatter != nullptr ? formatter->FormatMoney(win, kind)
                                : TTndString<char>::Format("%lld", static_cast<long long>(win));
  }
  return TTndString<char>::Format("%s BB", FormatCount(win, kKindGrouped).c_str());
}

void CGameLabLumora20Level2Page::FillGroup(const SGroup& group, size_t g) const {
  const int32_t offset = tndpokerlib::TndGetUserTimeZoneOffsetMinutes();
  for (size_t j = 0; j < m_entries[g].size(); ++j) {
    static const CTndVariant none{};
    const CTndVariant& entry = m_entries[g][j] ? *m_entries[g][j] : none;
    const size_t count = entry.GetType() == CTndVariant::TYPE_VECTOR ? entry.Count() : 0;
    const auto value = [&](size_t k) -> const CTndVariant& { return TndRecord::Element(entry, k); };
    if (j < group.wins.size()) ShowOrHide(group.wins[j], count > 0, count > 0 ? WinText(g, j, value(0).ToInt64()) : "");
    if (j < group.aliases.size())
      ShowOrHide(group.aliases[j], count >= 2, count >= 2 ? TndRecord::Text(value(1)) : TTndString<char>());
    if (j < group.games.size())
      ShowOrHide(group.games[j], count >= 3, count >= 3 ? TndRecord::Text(value(2)) : TTndString<char>());
    if (j < group.dates.size()) {
      const TTndString<char> day = count >= 4 ? FormatDay(value(3).ToUInt64(), offset) : TTndString<char>();
      ShowOrHide(group.dates[j], !day.empty(), day);
    }
    if (j < group.replays.size() && group.replays[j] != nullptr) {
      const uint64_t hand = Services().replayerSerializedData && count >= 5 ? value(4).ToUInt64() : 0;
      group.replays[j]->SetTag(TndRecord::UInt64Value(hand));
      group.replays[j]->SetVisible(hand != 0);
    }
  }
}

int32_t CGameLabLumora20Level2Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id != kButtonReleased || CurrentSlot() < 0 || !IsShown() || sender == nullptr)
    return CGameLabAchievementsPageBase::OnMessage(sender, id, data);
  for (const SGroup& group : m_records[CurrentSlot()].groups) {
    const auto found = std::find(group.replays.begin(), group.replays.end(), sender);
    if (found == group.replays.end() || *found == nullptr) continue;
    const CTndVariant& tag = (*found)->GetTag();
    if (IsNumber(tag) && tag.ToUInt64() != 0) OpenReplayer(tag.ToUInt64());
    return 0;
  }
  return CGameLabAchievementsPageBase::OnMessage(sender, id, data);
}
