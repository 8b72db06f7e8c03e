#include "app/bonusshop/talmir_lobby_sdi_bonus_shop_view_filter_list_data_provider.h"

#include <cmath>

#include "app/bonusshop/bonus_shop_filter_entry.h"
#include "app/bonusshop/ibonus_shop_filter_rows_source.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"

namespace {

using Text = TTndString<char>;
constexpr int32_t kLandscape = 2;

bool IsNonEmptyRecord(const CTndVariant* value) {
  return value != nullptr && TndRecord::IsMap(*value) && value->Count() > 0;
}

template <class TPart>
TPart* PartAt(libvint::CDisplayObject& view, const Text& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<TPart*>(libvint::TndGetChildByIndexPath(&view, path).get());
}

int32_t Pixels(float value) { return TndClampToInteger<int32_t>(std::round(value)); }

// Holds the view's lock for a scope.
class CViewLock {
 public:
  explicit CViewLock(IBonusShopFilterRowsSource& view) : m_view(view) { m_view.Lock(); }
  ~CViewLock() { m_view.Unlock(); }
  CViewLock(const CViewLock&) = delete;
  CViewLock& operator=(const CViewLock&) = delete;

 private:
  IBonusShopFilterRowsSource& m_view;
};

}  // namespace

bool CTalmirLobbySDIBonusShopViewFilterListDataProvider::Setup(const CTndVariant& definitions, const Text& prefix) {
  if (!IsNonEmptyRecord(&definitions) || prefix.empty()) return false;
  const auto prefixed = [&](const char* key) { return TndRecord::MemberPointer(definitions, (prefix + key).c_str()); };
  const CTndVariant* configuration = prefixed("DataProviderConfig");
  if (configuration == nullptr) return false;
  const CTndVariant* landscape = prefixed("ItemLandscape");
  if (!IsNonEmptyRecord(landscape)) return false;
  m_items[0].DeepCopyFrom(*landscape);
  const char* optional[] = {"EmptyBottomItemLandscape", "ItemPortrait", "EmptyBottomItemPortrait"};
  for (int32_t i = 0; i < 3; ++i) {
    if (const CTndVariant* item = prefixed(optional[i])) m_items[i + 1].DeepCopyFrom(*item);
  }
  ReadConfiguration(*configuration);
  libvint::CDevice* device = libvint::CDevice::GetInstance();
  m_orientation = device != nullptr ? device->GetOrientation() : kLandscape;
  return true;
}

void CTalmirLobbySDIBonusShopViewFilterListDataProvider::ReadConfiguration(const CTndVariant& configuration) {
  if (!TndRecord::IsMap(configuration)) return;
  // Colours read without throwing: a text that is no number leaves the colour 0.
  if (const CTndVariant* normal = TndRecord::MemberPointer(configuration, "colorTextNormal"))
    m_colorTextNormal = TndRecord::UInt32(*normal);
  if (const CTndVariant* selected = TndRecord::MemberPointer(configuration, "colorTextSelected"))
    m_colorTextSelected = TndRecord::UInt32(*selected);
  m_patterns[0] = SChildPattern();
  m_patterns[1] = SChildPattern();
  const CTndVariant& patterns = TndRecord::RecordMember(configuration, "childrenPatterns");
  const char* sides[2] = {"portrait", "landscape"};
  for (int32_t side = 0; side < 2; ++side) {
    const CTndVariant* paths = TndRecord::MemberPointer(patterns, sides[side]);
    if (paths == nullptr || !TndRecord::IsMap(*paths)) continue;
    m_patterns[side].wrapContainer = TndRecord::TextMember(*paths, "wrapContainer");
    m_patterns[side].textLabel = TndRecord::TextMember(*paths, "textLabel");
    m_patterns[side].textAmount = TndRecord::TextMember(*paths, "textAmount");
  }
  m_leftMarginIncreaseByLevel =
      TndRecord::FloatMember(configuration, "leftMarginIncreaseByLevel", m_leftMarginIncreaseByLevel);
  m_verticalMarginExpandedSection =
      TndRecord::FloatMember(configuration, "verticalMarginExpandedSection", m_verticalMarginExpandedSection);
}

bool CTalmirLobbySDIBonusShopViewFilterListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

