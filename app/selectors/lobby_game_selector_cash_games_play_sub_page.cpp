#include "app/selectors/lobby_game_selector_cash_games_play_sub_page.h"

#include <utility>

#include "app/lobby/lobby_messages.h"
#include "app/selectors/lobby_games_selector_cash_games_list_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/event.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/wheel_view.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::TndSetFieldText;
using tndpokerlib::TndSetShown;
using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;
using Page = CLobbyGameSelectorCashGamesPlaySubPage;

constexpr int32_t kPortrait = 1;
constexpr int32_t kLandscape = 2;
// The info bubble's request for a text its host writes.
constexpr int32_t kUserDefinedTextRequest = 1;

int32_t ReadInt32(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

}  // namespace

Page::CLobbyGameSelectorCashGamesPlaySubPage(STalmirSelectorServices services)
    : CLobbyGameSelectorGenericPlaySubPage(services),
      m_dailySpecials(services.dailySpecialsItem),
      m_promotionsHub(services.promotionsHub),
      m_overlay(services) {
  m_cashGames =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(services.store, tndpokerlib::kCashGamesTableGuid);
}

std::unique_ptr<CLobbyGameSelectorGenericPlaySubPage::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet() {
  return std::make_unique<__SCashGamesDisplayObjectsSet__>();
}

Page::__SCashGamesDisplayObjectsSet__* Page::CashSet() const {
  return dynamic_cast<__SCashGamesDisplayObjectsSet__*>(GetCurrentDisplayObjects());
}

CLobbyGameSelectorDailySpecialOverlay::SObjects Page::OverlayObjects(const __SCashGamesDisplayObjectsSet__& set) {
  CLobbyGameSelectorDailySpecialOverlay::SObjects objects;
  objects.countdownLayout = set.countdownLayout;
  objects.digits = set.countdownDigits;
  objects.hiddenDuringCountdown = set.stakeBuyInContainer;
  objects.shownWithoutLeader = set.gameInfo2Container;
  objects.leaderContainer = set.leaderContainer;
  objects.leaderTitle = set.leaderTitle;
  objects.leaderAlias = set.leaderAlias;
  return objects;
}

void Page::OnStageLayoutCreated(libvint::IStage* stage, __SDisplayObjectsSet__& base) {
  auto* set = dynamic_cast<__SCashGamesDisplayObjectsSet__*>(&base);
  if (set == nullptr || stage == nullptr || !set->root) return;
  auto object = [&](const char* name) { return FindInSet(stage, *set, name); };
  auto text = [&](const char* name) { return dynamic_cast<libvint::CTextField*>(object(name)); };
  set->logoText = text("TextGameTypeLogo");
  set->titleText = text("TextGameTypeTitle");
  set->stakesText = text("TextStakesValue");
  set->buyInText = text("TextBuyInValue");
  set->gameTypeText = text("GameTypeText");
  set->playersText = text("PlayingPlayersText");
  set->gameInfoLayout = object("GameInfoLayout");
  set->stakeBuyInContainer = object("ContainerStakeBuyInInfo");
  set->gameInfo2Container = object("ContainerGameInfo2");
  set->themedObjects = FindThemedObjects(stage, *set);
  CLobbyGameSelectorDailySpecialOverlay::SObjects countdown;
  CLobbyGameSelectorDailySpecialOverlay::BindCountdown(stage, set->root.get(), GetDisplayObjectsNamePrefix(),
                                                       countdown);
  set->countdownLayout = countdown.countdownLayout;
  set->countdownDigits = countdown.digits;
  set->leaderContainer = object("ContainerDailySpecialsPromoLeaderData");
  set->leaderTitle = text("TextDailySpecialsPromoLeaderTitle");
  set->leaderAlias = text("TextDailySpecialsPromoLeaderAlias");
  set->dailySpecialInfoButton = object("ButtonDailySpecialsPromoInfo");
}

std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> Page::CreateListDataProvider(const CTndVariant& config,
                                                                                       const TTndString<char>& name) {
  auto provider = std::make_shared<CLobbyGamesSelectorCashGamesListDataProvider>(Services());
  if (!provider->Init(config, name)) return nullptr;
  return provider;
}

