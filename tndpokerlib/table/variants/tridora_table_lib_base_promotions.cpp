#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/ipoker_promotion_games_manager.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/formats/itridora_blinds_panel.h"
#include "tndpokerlib/table/promowidgets/itridora21_table_progress_nudge.h"
#include "tndpokerlib/table/promowidgets/itridora21_token_win_animation.h"
#include "tndpokerlib/table/promowidgets/itridora_boost_prize_info_popup.h"
#include "tndpokerlib/table/promowidgets/itridora_boost_promo_table_view.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"

namespace tndpokerlib {

namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::MemberPointer;

constexpr const char* kBonusTimeGameId = "bonustime";
constexpr int32_t kChoiceBonusTime = 3;
constexpr int32_t kChoiceJoinAgain = 4;

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts == nullptr ? TTndString<char>(id) : texts->GetText(id, true);
}

TTndString<char> Money(int64_t amount) {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  if (formatter == nullptr) return TTndString<char>::Format("%lld", static_cast<long long>(amount));
  return formatter->FormatMoney(amount, 1);
}

int32_t Int32Of(const CTndVariant* value) {
  if (value == nullptr || !TndRecord::IsConvertible(*value)) return 0;
  return static_cast<int32_t>(
      std::clamp<int64_t>(value->ToInt64(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

IPromotionsHelperService* PromotionsHub() {
  IPromotionsHelperService* hub = nullptr;
  return TndQueryPokerService(kPromotionsHelperServiceGuid, &hub) ? hub : nullptr;
}

// The hub's first item answering the interface, as that interface.
template <class TItem>
TItem* FindItem(IPromotionsHelperService* hub, const char* interfaceId) {
  void* found = nullptr;
  if (hub == nullptr || !hub->QueryItemInterface(interfaceId, false, &found)) return nullptr;
  return static_cast<TItem*>(found);
}

// A place of the result list ("1", "2" ...); 0 when it is not a number.
int32_t PlaceOf(const TTndString<char>& text) {
  const CTndVariant value(text);
  return TndRecord::IsConvertible(value) ? Int32Of(&value) : 0;
}

}  // namespace

bool CTridoraTableLibBase::MayDropFromQueue() const {
  // A token the bonus time has verified for this instance keeps the table
  // until the player chose.
  auto* bonusTime = FindItem<IBonusTimePromotionProviderItem>(PromotionsHub(), kBonusTimeItemInterfaceId);
  return bonusTime == nullptr || !bonusTime->HasTokenForInstance(GetInstanceId());
}

void CTridoraTableLibBase::ApplyFooterEntry(const CTndVariant& entry, TTndString<char>& footerText,
                                            STournamentPlayAgainParams& record) {
  if (const CTndVariant* image = MemberPointer(entry, "imageObjProps")) record.bottomImage = *image;
  if (const CTndVariant* text = MemberPointer(entry, "textObjProps")) record.bottomInfo = *text;
  const CTndVariant* langId = MemberPointer(entry, "langIdText");
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  if (langId != nullptr && langId->GetType() == CTndVariant::TYPE_STRING && texts != nullptr &&
      texts->HasText(langId->GetStringRef().c_str())) {
    footerText = texts->GetText(langId->GetStringRef().c_str(), true);
    return;
  }
  if (const CTndVariant* literal = MemberPointer(entry, "text")) footerText = TndRecord::TextOf(literal);
}

void CTridoraTableLibBase::ShowPlayAnotherDialog(const TTndString<char>& textId,
                                                 const std::vector<TTndString<char>>& arguments,
                                                 STableMessageBoxRequest::TResultFunction result,
                                                 const TTndString<char>& footer) {
  auto* popup = dynamic_cast<ITndTournamentPlayAgainPopup*>(m_playAgainPopup.get());
  if (popup == nullptr || arguments.size() < 2) {
    CTndPokerTableBase::ShowPlayAnotherDialog(textId, arguments, std::move(result), footer);
    return;
  }
  STournamentPlayAgainParams params;
  TTndString<char> footerText = footer;
  const CTndVariant* configuration = MemberPointer(GetVariables(), "playAgainPopupFooterConfiguration");
  if (configuration != nullptr && !IsMap(*configuration)) configuration = nullptr;
  bool promotionFooter = true;
  IPromotionsHelperService* hub = PromotionsHub();
  auto* launch = FindItem<IPromotionProviderItemTridoraPromo>(hub, kTridoraPromoItemInterfaceId);
  if (launch != nullptr && !launch->IsTimeBased()) {
    const TndTridoraPhasePtr jackpot = launch->GetActiveJackpot();
    const std::shared_ptr<CTndPokerSNGQueueRecord> queue =
        jackpot && SngQueuesTable() != nullptr ? SngQueuesTable()->GetQueue(static_cast<uint32_t>(jackpot->sngId))
                                               : nullptr;
    if (jackpot && queue) {
      const int64_t buyIn = static_cast<int64_t>(queue->GetBuyIn());
      const int64_t value = JackpotValueOf(buyIn, jackpot->guaranteedMultiplier, queue->GetMaxMultiplier());
      const int64_t left = std::max<int64_t>(
          0, static_cast<int64_t>(jackpot->maxRounds) - static_cast<int64_t>(jackpot->tournamentsPlayed));
      const TTndString<char> game =
          Localized((TTndString<char>("jpSNGMainSelectionView.menu.") + queue->GetGame()).c_str());
      footerText = TTndString<char>::FormatIndexedArgs(
          Localized("tridoraPromo.text.activeJpInfoWithGameType").c_str(), Money(value).c_str(),
          TTndString<char>::Format("%lld", static_cast<long long>(left)).c_str(), Money(buyIn).c_str(), game.c_str());
      promotionFooter = false;
    } else if (!jackpot && launch->IsAvailable(nullptr) && launch->IsMystery() && launch->HasNextRound()) {
      footerText = Localized("tridoraPromo.text.mysteryJackpotStartsSoonPlayAgainScreen");
      promotionFooter = false;
    }
    if (!footerText.empty() && configuration != nullptr) {
      if (const CTndVariant* entry = MemberPointer(*configuration, "tridorapromo")) {
        ApplyFooterEntry(*entry, footerText, params);
      }
    }
  }
  if (promotionFooter && configuration != nullptr && hub != nullptr) {
    const CTndVariant* entry = MemberPointer(*configuration, "tridora21");
    auto* wheel = FindItem<IPromotionProviderItemTridora21>(hub, kTridora21ItemInterfaceId);
    void* common = nullptr;
    if (entry != nullptr && wheel != nullptr &&
        wheel->QueryInterface(libvint::ILibVintaroUnknown::kInterfaceId, &common)) {
      auto* item = static_cast<IPromotionProviderItem*>(common);
      // The player takes part and has nothing left to opt in to.
      if (item->IsAvailable(nullptr) && item->IsOptInAllowed() && !item->CanOptIn("", false)) {
        ApplyFooterEntry(*entry, footerText, params);
      }
    }
  }
  const TTndString<char> instance = GetInstanceId();
  auto* bonusTime = FindItem<IBonusTimePromotionProviderItem>(hub, kBonusTimeItemInterfaceId);
  params.bonusTimeOffer =
      bonusTime != nullptr && bonusTime->IsAvailable(nullptr) && bonusTime->HasTokenForInstance(instance);
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  params.buyInSngId = parameters ? static_cast<uint32_t>(parameters->sngId) : 0;
  params.place = PlaceOf(arguments[0]);
  if (params.place >= 1 && static_cast<size_t>(params.place) <= m_prizePerPlace.size()) {
    params.amountWon = m_prizePerPlace[static_cast<size_t>(params.place) - 1];
  }
  params.trophyLayout = params.amountWon >= static_cast<int64_t>(m_celebrationFactor) * m_buyIn;
  // The choices come from the popup's own message handling.
  params.resultCallback = [this](int32_t choice, const CTndVariant& data) {
    const std::lock_guard lock(GetModuleMutex());
    OnPlayAgainChoice(choice, data);
  };
  params.lastHandId = GetLastHandId();
  params.bottomText = footerText;
  params.message = textId;
  for (const TTndString<char>& argument : arguments) params.values.emplace_back(argument);
  params.closeAfterReplay = OneWindowManager() != nullptr;
  CTndStageLock lock(m_playAgainStage);
  popup->Open(params);
}

void CTridoraTableLibBase::OnPlayAgainChoice(int32_t choice, const CTndVariant& data) {
  if (choice != kChoiceJoinAgain) {
    OnSngResultDialogResult(choice);
    return;
  }
  const bool entries = (IsArray(data) || IsMap(data)) && data.Count() > 0;
  if (entries) PostTableMessage(VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG, data);
}

void CTridoraTableLibBase::OnSngResultDialogResult(int32_t result) {
  if (result != kChoiceBonusTime) {
    CTndPokerTableBase::OnSngResultDialogResult(result);
    return;
  }
  ITndPokerPromotionGamesManager* games = nullptr;
  TndQueryPokerService(kPromotionGamesManagerGuid, &games);
  if (games == nullptr || !games->IsGameRunning(kBonusTimeGameId)) {
    // The game opens a window of its own: this table makes room.
    int64_t open = 0;
    if (ITndPokerAppOneWindowModeManager* oneWindow = OneWindowManager()) {
      open = oneWindow->GetActiveTablesCount();
    } else if (ITndPokerTablesManager* tables = TablesManager()) {
      open = tables->GetOpenedTablesCount(false, false);
    }
    if (open >= TndGetMaxAppWindows()) PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
  }
  const TTndString<char> instance = GetInstanceId();
  CTndVariant gameData;
  gameData.SetKey("instance", CTndVariant(instance));
  TTndString<char> token;
  auto* bonusTime = FindItem<IBonusTimePromotionProviderItem>(PromotionsHub(), kBonusTimeItemInterfaceId);
  if (bonusTime != nullptr && bonusTime->TakeToken(instance, token)) gameData.SetKey("token", CTndVariant(token));
  CTndVariant request;
  request.SetKey("promoGameId", CTndVariant(kBonusTimeGameId));
  request.SetKey("promoGameData", gameData);
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
    boss->PostMessage(VRM_TNDPOKERLIB_OPEN_PROMO_GAME, request);
}

bool CTridoraTableLibBase::AcceptsBonusTime(const TTndString<char>& instance, int32_t sngId, const CTndVariant& token) {
  auto* bonusTime = FindItem<IBonusTimePromotionProviderItem>(PromotionsHub(), kBonusTimeItemInterfaceId);
  if (bonusTime == nullptr || !TndRecord::IsConvertible(token)) return false;
  return bonusTime->VerifyToken(instance, sngId, token.ToUInt64());
}

void CTridoraTableLibBase::HidePromotionWidgetObjects(libvint::IStage* stage) {
  if (stage == nullptr) return;
  CTndStageLock lock(stage);
  for (const char* name : {kBoostPrizePopupObject, kProgressNudgeObject, kTokenWinAnimationObject}) {
    if (auto* object = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name))) object->SetVisible(false);
  }
}

void CTridoraTableLibBase::OnBeforeAssetsLoad() {}

void CTridoraTableLibBase::LoadExtraAssets(SAssetGroups& groups) {
  if (!m_boostActive) return;
  AppendAssetGroup(groups.textures, "tridoraBoostPromoTextures");
  AppendAssetGroup(groups.sounds, "tridoraBoostPromoSounds");
  AppendAssetGroup(groups.memoryFiles, "tridoraBoostPromoMemoryFiles");
}

void CTridoraTableLibBase::UpdateAdditionalStage(int64_t elapsedMs) {
  if (auto* view = dynamic_cast<ITridoraBoostPromoTableView*>(m_boostView.get())) view->Update(elapsedMs);
}

bool CTridoraTableLibBase::IsNudgeSlotFree() {
  if (!CTndPokerTableBase::IsNudgeSlotFree()) return false;
  return !m_progressNudge || !m_progressNudge->IsShown();
}

void CTridoraTableLibBase::ReadBoostValues(const CTndVariant& payload) {
  const CTndVariant* boost = MemberPointer(payload, "tridoboost");
  if (boost == nullptr || !IsMap(*boost)) return;
  if (const CTndVariant* time = MemberPointer(*boost, "animationtime")) m_boostAnimationTime = Int32Of(time);
  if (const CTndVariant* prize = MemberPointer(*boost, "prizeid")) m_boostPrizeId = Int32Of(prize);
}

void CTridoraTableLibBase::ShowProgressNudgeAtReveal() {
  auto* wheel = FindItem<IPromotionProviderItemTridora21>(PromotionsHub(), kTridora21ItemInterfaceId);
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (wheel == nullptr || !parameters || !wheel->HasOpenProgress() || !wheel->AppliesToGame(parameters->sngId)) {
    return;
  }
  // A new nudge at each reveal; the earlier one goes, also from the UI
  // views, whose hold alone kept it following the window's messages.
  DetachComponent(m_progressNudge, kComponentUILayout);
  m_progressNudge.reset();
  if (Factories().tridora21TableProgressNudge) {
    std::shared_ptr<ITridora21TableProgressNudge> nudge = Factories().tridora21TableProgressNudge(*this);
    if (InstallView(nudge, GetUILayoutStage(), kProgressNudgeObject, kComponentUILayout)) m_progressNudge = nudge;
  }
  auto* nudge = dynamic_cast<ITridora21TableProgressNudge*>(m_progressNudge.get());
  if (nudge == nullptr) return;
  nudge->SetInstanceId(GetInstanceId());
  nudge->Show(true);
}

void CTridoraTableLibBase::ShowBoostViewAtReveal() {
  libvint::IStage* stage = GetAdditionalStage();
  if (!m_boostActive || m_boostPrizeId <= 0 || stage == nullptr) return;
  CTndStageLock lock(stage);
  if (!m_boostView && Factories().tridoraBoostPromoTableView) {
    std::shared_ptr<ITridoraBoostPromoTableView> view = Factories().tridoraBoostPromoTableView(*this);
    if (InstallView(view, stage, kBoostViewObject, kComponentAdditional)) m_boostView = view;
  }
  auto* view = dynamic_cast<ITridoraBoostPromoTableView*>(m_boostView.get());
  if (view == nullptr) return;
  view->SetPrizeIndex(m_boostPrizeId);
  view->Show(true);
}

void CTridoraTableLibBase::StartPromotionsAtTableUI() {
  if (auto* view = dynamic_cast<ITridoraBoostPromoTableView*>(m_boostView.get());
      view != nullptr && m_boostActive && m_boostPrizeId > 0) {
    CTndStageLock lock(GetAdditionalStage());
    view->Play(m_boostAnimationTime);
  }
  if (!m_progressNudge) return;
  auto* wheel = FindItem<IPromotionProviderItemTridora21>(PromotionsHub(), kTridora21ItemInterfaceId);
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (wheel != nullptr && parameters && wheel->AppliesToGame(parameters->sngId)) {
    wheel->TrackTableInstance(GetInstanceId());
  }
}

void CTridoraTableLibBase::OnBoostViewHidden() {
  if (m_boostPrizeId < 1) return;
  libvint::IStage* stage = GetUILayoutStage();
  CTndStageLock lock(stage);
  if (!m_boostPrizePopup && Factories().tridoraBoostPrizeInfoPopup) {
    std::shared_ptr<ITridoraBoostPrizeInfoPopup> popup = Factories().tridoraBoostPrizeInfoPopup(*this);
    if (InstallView(popup, stage, kBoostPrizePopupObject, kComponentUILayout)) m_boostPrizePopup = popup;
  }
  auto popup = std::dynamic_pointer_cast<ITridoraBoostPrizeInfoPopup>(m_boostPrizePopup);
  if (!popup) return;
  popup->SetPrizeIndex(m_boostPrizeId);
  // A touch outside the popup closes it.
  if (popup->Show(true)) RegisterOneTouchCloseItem(popup);
}

void CTridoraTableLibBase::OnTokenTierReached(const CTndVariant& data) {
  {
    libvint::IStage* stage = GetUILayoutStage();
    CTndStageLock lock(stage);
    if (!m_tokenWinAnimation && Factories().tridora21TokenWinAnimation) {
      std::shared_ptr<ITridora21TokenWinAnimation> animation = Factories().tridora21TokenWinAnimation(*this);
      if (InstallView(animation, stage, kTokenWinAnimationObject, kComponentUILayout)) m_tokenWinAnimation = animation;
    }
    if (auto* animation = dynamic_cast<ITridora21TokenWinAnimation*>(m_tokenWinAnimation.get())) {
      animation->Start(data);
      return;
    }
  }
  // The sequence ends all the same.
  PostTableMessage(VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE);
}

void CTridoraTableLibBase::OnTokenWinAnimationStarted() {
  if (!m_blindsPanel) return;
  CTndStageLock lock(GetUILayoutStage());
  m_blindsPanel->SetPanelVisible(false);
}

void CTridoraTableLibBase::OnTokenWinAnimationDone() {
  if (!m_blindsPanel) return;
  CTndStageLock lock(GetUILayoutStage());
  m_blindsPanel->SetPanelVisible(true);
}

void CTridoraTableLibBase::OnJackpotCountdownNudgeShown() {
  if (!m_progressNudge) return;
  CTndStageLock lock(GetUILayoutStage());
  m_progressNudge->Show(false);
}

}  // namespace tndpokerlib
