#pragma once

#include <cstdint>
#include <memory>

#include "libvint/display/image.h"
#include "tndpokerlib/controls/internal/helper_quad.h"
#include "tndpokerlib/media/ipoker_texture_services.h"

namespace libvint {
class CBlurFilter;
}

namespace tndpokerlib {

class ITndPokerServiceContainer;

// A player's avatar at a seat: an image whose picture comes, by avatar id,
// from the poker texture services, which load avatars in the background and
// cache them. It draws with the program "TableAvatarShader", which fades the
// picture out below "faded_bottom" (a fraction of its height), and can be
// blurred through the engine's blur filter. Three states: nothing shown, a
// picture shown, loading (the previous or the default picture kept while
// "keepLoadedAvatar"). A picture that arrives on a loading thread is applied
// under the stage's lock, and never after the avatar is gone. Made by
// definitions as "tndpokeravatar"; used from a window's message thread with
// the stage locked.
//   avatar->SetAvatarId(1234);
class CTndPokerAvatar : public libvint::CImage {
 public:
  CTndPokerAvatar();
  ~CTndPokerAvatar() override;

  static std::shared_ptr<libvint::CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  uint32_t GetAvatarId() const { return m_avatarId; }
  uint32_t GetPendingId() const { return m_pendingId; }
  // Nothing for 0, the shown id or the pending one; else shows the cached
  // picture at once or starts loading it.
  void SetAvatarId(uint32_t avatarId);
  // Drops the picture and any pending request, releasing both at the services.
  void ResetAvatar();
  void ClearAvatar() { ResetAvatar(); }
  void ReleaseAvatar() { ResetAvatar(); }
  float GetFadedBottom() const { return m_fadedBottom; }
  // Clamped to 0..1; 1 fades nothing, 0 the whole height.
  void SetFadedBottom(float fadedBottom);
  float GetBlur() const { return m_blur; }
  // 0 or less detaches the blur; more blurs only while blur is enabled.
  void SetBlur(float blur);
  bool IsBlurEnabled() const { return m_blurEnabled; }
  // Turning it off detaches the blur and sets it to 0.
  void SetBlurEnabled(bool enabled);
  bool IsKeepLoadedAvatar() const { return m_keepLoadedAvatar; }
  void SetKeepLoadedAvatar(bool keep) { m_keepLoadedAvatar = keep; }

  void SetTexture(const std::shared_ptr<libvint::ITexture>& texture) override;
  // "blur" and "faded_bottom" as floats, then the display object's.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  // Swallowed while loading with "disableDelayedLoadingLayoutRequest".
  void RequestLayout() override;
  // The image's keys, then "faded_bottom", "blur", "keepLoadedAvatar",
  // "disableDelayedLoadingLayoutRequest" and "avatarId".
  void LoadDefinition(const CTndVariant& record) override;
  // Nothing of its own without the program or a ready picture.
  void RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) override;

 private:
  // The services' answer to the held request of that generation.
  void OnAvatarTexturesLoaded(uint64_t generation, const TTndTextureList& textures);
  TTndTexturesListener MakeCallback();
  void InvalidateBlur();

  // Still the service of the container it came from; a window destroyed
  // after the services shut down must not reach them.
  ITndPokerTextureServices* LiveServices() const;

  ITndPokerTextureServices* m_services = nullptr;
  std::weak_ptr<ITndPokerServiceContainer> m_container;
  uint32_t m_avatarId = 0;
  uint32_t m_pendingId = 0;
  float m_fadedBottom = 0.0f;
  float m_blur = 0.0f;
  bool m_blurEnabled = true;
  std::shared_ptr<libvint::CBlurFilter> m_blurFilter;
  bool m_keepLoadedAvatar = true;
  bool m_disableDelayedLayoutRequest = false;
  TTndTexturesListener m_callback;
  uint64_t m_callbackGeneration = 0;
  CTndHelperQuad m_quad;
};

}  // namespace tndpokerlib
