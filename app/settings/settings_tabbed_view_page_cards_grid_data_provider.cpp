#include "app/settings/settings_tabbed_view_page_cards_grid_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/iimage.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

namespace {

using libvint::CDisplayObject;
using Provider = CSettingsTabbedViewPageCardsGridDataProvider;

size_t Slot(int32_t orientation) { return orientation == 2 ? 1 : 0; }

}  // namespace

Provider::CSettingsTabbedViewPageCardsGridDataProvider(int32_t columns) : m_columns(columns > 0 ? columns : 1) {}

Provider::~CSettingsTabbedViewPageCardsGridDataProvider() = default;

bool Provider::LoadRowDefinitions(const CTndVariant& definitions, const TTndString<char>& prefix) {
  const CTndVariant* landscape = TndRecord::MemberPointer(definitions, (prefix + "Landscape").c_str());
  if (landscape == nullptr || !TndRecord::IsMap(*landscape)) return false;
  // This program runs on the desktop only, where the portrait row is optional.
  const CTndVariant* portrait = TndRecord::MemberPointer(definitions, (prefix + "Portrait").c_str());
  const std::lock_guard lock(m_mutex);
  m_rowLandscape.DeepCopyFrom(*landscape);
  if (portrait != nullptr && TndRecord::IsMap(*portrait)) m_rowPortrait.DeepCopyFrom(*portrait);
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  m_assets = libvint::TndFindAssetsManager();
  return true;
}

void Provider::SetSelectedId(const TTndString<char>& id) {
  {
    const std::lock_guard lock(m_mutex);
    m_selectedId = id;
  }
  NotifyDataSetChanged();
}

TTndString<char> Provider::GetSelectedId() {
  const std::lock_guard lock(m_mutex);
  return m_selectedId;
}

void Provider::SetItems(std::vector<SItem> items) {
  {
    const std::lock_guard lock(m_mutex);
    m_items = std::move(items);
  }
  NotifyDataSetChanged();
}

bool Provider::GetItemIdAt(int32_t index, TTndString<char>& id) {
  const std::lock_guard lock(m_mutex);
  if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return false;
  id = m_items[static_cast<size_t>(index)].id;
  return true;
}

bool Provider::SetOrientation(int32_t orientation) {
  {
    const std::lock_guard lock(m_mutex);
    if (orientation == m_orientation) return false;
    m_orientation = orientation;
  }
  NotifyDataSetChanged();
  return true;
}

int32_t Provider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return static_cast<int32_t>((m_items.size() + static_cast<size_t>(m_columns) - 1) / static_cast<size_t>(m_columns));
}

TTndString<char> Provider::ThumbnailOf(const SItem& item, const CTndVariant&) { return item.thumbnail; }

std::shared_ptr<CDisplayObject> Provider::GetView(int32_t position, const std::shared_ptr<CDisplayObject>& reuse) {
  const std::lock_guard lock(m_mutex);
  if (position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<CDisplayObject> row = reuse;
  if (!row) {
    const CTndVariant& definition =
        m_orientation == 2 || !TndRecord::IsMap(m_rowPortrait) ? m_rowLandscape : m_rowPortrait;
    if (GetCreator() == nullptr || !(row = GetCreator()->CreateFromDefinition(definition))) return nullptr;
  }
  const CTndVariant& tag = row->GetTag();
  const size_t slot = Slot(m_orientation);
  if (m_radioPath[slot].empty())
    m_radioPath[slot] = tndpokerlib::TndParseSlashSeparatedIntegers(TndRecord::TextMember(tag, "patternRadio"));
  if (m_imagePath[slot].empty())
    m_imagePath[slot] = tndpokerlib::TndParseSlashSeparatedIntegers(TndRecord::TextMember(tag, "patternImage"));
  for (int32_t i = 0; i < m_columns && i < row->GetNumChildren(); ++i) {
    auto cell = std::dynamic_pointer_cast<CDisplayObject>(row->GetChildAt(i));
    if (!cell) continue;
    const size_t index = static_cast<size_t>(position) * static_cast<size_t>(m_columns) + static_cast<size_t>(i);
    FillCell(*cell, index < m_items.size() ? &m_items[index] : nullptr, m_radioPath[slot], m_imagePath[slot], tag);
  }
  return row;
}

void Provider::FillCell(CDisplayObject& cell, const SItem* item, const std::vector<int64_t>& radio,
                        const std::vector<int64_t>& image, const CTndVariant& rowTag) {
  auto* picture = dynamic_cast<libvint::IImage*>(libvint::TndGetChildByIndices(&cell, image).get());
  if (item == nullptr) {
    if (picture != nullptr) picture->ClearTexture();
    cell.SetVisible(false);
    return;
  }
  if (auto mark = std::dynamic_pointer_cast<CDisplayObject>(libvint::TndGetChildByIndices(&cell, radio))) {
    mark->SetSelected(item->id == m_selectedId);
  }
  if (picture != nullptr && m_assets != nullptr) picture->SetTexture(m_assets->GetTexture(ThumbnailOf(*item, rowTag)));
  cell.SetVisible(true);
}
