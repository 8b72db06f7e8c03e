#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"

#include <utility>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/ibonus_shop_bundle_rows_source.h"
#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using TndRecord::MemberPointer;

constexpr int32_t kLandscape = 2;
// The formats of the tiles' amounts (CTndFormatAmount kinds).
constexpr int32_t kMoneyKind = 0;
constexpr int32_t kCreditsKind = 10;

bool IsNonEmptyRecord(const CTndVariant& value) { return TndRecord::IsMap(value) && !value.GetMap().empty(); }

// Holds the page's lock for a scope.
class CPageLock {
 public:
  explicit CPageLock(IBonusShopBundleRowsSource& page) : m_page(page) { m_page.Lock(); }
  ~CPageLock() { m_page.Unlock(); }
  CPageLock(const CPageLock&) = delete;
  CPageLock& operator=(const CPageLock&) = delete;

 private:
  IBonusShopBundleRowsSource& m_page;
};

}  // namespace

CBonusShopBundlesListViewDataProviderBase::CBonusShopBundlesListViewDataProviderBase(
    std::vector<const char*> patternKeys, int32_t landscapeColumns, int32_t portraitColumns)
    : m_patternKeys(std::move(patternKeys)), m_landscapeColumns(landscapeColumns), m_portraitColumns(portraitColumns) {}

CBonusShopBundlesListViewDataProviderBase::~CBonusShopBundlesListViewDataProviderBase() = default;

bool CBonusShopBundlesListViewDataProviderBase::Setup(const CTndVariant& definitions, const TTndString<char>& prefix,
                                                      int32_t orientation) {
  if (!IsNonEmptyRecord(definitions) || prefix.empty()) return false;
  const auto prefixed = [&](const char* key) { return MemberPointer(definitions, (prefix + key).c_str()); };
  const CTndVariant* configuration = prefixed("DataProviderConfig");
  if (configuration == nullptr) return false;
  const CTndVariant* landscape = prefixed("ItemLandscape");
  if (landscape == nullptr || !IsNonEmptyRecord(*landscape)) return false;
  m_items[0] = *landscape;
  if (const CTndVariant* bottom = prefixed("EmptyBottomItemLandscape")) m_items[1] = *bottom;
  // The desktop needs no portrait item.
  if (const CTndVariant* portrait = prefixed("ItemPortrait")) m_items[2] = *portrait;
  if (const CTndVariant* bottom = prefixed("EmptyBottomItemPortrait")) m_items[3] = *bottom;
  if (TndRecord::IsMap(*configuration)) {
    ReadConfiguration(*configuration);
    ReadPatterns(*configuration);
  }
  m_orientation = orientation;
  return true;
}

void CBonusShopBundlesListViewDataProviderBase::ReadPatterns(const CTndVariant& configuration) {
  const CTndVariant* patterns = MemberPointer(configuration, "childrenPatterns");
  if (patterns == nullptr || !TndRecord::IsMap(*patterns)) return;
  const char* sides[2] = {"portrait", "landscape"};
  for (int32_t side = 0; side < 2; ++side) {
    const CTndVariant* paths = MemberPointer(*patterns, sides[side]);
    if (paths == nullptr || !TndRecord::IsMap(*paths)) continue;
    for (const char* key : m_patternKeys) {
      if (const CTndVariant* path = MemberPointer(*paths, key)) m_patterns[side][key] = TndRecord::Text(*path);
    }
  }
}

bool CBonusShopBundlesListViewDataProviderBase::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

int32_t CBonusShopBundlesListViewDataProviderBase::GetColumnCount() const {
  return m_orientation == kLandscape ? m_landscapeColumns : m_portraitColumns;
}

const CTndVariant& CBonusShopBundlesListViewDataProviderBase::ItemDefinition(int32_t viewType) const {
  const int32_t side = m_orientation == kLandscape ? 0 : 2;
  return m_items[side + (viewType == kBottomRowType ? 1 : 0)];
}

bool CBonusShopBundlesListViewDataProviderBase::HasBottomItem() const {
  return TndRecord::IsMap(ItemDefinition(kBottomRowType));
}

int32_t CBonusShopBundlesListViewDataProviderBase::RowCountLocked(IBonusShopBundleRowsSource& page) const {
  const size_t rows = page.GetRowCount();
  if (rows == 0) return 0;
  const auto columns = static_cast<size_t>(GetColumnCount() > 0 ? GetColumnCount() : 1);
  return static_cast<int32_t>((rows + columns - 1) / columns) + (HasBottomItem() ? 1 : 0);
}

