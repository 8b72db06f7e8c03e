#include "app/bonusshop/bonus_shop_filter_tree.h"

#include <algorithm>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/ipoker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using Text = TTndString<char>;
using TndRecord::MemberPointer;

constexpr int32_t kMoneyKind = 0;
constexpr int32_t kFirstType = 1;
constexpr int32_t kLastType = 8;

const CTndVariant& FirstItem(const CTndVariant& bundle) {
  static const CTndVariant kNone{};
  const CTndVariant* items = MemberPointer(bundle, "items");
  return items != nullptr ? TndRecord::Element(*items, 0) : kNone;
}

// A whole number, a numeric text read in base 10, else 0.
int64_t NumberOf(const CTndVariant* value) {
  int64_t number = 0;
  return TndRecord::ReadNumber(value, number) == TndRecord::ENumberRead::FOUND ? number : 0;
}

// A number counts when not 0, a text unless it is "0" or "false".
bool TruthOf(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    const Text& text = TndRecord::Text(value);
    return text != "0" && text != "false";
  }
  return value.ToBool();
}

bool Available(const CTndVariant& record) {
  const CTndVariant* filter = MemberPointer(record, "availabilityFilter");
  return filter == nullptr || tndpokerlib::TndEvaluateLobbyFilters(*filter, true);
}

TBonusShopBundleList Snapshot(TndVariantVector bundles) {
  return std::make_shared<const TndVariantVector>(std::move(bundles));
}

Text Label(const SBonusShopFilterEntry& entry, libvint::CLangLocalizer* texts) {
  if (entry.langId.empty()) return entry.text;
  return texts != nullptr ? texts->GetText(entry.langId, false) : Text();
}

Text Counted(const Text& label, size_t count) {
  return Text::Format("%s (%d)", label.c_str(), static_cast<int32_t>(count));
}

void Deactivate(SBonusShopFilterEntry& entry) {
  entry.selected = false;
  entry.expanded = false;
}

std::vector<SFilterSelectorItem> ItemsOf(const std::vector<std::unique_ptr<SBonusShopFilterEntry>>& entries,
                                         std::vector<int64_t>& active) {
  std::vector<SFilterSelectorItem> items;
  for (const auto& entry : entries) {
    SFilterSelectorItem item;
    item.id = entry->id;
    item.langId = entry->langId;
    item.text = entry->text;
    item.count = static_cast<int64_t>(entry->BundleCount());
    items.push_back(std::move(item));
    if (entry->IsActive()) active.push_back(entry->id);
  }
  return items;
}

}  // namespace

std::vector<SBonusShopCategory> CBonusShopFilterTree::BuildCategories(const CTndVariant& supportedCategories) {
  std::vector<SBonusShopCategory> categories;
  const TndVariantVector& entries = TndRecord::Elements(supportedCategories);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i] || !Available(*entries[i])) continue;
    int32_t type = 0;
    if (TndRecord::ReadNumberMember(*entries[i], "categoryType", type) != TndRecord::ENumberRead::FOUND) continue;
    if (type < kFirstType || type > kLastType) continue;
    SBonusShopCategory category;
    category.index = static_cast<int32_t>(i);
    category.categoryType = type;
    category.titleLangId = TndRecord::TextMember(*entries[i], "titleLangId");
    if (const CTndVariant* creation = MemberPointer(*entries[i], "viewCreationData"))
      category.viewCreationData.DeepCopyFrom(*creation);
    if (const CTndVariant* show = MemberPointer(*entries[i], "viewShowData")) category.viewShowData.DeepCopyFrom(*show);
    categories.push_back(std::move(category));
  }
  return categories;
}

void CBonusShopFilterTree::Clear() {
  m_rows.clear();
  m_entriesById.clear();
  m_roots.clear();
  m_bundlesByCategory.clear();
  m_selectedId = -1;
  m_selectedPath = SPath();
}

void CBonusShopFilterTree::ForgetSelection() {
  m_selectedId = -1;
  m_selectedPath = SPath();
}

void CBonusShopFilterTree::Rebuild(const std::vector<SBonusShopCategory>& categories) {
  m_rows.clear();
  m_entriesById.clear();
  m_roots.clear();
  m_bundlesByCategory.clear();
  m_lastId = 0;
  for (const SBonusShopCategory& category : categories) AddCategory(category);
  const int64_t kept = ResolvePath();
  m_selectedId = -1;
  Select(-1, kept);
}

