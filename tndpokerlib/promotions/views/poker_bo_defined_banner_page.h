#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/ipoker_lobby_promo_banner_page.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;

// The carousel page of a back-office banner (type 2): a layout from the
// owner's definitions ("pageContainerDefPrefix" + orientation), one per
// stage, with the banner's downloaded picture ("imgurl_" + orientation,
// kept by the assets manager as "bobanner-" + address), its title,
// description and terms texts, and its "clickurl" opened on a touch. Only
// http and https addresses from the banner are used; a failing picture is
// asked for at most three times per showing, then again after a minute.
// Owned by the carousel; on its window message thread.
class CPokerBODefinedBannerPage : public ITndPokerLobbyPromoBannerPage {
 public:
  static constexpr int32_t kMaxLoadsPerShowing = 3;
  static constexpr int32_t kRetryDelayMs = 60000;

  CPokerBODefinedBannerPage();
  ~CPokerBODefinedBannerPage() override;
  CPokerBODefinedBannerPage(const CPokerBODefinedBannerPage&) = delete;
  CPokerBODefinedBannerPage& operator=(const CPokerBODefinedBannerPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  void SetPageData(const CTndVariant& creationData) override { m_creationData = creationData; }
  // Takes effect at the next Show(true).
  void SetPageShowData(const CTndVariant& bannerData) override { m_pageData = bannerData; }
  void SetParentObject(libvint::IDisplayObject* parent) override { m_parent = parent; }

  void BindStageObjects(libvint::IStage* stage, int32_t orientation);
  void UpdateView();
  void UpdateTexts();

  // Fails without a parent with a stage, definitions or a layout prefix, or when created already.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Downloads started in the current showing (or since the last retry tick).
  int32_t LoadsThisShowing() const { return m_loads; }
  // The address the picture of this orientation comes from; empty when the banner has none that may be fetched.
  TTndString<char> ImageAddress(int32_t orientation) const;
  static TTndString<char> TextureIdOf(const TTndString<char>& address) { return "bobanner-" + address; }
  // Whether a banner's address may be fetched or opened: http and https only.
  static bool IsWebAddress(const TTndString<char>& address);

 private:
  struct SStageObjects {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CImage* image = nullptr;
    libvint::CTextField* title = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CTextField* terms = nullptr;
  };

  void StartLoad(const TTndString<char>& address);
  void SetRetryTimer(bool on);

  libvint::IDisplayObject* m_parent = nullptr;
  TTndString<char> m_pageName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_definitions;
  CTndVariant m_pageData;
  CTndVariant m_creationData;
  TTndString<char> m_prefix;
  TTndString<char> m_textureGroup;
  std::map<libvint::IStage*, SStageObjects> m_stageObjects;
  SStageObjects* m_current = nullptr;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  bool m_imageRequested = false;
  int32_t m_loads = 0;
};

}  // namespace tndpokerlib
