#include "tndpokerlib/promogames/promo_game_background_ctrl.h"

#include <functional>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/tree_lock.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kPortrait = 1;

// An array's element at index, the last one past its end; null when empty.
const CTndVariant* AtOrLast(const CTndVariant& list, int32_t index) {
  const TndVariantVector& elements = TndRecord::Elements(list);
  if (elements.empty() || index < 0) return nullptr;
  const size_t at = static_cast<size_t>(index) < elements.size() ? static_cast<size_t>(index) : elements.size() - 1;
  return elements[at].get();
}

bool HasTiers(const CTndVariant& tiers) {
  return (TndRecord::IsArray(tiers) || TndRecord::IsMap(tiers)) && tiers.Count() > 0;
}

void ClearImage(libvint::CImage* image) {
  if (image == nullptr) return;
  // The render thread may still draw the image's stage while the game closes.
  const libvint::CTreeLock lock(*image);
  image->ClearTexture();
  image->SetKeepTextureStrongRef(false);
}

}  // namespace

CTndPromoGameBackgroundCtrl::CTndPromoGameBackgroundCtrl() : m_loader(std::make_unique<CCachedAssetsLoadingHelper>()) {
  TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
}

CTndPromoGameBackgroundCtrl::~CTndPromoGameBackgroundCtrl() {
  m_loader->Cancel();
  for (auto& [stage, record] : m_records) {
    ClearImage(record->mainImage.get());
    ClearImage(record->changeImage.get());
  }
  m_records.clear();
  if (m_textures == nullptr) return;
  if (m_currentBackgroundId > 0) m_textures->ReleaseBackgroundTextures(m_currentBackgroundId);
  if (m_pendingChangeBackgroundId > 0) m_textures->ReleaseBackgroundTextures(m_pendingChangeBackgroundId);
}

int32_t CTndPromoGameBackgroundCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_visible || m_current == nullptr || sender == nullptr) return -1;
  if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && sender == m_current->animationObject.lock().get()) {
    EndChange();
    return 0;
  }
  if (sender != m_loadingOwner) return -1;
  if (id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY || id == VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE) {
    const CTndVariant definition = m_waitingDefinition;
    m_waitingDefinition = CTndVariant();
    const CTndSharedStageLock lock(m_stage);
    if (!lock.Gone() && TndRecord::IsMap(definition)) ApplyTextureDefinition(definition);
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED) {
    m_waitingDefinition = CTndVariant();
    return 0;
  }
  return -1;
}

bool CTndPromoGameBackgroundCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                         const CTndVariant& definitions) {
  if (m_stage.Get() != nullptr || !root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  const auto* object = dynamic_cast<const libvint::CDisplayObject*>(root.get());
  if (object == nullptr) return false;
  const CTndVariant* id = TndRecord::MemberPointer(object->GetTag(), "configurationDefId");
  if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING || !TndRecord::IsMap(definitions)) return false;
  const CTndVariant* configuration = TndRecord::MemberPointer(definitions, id->GetStringRef().c_str());
  if (configuration == nullptr || !TndRecord::IsMap(*configuration)) return false;
  const CTndVariant* tiers = TndRecord::MemberPointer(*configuration, "tiers");
  if (tiers == nullptr || !HasTiers(*tiers)) return false;
  m_tiersDefinition.DeepCopyFrom(*tiers);
  if (const CTndVariant* textures = TndRecord::MemberPointer(*configuration, "textures"))
    m_texturesDefinition.DeepCopyFrom(*textures);
  const CTndVariant* group = TndRecord::MemberPointer(*configuration, "assetsGroupName");
  if (group != nullptr && group->GetType() == CTndVariant::TYPE_STRING) m_groupName = group->GetStringRef();
  m_name = root->GetName();
  m_stage.Reset(root->GetStage());
  m_visible = root->IsVisible();
  if (m_visible) BindToStage(m_stage.Get());
  return true;
}

