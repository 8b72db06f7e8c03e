#include "app/settings/settings_tabbed_view_page_backgrounds_list_data_provider.h"

#include <cstdio>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using libvint::CDisplayObject;
using Provider = CSettingsTabbedViewPageBackgroundsListDataProvider;
using TndRecord::MemberPointer;

tndpokerlib::CTndPokerTextureServices* ContainerTextures() {
  tndpokerlib::CTndPokerTextureServices* textures = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerTextureServicesGuid, &textures);
  return textures;
}

void CopyRecord(const CTndVariant& definitions, const TTndString<char>& name, CTndVariant& into) {
  const CTndVariant* found = MemberPointer(definitions, name.c_str());
  if (found != nullptr && TndRecord::IsMap(*found)) into.DeepCopyFrom(*found);
}

void ReadPath(const CTndVariant& record, const char* key, TTndString<char>& path) {
  const CTndVariant* value = MemberPointer(record, key);
  if (value != nullptr && value->GetType() == CTndVariant::TYPE_STRING) path = value->GetStringRef();
}

void ReadColor(const CTndVariant* colors, const char* key, uint32_t& color) {
  if (colors != nullptr) TndRecord::ReadNumberMember(*colors, key, color);
}

std::shared_ptr<CDisplayObject> ChildAt(CDisplayObject& row, int32_t column, const TTndString<char>& path) {
  if (path.empty()) return nullptr;
  char full[256];
  std::snprintf(full, sizeof(full), "%d/%s", column, path.c_str());
  return std::dynamic_pointer_cast<CDisplayObject>(libvint::TndGetChildByIndexPath(&row, full));
}

void SetShown(const std::shared_ptr<CDisplayObject>& object, bool shown) {
  if (object) object->SetVisible(shown);
}

}  // namespace

Provider::CSettingsTabbedViewPageBackgroundsListDataProvider(tndpokerlib::CTndPokerTextureServices* textures)
    : m_textures(textures != nullptr ? textures : ContainerTextures()) {
  // The services call on their loading thread: the rows are filled again on
  // the window's thread, under the stage lock.
  std::shared_ptr<std::weak_ptr<CDisplayObject>> target = m_notifyTarget;
  std::shared_ptr<std::mutex> targetMutex = m_targetMutex;
  m_loaded = std::make_shared<std::function<void(const std::vector<std::shared_ptr<libvint::ITexture>>&)>>(
      [target, targetMutex](const std::vector<std::shared_ptr<libvint::ITexture>>&) {
        std::shared_ptr<CDisplayObject> grid;
        {
          const std::lock_guard lock(*targetMutex);
          grid = target->lock();
        }
        if (grid) grid->PostMessage(GM_TNDPOKER_SETTINGS_BACKGROUND_THUMBNAIL_LOADED, CTndVariant());
      });
}

void Provider::SetNotifyTarget(const std::shared_ptr<CDisplayObject>& target) {
  const std::lock_guard lock(*m_targetMutex);
  *m_notifyTarget = target;
}

Provider::~CSettingsTabbedViewPageBackgroundsListDataProvider() { ReleaseThumbnails(); }

bool Provider::IsThumbnailPathFormat(const TTndString<char>& format) {
  int32_t conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    if (i + 1 >= format.size() || format[i + 1] != 'd') return false;
    ++conversions;
    ++i;
  }
  return conversions == 1;
}

bool Provider::LoadDefinitions(const CTndVariant& definitions, const TTndString<char>& prefix) {
  if (!TndRecord::IsMap(definitions) || prefix.empty()) return false;
  const CTndVariant* config = MemberPointer(definitions, (prefix + "DataProviderConfig").c_str());
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  if (config == nullptr || landscape == nullptr || !TndRecord::IsMap(*landscape)) return false;
  const std::lock_guard lock(m_mutex);
  m_itemLandscape.DeepCopyFrom(*landscape);
  CopyRecord(definitions, prefix + "EmptyBottomItemLandscape", m_emptyBottomItemLandscape);
  // This program runs on the desktop only, where the portrait row is optional.
  CopyRecord(definitions, prefix + "ItemPortrait", m_itemPortrait);
  CopyRecord(definitions, prefix + "EmptyBottomItemPortrait", m_emptyBottomItemPortrait);
  m_styles.assign(2, SBackgroundItemStyle());
  const CTndVariant* patterns = MemberPointer(*config, "childrenPatterns");
  const CTndVariant* colors = MemberPointer(*config, "colors");
  const char* names[] = {"portrait", "landscape"};
  for (size_t i = 0; i < m_styles.size(); ++i) {
    SBackgroundItemStyle& style = m_styles[i];
    if (const CTndVariant* pattern = patterns != nullptr ? MemberPointer(*patterns, names[i]) : nullptr) {
      ReadPath(*pattern, "frame", style.frame);
      ReadPath(*pattern, "background", style.background);
      ReadPath(*pattern, "labelNew", style.labelNew);
      ReadPath(*pattern, "labelLocked", style.labelLocked);
    }
    ReadColor(colors, "frameNormal", style.frameNormalColor);
    ReadColor(colors, "frameSelected", style.frameSelectedColor);
  }
  // The format comes from a definition that may be a downloaded file: only
  // one with a single number conversion is ever handed to printf.
  const CTndVariant* path = MemberPointer(*config, "assetsFileLoadingPath");
  if (path != nullptr && path->GetType() == CTndVariant::TYPE_STRING && path->GetStringRef().size() > 20 &&
      IsThumbnailPathFormat(path->GetStringRef())) {
    m_thumbnailFormat = path->GetStringRef();
  }
  m_orientation = libvint::CDevice::GetInstance()->GetOrientation();
  return true;
}