SBonusShopFilterEntry& CBonusShopFilterTree::NewEntry(SBonusShopFilterEntry* parent, int32_t type) {
  auto entry = std::make_unique<SBonusShopFilterEntry>();
  entry->parent = parent;
  entry->level = parent != nullptr ? parent->level + 1 : SBonusShopFilterEntry::kCategoryLevel;
  entry->categoryType = type;
  entry->id = ++m_lastId;
  SBonusShopFilterEntry& added = *entry;
  m_entriesById[added.id] = &added;
  if (parent != nullptr) {
    parent->children.push_back(std::move(entry));
  } else {
    m_roots.push_back(std::move(entry));
  }
  return added;
}

void CBonusShopFilterTree::Forget(SBonusShopFilterEntry& entry) {
  // The id stays used: the next entry does not take it.
  m_entriesById.erase(entry.id);
  auto& siblings = entry.parent != nullptr ? entry.parent->children : m_roots;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](const auto& e) { return e.get() == &entry; }),
                 siblings.end());
}

void CBonusShopFilterTree::AddCategory(const SBonusShopCategory& category) {
  const CTndVariant& creation = category.viewCreationData;
  const Text bundleType = TndRecord::TextMember(creation, "bundleType");
  if (bundleType.empty()) return;
  SBonusShopFilterEntry& root = NewEntry(nullptr, category.categoryType);
  root.langId = category.titleLangId;
  CTndVariant filter(TndVariantMap{});
  const std::pair<const char*, const char*> keys[] = {{"bundlesInclusiveTags", "tags"},
                                                      {"bundlesExclusiveTags", "tagsExclusive"},
                                                      {"bundlesInclusiveVariants", "variants"},
                                                      {"bundlesExcludedVariants", "variantsExcluded"}};
  for (const auto& [from, to] : keys) {
    if (const CTndVariant* value = MemberPointer(creation, from)) filter.GetOrAdd(to)->DeepCopyFrom(*value);
  }
  TndVariantVector found;
  if (m_tables.bundles != nullptr && m_tables.bundles->GetBundles(bundleType, filter, found)) {
    bool checkCash = false;
    Text sngTournamentType;
    if (const CTndVariant* check = MemberPointer(creation, "bundlesCheckCashGames")) {
      checkCash = TruthOf(*check);
    } else {
      sngTournamentType = TndRecord::TextMember(creation, "bundlesCheckSNGQueue");
    }
    TndVariantVector kept;
    for (const auto& bundle : found) {
      if (!bundle || (checkCash && GetBundleCashGameStake(*bundle) <= 0)) continue;
      kept.push_back(bundle);
    }
    if (!kept.empty()) {
      root.bundles = Snapshot(kept);
      m_bundlesByCategory[category.categoryType] = root.bundles;
      AddItems(root, creation, kept, sngTournamentType);
    }
  }
  if (root.BundleCount() == 0) Forget(root);
}

void CBonusShopFilterTree::AddItems(SBonusShopFilterEntry& root, const CTndVariant& creation,
                                    const TndVariantVector& kept, const Text& sngTournamentType) {
  const TndVariantVector& items = TndRecord::ListMember(creation, "bundlesFilterItems");
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i] || !Available(*items[i])) continue;
    const CTndVariant& item = *items[i];
    SBonusShopFilterEntry& child = NewEntry(&root, root.categoryType);
    child.langId = TndRecord::TextMember(item, "langId");
    child.itemIndex = static_cast<int32_t>(i);
    if (const CTndVariant* tags = MemberPointer(item, "bundlesSupportedTags")) {
      TndVariantVector matching;
      for (const auto& bundle : kept) {
        const CTndVariant* held = TndRecord::MemberPointerAt(FirstItem(*bundle), {"filters", "tags"});
        if (held == nullptr || held->Count() == 0) continue;
        bool shares = false;
        for (const Text& tag : TndRecord::Texts(*tags)) shares = shares || TndRecord::ArrayHoldsText(*held, tag);
        if (!shares) continue;
        if (!sngTournamentType.empty() && !HasSngQueueForBundle(*bundle, sngTournamentType, *tags)) continue;
        matching.push_back(bundle);
      }
      if (matching.empty()) {
        Forget(child);
        continue;
      }
      child.bundles = Snapshot(std::move(matching));
    } else if (const CTndVariant* wanted = MemberPointer(item, "bundlesFilter")) {
      TndVariantVector matching;
      for (const auto& bundle : kept) {
        if (MemberPointer(*bundle, "items") == nullptr) continue;
        const CTndVariant* filters = MemberPointer(FirstItem(*bundle), "filters");
        bool fits = true;
        for (const char* key : {"game", "variant"}) {
          const Text& want = TndRecord::TextOf(MemberPointer(*wanted, key));
          const CTndVariant* has = MemberPointer(filters, key);
          if (filters != nullptr && !want.empty() && has != nullptr && TndRecord::Text(*has) != want) fits = false;
        }
        if (fits) matching.push_back(bundle);
      }
      if (matching.empty()) continue;
      AddAmounts(child, matching);
      child.bundles = Snapshot(std::move(matching));
    }
  }
}