bool CTndPromoGameBackgroundCtrl::Show(bool show) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr || show == m_visible) return false;
  if (show) {
    BindToStage(lock.Stage());
  } else {
    Clear(true);
  }
  if (m_current != nullptr) {
    if (auto container = m_current->container.lock()) container->SetVisible(show);
  }
  m_visible = show;
  return true;
}

void CTndPromoGameBackgroundCtrl::Clear(bool releaseSets) {
  m_loader->Cancel();
  m_waitingDefinition = CTndVariant();
  m_currentTextureId.clear();
  m_pendingChangeTextureId.clear();
  if (m_current != nullptr) {
    ClearImage(m_current->mainImage.get());
    ClearImage(m_current->changeImage.get());
  }
  m_pendingChangeTexture.reset();
  if (!releaseSets) return;
  if (m_textures != nullptr) {
    const int32_t held = m_currentBackgroundId > 0 ? m_currentBackgroundId : m_pendingBackgroundId;
    if (held > 0) m_textures->ReleaseBackgroundTextures(held);
    if (m_pendingChangeBackgroundId > 0) m_textures->ReleaseBackgroundTextures(m_pendingChangeBackgroundId);
  }
  m_currentBackgroundId = 0;
  m_pendingBackgroundId = 0;
  m_pendingChangeBackgroundId = 0;
  // An answer still on its way for a hidden control is dropped.
  m_switchListener.reset();
  m_changeListener.reset();
}

void CTndPromoGameBackgroundCtrl::SetOrientation(int32_t orientation, int32_t) {
  if (orientation > 0) m_orientation = orientation;
  if (!m_visible || m_current == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  ClearImage(m_current->mainImage.get());
  ClearImage(m_current->changeImage.get());
  if (m_current->animation != nullptr) {
    m_current->animation->SetPlaying(false);
    m_current->animation->SetCurrentFrame(0);
  }
  if (auto animation = m_current->animationObject.lock()) animation->SetVisible(false);
  m_pendingChangeTexture.reset();
  m_pendingChangeBackgroundId = 0;
  m_pendingChangeTextureId.clear();
  if (auto container = m_current->container.lock()) container->SetVisible(false);
}

void CTndPromoGameBackgroundCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  if (orientation > 0) m_orientation = orientation;
  m_stage.Reset(stage);
  if (!m_visible || stage == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  BindToStage(stage);
  SetTierLevelEx(m_currentTier, m_currentLevel, false, true);
  if (m_current != nullptr) {
    if (auto container = m_current->container.lock()) container->SetVisible(true);
  }
}

std::shared_ptr<libvint::IDisplayObject> CTndPromoGameBackgroundCtrl::GetRootObject() {
  return m_current != nullptr ? m_current->container.lock() : nullptr;
}

void CTndPromoGameBackgroundCtrl::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SRecord>& slot = m_records[stage];
  if (!slot) slot = std::make_unique<SRecord>();
  if (slot->container.expired()) {
    slot->container = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name));
    slot->mainImage = std::dynamic_pointer_cast<libvint::CImage>(stage->FindObjectByNameShared(m_name + "MainImage"));
    auto animation =
        std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name + "AnimationChange"));
    slot->animationObject = animation;
    slot->animation = dynamic_cast<libvint::IAnimation*>(animation.get());
    slot->changeImage =
        std::dynamic_pointer_cast<libvint::CImage>(stage->FindObjectByNameShared(m_name + "ImageChange"));
  }
  m_current = slot.get();
}

libvint::CImage* CTndPromoGameBackgroundCtrl::GetMainImage() const {
  return m_current != nullptr ? m_current->mainImage.get() : nullptr;
}

libvint::CImage* CTndPromoGameBackgroundCtrl::GetChangeImage() const {
  return m_current != nullptr ? m_current->changeImage.get() : nullptr;
}

bool CTndPromoGameBackgroundCtrl::HasBackground() const {
  const libvint::CImage* image = GetMainImage();
  return image != nullptr && image->GetTexture() != nullptr;
}

