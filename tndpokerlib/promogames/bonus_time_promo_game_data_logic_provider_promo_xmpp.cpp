#include "tndpokerlib/promogames/bonus_time_promo_game_data_logic_provider_promo_xmpp.h"

namespace tndpokerlib {

namespace {

constexpr ETndPromoParamReading TEXT = ETndPromoParamReading::TEXT;
constexpr ETndPromoParamReading INT32 = ETndPromoParamReading::INT32;
constexpr ETndPromoParamReading COPY = ETndPromoParamReading::COPY;

const STndPromoSenderRules kRules = {
    {"login", {{"promogameId", "gameId", TEXT, true}, {"token", "token", COPY, false}}},
    {"play",
     {{"gameId", "gameId", TEXT, true},
      {"target", "target", INT32, true},
      {"token", "token", TEXT, true},
      {"restoreState", "restoreState", TEXT, false}}},
    {},
    {"setRestoreState",
     {{"promogameId", "gameId", TEXT, true},
      {"token", "token", TEXT, true},
      {"restoreState", "restoreState", TEXT, true}}},
    {"finishGame", {{"promogameId", "gameId", TEXT, true}, {"token", "token", TEXT, true}}},
};

}  // namespace

CBonusTimePromoGameDataLogicProviderPromoXmpp::CBonusTimePromoGameDataLogicProviderPromoXmpp()
    : CTndPromoGameRequestSender(kRules) {}

}  // namespace tndpokerlib