void Page::OnShowing() {
  const CTndVariant& showData = GetShowData();
  __SDisplayObjectsSet__* shown = GetCurrentDisplayObjects();
  m_theme.Read(showData, shown != nullptr ? shown->wheelView : nullptr);
  if (const CTndVariant* filter = MemberPointer(showData, "gameTypeFilter")) {
    if (auto* provider = dynamic_cast<CLobbyGamesSelectorCashGamesListDataProvider*>(GetListDataProvider().get())) {
      provider->SetThemeColor(m_theme.GetColor());
      provider->SetGameTypeFilter(*filter, false);
    }
    if (m_dailySpecials != nullptr) m_specialActive = m_dailySpecials->MatchesGameTypeFilter(*filter);
  }
}

void Page::OnHidden() {
  if (__SCashGamesDisplayObjectsSet__* set = CashSet()) {
    CLobbyGameSelectorDailySpecialOverlay::SObjects objects = OverlayObjects(*set);
    CLobbyGameSelectorDailySpecialOverlay::StopTimer(objects);
  }
}

void Page::SetOrientation(int32_t orientation, int32_t extra) {
  CLobbyGameSelectorGenericPlaySubPage::SetOrientation(orientation, extra);
  if (IsShown()) OnHidden();
}

void Page::UpdateSelectedGameInfo() {
  __SCashGamesDisplayObjectsSet__* set = CashSet();
  if (set == nullptr) return;
  m_theme.Paint(Services(), set->logoText, set->themedObjects);
  const CTndVariant row = GetSelectedRow();
  const CTndVariant* id = MemberPointer(row, "id");
  tndpokerlib::__SCashGameDBTableRecord__ game;
  if (id == nullptr || m_cashGames == nullptr || !m_cashGames->GetCashGame(TndRecord::UInt32(*id, 0), game)) {
    TndSetShown(set->playButton, false);
    TndSetShown(set->gameInfoLayout, false);
    return;
  }
  if (set->gameTypeText != nullptr)
    set->gameTypeText->SetLangIdText(
        tndpokerlib::TndGetLimitTypeTextId(game.type, Services().Orientation() == kPortrait));
  TndSetFieldText(set->playersText, TTndString<char>::Format("%d", static_cast<int>(game.pools[0])));
  TndSetFieldText(set->titleText, Services().LocalizedText(TTndString<char>::Format(
                                      "handHistory.%s%s", game.variant.c_str(), game.game.c_str())));
  const auto money = [&](uint64_t amount) {
    const auto value = static_cast<int64_t>(amount);
    return Services().currencyFormatter != nullptr ? Services().currencyFormatter->FormatMoney(value, 0)
                                                   : TTndString<char>::Format("%lld", static_cast<long long>(value));
  };
  TndSetFieldText(set->stakesText, money(game.smallBlind) + "/" + money(game.bigBlind));
  TTndString<char> buyIn = money(game.minimumBuyIn);
  if (game.minimumBuyIn != game.maximumBuyIn) buyIn += " - " + money(game.maximumBuyIn);
  TndSetFieldText(set->buyInText, buyIn);
  UpdateDailySpecialState(&game);
  UpdatePlayButton();
  TndSetShown(set->playButton, true);
  TndSetShown(set->gameInfoLayout, true);
}

void Page::UpdateDailySpecialState(const tndpokerlib::__SCashGameDBTableRecord__* record) {
  __SCashGamesDisplayObjectsSet__* set = CashSet();
  if (set == nullptr) return;
  CLobbyGameSelectorDailySpecialOverlay::SObjects objects = OverlayObjects(*set);
  const CLobbyGameSelectorDailySpecialOverlay::SState state = m_overlay.Update(record, objects);
  if (record == nullptr) UpdatePlayButton();
  libvint::CDisplayObject* button = set->dailySpecialInfoButton;
  if (button == nullptr) return;
  bool visible = state.specialGame;
  const CTndVariant* promo = MemberPointer(GetShowData(), "dailySpecialsPromo");
  if (m_specialActive && promo != nullptr) {
    if (const CTndVariant* always = MemberPointer(*promo, "alwaysVisibleInfoButton"); always != nullptr && !visible)
      visible = always->ToBool();
    if (const CTndVariant* color = MemberPointer(*promo, "colorInfoButton"))
      button->SetColor(TndRecord::UInt32(*color, 0xFFFFFFFF));
  }
  button->SetVisible(visible);
}

void Page::UpdateGameStartCountdown() {
  __SCashGamesDisplayObjectsSet__* set = CashSet();
  if (set == nullptr) return;
  CLobbyGameSelectorDailySpecialOverlay::SObjects objects = OverlayObjects(*set);
  if (m_overlay.UpdateCountdown(objects)) UpdateDailySpecialState(nullptr);
}

