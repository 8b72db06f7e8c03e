#include "app/tickets/talmir_lobby_sdi_tickets_view_filter_list_data_provider.h"

#include <cmath>
#include <utility>

#include "app/tickets/talmir_lobby_sdi_tickets_view_filter_model.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"

namespace {

using Text = TTndString<char>;
constexpr int32_t kPortrait = 1;
constexpr int32_t kLandscape = 2;

const CTndVariant& CopyOrEmpty(const CTndVariant& definitions, const Text& name, CTndVariant& out) {
  if (const CTndVariant* found = TndRecord::MemberPointer(definitions, name.c_str())) out.DeepCopyFrom(*found);
  return out;
}

template <class TPart>
TPart* PartAt(libvint::CDisplayObject& view, const Text& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<TPart*>(libvint::TndGetChildByIndexPath(&view, path).get());
}

int32_t Pixels(float value) { return TndClampToInteger<int32_t>(std::round(value)); }

}  // namespace

CTalmirLobbySDITicketsViewFilterListDataProvider::CTalmirLobbySDITicketsViewFilterListDataProvider(
    const CTalmirLobbySDITicketsViewFilterModel* owner, libvint::CLangLocalizer* localizer,
    libvint::CDisplayObjectsCreator* creator, std::function<int32_t()> deviceOrientation)
    : m_owner(owner),
      m_localizer(localizer),
      m_creator(creator != nullptr ? creator : GetCreator()),
      m_deviceOrientation(std::move(deviceOrientation)) {}

bool CTalmirLobbySDITicketsViewFilterListDataProvider::LoadDefinition(const CTndVariant& definitions,
                                                                      const Text& prefix) {
  if (!TndRecord::IsMap(definitions) || definitions.Count() == 0 || prefix.empty()) return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr) return false;
  const CTndVariant* item = TndRecord::MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  if (item == nullptr || !TndRecord::IsMap(*item) || item->Count() == 0) return false;
  m_itemLandscape.DeepCopyFrom(*item);
  CopyOrEmpty(definitions, prefix + "EmptyBottomItemLandscape", m_fillerLandscape);
  CopyOrEmpty(definitions, prefix + "ItemPortrait", m_itemPortrait);
  CopyOrEmpty(definitions, prefix + "EmptyBottomItemPortrait", m_fillerPortrait);
  // Colours read without throwing: a text that is no number leaves the colour 0.
  if (const CTndVariant* normal = TndRecord::MemberPointer(*config, "colorTextNormal"))
    m_colorNormal = TndRecord::UInt32(*normal);
  if (const CTndVariant* selected = TndRecord::MemberPointer(*config, "colorTextSelected"))
    m_colorSelected = TndRecord::UInt32(*selected);
  const CTndVariant& patterns = TndRecord::RecordMember(*config, "childrenPatterns");
  if (const CTndVariant* portrait = TndRecord::MemberPointer(patterns, "portrait")) ReadPatterns(*portrait, m_portrait);
  if (const CTndVariant* landscape = TndRecord::MemberPointer(patterns, "landscape"))
    ReadPatterns(*landscape, m_landscape);
  m_levelIndent = TndRecord::FloatMember(*config, "leftMarginIncreaseByLevel", m_levelIndent);
  m_openSectionSpacing = TndRecord::FloatMember(*config, "verticalMarginExpandedSection", m_openSectionSpacing);
  m_showActiveTicketsCount = TndRecord::BoolMember(*config, "showActiveTicketsCount", m_showActiveTicketsCount);
  m_orientation = m_deviceOrientation ? m_deviceOrientation() : kLandscape;
  return true;
}

void CTalmirLobbySDITicketsViewFilterListDataProvider::ReadPatterns(const CTndVariant& record, SPatterns& out) {
  if (!TndRecord::IsMap(record)) return;
  out.wrapContainer = TndRecord::TextMember(record, "wrapContainer");
  out.textLabel = TndRecord::TextMember(record, "textLabel");
  out.textAmount = TndRecord::TextMember(record, "textAmount");
}

bool CTalmirLobbySDITicketsViewFilterListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

