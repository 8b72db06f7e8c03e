#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "app/mtt/mtt_lobby_services.h"
#include "app/mtt/talmir_lobby_mtt_specific_blinds_list_data_provider.h"
#include "app/mtt/talmir_lobby_mtt_specific_my_visited_tournaments_view.h"
#include "app/mtt/talmir_lobby_mtt_specific_players_list_data_provider.h"
#include "app/mtt/mtt_specific_lobby_layout.h"
#include "app/selectors/lobby_mtt_specific_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class IEvent;
class IStage;
}  // namespace libvint
namespace tndpokerlib {
class CCachedAssetsLoadingHelper;
}

// The lobby of one multi-table tournament: header, data block, registration
// buttons, the players and blinds tabs and the buttons that register,
// unregister, open the player's table, open the lobby in a window of its own
// or show the icon legend. Built on the owner's "mttSpecificLobbyView"
// container; made by the tournament selector page (RegisterMttLobbyViews) and
// owned and deleted by it. Not registered with a window: the owner offers it
// every message of its window on that window's message thread, where every
// operation runs; display objects change only with the stage locked.
//   view->Create(container, definitions); view->SetTournamentId(id); view->Show(true);
class CTalmirLobbyMttSpecific : public ILobbyMttSpecificView {
 public:
  explicit CTalmirLobbyMttSpecific(SMttLobbyServices services);
  // Ends the shown tournament's subscriptions, as a hide does, but touches no display object and posts nothing.
  ~CTalmirLobbyMttSpecific() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetTournamentId(uint64_t id) override { SetTournament(id); }
  void SetParentObject(libvint::IDisplayObject* parent) override { m_parent = parent; }

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // 0 hides a shown view. A switch while shown moves every subscription.
  void SetTournament(uint64_t id);
  // Ignored while shown.
  void SetOwnWindowMode(bool ownWindow);

  // The parts below run with the stage locked; public for the tests.
  void LoadTexts();
  void FillHeader();
  void FillTournamentData();
  void UpdateRegistrationState();
  void UpdateLevelCountdown();
  void ClearFields();
  void SelectTab(bool blinds);
  void LoadTournamentImage();
  bool ApplyTournamentImage();
  bool UpdateTournamentData();
  // The registration time label and value; both untouched when the record gives none.
  void FormatTimeText(const CTndVariant& record, TTndString<char>& label, TTndString<char>& value) const;
  bool GetPrizeText(int32_t place, TTndString<char>& out) const;
  bool SetSortColumn(int32_t index);
  void HideSortIndicator();
  int32_t FindSortColumn(int32_t key) const;
  // Opens the link of "extraLinks"."readMore", or of the touched icon.
  void OnReadMoreClicked(libvint::IEvent* event);
  void OnExtraLinkClicked(libvint::IEvent* event);

  uint64_t GetTournamentId() const { return m_tournamentId; }
  const CTndVariant& GetRecord() const { return m_record; }
  int32_t GetHeroRank() const { return m_heroRank; }
  int32_t GetCurrentTab() const { return m_currentTab; }
  int32_t GetSortKey() const { return m_sortKey; }
  bool IsSortAscending() const { return m_sortAscending; }
  const TTndString<char>& GetImageTextureId() const { return m_imageTextureId; }
  // The image loader's request (4099 / 4100 carry it); -1 before the first load.
  int64_t GetImageRequestId() const;
  const SMttSpecificLobbyLayout* GetLayout() const { return m_layout; }
  // Null when its definition is missing.
  CTalmirLobbyMttSpecificBlindsListDataProvider* GetBlindsProvider() const { return m_blinds.get(); }
  CTalmirLobbyMttSpecificPlayersListDataProvider* GetPlayersProvider() const { return m_players.get(); }
  // Null without its definition or its "mttMyVisitedTournamentsView" object.
  CTalmirLobbyMttSpecificMyVisitedTournamentsView* GetVisitedView() const { return m_visited.get(); }
  // The eye of the players tab and the pinned row of the user's own player.
  void UpdateHeroPlayerRow();

 private:
  enum ETextIndex {
    kFlipFrame,
    kHyperFrame,
    kQualifierFrame,
    kSlowFrame,
    kTurboFrame,
    kPhasedFrame,
    kRegStartsIn,
    kRegStarts,
    kStartTime,
    kLateRegEnds,
    kEnded,
    kRegClosed,
    kHoursUnit,
    kMinutesUnit,
    kFreeroll,
    kTextCount
  };

