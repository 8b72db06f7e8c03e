#include "tndpokerlib/promogames/tridora21_data_logic_provider_promo_xmpp.h"

namespace tandu_tridora21 {

namespace {

using tndpokerlib::ETndPromoParamReading;
using tndpokerlib::STndPromoSenderRules;

constexpr ETndPromoParamReading TEXT = ETndPromoParamReading::TEXT;
constexpr ETndPromoParamReading INT32 = ETndPromoParamReading::INT32;

const STndPromoSenderRules kRules = {
    {"login", {{"promogameId", "gameId", TEXT, true}}},
    {"play",
     {{"gameId", "gameId", TEXT, true}, {"tier", "tier", INT32, true}, {"restoreState", "restoreState", TEXT, false}}},
    {},
    {"setRestoreState",
     {{"promogameId", "gameId", TEXT, true},
      {"tier", "tier", INT32, true},
      {"restoreState", "restoreState", TEXT, true}}},
    {"finishGame", {{"promogameId", "gameId", TEXT, true}, {"tier", "tier", INT32, true}}},
};

}  // namespace

CTridora21DataLogicProviderPromoXmpp::CTridora21DataLogicProviderPromoXmpp()
    : tndpokerlib::CTndPromoGameRequestSender(kRules) {}

}  // namespace tandu_tridora21
