#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CAssetsManager;
class CDisplayObject;
class CImage;
class IAnimation;
class IStage;
class ITexture;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class CTndPokerTextureServices;

// The background picture of a promotion game, one per tier and level
// ("<configurationDefId>"."tiers"[tier]."levels"[orientation - 1][level]):
// a background set of the texture services (a number: its first picture in
// landscape, its fourth in portrait) or a texture definition of "textures"
// (a string), shown at once or through a prepared change that plays
// "<name>AnimationChange" over the old picture on "<name>ImageChange".
// Posts 112203 when a picture is shown and 112204 when a change ended.
// Made shared and held by its game module, which registers it as a view and
// a window-message callback; runs on the window's message thread, and the
// services' answers, on a loading thread, reach it through a weak reference
// and take the stage lock.
class CTndPromoGameBackgroundCtrl : public libvint::IWindowMessageCallback,
                                    public ITndAppCommonUIView,
                                    public std::enable_shared_from_this<CTndPromoGameBackgroundCtrl> {
 public:
  CTndPromoGameBackgroundCtrl();
  ~CTndPromoGameBackgroundCtrl() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // False when created already, without a root, its stage or its name, or
  // when the root's "tag"."configurationDefId" names no record of
  // `definitions` with a non-empty "tiers".
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_visible; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  // Binds to the new stage and shows the current tier and level again.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void SetTierLevel(int32_t tier, int32_t level, bool animate);
  // Loads the picture of (tier, level) for a later animated SetTierLevel.
  bool PrepareTierLevelChange(int32_t tier, int32_t level);
  void SetBackgroundPosition(bool explicitPosition, int32_t x, int32_t y);
  void SetAssetsGroupName(const TTndString<char>& name) { m_groupName = name; }
  bool HasBackground() const;
  // A negative level keeps the current one. False when nothing new is
  // shown or requested.
  bool SetTierLevelEx(int32_t tier, int32_t level, bool animate, bool force);
  bool ResolveLevelEntry(int32_t tier, int32_t level, TTndString<char>& textureId, int32_t& backgroundId) const;

  int32_t GetCurrentBackgroundId() const { return m_currentBackgroundId; }
  int32_t GetPendingBackgroundId() const { return m_pendingBackgroundId; }
  const TTndString<char>& GetCurrentTextureId() const { return m_currentTextureId; }
  // A prepared change's picture has arrived.
  bool IsChangeReady() const { return m_pendingChangeTexture != nullptr; }
  libvint::CImage* GetMainImage() const;
  libvint::CImage* GetChangeImage() const;
  // The services the control asks, in place of the container's; not owned.
  void SetTextureServices(CTndPokerTextureServices* services) { m_textures = services; }

 private:
  struct SRecord {
    std::weak_ptr<libvint::CDisplayObject> container;
    std::shared_ptr<libvint::CImage> mainImage;
    std::weak_ptr<libvint::CDisplayObject> animationObject;
    libvint::IAnimation* animation = nullptr;
    std::shared_ptr<libvint::CImage> changeImage;
  };

  void BindToStage(libvint::IStage* stage);
  bool FindTextureDefinition(const TTndString<char>& textureId, CTndVariant& definition) const;
  void OnBackgroundTexturesLoaded(const TTndTextureList& textures);
  void OnChangeTexturesLoaded(const TTndTextureList& textures);
  void ApplyBackgroundTextures(const TTndTextureList& textures);
  bool ApplyTextureDefinition(const CTndVariant& definition);
  bool PlayPreparedChange();
  void EndChange();
  void LoadDefinition(const CTndVariant& definition);
  void Clear(bool releaseSets);
  std::shared_ptr<libvint::ITexture> PictureOf(const TTndTextureList& textures) const;
  TTndTexturesListener Listener(bool change);
  libvint::CAssetsManager* Assets();
  void Post(uint32_t id);

  CTndStageReference m_stage;
  TTndString<char> m_name;
  bool m_visible = false;
  CTndVariant m_texturesDefinition;
  CTndVariant m_tiersDefinition;
  TTndString<char> m_groupName;
  int32_t m_orientation = 2;
  int32_t m_currentTier = -1;
  int32_t m_currentLevel = 0;
  int32_t m_currentBackgroundId = 0;
  int32_t m_pendingBackgroundId = 0;
  TTndString<char> m_currentTextureId;
  TTndString<char> m_pendingChangeTextureId;
  int32_t m_pendingChangeBackgroundId = 0;
  std::shared_ptr<libvint::ITexture> m_pendingChangeTexture;
  std::map<libvint::IStage*, std::unique_ptr<SRecord>> m_records;
  SRecord* m_current = nullptr;
  CTndPokerTextureServices* m_textures = nullptr;
  TTndTexturesListener m_switchListener;
  TTndTexturesListener m_changeListener;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  CTndVariant m_waitingDefinition;
  libvint::CAssetsManager* m_assets = nullptr;
  libvint::IDisplayObject* m_loadingOwner = nullptr;
};

}  // namespace tndpokerlib
