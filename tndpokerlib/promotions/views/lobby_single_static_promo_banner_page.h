#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/banner_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndAppGlobalThemeService;

// The static banner's objects on one stage.
struct SStaticBannerStageObjects {
  std::shared_ptr<libvint::CDisplayObject> root;
  libvint::CImage* image = nullptr;
};

// The carousel page of the single static banner (type 1): a layout from the
// owner's definitions ("pageContainerDefPrefix" + orientation), one per
// stage, whose background image takes the configured texture of the device
// orientation, or the active theme's list when it has one. A missing texture
// is downloaded, at most three times per showing. The banner's show data is
// kept, not read: the static banner carries nothing the page shows. Owned by
// the carousel; on its window message thread.
class CLobbySingleStaticPromoBannerPage : public TTndBannerPageBase<SStaticBannerStageObjects> {
 public:
  static constexpr int32_t kMaxLoadsPerShowing = 3;

  // The theme service is the container's when null.
  explicit CLobbySingleStaticPromoBannerPage(ITndAppGlobalThemeService* theme = nullptr);
  ~CLobbySingleStaticPromoBannerPage() override;
  CLobbySingleStaticPromoBannerPage(const CLobbySingleStaticPromoBannerPage&) = delete;
  CLobbySingleStaticPromoBannerPage& operator=(const CLobbySingleStaticPromoBannerPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void UpdateView();
  // False when the configuration is not a record.
  bool ReadConfiguration(const CTndVariant& configuration);

  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  // Downloads started in the current showing.
  int32_t LoadsThisShowing() const { return m_loads; }

 protected:
  // Its "configuration", which it needs.
  bool ReadCreationData(const CTndVariant& definitions) override;
  void FindStageObjects(libvint::IStage* stage, SStaticBannerStageObjects& objects) override;

 private:
  TTndString<char> m_themeProperty = "lobbySingleStaticBanners";
  std::vector<TndVariantPtr> m_textures;
  ITndAppGlobalThemeService* m_theme = nullptr;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  bool m_requestPending = false;
  int32_t m_loads = 0;
};

}  // namespace tndpokerlib