void Page::GetDailySpecialInfoBubbleText(TTndString<char>& out) {
  const CTndVariant* promo = MemberPointer(GetShowData(), "dailySpecialsPromo");
  if (m_dailySpecials == nullptr || promo == nullptr) return;
  const CTndVariant* langId = MemberPointer(*promo, "infoBubbleTextLangId");
  if (langId == nullptr) return;
  const CTndVariant* nonMonetary = MemberPointer(*promo, "infoBubbleTextNonMonetaryLangId");
  const TTndString<char> nonMonetaryId = nonMonetary != nullptr ? Text(*nonMonetary) : TTndString<char>();
  // Without a current event the text stays empty.
  out = m_overlay.EventTimesText(Text(*langId), nonMonetary != nullptr ? &nonMonetaryId : nullptr);
}

void Page::OnInfoBubbleTextRequest(libvint::IEvent* event) {
  if (event == nullptr) return;
  auto* request = static_cast<tndpokerlib::STndInfoBubbleUserTextRequest*>(event->GetData());
  if (request == nullptr || request->id != kUserDefinedTextRequest) return;
  GetDailySpecialInfoBubbleText(request->text);
}

void Page::ApplyLayoutObjectsProperties(int32_t orientation) {
  CLobbyGameSelectorGenericPlaySubPage::ApplyLayoutObjectsProperties(orientation);
  const CTndVariant* promo = MemberPointer(GetShowData(), "dailySpecialsPromo");
  __SDisplayObjectsSet__* set = GetCurrentDisplayObjects();
  if (m_dailySpecials == nullptr || promo == nullptr || set == nullptr || !set->root || GetStage() == nullptr) return;
  const CTndVariant& objects =
      Member(Member(*promo, "pageThemeLayoutObjects"), m_specialActive ? "activation" : "deactivation");
  for (const TndVariantPtr& entry : Elements(Member(objects, orientation == kLandscape ? "landscape" : "portrait"))) {
    if (!entry || !IsMap(*entry)) continue;
    const CTndVariant* name = MemberPointer(*entry, "id");
    if (name == nullptr || name->GetType() != CTndVariant::TYPE_STRING) continue;
    if (auto* object =
            dynamic_cast<libvint::CDisplayObject*>(GetStage()->FindObjectByNameUnder(Text(*name), set->root.get())))
      object->LoadDefinition(*entry);
  }
}

void Page::SelectGame(const CTndVariant& data) {
  const CTndVariant* id = MemberPointer(data, "selectGameId");
  const std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>& provider = GetListDataProvider();
  if (!provider || !IsMap(data) || id == nullptr) return;
  const int32_t index = provider->FindIndexById(ReadInt32(*id));
  if (index >= 0) SelectPosition(index);
}

void Page::OnDailySpecialsChanged() {
  if (GetListDataProvider()) GetListDataProvider()->NotifyDataSetChanged();
  const CTndVariant& showData = GetShowData();
  const CTndVariant* filter = MemberPointer(showData, "gameTypeFilter");
  if (m_dailySpecials != nullptr && filter != nullptr && MemberPointer(showData, "dailySpecialsPromo") != nullptr)
    m_specialActive = m_dailySpecials->MatchesGameType(Text(Member(*filter, "game")), Text(Member(*filter, "type")),
                                                       Text(Member(*filter, "variant")));
  UpdateSelectedGameInfo();
  ApplyLayoutObjectsProperties(Services().Orientation());
}

int32_t Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!IsShown()) return CLobbyGameSelectorGenericPlaySubPage::OnMessage(sender, id, data);
  __SCashGamesDisplayObjectsSet__* set = CashSet();
  if (id == kTalmirWmTimer && set != nullptr && set->countdownLayout != nullptr &&
      sender == static_cast<libvint::IDisplayObject*>(set->countdownLayout)) {
    const tndpokerlib::CTndStageLock lock(GetStage());
    UpdateGameStartCountdown();
    return 0;
  }
  if (sender == nullptr) {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME) {
      const tndpokerlib::CTndStageLock lock(GetStage());
      SelectGame(data);
    } else if (id == tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED) {
      const tndpokerlib::CTndStageLock lock(GetStage());
      OnDailySpecialsChanged();
    } else if (id == tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED && m_specialActive) {
      const tndpokerlib::CTndStageLock lock(GetStage());
      UpdateDailySpecialState(nullptr);
    }
  }
  return CLobbyGameSelectorGenericPlaySubPage::OnMessage(sender, id, data);
}
