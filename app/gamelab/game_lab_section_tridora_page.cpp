#include "app/gamelab/game_lab_section_tridora_page.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/gamelab/game_lab_median_graph_ctrl.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

using libvint::CDisplayObject;
using libvint::CTextField;

namespace {

constexpr int32_t kKindGrouped = 10;
constexpr int32_t kKindMoney = 1;
constexpr const char* kUnlockTextId = "gameLab.tridoraPage.multiplerGraphUnlockText";
constexpr const char* kInfoTextId = "gameLab.tridoraPage.multiplerGraphInfoText";

CDisplayObject* At(CDisplayObject* root, const TTndString<char>& path) {
  if (root == nullptr || path.empty()) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

// A cell of the latest games holds a value only when it is a plain scalar.
bool IsScalar(const CTndVariant* value) {
  if (value == nullptr) return false;
  const int32_t type = value->GetType();
  return type != CTndVariant::TYPE_EMPTY && type != CTndVariant::TYPE_VECTOR && type != CTndVariant::TYPE_MAP;
}

}  // namespace

TTndString<char> CGameLabSectionTridoraPage::MultiplierText(int64_t hundredths) {
  // The magnitude in 64 bits, so that the smallest 32-bit value has one.
  const int64_t m = hundredths < 0 ? -hundredths : hundredths;
  if (m % 100 == 0) return TTndString<char>::Format("%lldx", static_cast<long long>(m / 100));
  return TTndString<char>::Format("%.1fx", static_cast<double>(m / 10) / 10.0);
}

// Paths come from definition files: only "%d" is ever substituted, so a
// stray conversion cannot read arguments that were never passed.
TTndString<char> CGameLabSectionTridoraPage::TemplatePath(const TTndString<char>& pattern, int32_t index) {
  std::string text(pattern.c_str());
  const size_t at = text.find("%d");
  const size_t percent = text.find('%');
  if (percent != std::string::npos && percent != at) return TTndString<char>();
  if (at != std::string::npos && text.find('%', at + 2) != std::string::npos) return TTndString<char>();
  if (at != std::string::npos) text.replace(at, 2, std::to_string(index));
  return TTndString<char>(text.c_str());
}

void CGameLabSectionTridoraPage::BindRoles(int32_t slot, CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  const auto text = [&](const char* role) { return dynamic_cast<CTextField*>(PatternChild(&root, patterns, role)); };
  r.lockable = PatternChild(&root, patterns, "containerLockable");
  r.tournaments = text("textTournamentsPlayedValue");
  r.winnings = text("textWinningsValue");
  r.graphLocked = PatternChild(&root, patterns, "containerGraphLocked");
  r.unlockText = text("textUnlockInfoGraph");
  r.graphUnlocked = PatternChild(&root, patterns, "containerGraphUnlocked");
  r.graph = dynamic_cast<CGameLabMedianGraphCtrl*>(PatternChild(&root, patterns, "multiplierGraphCtrl"));
  r.graphInfo = text("textGraphInfo");
  BindPlayedRows(r, root, patterns);
  r.won = BindCells(root, patterns, "containerWonMultiplierTemplate", "textWonMultiplierValueTemplate");
  r.lost = BindCells(root, patterns, "containerLostMultiplierTemplate", "textLostMultiplierValueTemplate");
}

void CGameLabSectionTridoraPage::BindPlayedRows(SRecord& r, CDisplayObject& root, const CTndVariant& patterns) const {
  CDisplayObject* rows = PatternChild(&root, patterns, "containerPlayedMultiplierRows");
  if (rows == nullptr) return;
  const TTndString<char> cell = TndRecord::TextMember(patterns, "containerPlayedMultiplierTemplate");
  const TTndString<char> multiplier = TndRecord::TextMember(patterns, "textPlayedMultiplierValueTemplate");
  const TTndString<char> games = TndRecord::TextMember(patterns, "textPlayedGamesValueTemplate");
  for (int32_t row = 0; row < rows->GetNumChildren(); ++row) {
    auto* child = dynamic_cast<CDisplayObject*>(rows->GetChildAt(row).get());
    for (int32_t n = 0;; ++n) {
      CDisplayObject* container = At(child, TemplatePath(cell, n));
      if (container == nullptr) break;
      r.playedMultipliers.push_back(dynamic_cast<CTextField*>(At(container, TemplatePath(multiplier, n))));
      r.playedGames.push_back(dynamic_cast<CTextField*>(At(container, TemplatePath(games, n))));
      r.playedRows.push_back(container);
    }
  }
}

CGameLabSectionTridoraPage::SCells CGameLabSectionTridoraPage::BindCells(CDisplayObject& root,
                                                                         const CTndVariant& patterns,
                                                                         const char* containerKey,
                                                                         const char* textKey) {
  SCells cells;
  const TTndString<char> container = TndRecord::TextMember(patterns, containerKey);
  const TTndString<char> text = TndRecord::TextMember(patterns, textKey);
  for (int32_t n = 0;; ++n) {
    CDisplayObject* cell = At(&root, TemplatePath(container, n));
    if (cell == nullptr) break;
    cells.containers.push_back(cell);
    cells.texts.push_back(dynamic_cast<CTextField*>(At(cell, TemplatePath(text, n))));
  }
  return cells;
}

CDisplayObject* CGameLabSectionTridoraPage::LockablePart() const {
  return CurrentSlot() < 0 ? nullptr : m_records[CurrentSlot()].lockable;
}

void CGameLabSectionTridoraPage::RefreshValues() {
  if (Services().table == nullptr || CurrentSlot() < 0) return;
  const TndVariantPtr data = Services().table->GetData(GetSectionType(), GetSectionSubType(), GetLevel());
  if (!data) return;
  const SRecord& r = m_records[CurrentSlot()];
  const CTndVariant* played = TndRecord::MemberPointer(*data, "tournamentsPlayed");
  if (played != nullptr) m_tournamentsPlayed = played->ToInt64();
  if (r.tournaments != nullptr) {
    if (played != nullptr) r.tournaments->SetText(FormatCount(m_tournamentsPlayed, kKindGrouped));
    r.tournaments->SetVisible(played != nullptr);
  }
  const CTndVariant* winnings = TndRecord::MemberPointer(*data, "winnings");
  if (r.winnings != nullptr) {
    if (winnings != nullptr && Services().formatter != nullptr)
      r.winnings->SetText(Services().formatter->FormatMoney(winnings->ToInt64(), kKindMoney));
    r.winnings->SetVisible(winnings != nullptr);
  }
  FillPlayed(r, *data);
  const CTndVariant& games = TndRecord::Member(*data, "latestGames");
  FillLatest(r.won, games, true);
  FillLatest(r.lost, games, false);
  FillGraph(m_records[CurrentSlot()], *data);
}

void CGameLabSectionTridoraPage::FillPlayed(const SRecord& r, const CTndVariant& data) const {
  std::vector<std::pair<int64_t, int64_t>> pairs;
  const CTndVariant* played = TndRecord::MemberPointer(data, "multipliersPlayed");
  if (played != nullptr && played->GetType() == CTndVariant::TYPE_MAP) {
    for (const auto& [key, games] : played->GetMap())
      pairs.emplace_back(std::atoi(key.c_str()), games ? games->ToInt64() : 0);
  }
  std::sort(pairs.begin(), pairs.end());
  for (size_t i = 0; i < r.playedRows.size(); ++i) {
    const bool shown = i < pairs.size();
    if (shown && r.playedMultipliers[i] != nullptr) r.playedMultipliers[i]->SetText(MultiplierText(pairs[i].first));
    if (shown && r.playedGames[i] != nullptr)
      r.playedGames[i]->SetText(TTndString<char>::Format("%lld", static_cast<long long>(pairs[i].second)));
    r.playedRows[i]->SetVisible(shown);
  }
}

void CGameLabSectionTridoraPage::FillLatest(const SCells& cells, const CTndVariant& games, bool won) {
  const TndVariantVector& entries = TndRecord::Elements(games);
  for (size_t i = 0; i < cells.containers.size(); ++i) {
    const CTndVariant* entry = i < entries.size() ? entries[i].get() : nullptr;
    const int32_t v = IsScalar(entry) ? entry->ToInt32() : 0;
    const bool shown = IsScalar(entry) && (won ? v >= 1 : v < 0);
    if (shown && cells.texts[i] != nullptr) cells.texts[i]->SetText(MultiplierText(v));
    cells.containers[i]->SetVisible(shown);
  }
}

void CGameLabSectionTridoraPage::FillGraph(const SRecord& r, const CTndVariant& data) {
  std::vector<float> results;
  const CTndVariant* running = TndRecord::MemberPointer(data, "runningLotteryResults");
  if (running != nullptr && running->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& value : running->GetVector()) results.push_back(value ? value->ToFloat() : 0.0f);
  }
  const bool locked = results.empty();
  if (locked) {
    UpdateGraphUnlockText(kTournamentsRequired, m_tournamentsPlayed);
  } else if (r.graph != nullptr) {
    if (const CTndVariant* expected = TndRecord::MemberPointer(data, "lotteryExpectedResult"))
      r.graph->SetMedianValue(expected->ToFloat());
    r.graph->SetGraphData(results);
    if (r.graphInfo != nullptr) {
      const TTndString<char> count = TTndString<char>::Format("%d", static_cast<int32_t>(results.size()));
      r.graphInfo->SetText(TTndString<char>::FormatIndexedArgs(Localized(kInfoTextId).c_str(), count.c_str()));
    }
  }
  ShowObject(r.graphLocked, locked);
  ShowObject(r.graphUnlocked, !locked);
}

TTndString<char> CGameLabSectionTridoraPage::Localized(const char* id) const {
  return Services().localizer != nullptr ? Services().localizer->GetText(id, true) : TTndString<char>(id);
}

void CGameLabSectionTridoraPage::UpdateGraphUnlockText(int64_t required, int64_t played) {
  if (CurrentSlot() < 0 || m_records[CurrentSlot()].unlockText == nullptr) return;
  const TTndString<char> need = TTndString<char>::Format("%lld", static_cast<long long>(required));
  const TTndString<char> progress =
      TTndString<char>::Format("%lld/%lld", static_cast<long long>(played), static_cast<long long>(required));
  m_records[CurrentSlot()].unlockText->SetText(
      TTndString<char>::FormatIndexedArgs(Localized(kUnlockTextId).c_str(), need.c_str(), progress.c_str()));
}

void CGameLabSectionTridoraPage::OnLanguageChanged() {
  UpdateTexts();
  if (m_tournamentsPlayed < kTournamentsRequired) UpdateGraphUnlockText(kTournamentsRequired, m_tournamentsPlayed);
}