const CTndVariant& CTalmirLobbySDITicketsViewFilterListDataProvider::FillerDefinition() const {
  static const CTndVariant kNone{};
  if (m_orientation == kLandscape) return m_fillerLandscape;
  if (m_orientation == kPortrait) return m_fillerPortrait;
  return kNone;
}

int32_t CTalmirLobbySDITicketsViewFilterListDataProvider::GetCount() {
  const CTalmirLobbySDITicketsViewFilterModel* owner = m_owner.load();
  if (owner == nullptr || owner->GetVisibleRows().empty()) return 0;
  const int32_t rows = static_cast<int32_t>(owner->GetVisibleRows().size());
  return rows + (TndRecord::IsMap(FillerDefinition()) ? 1 : 0);
}

int32_t CTalmirLobbySDITicketsViewFilterListDataProvider::GetItemViewType(int32_t position) {
  const CTalmirLobbySDITicketsViewFilterModel* owner = m_owner.load();
  const int32_t rows = owner != nullptr ? static_cast<int32_t>(owner->GetVisibleRows().size()) : 0;
  return rows > 0 && position == rows ? kFillerRow : kItemRow;
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbySDITicketsViewFilterListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  if (m_owner.load() == nullptr || position < 0 || position >= GetCount()) return nullptr;
  const bool filler = GetItemViewType(position) == kFillerRow;
  std::shared_ptr<libvint::CDisplayObject> view = reuse;
  if (!view) {
    const bool landscape = m_orientation == kLandscape;
    const CTndVariant& definition =
        filler ? (landscape ? m_fillerLandscape : m_fillerPortrait) : (landscape ? m_itemLandscape : m_itemPortrait);
    if (m_creator == nullptr || !TndRecord::IsMap(definition)) return nullptr;
    view = m_creator->CreateFromDefinition(definition);
    if (!view) return nullptr;
  }
  if (!filler) FillItem(*view, position);
  return view;
}

void CTalmirLobbySDITicketsViewFilterListDataProvider::FillItem(libvint::CDisplayObject& view, int32_t position) {
  const STicketsFilterEntry& entry = *m_owner.load()->GetVisibleRows()[static_cast<size_t>(position)];
  const SPatterns& patterns = m_orientation == kPortrait ? m_portrait : m_landscape;
  const int32_t indent = Pixels(static_cast<float>(entry.level) * m_levelIndent);
  auto* wrap = PartAt<libvint::CDisplayObject>(view, patterns.wrapContainer);
  if (wrap != nullptr && wrap->GetLayoutParams() != nullptr) {
    libvint::CLayoutParams& params = *wrap->GetLayoutParams();
    const int32_t spacing = Pixels(m_openSectionSpacing);
    const int32_t top = entry.level == 0 && entry.open && position > 0 ? spacing : 0;
    const int32_t bottom = entry.level > 0 && entry.lastChild ? spacing : 0;
    params.SetPixelMargins(indent, top, params.m_rightMargin, bottom);
    params.m_changed = true;
    wrap->RequestLayout();
  }
  const uint32_t colour = entry.IsHighlighted() ? m_colorSelected : m_colorNormal;
  if (auto* label = PartAt<libvint::CTextField>(view, patterns.textLabel)) {
    if (wrap == nullptr && label->GetLayoutParams() != nullptr) {
      libvint::CLayoutParams& params = *label->GetLayoutParams();
      params.SetPixelMargins(indent, params.m_topMargin, params.m_rightMargin, params.m_bottomMargin);
      params.m_changed = true;
    }
    label->SetText(!entry.langId.empty() && m_localizer != nullptr ? m_localizer->GetText(entry.langId, false)
                                                                   : entry.text);
    label->SetColor(colour);
  }
  if (auto* amount = PartAt<libvint::CTextField>(view, patterns.textAmount)) {
    const int32_t count = entry.DisplayedCount(m_showActiveTicketsCount);
    if (count != 0) {
      amount->SetText(Text::Format("%d", count));
      amount->SetColor(colour);
    }
    amount->SetVisible(count != 0);
  }
}
