#pragma once

#include <functional>
#include <memory>

#include "app/dashboard/dashboard_view_widget_control_base.h"

namespace tndpokerlib {
class CTndPokerLobbyPromoBannersCarousel;
}

// The banner tile: the lobby's promotion banner carousel inside the tile's
// "CarouselContainer", made on the first layout that has one and kept for
// the control's life. The carousel sees every message first; what it leaves
// goes to the base, so a click it does not take posts the definition's
// message. Owned by the dashboard view; runs on the lobby window's message
// thread.
class CDashboardWidgetControlBanner : public CDashboardViewWidgetControlBase {
 public:
  using TCarouselFactory = std::function<std::unique_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>()>;

  // Null makes carousels over the service container's banner service.
  explicit CDashboardWidgetControlBanner(TCarouselFactory makeCarousel = nullptr);
  ~CDashboardWidgetControlBanner() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  tndpokerlib::CTndPokerLobbyPromoBannersCarousel* GetCarousel() const { return m_carousel.get(); }

 protected:
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowCarousel();

  TCarouselFactory m_makeCarousel;
  std::unique_ptr<tndpokerlib::CTndPokerLobbyPromoBannersCarousel> m_carousel;
};