const CTndVariant& CTalmirLobbySDIBonusShopViewFilterListDataProvider::ItemDefinition(int32_t viewType) const {
  const int32_t side = m_orientation == kLandscape ? 0 : 2;
  return m_items[side + (viewType == kClosingRowType ? 1 : 0)];
}

bool CTalmirLobbySDIBonusShopViewFilterListDataProvider::HasClosingRow() const {
  return TndRecord::IsMap(ItemDefinition(kClosingRowType));
}

int32_t CTalmirLobbySDIBonusShopViewFilterListDataProvider::CountLocked(IBonusShopFilterRowsSource& view) const {
  const size_t rows = view.GetFilterRowCount();
  if (rows == 0) return 0;
  return static_cast<int32_t>(rows) + (HasClosingRow() ? 1 : 0);
}

int32_t CTalmirLobbySDIBonusShopViewFilterListDataProvider::GetCount() {
  IBonusShopFilterRowsSource* view = m_view.load();
  if (view == nullptr) return 0;
  const CViewLock lock(*view);
  return CountLocked(*view);
}

int32_t CTalmirLobbySDIBonusShopViewFilterListDataProvider::GetItemViewType(int32_t position) {
  IBonusShopFilterRowsSource* view = m_view.load();
  if (view == nullptr) return kFilterRowType;
  const CViewLock lock(*view);
  return position >= 0 && static_cast<size_t>(position) == view->GetFilterRowCount() ? kClosingRowType : kFilterRowType;
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbySDIBonusShopViewFilterListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  IBonusShopFilterRowsSource* view = m_view.load();
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (view == nullptr || creator == nullptr) return nullptr;
  const CViewLock lock(*view);
  if (position < 0 || position >= CountLocked(*view)) return nullptr;
  const SBonusShopFilterEntry* entry = view->GetFilterRow(static_cast<size_t>(position));
  const int32_t viewType = entry == nullptr ? kClosingRowType : kFilterRowType;
  std::shared_ptr<libvint::CDisplayObject> rowView = convertView;
  if (!rowView) {
    const CTndVariant& definition = ItemDefinition(viewType);
    if (!TndRecord::IsMap(definition)) return nullptr;
    rowView = creator->CreateFromDefinition(definition);
  }
  if (!rowView || entry == nullptr) return rowView;
  FillRow(*rowView, *entry, position);
  return rowView;
}

void CTalmirLobbySDIBonusShopViewFilterListDataProvider::FillRow(libvint::CDisplayObject& rowView,
                                                                 const SBonusShopFilterEntry& entry,
                                                                 int32_t position) const {
  const SChildPattern& pattern = m_patterns[m_orientation == kLandscape ? 1 : 0];
  const int32_t indent = Pixels(static_cast<float>(entry.level) * m_leftMarginIncreaseByLevel);
  auto* wrap = PartAt<libvint::CDisplayObject>(rowView, pattern.wrapContainer);
  if (wrap != nullptr && wrap->GetLayoutParams() != nullptr) {
    libvint::CLayoutParams& params = *wrap->GetLayoutParams();
    const int32_t spacing = Pixels(m_verticalMarginExpandedSection);
    const int32_t top = entry.IsRoot() && entry.expanded && position > 0 ? spacing : 0;
    const int32_t bottom = !entry.IsRoot() && entry.lastInGroup ? spacing : 0;
    params.SetPixelMargins(indent, top, params.m_rightMargin, bottom);
    params.m_changed = true;
    wrap->RequestLayout();
  }
  const uint32_t colour = entry.IsActive() ? m_colorTextSelected : m_colorTextNormal;
  if (auto* label = PartAt<libvint::CTextField>(rowView, pattern.textLabel)) {
    if (wrap == nullptr && label->GetLayoutParams() != nullptr) {
      libvint::CLayoutParams& params = *label->GetLayoutParams();
      params.SetPixelMargins(indent, params.m_topMargin, params.m_rightMargin, params.m_bottomMargin);
      params.m_changed = true;
    }
    libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
    label->SetText(!entry.langId.empty() && texts != nullptr ? texts->GetText(entry.langId, false) : entry.text);
    label->SetColor(colour);
  }
  if (auto* amount = PartAt<libvint::CTextField>(rowView, pattern.textAmount)) {
    const size_t count = entry.BundleCount();
    if (count > 0) {
      amount->SetText(Text::Format("%d", static_cast<int32_t>(count)));
      amount->SetColor(colour);
    }
    amount->SetVisible(count > 0);
  }
}
