#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace libvint {
class IDisplayObject;
}  // namespace libvint

class CTndVariant;

namespace tndpokerlib {

class IPromotionPagesView;
class ITndAppCommonUIView;
struct STndTableControlFactories;

// Later promotion classes that the view's pages construct; each entry hands
// out one object of its class through the interface named after it, or an
// empty pointer while the class is not built (its user then behaves as after
// a failed Create).
class IGenericMissionsPromoViewDetailsPage;
class IGenericMissionsPromoViewContextPage;
class ILeaderboardsPromoViewContextPage;
class ILeaderboardsPromoViewDetailsPage;
class ITeamCollectorPromoFullViewPopup;
class IDaysOfChristmasPromoFullViewPopup;
class IBingoPromoViewHistoryListDataProvider;
class ISportsPredictorPromoPredictionsView;
class ITridora21ProgressBarCtrl;

using TPromotionPageCreator = std::function<std::shared_ptr<IPromotionPagesView>()>;

// The combined promotions view's page classes by item id. Filled by
// RegisterPromotionViews (and by tests) before any view is created; read by
// every view on its message thread, never changed while views live.
struct STndPromotionPageCreators {
  // Exact item ids.
  std::map<std::string, TPromotionPageCreator> byId;
  // The one page that serves every item whose id begins with "missions".
  TPromotionPageCreator missions;
  // The banner page of banner id 1 (the token wheel's), handed its creation
  // data and parent, not yet created.
  std::function<std::shared_ptr<ITndAppCommonUIView>(const CTndVariant& creationData,
                                                     const std::shared_ptr<libvint::IDisplayObject>& parent)>
      tokenWheelBannerPage;
  // A jackpot sit-and-go's game name from its queue's tournament tags; the
  // lobby knows the names, the pages sit below it. Empty: no name.
  std::function<std::string(const CTndVariant& tags)> jackpotGameName;
};

struct STndPromotionDetailFactories {
  TPromotionPageCreator daysOfPromoPage;
  TPromotionPageCreator frenchCupPage;
  std::function<std::shared_ptr<IGenericMissionsPromoViewDetailsPage>()> missionsDetailsPage;
  std::function<std::shared_ptr<IGenericMissionsPromoViewContextPage>()> missionsContextPage;
  std::function<std::shared_ptr<ILeaderboardsPromoViewContextPage>()> leaderboardsContextPage;
  std::function<std::shared_ptr<ILeaderboardsPromoViewDetailsPage>()> leaderboardsDetailsPage;
  std::function<std::shared_ptr<ITeamCollectorPromoFullViewPopup>()> teamCollectorFullViewPopup;
  std::function<std::shared_ptr<IDaysOfChristmasPromoFullViewPopup>()> daysOfChristmasFullViewPopup;
  std::function<std::shared_ptr<IBingoPromoViewHistoryListDataProvider>()> bingoHistoryListDataProvider;
  std::function<std::shared_ptr<ISportsPredictorPromoPredictionsView>()> sportsPredictionsView;
  std::function<std::shared_ptr<ITridora21ProgressBarCtrl>()> tridora21ProgressBar;
};

STndPromotionPageCreators& TndGetPromotionPageCreators();
STndPromotionDetailFactories& TndGetPromotionDetailFactories();

// Fills the page creators with the pages built so far, and the tables'
// combined promotions view.
void RegisterPromotionViews(STndTableControlFactories& tables);

}  // namespace tndpokerlib
