#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_sdi_container_child_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class CAssetsManager;
class CDisplayObject;
class CDisplayObjectsCreator;
class CFragmentFilter;
class CImage;
class CLangLocalizer;
class CTextField;
class CTween;
class IAnimateable;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CCachedAssetsLoadingHelper;
class CRepeatedObjectLayout;
class IPromotionsHelperService;
class IPromotionsPackageService;
}  // namespace tndpokerlib

class CTalmirLobbyPromoPackageTimeline;

// The current promotion package over the whole container area (view type
// 16): a header, one tile per promotion, the package's timeline with a bar
// and two date markers per promotion and a today marker, and a details panel
// for the selected tile. Its textures form an asset group of its own, loaded
// at show (filtered by monetary status, jurisdiction and country) and
// unloaded at hide, at once or after a delay. It works on its own copy of
// the package's properties, taken at show and when the package changes.
// Made by the container's factory and owned by the container; runs on the
// lobby window's message thread with the stage locked around display changes.
// Its tweens run on the stage window's juggler, its delayed loads and unloads
// on the main window's.
class CTalmirLobbyPromoPackageOverlayView : public ILobbySDIContainerChildView {
 public:
  static constexpr int32_t kViewType = 16;

  CTalmirLobbyPromoPackageOverlayView();
  ~CTalmirLobbyPromoPackageOverlayView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_creationData.DeepCopyFrom(data); }
  void SetViewShowData(const CTndVariant& data) override { m_showData.DeepCopyFrom(data); }
  void Setup(libvint::IStage* stage, int32_t orientation) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Tests drive their own: null means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }
  void SetJugglers(libvint::IJuggler* tweens, libvint::IJuggler* delayedCalls) {
    m_tweenJuggler = tweens;
    m_delayJuggler = delayedCalls;
  }
  int32_t GetSelectedItem() const { return m_selectedItem; }
  const TTndString<char>& GetAssetGroupName() const { return m_groupName; }
  bool IsLoadingAssets() const { return m_loader != nullptr; }
  bool HasPendingDelayedCall() const { return m_delayedCall != nullptr; }

 protected:
  struct STile {
    libvint::CDisplayObject* root = nullptr;
    // The keyframe animation the tile sits in, which takes its z-order.
    libvint::CDisplayObject* tweenParent = nullptr;
    libvint::CImage* banner = nullptr;
    libvint::CDisplayObject* bannerHeader = nullptr;
    std::vector<libvint::CImage*> decorations;
    libvint::CTextField* headerText = nullptr;
    libvint::CTextField* title = nullptr;
    libvint::CTextField* description = nullptr;
  };
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CImage* headerImage = nullptr;
    libvint::CTextField* headerText = nullptr;
    libvint::CImage* background = nullptr;
    std::vector<STile> tiles;
    libvint::CTextField* infoTip = nullptr;
    libvint::CDisplayObject* timelines = nullptr;
    libvint::CDisplayObject* today = nullptr;
    std::vector<libvint::CDisplayObject*> bars;
    std::vector<libvint::CDisplayObject*> startMarkers;
    std::vector<libvint::CTextField*> startDates;
    std::vector<libvint::CDisplayObject*> endMarkers;
    std::vector<libvint::CTextField*> endDates;
    tndpokerlib::CRepeatedObjectLayout* scale = nullptr;
    libvint::CDisplayObject* details = nullptr;
    libvint::CTextField* detailsTitle = nullptr;
    std::vector<libvint::CTextField*> detailsInfo;
    libvint::CDisplayObject* detailsButton = nullptr;
    tndpokerlib::CRepeatedObjectLayout* detailsScale = nullptr;
    libvint::CDisplayObject* detailsBar = nullptr;
    libvint::CDisplayObject* detailsStart = nullptr;
    libvint::CTextField* detailsStartDate = nullptr;
    libvint::CDisplayObject* detailsEnd = nullptr;
    libvint::CTextField* detailsEndDate = nullptr;
    libvint::CDisplayObject* detailsToday = nullptr;
  };

  virtual bool LoadServiceProperties();
  virtual bool ReadAssetsConfig(const CTndVariant& record);
  virtual void LoadAssets();
  virtual void UnloadAssets(bool clearConfiguration, const TTndString<char>& groupName);
  void OnAssetsLoaded();
  void ShowLayout();
  virtual void ReleaseAssetsLoader();
  virtual void AddTextures(const CTndVariant& entries, CTndVariant& list);
  virtual void UpdateContent(int32_t orientation);
  virtual void UpdateItemStates();
  virtual void SelectItem(int32_t index, bool forced);
  virtual void ShowItemDetails(int32_t index);

 private:
  void FillLayout(libvint::IStage* stage, int32_t orientation, SLayout& layout);
  void FinishTweens();
  void Deselect(STile& tile, int32_t orientation);
  void Select(STile& tile, int32_t orientation);
  void ViewDetails();
  void Post(uint32_t id, const CTndVariant& data);
  void Schedule(void (CTalmirLobbyPromoPackageOverlayView::*operation)(), int64_t delayMs);
  void UnloadNow() { UnloadAssets(true, ""); }
  void ResetStatusTexts();
  void PlaceTimelineItem(int32_t index, const CTndVariant& item, const CTalmirLobbyPromoPackageTimeline& timeline);
  void PlaceToday(libvint::CDisplayObject* marker);
  bool IsNonMonetary(const CTndVariant& item);
  libvint::IJuggler* TweenJuggler() const;
  libvint::IJuggler* DelayJuggler() const;
  const std::shared_ptr<libvint::CFragmentFilter>& GlowFor(int32_t orientation) const;

  TTndString<char> m_parentName;
  TTndString<char> m_prefix;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_definitions = nullptr;
  CTndVariant m_showData;
  CTndVariant m_creationData;
  TTndString<char> m_pagePrefix;
  TTndString<char> m_propertiesKey;
  // The view's own copy of the package's properties (the service's records
  // may be replaced while the view reads them).
  CTndVariant m_properties;
  bool m_hasProperties = false;
  TTndString<char> m_groupName;
  const CTndVariant* m_textures = nullptr;
  bool m_keepAssetsOnLogout = false;
  int32_t m_unloadDelay = 0;
  bool m_monetaryAtLoad = true;
  int32_t m_selectedItem = -1;
  float m_normalScale = 1.0f;
  float m_selectedScale = 1.1f;
  int32_t m_normalZOrder = 0;
  int32_t m_selectedZOrder = 0;
  int32_t m_tweenTime = 200;
  TTndString<char> m_statusLangIds[3];
  TTndString<char> m_statusTexts[3];
  uint32_t m_statusColours[3] = {0xFFCCCCCC, 0xFFFFFFFF, 0xFF777777};
  int32_t m_overlapDays = 1;
  int32_t m_unitDays = 1;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  std::shared_ptr<libvint::CFragmentFilter> m_glow[2];
  std::shared_ptr<libvint::CTween> m_selectTween;
  std::shared_ptr<libvint::CTween> m_deselectTween;
  tndpokerlib::IPromotionsPackageService* m_packages = nullptr;
  tndpokerlib::IPromotionsHelperService* m_hub = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
  libvint::CAssetsManager* m_assets = nullptr;
  std::shared_ptr<libvint::IAnimateable> m_delayedCall;
  std::unique_ptr<tndpokerlib::CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_loaderStage = nullptr;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  libvint::IJuggler* m_tweenJuggler = nullptr;
  libvint::IJuggler* m_delayJuggler = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