int32_t CBonusShopBundlesListViewDataProviderBase::GetCount() {
  IBonusShopBundleRowsSource* page = m_page.load();
  if (page == nullptr) return 0;
  const CPageLock lock(*page);
  return RowCountLocked(*page);
}

int32_t CBonusShopBundlesListViewDataProviderBase::GetItemViewType(int32_t position) {
  if (HasBottomItem() && position + 1 == GetCount()) return kBottomRowType;
  return kBundleRowType;
}

std::shared_ptr<libvint::CDisplayObject> CBonusShopBundlesListViewDataProviderBase::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  IBonusShopBundleRowsSource* page = m_page.load();
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (page == nullptr || creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  const int32_t viewType = GetItemViewType(position);
  std::shared_ptr<libvint::CDisplayObject> rowView = convertView;
  if (!rowView) rowView = creator->CreateFromDefinition(ItemDefinition(viewType));
  if (!rowView || viewType == kBottomRowType) return rowView;
  FillRow(*rowView, position, *page);
  return rowView;
}

void CBonusShopBundlesListViewDataProviderBase::FillRow(libvint::CDisplayObject& rowView, int32_t position,
                                                        IBonusShopBundleRowsSource& page) {
  const int32_t columns = GetColumnCount();
  {
    const CPageLock lock(page);
    const int64_t points = page.GetBonusPoints();
    const tndpokerlib::CTndPokerCurrencyFormatter* formatter = page.GetFormatter();
    const size_t first = static_cast<size_t>(position) * static_cast<size_t>(columns);
    for (int32_t j = 0; j < columns; ++j) {
      auto tile = std::dynamic_pointer_cast<libvint::CDisplayObject>(rowView.GetChildAt(j));
      if (!tile) continue;
      const SBundleRow* row = page.GetRow(first + static_cast<size_t>(j));
      if (row == nullptr) {
        tile->SetVisible(false);
        continue;
      }
      SetPartText(*tile, "buyInText", formatter ? formatter->FormatMoney(row->value, kMoneyKind) : TTndString<char>());
      SetPartText(*tile, "priceText",
                  formatter ? formatter->FormatCredits(row->price, kCreditsKind) : TTndString<char>());
      // A price equal to the balance is affordable; a bundle without price costs 0.
      FillTile(*tile, *row, row->price <= points);
      tile->SetVisible(true);
    }
  }
  for (int32_t j = columns; j < rowView.GetNumChildren(); ++j) {
    if (auto child = std::dynamic_pointer_cast<libvint::CDisplayObject>(rowView.GetChildAt(j)))
      child->SetVisible(false);
  }
}

libvint::CLangLocalizer* CBonusShopBundlesListViewDataProviderBase::PageLocalizer() const {
  IBonusShopBundleRowsSource* page = m_page.load();
  return page ? page->GetLocalizer() : nullptr;
}

libvint::CDisplayObject* CBonusShopBundlesListViewDataProviderBase::Part(libvint::CDisplayObject& tile,
                                                                         const char* key) const {
  const auto& patterns = m_patterns[m_orientation == kLandscape ? 1 : 0];
  const auto found = patterns.find(key);
  if (found == patterns.end() || found->second.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(&tile, found->second).get());
}

libvint::CTextField* CBonusShopBundlesListViewDataProviderBase::TextPart(libvint::CDisplayObject& tile,
                                                                         const char* key) const {
  return dynamic_cast<libvint::CTextField*>(Part(tile, key));
}

void CBonusShopBundlesListViewDataProviderBase::SetPartText(libvint::CDisplayObject& tile, const char* key,
                                                            const TTndString<char>& text) const {
  if (libvint::CTextField* field = TextPart(tile, key)) field->SetText(text);
}

void CBonusShopBundlesListViewDataProviderBase::SetPartVisible(libvint::CDisplayObject& tile, const char* key,
                                                               bool visible) const {
  if (libvint::CDisplayObject* part = Part(tile, key)) part->SetVisible(visible);
}

void CBonusShopBundlesListViewDataProviderBase::ReadText(const CTndVariant& configuration, const char* key,
                                                         TTndString<char>& out) {
  if (const CTndVariant* value = MemberPointer(configuration, key)) out = TndRecord::Text(*value);
}

void CBonusShopBundlesListViewDataProviderBase::ReadFloat(const CTndVariant& configuration, const char* key,
                                                          float& out) {
  if (const CTndVariant* value = MemberPointer(configuration, key)) out = value->ToFloat();
}
