#include "tndpokerlib/table/seats/poker_table_background_ctrl.h"

#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kPortrait = 1;
constexpr int32_t kLandscape = 2;

// Division rounding down, negative quotients included.
int32_t FloorHalf(int32_t value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

int32_t OrientationOf(const libvint::CDisplayObject& root) {
  const CTndVariant* orientation = TndRecord::MemberPointer(root.GetTag(), "orientation");
  const bool portrait = orientation != nullptr && orientation->GetType() == CTndVariant::TYPE_STRING &&
                        orientation->GetStringRef() == "portrait";
  return portrait ? kPortrait : kLandscape;
}

void Texture(libvint::CImage* image, const std::shared_ptr<libvint::ITexture>& texture) {
  if (image == nullptr) return;
  if (texture) {
    image->SetTexture(texture);
  } else {
    image->ClearTexture();
  }
}

}  // namespace

CTndPokerTableBackgroundCtrl::CTndPokerTableBackgroundCtrl() {
  TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
}

CTndPokerTableBackgroundCtrl::~CTndPokerTableBackgroundCtrl() {
  m_layouts.clear();
  if (m_textures != nullptr && m_currentId > 0) m_textures->ReleaseBackgroundTextures(m_currentId);
}

bool CTndPokerTableBackgroundCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_rootName = root->GetName();
  m_shown = root->IsVisible();
  m_stage.Reset(root->GetStage());
  BuildLayout(TndViewObject(root));
  Center();
  return true;
}

void CTndPokerTableBackgroundCtrl::BuildLayout(const std::shared_ptr<libvint::CDisplayObject>& root) {
  if (!root) return;
  m_orientation = OrientationOf(*root);
  SLayout& layout = m_layouts[m_orientation];
  if (!layout.root.expired()) return;
  layout.root = root;
  for (int32_t i = 0; i < 4; ++i) {
    layout.images[static_cast<size_t>(i)] =
        i < root->GetNumChildren() ? std::dynamic_pointer_cast<libvint::CImage>(root->GetChildAt(i)) : nullptr;
    if (i < 3 && layout.images[static_cast<size_t>(i)])
      layout.images[static_cast<size_t>(i)]->SetKeepTextureStrongRef(true);
  }
}

