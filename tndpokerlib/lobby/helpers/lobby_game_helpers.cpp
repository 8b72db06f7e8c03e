#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;
using V = CTndVariant;

constexpr uint32_t kFastFormatFlag = 4;

Text Localized(const char* id, libvint::CLangLocalizer* given) {
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(given);
  return localizer != nullptr ? localizer->GetText(id, false) : Text();
}

Text ElementText(const TndVariantPtr& element) {
  return element && element->GetType() == V::TYPE_STRING ? element->GetStringRef() : Text();
}

int64_t StrtolValue(const Text& part) {
  const long value = std::strtol(part.c_str(), nullptr, 10);
  return std::clamp<long>(value, INT32_MIN, INT32_MAX);
}

}  // namespace

bool TndSplitCardString(const TTndString<char>& cards, std::vector<TTndString<char>>& out) {
  for (size_t i = 0; i < cards.size(); i += 2) out.emplace_back(cards.substr(i, 2));
  return !out.empty();
}

namespace {

uint64_t StartTimeOf(const CTndVariant& tournament) {
  uint64_t time = 0;
  if (tournament.GetType() == V::TYPE_MAP) TndRecord::ReadNumber(TndRecord::MemberPointer(tournament, "time"), time);
  return time;
}

int64_t BuyInOf(const CTndVariant& tournament) {
  int64_t buyIn = 0;
  if (tournament.GetType() == V::TYPE_MAP) TndRecord::ReadNumber(TndRecord::MemberPointer(tournament, "buyIn"), buyIn);
  return buyIn;
}

}  // namespace

bool TndCompareTournamentsByTimeThenBuyIn(const CTndVariant& a, const CTndVariant& b) {
  const uint64_t ta = StartTimeOf(a);
  const uint64_t tb = StartTimeOf(b);
  if (ta != tb) return ta < tb;
  return BuyInOf(a) > BuyInOf(b);
}

bool TndIsTournamentInProgress(const CTndVariant& tournament) {
  if (tournament.GetType() != V::TYPE_MAP) return false;
  CTndVariant* running = nullptr;
  if (!tournament.TryGet("running", &running)) return false;
  if (!running->ToBool()) {
    CTndVariant* status = nullptr;
    return tournament.TryGet("tournamentStatus", &status) && status->GetType() == V::TYPE_STRING &&
           status->GetStringRef() == "ON_BREAK";
  }
  CTndVariant* time = nullptr;
  if (!tournament.TryGet("time", &time)) return false;
  return static_cast<uint64_t>(TndLobbyIntegerOf(*time)) < static_cast<uint64_t>(TndGetServerTime());
}

TTndString<char>& TndGetGameTypeText(TTndString<char>& out, const __SCashGameDBTableRecord__& game,
                                     libvint::CLangLocalizer* localizer) {
  const bool omaha = game.game == "Omaha";
  const char* id = nullptr;
  if (game.variant == "lumora") {
    id = omaha ? "common.variant.lumoraOmaha" : "common.variant.lumoraTexas";
  } else {
    id = omaha ? "common.gameType.omaha" : "common.gameType.texas";
  }
  out = Localized(id, localizer);
  return out;
}

TTndString<char>& TndGetGameTypeText(const __SCashGameDBTableRecord__& game, TTndString<char>& out,
                                     libvint::CLangLocalizer* localizer) {
  return TndGetGameTypeText(out, game, localizer);
}

const TTndString<char>& TndGetLimitTypeTextId(const TTndString<char>& limit, bool shortForm) {
  static const Text kNoLimit = "lobby.gameType.typeNL";
  static const Text kNoLimitShort = "lobby.gameType.typeNLShort";
  static const Text kPotLimit = "lobby.gameType.typePL";
  static const Text kPotLimitShort = "lobby.gameType.typePLShort";
  static const Text kNone;
  if (limit == "NL") return shortForm ? kNoLimitShort : kNoLimit;
  if (limit == "PL") return shortForm ? kPotLimitShort : kPotLimit;
  return kNone;
}

TTndString<char>& TndGetJackpotSngVariantText(TTndString<char>& out, const CTndVariant& codes,
                                              libvint::CLangLocalizer* localizer) {
  const Text jackpot = Localized("common.tableType.jpsng", localizer);
  out = jackpot;
  if (codes.GetType() != V::TYPE_VECTOR) return out;
  for (const TndVariantPtr& element : codes.GetVector()) {
    const Text code = ElementText(element);
    Text decided;
    if (code == "tztrad" || code == "spintrad") {
      decided = Text::Format("%s %s", Localized("common.variant.trad", localizer).c_str(), jackpot.c_str());
    } else if (code == "tzlumora" || code == "spinflash") {
      decided = Text::Format("%s %s", jackpot.c_str(), Localized("common.variant.lumora", localizer).c_str());
    } else if (code == "tzextreme" || code == "spinextreme") {
      decided = Text::Format("%s %s", jackpot.c_str(), Localized("common.tridoraVariant.extreme", localizer).c_str());
    } else if (code == "tzomahaex" || code == "spinomahaex") {
      decided = Localized("common.tridoraVariant.ploExtreme", localizer);
    } else {
      continue;
    }
    if (!decided.empty()) out = decided;
    return out;
  }
  return out;
}

