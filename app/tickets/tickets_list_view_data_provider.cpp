#include "app/tickets/tickets_list_view_data_provider.h"

#include <cmath>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using Text = TTndString<char>;

constexpr int32_t kStateActive = 0;
constexpr int32_t kStateCleared = 2;
constexpr int32_t kStateExpired = 3;
constexpr int32_t kStateUsed = 4;

void CopyOrEmpty(const CTndVariant& definitions, const Text& name, CTndVariant& out) {
  out = CTndVariant();
  if (const CTndVariant* found = TndRecord::MemberPointer(definitions, name.c_str())) out.DeepCopyFrom(*found);
}

bool IsFilledMap(const CTndVariant* value) {
  return value != nullptr && TndRecord::IsMap(*value) && value->Count() > 0;
}

int32_t Pixels(float value) { return TndClampToInteger<int32_t>(std::round(value)); }

void Show(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

}  // namespace

CTicketsListViewDataProvider::CTicketsListViewDataProvider(const STalmirSelectorServices& services,
                                                           tndpokerlib::CTndPokerTicketHelper* helper)
    : m_services(services), m_helper(helper != nullptr ? helper : &tndpokerlib::CTndPokerTicketHelper::GetInstance()) {}

bool CTicketsListViewDataProvider::LoadDefinition(const CTndVariant& definitions, const Text& prefix) {
  if (!TndRecord::IsMap(definitions) || definitions.Count() == 0 || prefix.empty()) return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr) return false;
  const CTndVariant* item = TndRecord::MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  if (!IsFilledMap(item)) return false;
  m_itemLandscape.DeepCopyFrom(*item);
  CopyOrEmpty(definitions, prefix + "EmptyBottomItemLandscape", m_emptyLandscape);
  // The desktop's device kind is 1: a portrait row is optional.
  CopyOrEmpty(definitions, prefix + "ItemPortrait", m_itemPortrait);
  CopyOrEmpty(definitions, prefix + "EmptyBottomItemPortrait", m_emptyPortrait);
  m_patterns[0] = SPattern();
  m_patterns[1] = SPattern();
  if (TndRecord::IsMap(*config)) {
    ReadConfiguration(*config);
    const CTndVariant& patterns = TndRecord::RecordMember(*config, "childrenPatterns");
    const CTndVariant& stacks = TndRecord::RecordMember(*config, "ticketsStack");
    ReadPattern(patterns, stacks, "portrait", m_patterns[0]);
    ReadPattern(patterns, stacks, "landscape", m_patterns[1]);
    if (const CTndVariant* offsets = TndRecord::MemberPointer(*config, "ticketsItemsOffset"))
      m_itemsOffsetTable.DeepCopyFrom(*offsets);
  }
  m_orientation.store(m_services.Orientation());
  return true;
}

void CTicketsListViewDataProvider::ReadPattern(const CTndVariant& patterns, const CTndVariant& stacks, const char* name,
                                               SPattern& out) {
  const CTndVariant& paths = TndRecord::RecordMember(patterns, name);
  if (TndRecord::IsMap(paths))
    for (const auto& [key, value] : paths.GetMap()) {
      const Text path = value ? TndRecord::Text(*value) : Text();
      if (key == "expiredDateTextLabel")
        out.expiryLabel = tndpokerlib::TndParseSlashSeparatedIntegers(path);
      else if (key == "expiredDateText")
        out.expiryText = tndpokerlib::TndParseSlashSeparatedIntegers(path);
      else
        out.paths[key.c_str()] = path;
    }
  const CTndVariant& offsets = TndRecord::RecordMember(stacks, name);
  out.oneTicketTopOffset = TndRecord::FloatMember(offsets, "oneTicketTopOffset", out.oneTicketTopOffset);
  out.multipleTicketsTopOffset =
      TndRecord::FloatMember(offsets, "multipleTicketsTopOffset", out.multipleTicketsTopOffset);
}

