#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/views/banner_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;

// The back-office banner's objects on one stage.
struct SBODefinedBannerStageObjects {
  std::shared_ptr<libvint::CDisplayObject> root;
  libvint::CImage* image = nullptr;
  libvint::CTextField* title = nullptr;
  libvint::CTextField* description = nullptr;
  libvint::CTextField* terms = nullptr;
};

// The carousel page of a back-office banner (type 2): a layout from the
// owner's definitions ("pageContainerDefPrefix" + orientation), one per
// stage, with the banner's downloaded picture ("imgurl_" + orientation,
// kept by the assets manager as "bobanner-" + address), its title,
// description and terms texts, and its "clickurl" opened on a touch. Only
// http and https addresses from the banner are used; a failing picture is
// asked for at most three times per showing, then again after a minute.
// Owned by the carousel; on its window message thread.
class CPokerBODefinedBannerPage : public TTndBannerPageBase<SBODefinedBannerStageObjects> {
 public:
  static constexpr int32_t kMaxLoadsPerShowing = 3;
  static constexpr int32_t kRetryDelayMs = 60000;

  CPokerBODefinedBannerPage();
  ~CPokerBODefinedBannerPage() override;
  CPokerBODefinedBannerPage(const CPokerBODefinedBannerPage&) = delete;
  CPokerBODefinedBannerPage& operator=(const CPokerBODefinedBannerPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void UpdateView();
  void UpdateTexts();

  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  // Downloads started in the current showing (or since the last retry tick).
  int32_t LoadsThisShowing() const { return m_loads; }
  // The address the picture of this orientation comes from; empty when the banner has none that may be fetched.
  TTndString<char> ImageAddress(int32_t orientation) const;
  static TTndString<char> TextureIdOf(const TTndString<char>& address) { return "bobanner-" + address; }
  // Whether a banner's address may be fetched or opened: http and https only.
  static bool IsWebAddress(const TTndString<char>& address);

 protected:
  // The optional "textureGroupName" of the picture.
  bool ReadCreationData(const CTndVariant& definitions) override;
  // Its picture and texts; the poker manager hears the root's events.
  void FindStageObjects(libvint::IStage* stage, SBODefinedBannerStageObjects& objects) override;

 private:
  void StartLoad(const TTndString<char>& address);
  void SetRetryTimer(bool on);

  TTndString<char> m_textureGroup;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  bool m_imageRequested = false;
  int32_t m_loads = 0;
};

}  // namespace tndpokerlib