TTndString<char> TndGetJackpotSngVariantText(const CTndVariant& codes, libvint::CLangLocalizer* localizer) {
  Text text;
  return TndGetJackpotSngVariantText(text, codes, localizer);
}

void TndParseSlashSeparatedIntegers(const TTndString<char>& text, std::vector<int64_t>& out) {
  if (text.empty()) return;
  std::vector<Text> parts;
  text.Split(parts, "/");
  if (parts.empty()) return;
  out.resize(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) out[i] = StrtolValue(parts[i]);
}

std::vector<int64_t> TndParseSlashSeparatedIntegers(const TTndString<char>& text) {
  std::vector<int64_t> values;
  TndParseSlashSeparatedIntegers(text, values);
  return values;
}

bool TndMakeGameLinkMessage(const STndPokerDBDailySpecialsPromoEventRecord* link, uint32_t& messageId,
                            CTndVariant& payload) {
  if (link == nullptr) return false;
  payload = CTndVariant(TndVariantMap{});
  switch (link->tableType) {
    case 0: {
      messageId = VRM_TNDPOKERLIB_SELECT_CASH_GAME;
      if (link->games.empty()) return true;
      const uint32_t id = static_cast<uint32_t>(link->games.front());
      __SCashGameDBTableRecord__ game;
      ITndPokerDBCashGamesTable* games = TndGetCashGamesTable();
      if (games != nullptr && games->GetCashGame(id, game) && (game.flags & kFastFormatFlag) != 0) {
        messageId = VRM_TNDPOKERLIB_SELECT_LUMORA_GAME;
      }
      payload.SetKey("selectGameId", id);
      return true;
    }
    case 1:
      messageId = VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED;
      break;
    case 2:
    case 3:
      messageId = link->tableType == 2 ? VRM_TNDPOKERLIB_SELECT_LINKED_GAME_KIND2 : VRM_TNDPOKERLIB_SELECT_GAME;
      if (!link->games.empty()) {
        payload.SetKey("selectGameId", link->games.front());
        return true;
      }
      break;
    default:
      return false;
  }
  if (!link->gameTags.empty()) {
    CTndVariant tags;
    payload.SetKey("tags", TndMakeStringArrayValue(tags, link->gameTags));
  }
  return true;
}

CTndVariant& TndMakeStringArrayValue(CTndVariant& out, const std::vector<TTndString<char>>& texts) {
  out.Clear();
  out.SetType(V::TYPE_VECTOR);
  for (const Text& text : texts) out.PushBack(text);
  return out;
}

void TndGetStringArray(std::vector<TTndString<char>>& out, const CTndVariant& array) {
  out.clear();
  if (array.GetType() != V::TYPE_VECTOR) return;
  for (const TndVariantPtr& element : array.GetVector()) out.push_back(ElementText(element));
}

bool TndArePromotionsMonetary() {
  IPromotionsHelperService* hub = TndLobbyPromotionsHub();
  return hub == nullptr || hub->IsMonetary("");
}

bool TndApplyOrientationValue(libvint::CDisplayObject* object, const CTndVariant& value) {
  if (object == nullptr) return false;
  bool applied = false;
  if (value.GetType() == V::TYPE_MAP && value.Count() > 0) {
    object->LoadDefinition(value);
    applied = true;
  } else if (value.GetType() == V::TYPE_VECTOR && value.Count() > 0) {
    const int64_t last = static_cast<int64_t>(value.Count()) - 1;
    const int64_t index = std::min<int64_t>(libvint::CDevice::GetInstance()->GetOrientation() - 1, last);
    const TndVariantPtr& element = value.GetVector()[static_cast<size_t>(std::max<int64_t>(index, 0))];
    if (index >= 0 && element) {
      object->LoadDefinition(*element);
      applied = true;
    }
  }
  object->SetVisible(applied);
  return applied;
}

bool TndIsJurisdictionListed(const TTndString<char>& key) {
  ITndPokerTokenData* session = TndGetSessionDataTable();
  if (session == nullptr) return false;
  const Text jurisdiction = session->GetJurisdiction();
  ITndCommonDBAppConfigTable* config = TndGetAppConfigTable();
  CTndVariant value;
  if (jurisdiction.empty() || config == nullptr || !config->GetValue(key, value)) return false;
  if (value.GetType() == V::TYPE_VECTOR) {
    for (const TndVariantPtr& element : value.GetVector()) {
      if (ElementText(element) == jurisdiction) return true;
    }
    return false;
  }
  return value.GetType() == V::TYPE_STRING && value.GetStringRef() == "all";
}

// The window value exists only on phones and tablets; this client runs on
// the desktop alone.
void TndClearStageWindowValue(libvint::IDisplayObject*) {}

}  // namespace tndpokerlib