void CTndPromoGameBackgroundCtrl::SetBackgroundPosition(bool explicitPosition, int32_t x, int32_t y) {
  const CTndSharedStageLock lock(m_stage);
  libvint::IStage* stage = lock.Stage();
  if (stage == nullptr || m_current == nullptr) return;
  auto container = m_current->container.lock();
  if (!container) return;
  if (!explicitPosition) {
    const libvint::SSize size = stage->GetStageObjectSize();
    x = size.width >> 1;
    const int32_t imageHeight = m_current->mainImage ? m_current->mainImage->GetHeight() : 0;
    y = size.width < size.height ? size.height >> 1 : ((size.height >> 1) - (imageHeight >> 1)) >> 1;
  }
  container->SetPosition(x, y);
}

bool CTndPromoGameBackgroundCtrl::ResolveLevelEntry(int32_t tier, int32_t level, TTndString<char>& textureId,
                                                    int32_t& backgroundId) const {
  textureId.clear();
  backgroundId = 0;
  if (tier < 0 || level < 0) return false;
  const CTndVariant* record =
      TndRecord::IsArray(m_tiersDefinition) ? AtOrLast(m_tiersDefinition, tier) : &m_tiersDefinition;
  const CTndVariant* levels = record != nullptr ? TndRecord::MemberPointer(*record, "levels") : nullptr;
  if (levels == nullptr) return false;
  const CTndVariant* byOrientation = AtOrLast(*levels, m_orientation - 1);
  const CTndVariant* entry = byOrientation != nullptr ? AtOrLast(*byOrientation, level) : nullptr;
  if (entry == nullptr) return false;
  if (entry->IsNumber()) {
    // Fractions are cut toward zero.
    backgroundId = static_cast<int32_t>(entry->ToDouble());
  } else if (entry->GetType() == CTndVariant::TYPE_STRING) {
    textureId = entry->GetStringRef();
  }
  return true;
}

bool CTndPromoGameBackgroundCtrl::FindTextureDefinition(const TTndString<char>& textureId,
                                                        CTndVariant& definition) const {
  if (textureId.empty() || !TndRecord::IsMap(m_texturesDefinition)) return false;
  const CTndVariant* found = TndRecord::MemberPointer(m_texturesDefinition, textureId.c_str());
  if (found == nullptr || !TndRecord::IsMap(*found)) return false;
  // A copy: "group" and "id" are added to it, never to the definition.
  definition.DeepCopyFrom(*found);
  if (!m_groupName.empty() && !definition.HasKey("group")) definition.SetKey("group", m_groupName);
  if (!definition.HasKey("id")) definition.SetKey("id", textureId);
  return true;
}

void CTndPromoGameBackgroundCtrl::SetTierLevel(int32_t tier, int32_t level, bool animate) {
  SetTierLevelEx(tier, level, animate, false);
}

bool CTndPromoGameBackgroundCtrl::SetTierLevelEx(int32_t tier, int32_t level, bool animate, bool force) {
  if (tier < 0) return false;
  if (level < 0) level = m_currentLevel;
  m_currentTier = tier;
  m_currentLevel = level;
  TTndString<char> textureId;
  int32_t backgroundId = 0;
  if (!ResolveLevelEntry(tier, level, textureId, backgroundId)) return false;
  if (animate && PlayPreparedChange()) return true;
  if (textureId.empty()) {
    if (backgroundId <= 0) return false;
    if (!force && ((m_pendingBackgroundId == 0 && backgroundId == m_currentBackgroundId) || m_pendingBackgroundId < 0 ||
                   backgroundId == m_pendingBackgroundId))
      return false;
    if (m_textures == nullptr) return true;
    m_pendingBackgroundId = backgroundId;
    const TTndTexturesListener listener = Listener(false);
    const TTndTextureList now = m_textures->RequestBackgroundTextures(backgroundId, listener);
    if (!now.empty()) OnBackgroundTexturesLoaded(now);
    return true;
  }
  if (!force && textureId == m_currentTextureId) return false;
  CTndVariant definition;
  if (!FindTextureDefinition(textureId, definition)) return false;
  if (!ApplyTextureDefinition(definition)) LoadDefinition(definition);
  return false;
}