void CTicketsListViewDataProvider::ReadAlphas(const CTndVariant& config) {
  m_activeAlpha = TndRecord::FloatMember(config, "alphaStackContainerIndicatorActive", m_activeAlpha);
  m_nonActiveAlpha = TndRecord::FloatMember(config, "alphaStackContainerIndicatorNonActive", m_nonActiveAlpha);
}

bool CTicketsListViewDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation.load()) return false;
  m_orientation.store(orientation);
  NotifyDataSetChanged();
  return true;
}

int32_t CTicketsListViewDataProvider::GetItemsPerRow() const { return m_orientation.load() == kLandscape ? 3 : 2; }

const CTndVariant& CTicketsListViewDataProvider::EmptyBottomDefinition() const {
  static const CTndVariant kNone{};
  if (m_orientation.load() == kLandscape) return m_emptyLandscape;
  if (m_orientation.load() == 1) return m_emptyPortrait;
  return kNone;
}

int32_t CTicketsListViewDataProvider::GetCount() {
  const int32_t stacks = CountStacks();
  if (stacks <= 0) return 0;
  const int32_t perRow = GetItemsPerRow();
  return (stacks + perRow - 1) / perRow + (TndRecord::IsMap(EmptyBottomDefinition()) ? 1 : 0);
}

int32_t CTicketsListViewDataProvider::GetItemViewType(int32_t position) {
  if (!TndRecord::IsMap(EmptyBottomDefinition())) return kStackRow;
  return position == GetCount() - 1 ? kEmptyBottomRow : kStackRow;
}

void CTicketsListViewDataProvider::NotifyDataSetChanged() {
  float offset = -1.0f;
  const char* name = m_orientation.load() == kLandscape ? "landscape" : "portrait";
  const CTndVariant& entry = TndRecord::RecordMember(m_itemsOffsetTable, name);
  if (const CTndVariant* value = TndRecord::MemberPointer(entry, Text::Format("%d", GetItemsPerRow()).c_str()))
    offset = value->ToFloat();
  m_itemsOffset.store(offset);
  RefreshTexts();
  libvint::CTndListDataProviderBase::NotifyDataSetChanged();
}

std::shared_ptr<libvint::CDisplayObject> CTicketsListViewDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  libvint::CDisplayObjectsCreator* creator = m_services.creator != nullptr ? m_services.creator : GetCreator();
  if (creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  const int32_t type = GetItemViewType(position);
  const bool landscape = m_orientation.load() == kLandscape;
  std::shared_ptr<libvint::CDisplayObject> row = reuse;
  if (!row) {
    const CTndVariant& definition = type == kEmptyBottomRow ? (landscape ? m_emptyLandscape : m_emptyPortrait)
                                                            : (landscape ? m_itemLandscape : m_itemPortrait);
    if (!TndRecord::IsMap(definition)) return nullptr;
    row = creator->CreateFromDefinition(definition);
    if (!row) return nullptr;
  }
  if (type == kEmptyBottomRow) return row;
  FillRow(*row, position, m_patterns[landscape ? 1 : 0]);
  return row;
}

void CTicketsListViewDataProvider::FillCards(libvint::CDisplayObject& row, int32_t position, int32_t stacks,
                                             const std::function<void(libvint::CDisplayObject&, int32_t)>& fill) {
  const int32_t perRow = GetItemsPerRow();
  const float offset = m_itemsOffset.load();
  for (int32_t j = 0; j < perRow; ++j) {
    auto* card = dynamic_cast<libvint::CDisplayObject*>(row.GetChildAt(j).get());
    if (card == nullptr) continue;
    const int32_t index = position * perRow + j;
    if (index >= stacks) {
      card->SetVisible(false);
      continue;
    }
    fill(*card, index);
    card->SetVisible(true);
    libvint::CLayoutParams* params = card->GetLayoutParams();
    if (offset < 0.0f || j == 0 || params == nullptr) continue;
    const int32_t left = Pixels(offset);
    if (params->m_leftMargin == left) continue;
    params->SetPixelMargins(left, params->m_topMargin, params->m_rightMargin, params->m_bottomMargin);
    params->m_changed = true;
  }
  for (int32_t j = perRow; j < row.GetNumChildren(); ++j)
    if (auto* extra = dynamic_cast<libvint::CDisplayObject*>(row.GetChildAt(j).get())) extra->SetVisible(false);
}

