// One tournament record (definition text) as the lobby of one tournament
// shows it: stored through the tournaments table's "trnupdate", then shown,
// refilled, switched away from and back to on a layout that holds every
// object the view names. No crash, no undefined behaviour, no unbounded
// allocation, and the view keeps its invariants: shown with the record's
// id, the hero rank -1 or a place the record gave, the blinds list's count
// never negative, its filler row last and no row past its count.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/common/app_message_ids.h"
#include "app/mtt/talmir_lobby_mtt_specific.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr uint64_t kTournament = 77;
constexpr uint64_t kOther = 78;

constexpr const char* kView = R"({type: "framelayout", name: "v", children: [
  {type: "framelayout", name: "vButtonClose"},
  {type: "framelayout", name: "vContainerVisitedToursView"},
  {type: "text", name: "vTextTourName"},
  {type: "text", name: "vTextGameType"},
  {type: "text", name: "vTextBuyInValue"},
  {type: "text", name: "vTextBuyInWithRake"},
  {type: "text", name: "vTextRunningStatusLabel"},
  {type: "text", name: "vTextRunningStatusValue"},
  {type: "text", name: "vTextTimeStatusLabel"},
  {type: "text", name: "vTextTimeStatusValue"},
  {type: "framelayout", name: "vButtonRegister"},
  {type: "framelayout", name: "vButtonUnregister"},
  {type: "framelayout", name: "vButtonOpenTable"},
  {type: "framelayout", name: "vButtonOpenInNewWindow"},
  {type: "text", name: "vTextPhaseSpecificAction"},
  {type: "framelayout", name: "vContainerPhaseSpecificAction"},
  {type: "image", name: "vImageTournamentSpecific"},
  {type: "text", name: "vTextPrizePool"},
  {type: "text", name: "vTextPrizePoolValue"},
  {type: "text", name: "vTextPrizePoolDetailed"},
  {type: "framelayout", name: "vStatusIconsContainer"},
  {type: "framelayout", name: "vImageTwitchOption"},
  {type: "framelayout", name: "vImagePromoOption"},
  {type: "framelayout", name: "vImageTexasGameType"},
  {type: "framelayout", name: "vImageOmahaGameType"},
  {type: "framelayout", name: "vStatusIconsContainerRebuyAddon"},
  {type: "text", name: "vTextStatusIconsRebuyAddon"},
  {type: "image", name: "vImageStatusFeature1"},
  {type: "image", name: "vImageStatusFeature2"},
  {type: "framelayout", name: "vImageBountyOption"},
  {type: "framelayout", name: "vImageBountyJPPKOOption"},
  {type: "framelayout", name: "vStatusIconsEstimation"},
  {type: "text", name: "vTextStatusIconsEstimation"},
  {type: "text", name: "vTextDataSeats"},
  {type: "text", name: "vTextDataStartingStack"},
  {type: "text", name: "vTextDataLevelUpTime"},
  {type: "text", name: "vTextDataLateRegLevels"},
  {type: "text", name: "vTextDataPlayersMinMax"},
  {type: "text", name: "vTextDataRebuy"},
  {type: "text", name: "vTextDataAddon"},
  {type: "text", name: "vTextDataRebuyAddonLevels"},
  {type: "text", name: "vTextDataBounty"},
  {type: "text", name: "vTextDataBountyValue"},
  {type: "text", name: "vTextDataEndsAfterBlindLevel"},
  {type: "text", name: "vTextDataPhase2Starts"},
  {type: "framelayout", name: "vContainerDataStartingStack"},
  {type: "framelayout", name: "vContainerDataLateRegLevels"},
  {type: "framelayout", name: "vContainerDataPlayersMinMax"},
  {type: "framelayout", name: "vContainerDataRebuy"},
  {type: "framelayout", name: "vContainerDataAddon"},
  {type: "framelayout", name: "vContainerDataRebuyAddonLevels"},
  {type: "framelayout", name: "vContainerDataBounty"},
  {type: "framelayout", name: "vContainerDataEndsAfterBlindLevel"},
  {type: "framelayout", name: "vContainerDataPhase2Starts"},
  {type: "text", name: "vTextDataRank"},
  {type: "text", name: "vTextDataRebuysDone"},
  {type: "text", name: "vTextDataCurrentLevel"},
  {type: "text", name: "vTextDataAddonsDone"},
  {type: "text", name: "vTextDataNextBlinds"},
  {type: "text", name: "vTextDataCurrentBlinds"},
  {type: "text", name: "vTextDataPayJump"},
  {type: "text", name: "vTextDataNextBreak"},
  {type: "text", name: "vTextDataTablesCount"},
  {type: "text", name: "vTextDataPrize"},
  {type: "text", name: "vTextChipsInPlayValue"},
  {type: "text", name: "vTextDataStackMax"},
  {type: "text", name: "vTextDataStackAvg"},
  {type: "text", name: "vTextDataStackMin"},
  {type: "framelayout", name: "vButtonLegend"},
  {type: "text", name: "vTextTourDescription"},
  {type: "framelayout", name: "vReadMoreLinkLayout"},
  {type: "framelayout", name: "vTabPageButtonPlayers"},
  {type: "framelayout", name: "vTabPageButtonBlinds"},
  {type: "framelayout", name: "vContainerTabPagePlayers"},
  {type: "framelayout", name: "vContainerTabPageBlinds"},
  {type: "framelayout", name: "vTabPagePlayersHeaderColumnWithEye"},
  {type: "framelayout", name: "vTabPagePlayersEyeIcon"},
  {type: "framelayout", name: "vHeroPlayerStickRow"},
  {type: "framelayout", name: "vPlayersHeaderColumnLevel"},
  {type: "framelayout", name: "vPlayersHeaderColumnBounty"},
  {type: "framelayout", name: "vPlayersHeaderColumnProjection"},
  {type: "framelayout", name: "vPlayersHeaderColumnChips"},
  {type: "text", name: "vPlayersHeaderColumnChipsText"},
  {type: "listview", name: "vListBlinds"},
  {type: "framelayout", name: "vListBlindsScrollBar"},
  {type: "listview", name: "vListPlayers"},
  {type: "framelayout", name: "vListPlayersScrollBar"},
  {type: "framelayout", name: "vTabPagePlayersHeaderSortableColumn0", tag: {sortByInternalValue: 0}},
  {type: "image", name: "vTabPagePlayersColumnSortOrderIndicator0"},
  {type: "framelayout", name: "vTabPagePlayersHeaderSortableColumn1", tag: {sortByInternalValue: 2}},
  {type: "image", name: "vTabPagePlayersColumnSortOrderIndicator1"}]})";

