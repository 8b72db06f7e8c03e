#include "tndpokerlib/promogames/rags_to_riches_data_logic_provider_promo_xmpp.h"

namespace tandu_ragstoriches {

namespace {

using tndpokerlib::ETndPromoParamReading;
using tndpokerlib::STndPromoSenderRules;

constexpr ETndPromoParamReading TEXT = ETndPromoParamReading::TEXT;
constexpr ETndPromoParamReading INT32 = ETndPromoParamReading::INT32;

const STndPromoSenderRules kRules = {
    {"login", {{"promogameId", "gameId", TEXT, true}}},
    {"play",
     {{"gameId", "gameId", TEXT, true},
      {"tier", "tier", INT32, true},
      {"target", "target", INT32, false},
      {"restoreState", "restoreState", TEXT, false}}},
    {},
    {"setRestoreState",
     {{"promogameId", "gameId", TEXT, true},
      {"tier", "tier", INT32, true},
      {"restoreState", "restoreState", TEXT, true}}},
    {"finishGame", {{"promogameId", "gameId", TEXT, true}, {"tier", "tier", INT32, true}}},
};

}  // namespace

CTndRagsToRichesDataLogicProviderPromoXmpp::CTndRagsToRichesDataLogicProviderPromoXmpp()
    : tndpokerlib::CTndPromoGameRequestSender(kRules) {}

}  // namespace tandu_ragstoriches
