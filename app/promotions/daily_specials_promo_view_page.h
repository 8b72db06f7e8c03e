#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CTextField;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {
class CDigitalDigitCell;
class IPromotionsHelperService;
class ITndPokerDBTournamentsDataTable;
}  // namespace tndpokerlib

class CDailySpecialsPromoFullView;

// The promotions view's page of "dailyspecials": today's event with its
// title, description (its times in the player's zone), icon and a countdown
// to its start, tomorrow's title, a button that opens the event's games in
// the lobby, a read-more link and the week's popup. Owned by the view's page cache; message
// thread, display changes under the stage lock.
class CDailySpecialsPromoViewPage : public tndpokerlib::CPromotionPageBase {
 public:
  using SEvent = tndpokerlib::IDailySpecialsPromotionProviderItem::SEvent;

  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* today = nullptr;
    libvint::CDisplayObject* openEventButton = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CTextField* title = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CDisplayObject* tomorrow = nullptr;
    libvint::CTextField* tomorrowTitle = nullptr;
    libvint::CDisplayObject* countdown = nullptr;
    std::vector<tndpokerlib::CDigitalDigitCell*> digits;
  };

  CDailySpecialsPromoViewPage();
  ~CDailySpecialsPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(tndpokerlib::IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  int32_t GetCustomButtonMessage() override { return m_headerButtonMessage; }
  const TTndString<char>& GetCustomButtonText() override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStageObjects(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();
  virtual void UpdateCountdown();
  virtual void UpdateEventDescription();
  virtual void OnReadMoreTouched(libvint::IEvent* event);
  // The week's popup ("dailySpecialsFullViewPopup" of the stage), made on
  // the first request, with the request's data naming the event to select.
  virtual void OpenFullView(const CTndVariant& data);
  const std::shared_ptr<CDailySpecialsPromoFullView>& GetFullView() const { return m_fullView; }

  SParts* GetParts() const { return m_parts.Current(); }

 private:
  void FindParts(SParts& parts, uint32_t orientation);
  std::shared_ptr<SEvent> TodayEvent();
  void OpenTodayEvent();
  int32_t PassOn(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  bool IsBound() const { return m_shown && m_parts.Current() != nullptr; }

  TTndString<char> m_rootName;
  const CTndVariant* m_configuration = nullptr;
  TTndString<char> m_prefix;
  const CTndVariant* m_titleFormat = nullptr;
  const CTndVariant* m_descriptionFormat = nullptr;
  const CTndVariant* m_nonMonetaryDescriptionFormat = nullptr;
  const CTndVariant* m_headerButtonLabel = nullptr;
  int32_t m_headerButtonMessage;
  TTndString<char> m_headerButtonText;
  tndpokerlib::TTndStageBindings<SParts> m_parts;
  std::shared_ptr<libvint::CEventListener> m_readMoreListener;
  tndpokerlib::IDailySpecialsPromotionProviderItem* m_dailySpecials = nullptr;
  tndpokerlib::IPromotionsHelperService* m_hub = nullptr;
  tndpokerlib::ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  std::weak_ptr<SEvent> m_todayEvent;
  std::shared_ptr<CDailySpecialsPromoFullView> m_fullView;
};

// Today's and the week's daily-special times as the player reads them:
// {0} the start and {1} the end, each "HH:MM" in the user's zone with a
// no-break space and the zone's abbreviation, {2} "HH:MM-" and {1}. Times
// past year 9999 read as its last day.
TTndString<char> TalmirFormatDailySpecialTimes(const char* pattern, uint64_t start, uint64_t end);