void CTndPromoGameBackgroundCtrl::LoadDefinition(const CTndVariant& definition) {
  if (m_current == nullptr) return;
  if (m_loadingOwner == nullptr) {
    m_loadingOwner = m_current->container.lock().get();
    m_loader->SetOwner(m_loadingOwner, m_stage.Get());
  }
  m_loader->SetNotifyOwner(1);
  m_loader->Cancel();
  m_waitingDefinition = definition;
  CTndVariant list;
  list.PushBack(definition);
  m_loader->SetTextures(list);
  m_loader->Start();
}

TTndTexturesListener CTndPromoGameBackgroundCtrl::Listener(bool change) {
  TTndTexturesListener& slot = change ? m_changeListener : m_switchListener;
  if (slot) return slot;
  const std::weak_ptr<CTndPromoGameBackgroundCtrl> weak = weak_from_this();
  slot = std::make_shared<std::function<void(const TTndTextureList&)>>([weak, change](const TTndTextureList& list) {
    const std::shared_ptr<CTndPromoGameBackgroundCtrl> self = weak.lock();
    if (!self) return;
    change ? self->OnChangeTexturesLoaded(list) : self->OnBackgroundTexturesLoaded(list);
  });
  return slot;
}

bool CTndPromoGameBackgroundCtrl::ApplyTextureDefinition(const CTndVariant& definition) {
  const CTndVariant* id = TndRecord::MemberPointer(definition, "id");
  if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING) return false;
  m_currentTextureId = id->GetStringRef();
  libvint::CImage* image = GetMainImage();
  if (image == nullptr || Assets() == nullptr) return false;
  image->SetKeepTextureStrongRef(false);
  const std::shared_ptr<libvint::ITexture> texture = Assets()->GetTexture(m_currentTextureId);
  if (!texture) return false;
  image->SetTexture(texture);
  Post(VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY);
  return true;
}

std::shared_ptr<libvint::ITexture> CTndPromoGameBackgroundCtrl::PictureOf(const TTndTextureList& textures) const {
  if (m_orientation == kPortrait) return textures.size() >= 5 ? textures[3] : nullptr;
  return textures.empty() ? nullptr : textures[0];
}

void CTndPromoGameBackgroundCtrl::OnBackgroundTexturesLoaded(const TTndTextureList& textures) {
  int32_t released = 0;
  {
    const CTndSharedStageLock lock(m_stage);
    if (textures.empty() || !m_switchListener || lock.Gone()) return;
    const int32_t previous = m_currentBackgroundId;
    m_currentBackgroundId = m_pendingBackgroundId;
    ApplyBackgroundTextures(textures);
    // Each request holds its set once, so a set asked for again while shown
    // lets its earlier hold go too.
    if (previous > 0) released = previous;
    m_pendingBackgroundId = 0;
  }
  if (released > 0 && m_textures != nullptr) m_textures->ReleaseBackgroundTextures(released);
}

void CTndPromoGameBackgroundCtrl::ApplyBackgroundTextures(const TTndTextureList& textures) {
  libvint::CImage* image = GetMainImage();
  if (image == nullptr) return;
  const std::shared_ptr<libvint::ITexture> picture = PictureOf(textures);
  if (picture) {
    image->SetTexture(picture);
  } else {
    image->ClearTexture();
  }
  image->SetKeepTextureStrongRef(true);
  Post(VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY);
}