void CBonusShopFilterTree::AddAmounts(SBonusShopFilterEntry& item, const TndVariantVector& bundles) {
  std::map<int64_t, TndVariantVector> byAmount;
  for (const auto& bundle : bundles) {
    const int64_t stake = GetBundleCashGameStake(*bundle);
    if (stake > 0) byAmount[stake].push_back(bundle);
  }
  for (auto& [stake, group] : byAmount) {
    SBonusShopFilterEntry& amount = NewEntry(&item, item.categoryType);
    amount.itemIndex = item.itemIndex;
    amount.amount = stake;
    amount.text = m_tables.formatter != nullptr ? m_tables.formatter->FormatMoney(stake, kMoneyKind) : Text();
    amount.bundles = Snapshot(std::move(group));
  }
}

int64_t CBonusShopFilterTree::GetBundleCashGameStake(const CTndVariant& bundle) const {
  const CTndVariant& first = FirstItem(bundle);
  if (m_tables.cashGames == nullptr || !TndRecord::IsMap(first)) return 0;
  tndpokerlib::__SCashGamesTicketDBTableRecord__ query;
  query.minimumStake = static_cast<uint64_t>(std::max<int64_t>(0, NumberOf(MemberPointer(first, "minstakelevel"))));
  query.maximumStake = static_cast<uint64_t>(std::max<int64_t>(0, NumberOf(MemberPointer(first, "maxstakelevel"))));
  const CTndVariant* filters = MemberPointer(first, "filters");
  for (const char* key : {"game", "variant"}) {
    if (const CTndVariant* value = MemberPointer(filters, key))
      query.attributes[key] = std::make_shared<CTndVariant>(*value);
  }
  std::vector<tndpokerlib::__SCashGameDBTableRecord__> games;
  m_tables.cashGames->GetCashGamesForTicket(query, games);
  return games.empty() ? 0 : static_cast<int64_t>(games.front().maximumBuyIn);
}

bool CBonusShopFilterTree::HasSngQueueForBundle(const CTndVariant& bundle, const Text& type,
                                                const CTndVariant& tags) const {
  const int64_t value = NumberOf(MemberPointer(FirstItem(bundle), "value"));
  if (m_tables.queues == nullptr || value <= 0) return false;
  std::vector<uint32_t> queues;
  m_tables.queues->GetQueueIdsByBuyInTagValues(queues, type, value, TndRecord::Elements(tags));
  return !queues.empty();
}

int64_t CBonusShopFilterTree::ResolvePath() const {
  if (m_selectedPath.categoryType < 0) return -1;
  for (const auto& root : m_roots) {
    if (root->categoryType != m_selectedPath.categoryType) continue;
    if (m_selectedPath.itemIndex < 0) return root->id;
    for (const auto& item : root->children) {
      if (item->itemIndex != m_selectedPath.itemIndex) continue;
      if (m_selectedPath.amount <= 0) return item->id;
      for (const auto& amount : item->children) {
        if (amount->amount == m_selectedPath.amount) return amount->id;
      }
    }
  }
  return -1;
}

const SBonusShopFilterEntry* CBonusShopFilterTree::Find(int64_t id) const {
  const auto found = m_entriesById.find(id);
  return found != m_entriesById.end() ? found->second : nullptr;
}

void CBonusShopFilterTree::Open(SBonusShopFilterEntry& item, const SBonusShopFilterEntry* chosen,
                                std::vector<SBonusShopFilterEntry*>& rows) {
  item.expanded = true;
  if (item.children.empty()) return;
  item.lastInGroup = false;
  for (size_t j = 0; j < item.children.size(); ++j) {
    SBonusShopFilterEntry& amount = *item.children[j];
    amount.selected = &amount == chosen;
    amount.expanded = false;
    amount.lastInGroup = j + 1 == item.children.size();
    rows.push_back(&amount);
  }
}

