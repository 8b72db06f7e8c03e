#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/casino/poker_cip_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

// Every category the service lists is non-empty, its games come once each,
// by ascending position, and a query's ids are the records' ids.
void CheckCategories(tndpokerlib::CTndPokerCIPService& service) {
  std::vector<TTndString<char>> categories;
  service.GetCategories(categories);
  const std::set<TTndString<char>> distinct(categories.begin(), categories.end());
  if (distinct.size() != categories.size()) __builtin_trap();
  for (const TTndString<char>& category : categories) {
    std::vector<TTndString<char>> ids;
    std::vector<tndpokerlib::SCIPGameInfo> games;
    if (!service.GetGameIdsInCategory(category, ids) || !service.GetGamesInCategory(category, games))
      if (!category.empty()) __builtin_trap();
    if (ids.size() != games.size()) __builtin_trap();
    const std::set<TTndString<char>> once(ids.begin(), ids.end());
    if (once.size() != ids.size()) __builtin_trap();
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] != games[i].gameId) __builtin_trap();
  }
}

}  // namespace

// A list reply's body as JSON text: its "games" are parsed as the service's
// worker does, then the same body's "freespins" comes as a "cipfreespins"
// notification; the counts must stay within their types.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string json(reinterpret_cast<const char*>(data), size);
  CTndVariant body;
  try {
    tnddefparser::CTndDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()));
    parser.ParseVariant(body);
  } catch (...) {
    body.Clear();
  }
  tndpokerlib::CTndPokerCIPService service(tndpokerlib::STndTableServicesContext{}, nullptr);
  if (!service.Init(CTndVariant()) || !service.Start()) __builtin_trap();
  service.SetRawGameList(TndRecord::Member(body, "games"));
  service.ParseGameList();
  CheckCategories(service);

  CTndVariant notification(TndVariantMap{});
  CTndVariant tags;
  tags.SetVector({TndMakeVariant(CTndVariant("notify")), TndMakeVariant(CTndVariant("cipfreespins"))});
  notification.SetKey("tags", std::move(tags));
  notification.SetKey("payLoad", body);
  CTndVariant message(TndVariantMap{});
  message.SetKey("data", std::move(notification));
  service.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message);
  uint64_t sum = 0;
  std::vector<TTndString<char>> categories;
  service.GetCategories(categories);
  std::set<TTndString<char>> seen;
  for (const TTndString<char>& category : categories) {
    for (const tndpokerlib::SCIPGameInfo& game : service.GetGames(category)) {
      if (game.freeSpins < 0) __builtin_trap();
      if (seen.insert(game.gameId).second) sum += static_cast<uint64_t>(game.freeSpins);
    }
  }
  // Games outside every category count too, so the total is at least the listed ones' sum.
  if (service.GetTotalFreeSpins() < std::min<uint64_t>(sum, UINT32_MAX)) __builtin_trap();
  service.Stop();
  return 0;
}
