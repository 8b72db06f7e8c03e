#include "app/dashboard/dashboard_widget_control_banner.h"

#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/promotions/views/poker_lobby_promo_banners_carousel.h"

CDashboardWidgetControlBanner::CDashboardWidgetControlBanner(TCarouselFactory makeCarousel)
    : m_makeCarousel(std::move(makeCarousel)) {
  if (!m_makeCarousel)
    m_makeCarousel = [] { return std::make_unique<tndpokerlib::CTndPokerLobbyPromoBannersCarousel>(); };
}

// The carousel goes first: its pages sit in the display tree the base's layouts hold.
CDashboardWidgetControlBanner::~CDashboardWidgetControlBanner() { m_carousel.reset(); }

void CDashboardWidgetControlBanner::OnLayoutCreated(libvint::IStage* stage, int32_t, SLayout& layout) {
  if (m_carousel || stage == nullptr || !layout.root || Definitions() == nullptr) return;
  std::shared_ptr<libvint::IDisplayObject> container =
      stage->FindObjectByNameUnderShared(RootName() + "CarouselContainer", layout.root.get());
  if (!container) return;
  m_carousel = m_makeCarousel();
  if (!m_carousel) return;
  m_carousel->SetParentObject(layout.root.get());
  // Without its banner service or objects the tile stays empty; a later layout tries again.
  if (!m_carousel->Create(container, *Definitions())) m_carousel.reset();
}

void CDashboardWidgetControlBanner::ShowCarousel() {
  if (!m_carousel) return;
  m_carousel->SetParentObject(CurrentRoot());
  m_carousel->Show(true);
}

void CDashboardWidgetControlBanner::OnShown() { ShowCarousel(); }

void CDashboardWidgetControlBanner::OnHidden() {
  if (m_carousel) m_carousel->Show(false);
}

int32_t CDashboardWidgetControlBanner::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  if (IsShown() && m_carousel && m_carousel->OnMessage(sender, id, data) == 0) return 0;
  return CDashboardViewWidgetControlBase::OnMessage(sender, id, data);
}

void CDashboardWidgetControlBanner::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_carousel) m_carousel->SetOrientation(orientation, extra);
  CDashboardViewWidgetControlBase::SetOrientation(orientation, extra);
}

void CDashboardWidgetControlBanner::Resize(int32_t orientation, libvint::IStage* stage) {
  CDashboardViewWidgetControlBase::Resize(orientation, stage);
  if (!m_carousel) return;
  if (IsShown()) {
    m_carousel->SetParentObject(CurrentRoot());
    m_carousel->Resize(orientation, stage);
    m_carousel->Show(true);
    return;
  }
  m_carousel->Resize(orientation, stage);
}
