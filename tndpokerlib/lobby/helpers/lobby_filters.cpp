#include "tndpokerlib/lobby/helpers/lobby_filters.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"
#include "tndpokerlib/data/ipoker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/table_services_context.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;
using V = CTndVariant;

using TndRecord::MemberPointer;

bool IsIntegerType(int32_t type) { return type >= V::TYPE_CHAR && type <= V::TYPE_UINT64; }
bool IsSignedType(int32_t type) { return type == V::TYPE_INT16 || type == V::TYPE_INT32 || type == V::TYPE_INT64; }

// atoi's reading of a text, saturated to 32 bits instead of undefined.
int32_t LeadingInteger(const Text& text) {
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t IntegerOf(const CTndVariant& value) {
  const int32_t type = value.GetType();
  if (type == V::TYPE_CHAR) return static_cast<uint8_t>(value.ToInt32());
  if (type == V::TYPE_STRING) return LeadingInteger(value.GetStringRef());
  if (type == V::TYPE_FLOAT || type == V::TYPE_DOUBLE) return TndClampToInteger<int32_t>(value.ToDouble());
  if (IsIntegerType(type)) return static_cast<int32_t>(value.ToInt64());
  if (type == V::TYPE_BOOL) return value.ToBool() ? 1 : 0;
  return 0;
}

bool BoolOf(const CTndVariant* value, bool fallback) { return value == nullptr ? fallback : value->ToBool(); }

using TndRecord::TextOf;

// A bad text counts as no flags: the conversion's exception must not leave
// the evaluator.
uint32_t FlagsOf(const CTndVariant* value) {
  if (value == nullptr) return 0;
  try {
    return value->ToUInt32();
  } catch (const std::exception&) {
    return 0;
  }
}

// Integer values as their 64 bits, so that a negative number compared as
// unsigned reads as a huge one.
uint64_t UnsignedBits(const CTndVariant& value) {
  return IsSignedType(value.GetType()) ? static_cast<uint64_t>(value.ToInt64()) : value.ToUInt64();
}
int64_t SignedBits(const CTndVariant& value) {
  return IsSignedType(value.GetType()) ? value.ToInt64() : static_cast<int64_t>(value.ToUInt64());
}

// `c op stored`, c on the left. -1: the operator is unknown (neutral).
int Order(const Text& op, const CTndVariant& c, const CTndVariant& stored) {
  const bool equal = op == "equal";
  if (equal || op == "notequal") return c.Equals(stored) == equal ? 1 : 0;
  int sign = 0;
  const bool known = op == "less" || op == "lesseq" || op == "greater" || op == "greatereq";
  if (!known) return -1;
  const int32_t type = c.GetType();
  const bool compatible = (IsIntegerType(type) && IsIntegerType(stored.GetType())) || type == stored.GetType();
  if (!compatible) return 0;
  if (type == V::TYPE_FLOAT || type == V::TYPE_DOUBLE) {
    const double a = c.ToDouble();
    const double b = stored.ToDouble();
    if (std::isnan(a) || std::isnan(b)) return 0;
    sign = a < b ? -1 : (a > b ? 1 : 0);
  } else if (type == V::TYPE_CHAR) {
    const uint8_t a = static_cast<uint8_t>(UnsignedBits(c));
    const uint8_t b = static_cast<uint8_t>(UnsignedBits(stored));
    sign = a < b ? -1 : (a > b ? 1 : 0);
  } else if (IsSignedType(type)) {
    const int64_t a = SignedBits(c);
    const int64_t b = SignedBits(stored);
    sign = a < b ? -1 : (a > b ? 1 : 0);
  } else {
    const uint64_t a = UnsignedBits(c);
    const uint64_t b = UnsignedBits(stored);
    sign = a < b ? -1 : (a > b ? 1 : 0);
  }
  if (op == "less") return sign < 0;
  if (op == "lesseq") return sign <= 0;
  if (op == "greater") return sign > 0;
  return sign >= 0;
}

class CFilterEvaluator {
 public:
  bool Evaluate(const CTndVariant& filter, bool requireAll, int depth) {
    if (filter.GetType() != V::TYPE_VECTOR) return true;
    bool running = true;
    for (const auto& element : filter.GetVector()) {
      if (element) Apply(*element, running, depth);
      if (requireAll && !running) return false;
      if (!requireAll && running) return true;
    }
    return running;
  }

 private:
  struct SFetched {
    CTndVariant stored;
    bool found = false;
    // False: the fetch already decided the entry (or left it), no comparison.
    bool compare = true;
    Text jurisdiction;
  };

  void Apply(const CTndVariant& entry, bool& running, int depth) {
    if (entry.GetType() != V::TYPE_MAP) return;
    const CTndVariant* storageType = MemberPointer(entry, "storageType");
    if (storageType == nullptr) {
      if (const CTndVariant* available = MemberPointer(entry, "available")) running = available->ToBool();
      return;
    }
    const int32_t code = IntegerOf(*storageType);
    if (code < 0 || code > 8) return;
    if (MemberPointer(entry, "storageKey") != nullptr &&
        (MemberPointer(entry, "compareResult") != nullptr || MemberPointer(entry, "compareFunc") != nullptr)) {
      CompareStored(entry, code, running);
      return;
    }
    switch (code) {
      case 0:
        if (const CTndVariant* filters = MemberPointer(entry, "filters")) {
          if (depth < kTndMaxLobbyFilterDepth) running = Evaluate(*filters, false, depth + 1);
        }
        return;
      case 5:
        ExclusionTest(entry, running);
        return;
      case 6:
        running = DailySpecialTest(entry);
        return;
      case 7:
        running = CashGameTest(entry);
        return;
      default:
        return;
    }
  }

  static void ExclusionTest(const CTndVariant& entry, bool& running) {
    const CTndVariant* filterValue = MemberPointer(entry, "filterValue");
    if (filterValue == nullptr) return;
    ITndPokerGamesExclusionByJurisdictionHelperTable* table = TndLobbyGamesExclusionTable();
    if (table != nullptr) running = table->IsGameAllowed(*filterValue);
  }

  static bool DailySpecialTest(const CTndVariant& entry) {
    const CTndVariant* filterValue = MemberPointer(entry, "filterValue");
    if (filterValue == nullptr || filterValue->GetType() != V::TYPE_MAP) return false;
    const CTndVariant* tags = MemberPointer(*filterValue, "tags");
    if (tags == nullptr || tags->GetType() != V::TYPE_VECTOR || tags->Count() == 0) return false;
    ITndPokerDBDailySpecialsPromo* table = TndLobbyDailySpecialsTable();
    STndPokerDBDailySpecialsPromoEventRecord special;
    if (table == nullptr || !table->GetTodayEvent(special)) return false;
    if (const CTndVariant* tableType = MemberPointer(*filterValue, "tableType")) {
      const int32_t wanted = IntegerOf(*tableType);
      if (wanted != -1 && wanted != special.tableType) return false;
    }
    if (special.gameTags.empty()) return false;
    for (const auto& tag : tags->GetVector()) {
      const Text text = tag ? TextOf(tag.get()) : Text();
      bool listed = false;
      for (const Text& own : special.gameTags) listed = listed || own == text;
      if (!listed) return false;
    }
    return true;
  }

  static bool CashGameTest(const CTndVariant& entry) {
    const bool compareResult = BoolOf(MemberPointer(entry, "compareResult"), true);
    const CTndVariant* filterValue = MemberPointer(entry, "filterValue");
    ITndPokerDBCashGamesTable* table = TndGetCashGamesTable();
    if (filterValue == nullptr || table == nullptr) return false;
    const bool exists = table->HasMatchingCashGame(
        TextOf(MemberPointer(*filterValue, "game")), TextOf(MemberPointer(*filterValue, "type")),
        TextOf(MemberPointer(*filterValue, "variant")), FlagsOf(MemberPointer(*filterValue, "flags")),
        FlagsOf(MemberPointer(*filterValue, "noFlags")));
    return exists == compareResult;
  }

  static void Fetch(int32_t code, const Text& key, bool mustExist, bool& running, SFetched& fetched) {
    switch (code) {
      case 1:
      case 2: {
        bool got = false;
        if (code == 1) {
          if (ITndPokerTokenData* session = TndGetSessionDataTable()) got = session->GetTokenValue(key, fetched.stored);
        } else if (ITndCommonDBAppConfigTable* config = TndGetAppConfigTable()) {
          got = config->GetValue(key, fetched.stored);
        }
        fetched.found = got;
        if (!got && mustExist) running = false;
        return;
      }
      case 3: {
        CTndPokerLibApp* app = CTndPokerLibApp::GetPokerLibApp();
        if (app == nullptr || key != "partner") {
          running = false;
          fetched.compare = false;
          return;
        }
        fetched.stored.SetString(app->GetPartner());
        return;
      }
      case 4:
        FetchPerJurisdiction(key, mustExist, running, fetched);
        return;
      case 8: {
        ITndAppGlobalThemeService* theme = TndLobbyThemeService();
        CTndVariant* property = nullptr;
        if (theme != nullptr && theme->GetThemeProperty(key, &property) && property != nullptr) {
          fetched.stored = *property;
          fetched.found = true;
        } else if (mustExist) {
          running = false;
        }
        return;
      }
      default:
        return;
    }
  }

  static void FetchPerJurisdiction(const Text& key, bool mustExist, bool& running, SFetched& fetched) {
    ITndPokerTokenData* session = TndGetSessionDataTable();
    ITndCommonDBAppConfigTable* config = TndGetAppConfigTable();
    if (session == nullptr || config == nullptr) return;
    fetched.jurisdiction = session->GetJurisdiction();
    running = !fetched.jurisdiction.empty();
    if (fetched.jurisdiction.empty()) {
      fetched.compare = false;
      return;
    }
    CTndVariant value;
    if (!config->GetValue(key, value)) {
      running = !mustExist;
      return;
    }
    if (value.GetType() == V::TYPE_VECTOR) {
      fetched.stored = std::move(value);
      fetched.found = true;
    } else if (value.GetType() == V::TYPE_MAP) {
      if (const CTndVariant* perJurisdiction = MemberPointer(value, fetched.jurisdiction.c_str())) {
        fetched.stored = *perJurisdiction;
        fetched.found = true;
      }
    }
  }

  static void CompareStored(const CTndVariant& entry, int32_t code, bool& running) {
    const Text key = TextOf(MemberPointer(entry, "storageKey"));
    const CTndVariant* compareResultValue = MemberPointer(entry, "compareResult");
    const bool compareResult = BoolOf(compareResultValue, true);
    const Text op = compareResultValue == nullptr ? TextOf(MemberPointer(entry, "compareFunc")) : Text();
    const bool mustExist = BoolOf(MemberPointer(entry, "keyMustExists"), false);
    SFetched fetched;
    Fetch(code, key, mustExist, running, fetched);
    if (!fetched.compare) return;
    const CTndVariant* expected = MemberPointer(entry, "storageKeyValue");
    const CTndVariant& stored = fetched.stored;
    const int32_t type = stored.GetType();
    if (type == V::TYPE_EMPTY) {
      if (fetched.found) running = false;
    } else if (type == V::TYPE_BOOL) {
      running = stored.ToBool() == compareResult;
    } else if (type == V::TYPE_STRING) {
      if (expected != nullptr) running = (stored.GetStringRef() == TextOf(expected)) == compareResult;
    } else if (type == V::TYPE_VECTOR) {
      if (expected == nullptr && code != 4) return;
      bool hit = false;
      for (const auto& element : stored.GetVector()) {
        if (!element) continue;
        if (expected != nullptr) {
          hit = hit || element->Equals(*expected);
        } else {
          hit = hit || (element->GetType() == V::TYPE_STRING && element->GetStringRef() == fetched.jurisdiction);
        }
      }
      running = hit == compareResult;
    } else if (stored.IsNumber()) {
      CompareNumber(entry, op, expected, stored, running);
    }
  }

  static void CompareNumber(const CTndVariant& entry, const Text& op, const CTndVariant* expected,
                            const CTndVariant& stored, bool& running) {
    if (op.empty()) return;
    CTndVariant c;
    if (TextOf(MemberPointer(entry, "getValueFunc")) == "datetimenow") {
      c.SetUInt64(static_cast<uint64_t>(TndGetServerTime()));
    } else if (expected != nullptr) {
      c = *expected;
    }
    if (!c.IsNumber()) return;
    const int result = Order(op, c, stored);
    if (result >= 0) running = result == 1;
  }
};

}  // namespace

bool TndEvaluateLobbyFilters(const CTndVariant& filter, bool requireAll) {
  try {
    return CFilterEvaluator().Evaluate(filter, requireAll, 0);
  } catch (const std::exception&) {
    // Nothing the filter holds may stop a caller; an unreadable filter is
    // treated as an empty one.
    return true;
  }
}

void RegisterLobbyFilters() {
  CTndAppGameModuleBase::SetAvailabilityFilter(
      [](const CTndVariant& filter) { return TndEvaluateLobbyFilters(filter, true); });
  TndSetDefaultLobbyFiltersEvaluator(
      [](const CTndVariant& filters, bool all) { return TndEvaluateLobbyFilters(filters, all) ? 1 : 0; });
}

}  // namespace tndpokerlib
