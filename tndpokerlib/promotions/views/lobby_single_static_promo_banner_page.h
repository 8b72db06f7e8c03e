#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/ipoker_lobby_promo_banner_page.h"

namespace libvint {
class CDisplayObject;
class CImage;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndAppGlobalThemeService;

// The carousel page of the single static banner (type 1): a layout from the
// owner's definitions ("pageContainerDefPrefix" + orientation), one per
// stage, whose background image takes the configured texture of the device
// orientation, or the active theme's list when it has one. A missing texture
// is downloaded, at most three times per showing. Owned by the carousel; on
// its window message thread.
class CLobbySingleStaticPromoBannerPage : public ITndPokerLobbyPromoBannerPage {
 public:
  static constexpr int32_t kMaxLoadsPerShowing = 3;

  // The theme service is the container's when null.
  explicit CLobbySingleStaticPromoBannerPage(ITndAppGlobalThemeService* theme = nullptr);
  ~CLobbySingleStaticPromoBannerPage() override;
  CLobbySingleStaticPromoBannerPage(const CLobbySingleStaticPromoBannerPage&) = delete;
  CLobbySingleStaticPromoBannerPage& operator=(const CLobbySingleStaticPromoBannerPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  void SetPageData(const CTndVariant& creationData) override { m_creationData = creationData; }
  // Kept, not read: the static banner carries nothing the page shows.
  void SetPageShowData(const CTndVariant& bannerData) override { m_pageData = bannerData; }
  void SetParentObject(libvint::IDisplayObject* parent) override { m_parent = parent; }

  void BindStageObjects(libvint::IStage* stage, int32_t orientation);
  void UpdateView();
  // False when the configuration is not a record.
  bool ReadConfiguration(const CTndVariant& configuration);

  // Fails without a parent with a stage, a layout prefix or a configuration, or when created already.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Downloads started in the current showing.
  int32_t LoadsThisShowing() const { return m_loads; }

 private:
  struct SStageObjects {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CImage* image = nullptr;
  };

  libvint::IDisplayObject* m_parent = nullptr;
  TTndString<char> m_pageName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_definitions;
  CTndVariant m_pageData;
  CTndVariant m_creationData;
  TTndString<char> m_prefix;
  TTndString<char> m_themeProperty = "lobbySingleStaticBanners";
  std::map<libvint::IStage*, SStageObjects> m_stageObjects;
  SStageObjects* m_current = nullptr;
  std::vector<TndVariantPtr> m_textures;
  ITndAppGlobalThemeService* m_theme = nullptr;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  bool m_requestPending = false;
  int32_t m_loads = 0;
};

}  // namespace tndpokerlib