bool CTndPromoGameBackgroundCtrl::PrepareTierLevelChange(int32_t tier, int32_t level) {
  if (m_current == nullptr || !m_current->changeImage || m_current->animation == nullptr || tier < 0 || level < 1)
    return false;
  TTndString<char> textureId;
  int32_t backgroundId = 0;
  if (!ResolveLevelEntry(tier, level, textureId, backgroundId)) return false;
  if (textureId.empty() && backgroundId >= 1) {
    const int32_t against = m_pendingBackgroundId != 0 ? m_pendingBackgroundId : m_currentBackgroundId;
    if (backgroundId == against || backgroundId == m_pendingChangeBackgroundId) return false;
    // A change prepared before and not played gives way to this one.
    if (m_pendingChangeBackgroundId > 0 && m_textures != nullptr)
      m_textures->ReleaseBackgroundTextures(m_pendingChangeBackgroundId);
    m_pendingChangeTexture.reset();
    m_pendingChangeBackgroundId = backgroundId;
    if (m_textures == nullptr) return true;
    const TTndTexturesListener listener = Listener(true);
    const TTndTextureList now = m_textures->RequestBackgroundTextures(backgroundId, listener);
    if (!now.empty()) OnChangeTexturesLoaded(now);
    return true;
  }
  CTndVariant definition;
  if (textureId.empty() || textureId == m_currentTextureId || !FindTextureDefinition(textureId, definition))
    return false;
  m_pendingChangeTextureId = textureId;
  if (Assets() == nullptr || !Assets()->GetTexture(textureId)) LoadDefinition(definition);
  return true;
}

void CTndPromoGameBackgroundCtrl::OnChangeTexturesLoaded(const TTndTextureList& textures) {
  const CTndSharedStageLock lock(m_stage);
  if (textures.empty() || !m_changeListener || lock.Gone()) return;
  m_pendingChangeTexture = PictureOf(textures);
}

bool CTndPromoGameBackgroundCtrl::PlayPreparedChange() {
  if (m_current == nullptr || !m_current->changeImage || m_current->animation == nullptr) return false;
  const CTndSharedStageLock lock(m_stage);
  libvint::CImage* image = m_current->mainImage.get();
  const std::shared_ptr<libvint::ITexture> old = image != nullptr ? image->GetTexture() : nullptr;
  if (!old) return false;
  if (m_pendingChangeBackgroundId >= 1) {
    if (!m_pendingChangeTexture) return false;
    image->SetKeepTextureStrongRef(true);
    image->SetTexture(m_pendingChangeTexture);
    m_pendingChangeTexture.reset();
  } else {
    const std::shared_ptr<libvint::ITexture> next = m_pendingChangeTextureId.empty() || Assets() == nullptr
                                                        ? nullptr
                                                        : Assets()->GetTexture(m_pendingChangeTextureId);
    if (!next) return false;
    image->SetKeepTextureStrongRef(false);
    image->SetTexture(next);
    m_currentTextureId = m_pendingChangeTextureId;
    m_pendingChangeTextureId.clear();
  }
  m_current->changeImage->SetTexture(old);
  m_current->animation->SetCurrentFrame(0);
  m_current->animation->SetPlaying(true);
  if (auto animation = m_current->animationObject.lock()) animation->SetVisible(true);
  return true;
}

void CTndPromoGameBackgroundCtrl::EndChange() {
  int32_t released = 0;
  {
    const CTndSharedStageLock lock(m_stage);
    if (lock.Gone()) return;
    ClearImage(m_current->changeImage.get());
    if (auto animation = m_current->animationObject.lock()) animation->SetVisible(false);
    if (m_pendingChangeBackgroundId > 0 && m_pendingChangeBackgroundId != m_currentBackgroundId) {
      released = m_currentBackgroundId;
      m_currentBackgroundId = m_pendingChangeBackgroundId;
      m_pendingChangeBackgroundId = 0;
    }
  }
  if (released > 0 && m_textures != nullptr) m_textures->ReleaseBackgroundTextures(released);
  Post(VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_STEP);
}

libvint::CAssetsManager* CTndPromoGameBackgroundCtrl::Assets() {
  // Found late: a control may be made before the engine runs.
  if (m_assets == nullptr) m_assets = libvint::TndFindAssetsManager();
  return m_assets;
}

void CTndPromoGameBackgroundCtrl::Post(uint32_t id) {
  libvint::IStage* stage = m_stage.Get();
  if (stage == nullptr) return;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()))
    object->PostMessage(id, CTndVariant());
}

}  // namespace tndpokerlib