libvint::CDisplayObject* CTicketsListViewDataProvider::Child(libvint::CDisplayObject& card, const SPattern& pattern,
                                                             const char* key) const {
  const std::string name(key);
  if (name == "expiredDateTextLabel" || name == "expiredDateText") {
    const std::vector<int64_t>& indices = name == "expiredDateText" ? pattern.expiryText : pattern.expiryLabel;
    if (indices.empty()) return nullptr;
    return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(&card, indices).get());
  }
  const auto found = pattern.paths.find(name);
  if (found == pattern.paths.end() || found->second.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(&card, found->second).get());
}

void CTicketsListViewDataProvider::SetTopMargin(libvint::CDisplayObject* object, float margin) {
  if (object == nullptr || object->GetLayoutParams() == nullptr) return;
  libvint::CLayoutParams& params = *object->GetLayoutParams();
  params.SetPixelMargins(params.m_leftMargin, Pixels(margin), params.m_rightMargin, params.m_bottomMargin);
  params.m_changed = true;
}

Text CTicketsListViewDataProvider::Localized(const Text& id) const {
  if (id.empty() || m_services.localizer == nullptr) return {};
  return m_services.localizer->GetText(id, false);
}

void CTicketsListViewDataProvider::FillSharedChildren(libvint::CDisplayObject& card, const SPattern& pattern,
                                                      int32_t count, int64_t buyIn, int64_t expiry, int32_t state,
                                                      bool counterAlpha) {
  const bool several = count > 1;
  const float alpha = state == kStateActive ? m_activeAlpha : m_nonActiveAlpha;
  if (auto* counterText = ChildAs<libvint::CTextField>(card, pattern, "ticketsCounterText")) {
    counterText->SetText(Text::Format("%d", count));
    if (counterAlpha) counterText->SetAlpha(alpha);
    counterText->SetVisible(several);
  }
  if (libvint::CDisplayObject* counter = Child(card, pattern, "ticketsCounter")) {
    if (counterAlpha) counter->SetAlpha(alpha);
    counter->SetVisible(several);
  }
  Show(Child(card, pattern, "imageTicket1"), several);
  const float top = several ? pattern.multipleTicketsTopOffset : pattern.oneTicketTopOffset;
  SetTopMargin(Child(card, pattern, "ticketLabelsContainer"), top);
  if (auto* buyInText = ChildAs<libvint::CTextField>(card, pattern, "buyInText"))
    buyInText->SetText(m_services.currencyFormatter != nullptr ? m_services.currencyFormatter->FormatEuro(buyIn, 0)
                                                               : Text::Format("%lld", static_cast<long long>(buyIn)));
  const uint64_t expiresAt = expiry > 0 ? static_cast<uint64_t>(expiry) : 0;
  if (auto* label = ChildAs<libvint::CTextField>(card, pattern, "expiredDateTextLabel"))
    label->SetText(m_helper->GetExpirationLabel(expiresAt));
  if (auto* text = ChildAs<libvint::CTextField>(card, pattern, "expiredDateText"))
    text->SetText(m_helper->GetExpirationText(expiresAt));
  Show(Child(card, pattern, "imageDisabledOverlay0"), state != kStateActive);
  Show(Child(card, pattern, "imageDisabledOverlay1"), state != kStateActive && several);
  libvint::CDisplayObject* expired = Child(card, pattern, "imageExpiredIndicator");
  if (state == kStateExpired) SetTopMargin(expired, top);
  Show(expired, state == kStateExpired);
  libvint::CDisplayObject* completed = Child(card, pattern, "imageCompletedIndicator");
  const bool done = state == kStateCleared || state == kStateUsed;
  if (done) SetTopMargin(completed, top);
  Show(completed, done);
}