  void ReadConfiguration(const CTndVariant& configuration);
  void BuildLayout(libvint::IStage* stage);
  void SubscribeTournamentDetails();
  void ReleaseTournament(uint64_t id);
  void ReleaseTournamentImage();
  void FullRefresh();
  // Gives the blinds provider the record, its level length and the current level's row.
  void FeedBlinds();
  void RefreshBlindsList();
  void RefreshPlayersList();
  // Tells the players provider the current sort; a change refreshes its rows.
  void ApplyPlayersSort();
  void OnPlayersListClick(const CTndVariant& data);
  void ShowHeroRow(libvint::CDisplayObject& stick, bool shown);
  void AttachLists(bool attach);
  bool OnButton(libvint::IDisplayObject* sender);
  void OnPhaseAction();
  void OnEyeToggle();
  void OnSortHeader(int32_t index);
  int32_t OnMessageWithoutSender(uint32_t id, const CTndVariant& data);
  int32_t OnMessageFromObject(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void OnImageLoadEnded();
  void ReadRememberedSort(uint64_t id);
  // The link of an "extraLinks" entry for this brand; empty when none.
  TTndString<char> ExtraLink(const CTndVariant& record, const char* name) const;
  // Opens a configured link key or an http(s) link; any other text opens nothing.
  void OpenExtraLink(const TTndString<char>& link) const;
  void PostThroughStage(uint32_t id, const CTndVariant& data) const;
  int64_t Now() const;
  TTndString<char> Localized(const TTndString<char>& id) const;
  TTndString<char> LocalizedConfig(const CTndVariant* id) const;
  TTndString<char> Money(int64_t amount, int32_t kind) const;
  TTndString<char> Chips(int64_t amount, int32_t kind) const;
  TTndString<char> Native(int64_t amount, int32_t kind) const;
  TTndString<char> ClockText(int64_t time) const;
  TTndString<char> DateTime(uint64_t time) const;
  TTndString<char> FeeText() const;
  void FillDataRows(bool bounty);
  TTndString<char> LevelTimeText() const;
  TTndString<char> PayJumpText() const;
  libvint::CDisplayObject* StageObject() const;

  SMttLobbyServices m_services;
  TTndString<char> m_rootName;
  libvint::IDisplayObject* m_parent = nullptr;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  uint64_t m_tournamentId = 0;
  CTndVariant m_record;
  int64_t m_countdownThreshold = 3600;
  int32_t m_heroRank = -1;
  int32_t m_timeZoneOffset = 0;
  bool m_imageLoading = false;
  TTndString<char> m_imageTextureId;
  // The "image" link of the load under way: a completion for another applies nothing.
  TTndString<char> m_imageLink;
  // A link whose load gave no picture (refused by the cache's size cap, not
  // found): not fetched again by every refresh of this show.
  TTndString<char> m_failedImageLink;
  bool m_ownWindow = false;
  int32_t m_lastPlayedLevel = 0;
  bool m_phase1 = false;
  bool m_phase2 = false;
  uint64_t m_targetTournament = 0;
  CTndVariant m_configuration;
  bool m_sortAscending = true;
  int32_t m_sortColumn = 0;
  int32_t m_sortKey = 0;
  std::array<TTndString<char>, kTextCount> m_texts;
  std::array<TTndString<char>, 12> m_months;
  std::map<libvint::IStage*, std::unique_ptr<SMttSpecificLobbyLayout>> m_layouts;
  SMttSpecificLobbyLayout* m_layout = nullptr;
  std::unique_ptr<tndpokerlib::CCachedAssetsLoadingHelper> m_imageLoader;
  std::shared_ptr<CTalmirLobbyMttSpecificBlindsListDataProvider> m_blinds;
  std::shared_ptr<CTalmirLobbyMttSpecificPlayersListDataProvider> m_players;
  std::unique_ptr<CTalmirLobbyMttSpecificMyVisitedTournamentsView> m_visited;
  // The blinds list scrolls to the current level at its next refresh.
  bool m_blindsScrollPending = false;
  int32_t m_currentTab = 0;
};

// Gives the tournament selector page the factory of its tournament lobby.
void RegisterMttLobbyViews();
