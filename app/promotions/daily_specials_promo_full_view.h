#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CFragmentFilter;
class CImage;
class CTextField;
class CTween;
class IAnimation;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {
class IPromotionsHelperService;
}  // namespace tndpokerlib

// The popup of the whole week's daily specials: one item per weekday,
// Monday first, with its banner, header and texts. Opening plays the items'
// entry animations, then selects today's item (or the requested event's);
// the selected item grows with a tween, comes forward and glows, and its
// event's name and description show. Made and owned by the daily specials
// page on its "dailySpecialsFullViewPopup"; message thread, display changes
// under the stage lock, tweens advanced by the window's juggler.
class CDailySpecialsPromoFullView : public tndpokerlib::ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  using SEvent = tndpokerlib::IDailySpecialsPromotionProviderItem::SEvent;

  struct SItem {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* animationObject = nullptr;
    libvint::IAnimation* animation = nullptr;
    libvint::CDisplayObject* noEvent = nullptr;
    libvint::CImage* glow = nullptr;
    libvint::CImage* banner = nullptr;
    libvint::CDisplayObject* bannerHeader = nullptr;
    std::vector<libvint::CImage*> decorativeLines;
    libvint::CTextField* bannerHeaderText = nullptr;
    libvint::CTextField* bannerDescription = nullptr;
    libvint::CTextField* bannerLabel = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* outerArea = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* selectedBlock = nullptr;
    libvint::CTextField* selectedName = nullptr;
    libvint::CTextField* selectedDescription = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    std::vector<SItem> items;
  };

  CDailySpecialsPromoFullView();
  ~CDailySpecialsPromoFullView() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& popup, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // While hidden: the record's "eventId" is the event the next opening selects.
  virtual void SetRequestedEvent(const CTndVariant& data);
  virtual void BindStageObjects(libvint::IStage* stage, uint32_t orientation);
  virtual void RefreshItems(uint32_t orientation);
  virtual void SelectDay(int32_t index, bool force);
  virtual void OnReadMoreTouched(libvint::IEvent* event);
  virtual void ReloadWeekEvents();
  virtual bool PlayItemAnimations();
  virtual void UpdateSelectedEventDescription(int32_t index);

  SParts* GetParts() const { return m_parts.Current(); }
  int32_t GetSelectedIndex() const { return m_selected; }
  int32_t GetRequestedEventId() const { return m_requestedEvent; }
  const std::shared_ptr<libvint::CTween>& GetGrowTween() const { return m_growTween; }

 private:
  int32_t TodayIndex() const;
  int32_t OpeningIndex();
  void CompleteTweens(bool drop);
  std::shared_ptr<libvint::CTween> MakeScaleTween(libvint::CDisplayObject* target, float scale);
  const std::shared_ptr<libvint::CFragmentFilter>& FilterOfOrientation() const;
  const SEvent* WeekEvent(int32_t index) const;
  bool IsNonMonetary() const;
  void FindParts(libvint::IStage* stage, SParts& parts);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_viewName;
  bool m_shown = false;
  const CTndVariant* m_configuration = nullptr;
  const CTndVariant* m_definitions = nullptr;
  int32_t m_selected = -1;
  int32_t m_requestedEvent = -1;
  const CTndVariant* m_layoutPrefix = nullptr;
  const CTndVariant* m_eventsData = nullptr;
  uint32_t m_headerNormal = 0;
  uint32_t m_headerTextNormal = 0;
  uint32_t m_headerToday = 0;
  uint32_t m_headerTextToday = 0;
  float m_scaleNormal = 1.0f;
  float m_scaleSelected = 1.1f;
  int32_t m_zNormal = 0;
  int32_t m_zSelected = 0;
  int32_t m_tweenTimeMs = 200;
  std::shared_ptr<libvint::CFragmentFilter> m_filters[2];
  tndpokerlib::TTndStageBindings<SParts> m_parts;
  std::shared_ptr<libvint::CTween> m_growTween;
  std::shared_ptr<libvint::CTween> m_shrinkTween;
  std::vector<SEvent> m_week;
  std::shared_ptr<libvint::CEventListener> m_readMoreListener;
  tndpokerlib::IDailySpecialsPromotionProviderItem* m_dailySpecials = nullptr;
  tndpokerlib::IPromotionsHelperService* m_hub = nullptr;
  std::shared_ptr<libvint::IDisplayObject> m_popup;
};