int32_t Provider::GetColumnCount() {
  const std::lock_guard lock(m_mutex);
  return Columns();
}

void Provider::SetSelectedId(int32_t id) {
  {
    const std::lock_guard lock(m_mutex);
    if (id == m_selectedId) return;
    m_selectedId = id;
  }
  NotifyDataSetChanged();
}

int32_t Provider::GetSelectedId() {
  const std::lock_guard lock(m_mutex);
  return m_selectedId;
}

void Provider::SetEntries(const std::vector<SBackgroundListEntry>* entries) {
  {
    const std::lock_guard lock(m_mutex);
    m_entries = entries;
  }
  NotifyDataSetChanged();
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

void Provider::ReleaseThumbnails() {
  const std::lock_guard lock(m_mutex);
  if (m_requesterId <= 0 || m_textures == nullptr) return;
  m_textures->ReleaseUserTextures(m_requesterId, true);
  m_requesterId = -1;
}

bool Provider::LoadThumbnail(int32_t id, libvint::IDisplayObject* object) {
  auto* image = dynamic_cast<libvint::CImage*>(object);
  if (image == nullptr || m_textures == nullptr) return false;
  const std::lock_guard lock(m_mutex);
  char textureId[64];
  std::snprintf(textureId, sizeof(textureId), "tableBkgThumb%d", id);
  char file[1024];
  std::snprintf(file, sizeof(file), m_thumbnailFormat.c_str(), id);
  CTndVariant request;
  request.SetKey("id", textureId);
  request.SetKey("file", file);
  request.SetKey("smoothing", true);
  image->SetIgnoreLayoutRequests(true);
  if (m_requesterId < 1) m_requesterId = m_textures->NewUserTextureRequesterId();
  std::shared_ptr<libvint::ITexture> texture =
      m_textures->RequestUserTexture(textureId, request, m_loaded, m_requesterId);
  if (texture) {
    image->SetTexture(texture);
    return true;
  }
  image->ClearTexture();
  return false;
}

bool Provider::HasFillerRow() const {
  const CTndVariant& filler = m_orientation == 1 ? m_emptyBottomItemPortrait : m_emptyBottomItemLandscape;
  return TndRecord::IsMap(filler);
}

int32_t Provider::GetCount() {
  const std::lock_guard lock(m_mutex);
  if (m_entries == nullptr) return 0;
  const int32_t columns = Columns();
  const int32_t rows = (static_cast<int32_t>(m_entries->size()) + columns - 1) / columns;
  return rows + (HasFillerRow() ? 1 : 0);
}

int32_t Provider::GetItemViewType(int32_t position) {
  const std::lock_guard lock(m_mutex);
  return HasFillerRow() && position + 1 == GetCount() ? 1 : 0;
}

std::shared_ptr<CDisplayObject> Provider::GetView(int32_t position, const std::shared_ptr<CDisplayObject>& reuse) {
  const std::lock_guard lock(m_mutex);
  if (GetCreator() == nullptr || position < 0 || position >= GetCount()) return nullptr;
  const bool filler = GetItemViewType(position) == 1;
  std::shared_ptr<CDisplayObject> row = reuse;
  if (!row) {
    const bool portrait = m_orientation == 1;
    const CTndVariant& definition =
        filler ? (portrait ? m_emptyBottomItemPortrait : m_emptyBottomItemLandscape)
               : (portrait && TndRecord::IsMap(m_itemPortrait) ? m_itemPortrait : m_itemLandscape);
    row = GetCreator()->CreateFromDefinition(definition);
    if (!row) return nullptr;
  }
  if (!filler) FillRow(*row, position);
  return row;
}

void Provider::FillRow(CDisplayObject& row, int32_t position) {
  const int32_t columns = Columns();
  const SBackgroundItemStyle& style = m_styles[m_orientation == 1 ? 0 : 1];
  if (style.background.empty()) return;
  for (int32_t j = 0; j < columns && j < row.GetNumChildren(); ++j) {
    auto cell = std::dynamic_pointer_cast<CDisplayObject>(row.GetChildAt(j));
    if (!cell) continue;
    auto image = std::dynamic_pointer_cast<libvint::CImage>(ChildAt(row, j, style.background));
    const size_t index = static_cast<size_t>(position) * static_cast<size_t>(columns) + static_cast<size_t>(j);
    if (index >= m_entries->size()) {
      if (image) image->ClearTexture();
      cell->SetVisible(false);
      continue;
    }
    const SBackgroundListEntry& entry = (*m_entries)[index];
    if (image) LoadThumbnail(entry.id, image.get());
    SetShown(ChildAt(row, j, style.labelNew), entry.isNew);
    SetShown(ChildAt(row, j, style.labelLocked), entry.isLocked);
    if (auto frame = ChildAt(row, j, style.frame))
      frame->SetColor(entry.id == m_selectedId ? style.frameSelectedColor : style.frameNormalColor);
    cell->SetVisible(true);
  }
}
