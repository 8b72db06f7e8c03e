#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/promotions/views/banner_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class CDigitalDigitCell;
class CTndPokerCurrencyFormatter;
class IPromotionProviderItemTridoraPromo;
class ITndAppGlobalThemeService;
class ITndPokerDBSNGQueuesTable;

// The launch promotion banner's objects on one stage.
struct STridoraPromoBannerStageObjects {
  std::shared_ptr<libvint::CDisplayObject> root;
  libvint::CDisplayObject* panel = nullptr;
  libvint::CImage* image = nullptr;
  libvint::CDisplayObject* game = nullptr;
  libvint::CDisplayObject* countdown = nullptr;
  libvint::CTextField* prizePool = nullptr;
  libvint::CTextField* buyIn = nullptr;
  std::vector<CDigitalDigitCell*> counterDigits;
  libvint::CTextField* timeUnits = nullptr;
  std::vector<CDigitalDigitCell*> countdownDigits;
  libvint::CDisplayObject* timeBased = nullptr;
  libvint::CTextField* timeBasedInfo = nullptr;
  libvint::CDisplayObject* timeBasedHours = nullptr;
  std::vector<CDigitalDigitCell*> timeBasedDigits;
  libvint::CDisplayObject* nonMonetary = nullptr;
  libvint::CTextField* boostedPrizePool = nullptr;
  libvint::CTextField* boostedStake = nullptr;
  libvint::CTextField* gameType = nullptr;
};

// The carousel page of the jackpot format's launch promotion (type 3): the
// running jackpot game with its prize pool, buy-in and games left, or the
// countdown to the next round, or the timed phase's countdown, or the
// non-monetary texts, in seven-segment digit cells over a background
// texture per orientation. A click asks the lobby to select the running
// game (111242). Its show data is kept, not read: the banner's figures come
// from the promotion item. Owned by the carousel; on its window message thread, the
// container timers' ticks and table updates under the stage lock.
class CTridoraPromoBannerPage : public TTndBannerPageBase<STridoraPromoBannerStageObjects> {
 public:
  // What the page reads outside its definitions; the service container's when null.
  struct SContext {
    IPromotionProviderItemTridoraPromo* item = nullptr;
    ITndPokerDBSNGQueuesTable* queues = nullptr;
    CTndPokerCurrencyFormatter* formatter = nullptr;
    ITndAppGlobalThemeService* theme = nullptr;
    // Whether promotions pay money for the player's jurisdiction.
    std::function<bool()> monetary;
  };
  static constexpr int32_t kPhaseTimerMs = 250;
  static constexpr int32_t kMaxLoadsPerShowing = 3;

  CTridoraPromoBannerPage();
  explicit CTridoraPromoBannerPage(SContext context);
  ~CTridoraPromoBannerPage() override;
  CTridoraPromoBannerPage(const CTridoraPromoBannerPage&) = delete;
  CTridoraPromoBannerPage& operator=(const CTridoraPromoBannerPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void UpdateView();
  void UpdateCountdown();
  void UpdateTimeBasedCountdown();
  void UpdateBackground();
  // False unless a record with "supportedGames".
  bool ReadConfiguration(const CTndVariant& configuration);
  bool IsActive();

  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

 protected:
  // Its "configuration", which it needs; the hub's item unless given.
  bool ReadCreationData(const CTndVariant& definitions) override;
  // The whole root takes the click.
  void FindStageObjects(libvint::IStage* stage, STridoraPromoBannerStageObjects& objects) override;

 private:
  struct SGame {
    TTndString<char> buyInTextId;
    CTndVariant layouts[2];
  };
  struct SQueueFigures {
    TTndString<char> tag;
    int64_t prizePool = 0;
    int64_t buyIn = 0;
    TTndString<char> name;
  };

  bool Monetary() const;
  // Finds the record's queue and applies its game type's layout; false without a queue or a supported tag.
  bool ApplyGameType(const STridoraLaunchPromoJackpotHitData& record, SQueueFigures& figures);
  void ShowGameView(const STridoraLaunchPromoJackpotHitData& record, bool timeBased);
  void HideAllViews();
  TTndString<char> Money(int64_t cents) const;
  void StartBackgroundLoad(const CTndVariant& texture);

  SContext m_context;
  bool m_hideWhenNotActive = false;
  bool m_hidePanelWhenNotActive = false;
  std::map<TTndString<char>, SGame> m_games;
  std::vector<TndVariantPtr> m_textures;
  TTndString<char> m_appliedGameType;
  TTndString<char> m_activePhaseTextId;
  TTndString<char> m_idlePhaseTextId;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  bool m_requestPending = false;
  int32_t m_loads = 0;
};

}  // namespace tndpokerlib