// The blinds provider's definitions: four texts per row and a filler row.
constexpr const char* kBlinds = R"({
  defMttSpecificLobbyViewBlindsListDataProviderConfig: {
    childrenPatterns: { landscape: { textLevelNo: "0", textBlinds: "1", textAnte: "2", textMinutes: "3" } }
    colors: { itemDefault: 1, itemSelected: 2 }
  }
  defMttSpecificLobbyViewBlindsListDataProviderItemLandscape: {type: "framelayout", children: [
    {type: "text"}, {type: "text"}, {type: "text"}, {type: "text"}]}
  defMttSpecificLobbyViewBlindsListDataProviderEmptyItemLandscape: {type: "framelayout"}
})";
// Rows made per input: enough to reach the filler row of a usual structure.
constexpr int32_t kMostRows = 64;

bool Parse(const char* text, size_t size, CTndVariant& record) {
  try {
    // A copy with its terminating zero, which the parser reads for an empty text.
    const std::string terminated(text, size);
    tnddefparser::CTndDefinitionParser2 parser(terminated.c_str(), static_cast<int>(terminated.size()));
    parser.ParseVariant(record);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static libvint::CDisplayObjectsCreator* creator = [] {
    auto* made = new libvint::CDisplayObjectsCreator();
    made->RegisterBuiltInTypes();
    libvint::RegisterListViewCreators(*made);
    return made;
  }();
  CTndVariant record;
  if (!Parse(reinterpret_cast<const char*>(data), size, record) || record.GetType() != CTndVariant::TYPE_MAP) return 0;
  CTndVariant definition;
  if (!Parse(kView, std::char_traits<char>::length(kView), definition)) std::abort();
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto root = creator->CreateFromDefinition(definition);
  if (!root) std::abort();
  stage->AddChild(root);
  tndpokerlib::CTndPokerDBTournamentsDataTable tournaments(nullptr, nullptr, "morvikfr",
                                                           [] { return int64_t{1767000000}; });
  record.SetKey("trid", kTournament);
  tournaments.ApplyTournamentsUpdate(record, "");
  CTndVariant other(TndVariantMap{});
  other.SetKey("trid", kOther);
  other.SetKey("targetTournament", kTournament);
  tournaments.ApplyTournamentsUpdate(other, "");

  SMttLobbyServices services;
  services.tournaments = &tournaments;
  services.selector.brandCode = "morvikfr";
  services.selector.serverNowSeconds = [] { return int64_t{1767000000}; };
  CTalmirLobbyMttSpecific view(services);
  CTndVariant blinds;
  if (!Parse(kBlinds, std::char_traits<char>::length(kBlinds), blinds)) std::abort();
  if (!view.Create(root, blinds) || view.GetBlindsProvider() == nullptr) std::abort();
  view.SetTournamentId(kTournament);
  if (!view.Show(true)) return 0;
  if (view.GetTournamentId() != kTournament) std::abort();
  view.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED, CTndVariant());
  view.OnMessage(stage.get(), GM_TNDPOKER_MTT_LOBBY_FULL_REFRESH, CTndVariant());
  view.SetTournamentId(kOther);
  view.SetTournamentId(kTournament);
  if (view.IsShown() && view.GetHeroRank() < -1) std::abort();
  CTalmirLobbyMttSpecificBlindsListDataProvider& rows = *view.GetBlindsProvider();
  const int32_t count = rows.GetCount();
  if (count < 0 || rows.GetView(count, nullptr) != nullptr) std::abort();
  // Without an engine there is no creator to make rows: the count and the row types are read.
  for (int32_t row = 0; row < count && row < kMostRows; ++row) {
    if (rows.GetItemViewType(row) != (row + 1 == count ? 1 : 0)) std::abort();
  }
  view.SetOrientation(2);
  view.Resize(2, stage.get());
  view.OnReadMoreClicked(nullptr);
  view.OnExtraLinkClicked(nullptr);
  view.Show(false);
  return 0;
}