void CBonusShopFilterTree::Select(int64_t previous, int64_t id) {
  // An id this build does not have selects as nothing would.
  SBonusShopFilterEntry* chosen = id >= 1 ? const_cast<SBonusShopFilterEntry*>(Find(id)) : nullptr;
  if (chosen == nullptr) id = -1;
  if (const SBonusShopFilterEntry* old = previous >= 1 ? Find(previous) : nullptr) {
    for (auto* entry = const_cast<SBonusShopFilterEntry*>(old); entry != nullptr; entry = entry->parent) {
      if (!entry->IsRoot() && entry != chosen) Deactivate(*entry);
    }
  }
  const int32_t category = chosen != nullptr ? chosen->categoryType : m_defaultCategoryType;
  const SBonusShopFilterEntry* parentOfChosen = chosen != nullptr ? chosen->parent : nullptr;
  m_rows.clear();
  for (const auto& root : m_roots) {
    m_rows.push_back(root.get());
    if (root->categoryType != category) {
      Deactivate(*root);
      continue;
    }
    if (chosen == nullptr) {
      chosen = root.get();
      id = root->id;
    }
    if (root.get() == chosen && root->expanded) {
      root->selected = true;
      root->expanded = false;
      continue;
    }
    root->expanded = true;
    for (size_t i = 0; i < root->children.size(); ++i) {
      SBonusShopFilterEntry& child = *root->children[i];
      child.lastInGroup = i + 1 == root->children.size();
      m_rows.push_back(&child);
      if (&child == chosen && child.expanded) {
        child.selected = true;
        child.expanded = false;
      } else if (&child == chosen || &child == parentOfChosen) {
        Open(child, chosen, m_rows);
      } else {
        Deactivate(child);
      }
    }
  }
  m_selectedId = id;
  m_selectedPath = SPath();
  if (chosen == nullptr) return;
  m_selectedPath.categoryType = chosen->categoryType;
  m_selectedPath.itemIndex = chosen->itemIndex;
  m_selectedPath.amount = chosen->amount;
}

TBonusShopBundleList CBonusShopFilterTree::GetCategoryBundles(int32_t type) const {
  const auto found = m_bundlesByCategory.find(type);
  return found != m_bundlesByCategory.end() ? found->second : nullptr;
}

TBonusShopBundleList CBonusShopFilterTree::BundlesForPage(int32_t type) const {
  if (const SBonusShopFilterEntry* selected = Find(m_selectedId)) return selected->bundles;
  return GetCategoryBundles(type);
}

std::vector<SFilterSelectorItem> CBonusShopFilterTree::CategoryItems(std::vector<int64_t>& active) const {
  return ItemsOf(m_roots, active);
}

std::vector<SFilterSelectorItem> CBonusShopFilterTree::SubTypeItems(std::vector<int64_t>& active) const {
  for (const auto& root : m_roots) {
    if (root->IsActive()) return ItemsOf(root->children, active);
  }
  return {};
}

std::vector<SFilterSelectorItem> CBonusShopFilterTree::BuyInItems(std::vector<int64_t>& active) const {
  const SBonusShopFilterEntry* entry = Find(m_selectedId);
  if (entry != nullptr && entry->level != SBonusShopFilterEntry::kItemLevel) entry = entry->parent;
  if (entry == nullptr) return {};
  return ItemsOf(entry->children, active);
}

int64_t CBonusShopFilterTree::ResolveChoice(int64_t chosen, int64_t previous) const {
  if (chosen >= 0) return chosen;
  const SBonusShopFilterEntry* had = Find(previous);
  if (had == nullptr) return -1;
  return had->parent != nullptr ? had->parent->id : had->id;
}

SBonusShopFilterBar CBonusShopFilterTree::BarTexts(libvint::CLangLocalizer* texts, const Text& langIdAll,
                                                   const Text& langIdBuyIn) const {
  SBonusShopFilterBar bar;
  const auto root = std::find_if(m_rows.begin(), m_rows.end(), [](auto* e) { return e->IsRoot() && e->IsActive(); });
  if (root == m_rows.end()) return bar;
  bar.hasCategory = true;
  bar.category = Counted(Label(**root, texts), (*root)->BundleCount());
  if ((*root)->children.empty()) return bar;
  const auto child =
      std::find_if((*root)->children.begin(), (*root)->children.end(), [](const auto& e) { return e->IsActive(); });
  bar.subTypeVisible = true;
  const Text langText = [&](const Text& id) {
    return texts != nullptr ? texts->GetText(id, false) : Text();
  }(langIdAll);
  if (child == (*root)->children.end()) {
    bar.subType = Counted(langText, (*root)->BundleCount());
    return bar;
  }
  bar.subType = Counted(Label(**child, texts), (*child)->BundleCount());
  if ((*child)->children.size() < 2) return bar;
  bar.buyInVisible = true;
  const auto amount =
      std::find_if((*child)->children.begin(), (*child)->children.end(), [](const auto& e) { return e->IsActive(); });
  if (amount != (*child)->children.end()) {
    bar.buyIn = Counted(Label(**amount, texts), (*amount)->BundleCount());
  } else {
    bar.buyIn = Counted(texts != nullptr ? texts->GetText(langIdBuyIn, false) : Text(), (*child)->BundleCount());
  }
  return bar;
}
