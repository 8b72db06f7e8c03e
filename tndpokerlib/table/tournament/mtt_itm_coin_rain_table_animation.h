#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class CSpineAnimation;
class CTndPokerSoundsManager;
class ITndCommonDBUserSettingsTable;

// The coin rain over a tournament table that has reached the money
// ("mttItmCoinRainTableView"): one Spine animation with its sound, its
// assets ("defMttItmBubbleAndCoinRainConfiguration") loaded on demand
// through the cached-assets loader. 110330 plays it, 110333, a click on it
// or its end hides it and unloads its skeleton. Made through the table's
// factory entry and owned by the table; runs on the table window's message
// thread, every change under its stage's lock.
class CTndMttItmCoinRainTableAnimation : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  CTndMttItmCoinRainTableAnimation();
  ~CTndMttItmCoinRainTableAnimation() override;

  // `context`: the table module's definition record.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& context) override;
  bool IsShown() override { return m_playing; }
  // Only hides: showing goes through Play.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  virtual void BindLayout(libvint::IStage* stage);
  virtual bool Play();
  // True when every asset is loaded; false while a load runs.
  virtual bool LoadAssets();
  virtual void OnAssetsLoaded();
  virtual void StopSound();

  bool IsLoading() const { return m_loader != nullptr; }
  CSpineAnimation* GetSpine() const;

 private:
  struct SCoinRainLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<CSpineAnimation> spine;
    libvint::IAnimation* animation = nullptr;
  };

  void ApplyProps(CSpineAnimation& spine, bool landscape);

  libvint::IStage* m_stage = nullptr;
  bool m_playing = false;
  CTndVariant m_context;
  TTndString<char> m_prefix;
  CTndVariant m_assets;
  CTndVariant m_objectProps;
  TTndString<char> m_animationName;
  TTndString<char> m_soundName;
  std::map<libvint::IStage*, std::unique_ptr<SCoinRainLayout>> m_layouts;
  SCoinRainLayout* m_layout = nullptr;
  CTndPokerSoundsManager* m_sounds = nullptr;
  int64_t m_soundHandle = -1;
  int32_t m_savedPosition = -1;
  bool m_wasPlaying = false;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  // Set while the play after a load runs: what failed to load is not asked
  // for again (a missing file would start one load after the other).
  bool m_loadEnded = false;
  libvint::IStage* m_loaderStage = nullptr;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
};

}  // namespace tndpokerlib
