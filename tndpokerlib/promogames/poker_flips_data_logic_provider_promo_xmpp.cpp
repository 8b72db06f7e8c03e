#include "tndpokerlib/promogames/poker_flips_data_logic_provider_promo_xmpp.h"

namespace tandu_pokerflips {

namespace {

using tndpokerlib::ETndPromoParamReading;
using tndpokerlib::STndPromoSenderRules;

constexpr ETndPromoParamReading TEXT = ETndPromoParamReading::TEXT;
constexpr ETndPromoParamReading INT32 = ETndPromoParamReading::INT32;
constexpr ETndPromoParamReading COPY = ETndPromoParamReading::COPY;

const STndPromoSenderRules kRules = {
    {"login", {{"promogameId", "gameId", TEXT, true}}},
    {"play",
     {{"promogameId", "gameId", TEXT, true},
      {"tier", "tier", INT32, true},
      {"restoreState", "restoreState", TEXT, false}}},
    {"cashout", {{"promogameId", "gameId", TEXT, true}, {"tier", "tier", INT32, true}}},
    {"setRestoreState",
     {{"promogameId", "gameId", COPY, true},
      {"tier", "tier", COPY, true},
      {"restoreState", "restoreState", COPY, true}}},
    {"finishGame", {{"promogameId", "gameId", COPY, true}, {"tier", "tier", COPY, true}}},
};

}  // namespace

CTndPokerFlipsDataLogicProviderPromoXmpp::CTndPokerFlipsDataLogicProviderPromoXmpp()
    : tndpokerlib::CTndPromoGameRequestSender(kRules) {}

}  // namespace tandu_pokerflips
