#include "tndpokerlib/services/tournament_list.h"

#include <exception>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

namespace tndpokerlib {

namespace {

double ReadUpdateTime(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    try {
      return std::stod(value.GetStringRef());
    } catch (const std::exception&) {
      return 0;
    }
  }
  return TndRecord::IsConvertible(value) ? value.ToDouble() : 0;
}

}  // namespace

bool TndParseTournamentList(const TTndString<char>& body, STndTournamentList& list) {
  list = STndTournamentList();
  CTndObject parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.Parse(parsed);
  } catch (const std::exception&) {
    // An unreadable list counts as empty.
  }
  if (parsed.GetEntries().empty()) return false;
  CTndVariant value;
  if (parsed.Get("updatetime", value)) {
    list.hasUpdateTime = true;
    list.updateTime = ReadUpdateTime(value);
  }
  CTndVariant updates;
  if (parsed.Get("updates", updates) && TndRecord::IsArray(updates)) {
    list.hasUpdates = true;
    list.updates = updates.GetVector();
  }
  return true;
}

bool TndApplyTournamentListUpdate(ITndPokerDBTournamentsDataTable& table, const CTndVariant& update,
                                  double updateTime) {
  const CTndVariant& tags = TndRecord::Member(update, "tags");
  if (!TndRecord::IsArray(tags)) return false;
  CTndVariant time;
  time.SetDouble(updateTime);
  table.ApplyTournamentsUpdate(TndRecord::Member(update, "payLoad"), TndRecord::Text(TndRecord::Element(tags, 1)),
                               &time);
  return true;
}

}  // namespace tndpokerlib
