#pragma once

#include <cstdint>
#include <memory>

#include "app/lobby/talmir_welcome_screen_page_base.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"

namespace libvint {
class CEventListener;
class CImage;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {
class IPromotionsHelperService;
class ITndPokerDBTournamentsDataTable;
}  // namespace tndpokerlib

// The welcome screen's page "dailySpecials": today's event of the daily
// specials promotion with its name, icon and description, when it starts
// and ends (for a tournament event, when its first and last matching
// tournaments start), and buttons that open its games, the promotion's full
// view or its read-more link. It gives the screen the do-not-show label with
// the event's name. Made and kept by the welcome screen like every page; runs
// on the lobby window's message thread with the stage locked.
class CTalmirWelcomeScreenDailySpecialsPage : public CTalmirWelcomeScreenPageBase {
 public:
  using SEvent = tndpokerlib::IDailySpecialsPromotionProviderItem::SEvent;

  CTalmirWelcomeScreenDailySpecialsPage();
  ~CTalmirWelcomeScreenDailySpecialsPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool GetDoNotShowLabel(TTndString<char>& out) override;
  bool CreateContent(const CTndVariant& definition) override { return CreateContentObjects(definition); }
  void OnLayoutAttached(int32_t orientation) override;
  void Refresh() override;
  bool ReadConfiguration(const CTndVariant& record) override;
  virtual void OnReadMoreTouched(libvint::IEvent* event);

  // "HH:MM" of `time` in the user's time zone (clamped at 0), a no-break
  // space and the zone's abbreviation.
  static TTndString<char> TimeText(uint64_t time);

 private:
  struct SContentSet {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* name = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CTextField* firstLabel = nullptr;
    libvint::CTextField* firstTime = nullptr;
    libvint::CTextField* secondLabel = nullptr;
    libvint::CTextField* secondTime = nullptr;
    libvint::CDisplayObject* fullViewButton = nullptr;
    libvint::CDisplayObject* eventViewButton = nullptr;
    libvint::CDisplayObject* readMoreLink = nullptr;
  };

  std::shared_ptr<SEvent> TodayEvent();
  void ShowTournamentTimes(const SEvent& event);
  TTndString<char> Localized(const TTndString<char>& id) const;

  bool m_excludeStarted = false;
  bool m_excludeFinished = false;
  SContentSet m_sets[2];
  bool m_attached[2] = {false, false};
  SContentSet* m_set = nullptr;
  std::shared_ptr<libvint::CEventListener> m_readMoreListener;
  tndpokerlib::IDailySpecialsPromotionProviderItem* m_item = nullptr;
  tndpokerlib::IPromotionsHelperService* m_hub = nullptr;
  std::weak_ptr<SEvent> m_event;
  tndpokerlib::ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
};