CTndPokerTableBackgroundCtrl::SLayout* CTndPokerTableBackgroundCtrl::CurrentLayout() {
  const auto found = m_layouts.find(m_orientation);
  return found == m_layouts.end() ? nullptr : &found->second;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableBackgroundCtrl::GetRootObject() {
  SLayout* layout = CurrentLayout();
  return layout ? layout->root.lock() : nullptr;
}

libvint::CImage* CTndPokerTableBackgroundCtrl::GetImage(int32_t orientation, int32_t index) const {
  const auto found = m_layouts.find(orientation);
  if (found == m_layouts.end() || index < 0 || index > 3) return nullptr;
  return found->second.images[static_cast<size_t>(index)].get();
}

int32_t CTndPokerTableBackgroundCtrl::GetCurrentBackgroundId() const {
  const CTndSharedStageLock lock(m_stage);
  return m_currentId;
}

int32_t CTndPokerTableBackgroundCtrl::GetPendingBackgroundId() const {
  const CTndSharedStageLock lock(m_stage);
  return m_pendingId;
}

bool CTndPokerTableBackgroundCtrl::Show(bool show) {
  SLayout* layout = CurrentLayout();
  const std::shared_ptr<libvint::CDisplayObject> root = layout ? layout->root.lock() : nullptr;
  if (!root || show == m_shown) return false;
  root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerTableBackgroundCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage.Reset(stage);
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewFindOnStageShared(stage, m_rootName);
  if (!root) return;
  {
    const CTndStageLock lock(stage);
    BuildLayout(root);
    if (SLayout* layout = CurrentLayout(); layout && layout->images[2]) layout->images[2]->SetColor(m_color);
    if (m_texturesApplied) {
      Retexture(orientation != kPortrait);
      m_texturesApplied = false;
    }
    root->SetVisible(m_shown);
  }
  Center();
}

void CTndPokerTableBackgroundCtrl::Retexture(bool toLandscape) {
  SLayout* layout = CurrentLayout();
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (layout == nullptr || assets == nullptr || m_textures == nullptr || m_appliedInLandscape == toLandscape) return;
  std::vector<int32_t> parts = m_textures->GetBackgroundPartIds(m_currentId);
  if (parts.size() < 6) return;
  const char* suffix = toLandscape ? "" : "p";
  const size_t first = toLandscape ? 0 : 3;
  if (!toLandscape && !assets->GetTexture(TTndString<char>::Format("%d-0p", parts[3]))) {
    const int32_t fallback = m_textures->GetDefaultBackgroundId();
    for (size_t k = 3; k < 6; ++k) parts[k] = fallback;
  }
  for (size_t k = 0; k < 3; ++k) {
    const TTndString<char> name = TTndString<char>::Format("%d-%zu%s", parts[first + k], k, suffix);
    Texture(layout->images[k].get(), assets->GetTexture(name));
  }
}

void CTndPokerTableBackgroundCtrl::SelectBackground(int32_t backgroundId) {
  TTndTexturesListener callback;
  {
    const CTndSharedStageLock lock(m_stage);
    if (lock.Gone()) return;
    if (backgroundId == m_currentId) {
      if (SLayout* layout = CurrentLayout()) {
        if (auto root = layout->root.lock()) root->PostMessage(VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED, CTndVariant());
      }
      return;
    }
    if (backgroundId == 0 || (m_callback && backgroundId == m_pendingId) || m_textures == nullptr) return;
    m_pendingId = backgroundId;
    // The answer may come on a loading thread, after the table is gone: it
    // reaches the control only while the control lives.
    std::weak_ptr<CTndPokerTableBackgroundCtrl> weak = weak_from_this();
    m_callback = std::make_shared<std::function<void(const TTndTextureList&)>>([weak](const TTndTextureList& list) {
      if (const std::shared_ptr<CTndPokerTableBackgroundCtrl> self = weak.lock()) self->OnTexturesLoaded(list);
    });
    callback = m_callback;
  }
  const TTndTextureList now = m_textures->RequestBackgroundTextures(backgroundId, callback);
  if (!now.empty()) OnTexturesLoaded(now);
}

void CTndPokerTableBackgroundCtrl::OnTexturesLoaded(const TTndTextureList& textures) {
  int32_t released = 0;
  bool applied = false;
  {
    const CTndSharedStageLock lock(m_stage);
    if (!m_callback) return;
    if (lock.Gone()) {
      m_callback.reset();
      return;
    }
    if (!textures.empty()) {
      const int32_t previous = m_currentId;
      m_currentId = m_pendingId;
      ApplyTextures(textures);
      applied = true;
      if (m_currentId != previous) released = previous;
    }
    // A background that cannot load leaves the shown one: the table still
    // hears that its background settled, or it would wait for it forever.
    m_pendingId = 0;
    m_callback.reset();
  }
  if (released > 0 && m_textures != nullptr) m_textures->ReleaseBackgroundTextures(released);
  if (applied) Center();
  if (SLayout* layout = CurrentLayout()) {
    if (auto root = layout->root.lock()) root->PostMessage(VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED, CTndVariant());
  }
}

void CTndPokerTableBackgroundCtrl::ApplyTextures(const TTndTextureList& textures) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  const size_t count = textures.size();
  for (auto& [orientation, layout] : m_layouts) {
    if (orientation == kLandscape) {
      for (size_t k = 0; k < 3; ++k) Texture(layout.images[k].get(), count > k ? textures[k] : nullptr);
    } else {
      Texture(layout.images[0].get(), count >= 5 ? textures[3] : nullptr);
      Texture(layout.images[1].get(), count >= 6 ? textures[4] : nullptr);
      Texture(layout.images[2].get(), count >= 6 ? textures[5] : nullptr);
    }
  }
  m_texturesApplied = true;
  m_appliedInLandscape = m_orientation == kLandscape;
}

void CTndPokerTableBackgroundCtrl::SetColor(uint32_t argb) {
  m_color = argb;
  SLayout* layout = CurrentLayout();
  if (layout == nullptr || layout->root.expired() || !layout->images[2]) return;
  layout->images[2]->SetColor(argb);
}

void CTndPokerTableBackgroundCtrl::Center() {
  SLayout* layout = CurrentLayout();
  const std::shared_ptr<libvint::CDisplayObject> root = layout ? layout->root.lock() : nullptr;
  const std::shared_ptr<libvint::IStage> owner = m_stage.Share();
  if (!root || !owner) return;
  const libvint::SSize stage = owner->GetStageSize();
  int32_t height = root->GetHeight();
  if ((root->GetWidth() == 0 || height == 0) && layout->images[0]) height = layout->images[0]->GetHeight();
  const int32_t x = FloorHalf(stage.width);
  const int32_t y = stage.width < stage.height
                        ? FloorHalf(stage.height)
                        : root->GetPivotY() + FloorHalf(FloorHalf(stage.height) - FloorHalf(height));
  root->SetPosition(x, y);
}

}  // namespace tndpokerlib
