#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

struct __SCashGameDBTableRecord__;

// Small helpers about games that the lobby, the popups and the tables share.
// Texts come from the given localizer, else the default one, without falling
// back to the id. None keeps state; any thread.

// Appends the two-character pieces of a card text ("AsK": "As", "K");
// whether the list holds anything afterwards.
bool TndSplitCardString(const TTndString<char>& cards, std::vector<TTndString<char>>& out);
// A running tournament whose "time" lies strictly before the server's now,
// or one whose "tournamentStatus" is exactly "ON_BREAK".
bool TndIsTournamentInProgress(const CTndVariant& tournament);
// Whether tournament `a` lists before `b`: the earlier "time" (unsigned; 0
// when absent) first, and at one start the larger "buyIn" (signed; decimal
// texts read, 0 when absent). A strict weak order for std::sort.
bool TndCompareTournamentsByTimeThenBuyIn(const CTndVariant& a, const CTndVariant& b);
// "Omaha" or Texas, or their lumora variants.
TTndString<char>& TndGetGameTypeText(TTndString<char>& out, const __SCashGameDBTableRecord__& game,
                                     libvint::CLangLocalizer* localizer = nullptr);
TTndString<char>& TndGetGameTypeText(const __SCashGameDBTableRecord__& game, TTndString<char>& out,
                                     libvint::CLangLocalizer* localizer = nullptr);
// The id of "NL" and "PL" (exact case), else the empty text.
const TTndString<char>& TndGetLimitTypeTextId(const TTndString<char>& limit, bool shortForm);
// The name of a jackpot sit-and-go by the first known variant code of the
// array `codes`; the plain jackpot name without one.
TTndString<char>& TndGetJackpotSngVariantText(TTndString<char>& out, const CTndVariant& codes,
                                              libvint::CLangLocalizer* localizer = nullptr);
TTndString<char> TndGetJackpotSngVariantText(const CTndVariant& codes, libvint::CLangLocalizer* localizer = nullptr);
// "10/20/30" as 10, 20, 30, read as strtol does (32-bit, saturated). A
// non-empty text replaces the list; the empty text leaves it as it was.
void TndParseSlashSeparatedIntegers(const TTndString<char>& text, std::vector<int64_t>& out);
std::vector<int64_t> TndParseSlashSeparatedIntegers(const TTndString<char>& text);
// The lobby message and payload a daily special's game link opens; false
// for no link or an unknown table type.
bool TndMakeGameLinkMessage(const STndPokerDBDailySpecialsPromoEventRecord* link, uint32_t& messageId,
                            CTndVariant& payload);
CTndVariant& TndMakeStringArrayValue(CTndVariant& out, const std::vector<TTndString<char>>& texts);
// The texts of an array's elements, non-strings as empty texts.
void TndGetStringArray(std::vector<TTndString<char>>& out, const CTndVariant& array);
// True without a promotions hub.
bool TndArePromotionsMonetary();
// Loads a map value, or the element of an array value for the device's
// orientation (the last one when there are fewer), into the object, and
// shows it exactly when something was loaded.
bool TndApplyOrientationValue(libvint::CDisplayObject* object, const CTndVariant& value);
// Whether the configuration value under `key` lists the session's
// jurisdiction, or is the text "all"; false before login.
bool TndIsJurisdictionListed(const TTndString<char>& key);
// Full-screen views call it when they show; only phones and tablets keep a
// window value to clear.
void TndClearStageWindowValue(libvint::IDisplayObject* stageObject);

}  // namespace tndpokerlib
