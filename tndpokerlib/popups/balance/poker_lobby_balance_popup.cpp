#include "tndpokerlib/popups/balance/poker_lobby_balance_popup.h"

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/button.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/ipoker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/balance/poker_lobby_balance_widget.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr const char* kMarginTop = "layout_marginTop";

CTndVariant FloatOf(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

// The layout's margins are pixels: the hidden place, -1.0, is one height
// of the popup above its normal place.
float MarginOf(const libvint::CDisplayObject& root, float place) {
  int32_t height = root.GetHeight();
  const libvint::CLayoutParams* params = root.GetLayoutParams();
  if (height <= 0 && params != nullptr) height = params->m_layoutHeight;
  return place * static_cast<float>(height > 0 ? height : 1);
}

TTndString<char> Euro(int64_t amount) {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  return formatter != nullptr ? formatter->FormatEuro(amount, 0) : TTndString<char>();
}

TTndString<char> CountedText(const char* langId, int32_t count) {
  return TndFillPlaceholders(TndLocalizedText(langId), {TTndString<char>::Format("%d", count)});
}

}  // namespace

CTndPokerLobbyBalancePopup::CTndPokerLobbyBalancePopup() {
  ITndPokerAppDB* store = TndGetPokerDataStore();
  m_balance = FindTable<ITndPokerDBBalanceTable>(store, kBalanceTableGuid);
  m_tournamentTickets = FindTable<ITndPokerDBTournamentTicketsTable>(store, kTournamentTicketsTableGuid);
  m_cashTickets = FindTable<ITndPokerDBCashGamesTicketsTable>(store, kCashGamesTicketsTableGuid);
  m_settings = FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid);
  m_exclusion = FindTable<ITndPokerGamesExclusionByJurisdictionHelperTable>(store, kGamesExclusionTableGuid);
}

// The juggler holds the slide weakly; its completion must not reach a popup
// that is gone.
CTndPokerLobbyBalancePopup::~CTndPokerLobbyBalancePopup() { DropSlide(); }

bool CTndPokerLobbyBalancePopup::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) {
  if (m_balance == nullptr || !parent || parent->GetStage() == nullptr || parent->GetName().empty() ||
      TndIsStageRoot(parent.get())) {
    return false;
  }
  m_name = parent->GetName();
  std::weak_ptr<CTndPokerLobbyBalancePopup> self = weak_from_this();
  m_linkListener = libvint::CEventListener::Create("button_touch_ended", [self](libvint::IEvent* event) {
    if (const auto popup = self.lock()) popup->OnLinkButtonTouchEnded(event);
  });
  m_stage.Reset(parent->GetStage());
  BindLayout(parent->GetStage());
  if (Current() != nullptr) {
    m_shown = false;
    TndSetShown(Current()->root, false);
  }
  return true;
}

void CTndPokerLobbyBalancePopup::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_layouts.Bind(stage, [&](SParts& p) {
    p.root = TndFindStageChild(stage, m_name, "");
    if (p.root == nullptr) return false;
    const CTndVariant& tag = p.root->GetTag();
    if (const CTndVariant* time = TndRecord::MemberPointer(tag, "slideAnimationTime"))
      m_slideAnimationTime = static_cast<int32_t>(TndDefinitionInteger(*time, m_slideAnimationTime));
    if (const CTndVariant* use = TndRecord::MemberPointer(tag, "useShowBalanceSetting"))
      m_useShowBalanceSetting = use->ToBool();
    const auto text = [&](const char* suffix) { return TndTextFieldOf(TndFindStageChild(stage, m_name, suffix)); };
    p.header = TndFindStageChild(stage, m_name, "HeaderContainer");
    p.balanceText = TndTextFieldOf(TndFindStageChild(stage, "lobbyBalanceWidgetPopupBalanceText", ""));
    p.visibilityContainer = TndFindStageChild(stage, m_name, "BalanceVisibilityContainer");
    p.showBalanceButton = TndFindStageChild(stage, m_name, "ShowBalanceButton");
    p.visibleIndicator = TndFindStageChild(stage, m_name, "BalanceVisibleIndicator");
    p.hiddenIndicator = TndFindStageChild(stage, m_name, "BalanceHiddenIndicator");
    p.restrictedContainer = TndFindStageChild(stage, m_name, "RestrictedBalanceContainer");
    if (p.restrictedContainer != nullptr) {
      const CTndVariant& colors = p.restrictedContainer->GetTag();
      if (const CTndVariant* highlight = TndRecord::MemberPointer(colors, "colorHightlight"))
        m_restrictedHighlightColor = TndDefinitionColor(*highlight, m_restrictedHighlightColor);
      if (const CTndVariant* normal = TndRecord::MemberPointer(colors, "colorNormal"))
        m_restrictedNormalColor = TndDefinitionColor(*normal, m_restrictedNormalColor);
    }
    p.restrictedLabel = text("RestrictedBalanceLabel");
    p.restrictedValue = text("RestrictedBalanceValueText");
    p.moneyInPlayContainer = TndFindStageChild(stage, m_name, "MoneyInPlayContainer");
    p.moneyInPlayText = text("MoneyInPlayText");
    p.cashTicketsContainer = TndFindStageChild(stage, m_name, "CashTicketsContainer");
    p.cashTicketsLabel = text("CashTicketsBalanceLabel");
    p.cashTicketsValue = text("CashTicketsBalanceValueText");
    p.tournamentTicketsContainer = TndFindStageChild(stage, m_name, "TournamentTicketsContainer");
    p.tournamentTicketsLabel = text("TournamentTicketsBalanceLabel");
    p.tournamentTicketsValue = text("TournamentTicketsBalanceValueText");
    p.buttonsContainer = TndFindStageChild(stage, m_name, "ButtonsContainer");
    p.setLimits = TndFindStageChild(stage, m_name, "ButtonSetLimits");
    p.withdraw = TndFindStageChild(stage, m_name, "ButtonWithdraw");
    p.deposit = TndFindStageChild(stage, m_name, "ButtonDeposit");
    for (libvint::CDisplayObject* button : {p.setLimits, p.withdraw, p.deposit}) {
      if (dynamic_cast<libvint::CButton*>(button) != nullptr) button->AddEventListener(m_linkListener);
    }
    return true;
  });
}

bool CTndPokerLobbyBalancePopup::Show(bool show) {
  if (m_stage.Get() == nullptr || Current() == nullptr || show == m_shown) return false;
  if (show) {
    TndSendGetBalance();
    TndSendGetMoneyInPlay();
    TndSendGetCgTickets();
    TndSendGetTourTickets();
  }
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  if (show) {
    BindLayout(lock.Stage());
    UpdateTexts();
  }
  libvint::CDisplayObject* root = Current()->root;
  if (root == nullptr) return false;
  // A hidden popup comes in from its hidden place.
  if (show && !m_slide) root->SetProperty(kMarginTop, FloatOf(MarginOf(*root, -1.0f)));
  DropSlide();
  m_slide = std::make_shared<libvint::CTween>(root->GetSharedPtr(), m_slideAnimationTime, "linear");
  m_slideTarget = show;
  std::weak_ptr<CTndPokerLobbyBalancePopup> self = weak_from_this();
  m_slide->SetOnComplete(
      [self](const CTndVariant& shown) {
        if (const auto popup = self.lock()) popup->OnSlideFinished(shown);
      },
      CTndVariant(show));
  m_slide->Animate(kMarginTop, FloatOf(MarginOf(*root, show ? 0.0f : -1.0f)));
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(m_slide);
  } else {
    m_slide->Finish();
  }
  // It stays visible while it slides out.
  if (Current()->root != nullptr) Current()->root->SetVisible(true);
  return true;
}

libvint::IJuggler* CTndPokerLobbyBalancePopup::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  libvint::IWindow* window = stage != nullptr ? stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

void CTndPokerLobbyBalancePopup::DropSlide() {
  if (!m_slide) return;
  m_slide->SetOnComplete(nullptr, CTndVariant());
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_slide);
  m_slide.reset();
}

void CTndPokerLobbyBalancePopup::OnSlideFinished(const CTndVariant& shown) {
  // A slide that ends after the window destroyed the stage leaves it alone.
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  if (!stage) return;
  {
    const CTndStageLock lock(stage.get());
    m_slide.reset();
    m_shown = shown.ToBool();
    if (Current() != nullptr) TndSetShown(Current()->root, m_shown);
  }
  TndPostThroughStage(stage.get(), m_shown ? VRM_TNDPOKERLIB_BALANCE_POPUP_SHOWN : VRM_TNDPOKERLIB_BALANCE_POPUP_HIDDEN,
                      CTndVariant());
}

void CTndPokerLobbyBalancePopup::SetOrientation(int32_t, int32_t) {
  if (Current() == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  libvint::CDisplayObject* root = Current()->root;
  if (m_slide) {
    // The interrupted slide ends at once where it was going.
    const bool target = m_slideTarget;
    DropSlide();
    if (root != nullptr) {
      root->SetProperty(kMarginTop, FloatOf(MarginOf(*root, target ? 0.0f : -1.0f)));
      root->RequestLayout();
    }
    OnSlideFinished(CTndVariant(target));
  }
  TndSetShown(root, false);
}

void CTndPokerLobbyBalancePopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindLayout(stage);
  UpdateTexts();
  libvint::CDisplayObject* root = Current() != nullptr ? Current()->root : nullptr;
  if (root == nullptr) return;
  root->SetProperty(kMarginTop, FloatOf(0.0f));
  root->RequestLayout();
  root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerLobbyBalancePopup::GetRootObject() {
  if (m_stage.Get() == nullptr) return nullptr;
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

void CTndPokerLobbyBalancePopup::UpdateTexts() {
  SParts* p = Current();
  if (p == nullptr) return;
  const bool show = !m_useShowBalanceSetting || TndIsBalanceShown(m_settings);
  if (p->balanceText != nullptr) {
    if (show) p->balanceText->SetText(Euro(m_balance != nullptr ? m_balance->GetEurAmount() : 0));
    p->balanceText->SetVisible(show);
  }
  TndSetShown(p->visibleIndicator, show);
  TndSetShown(p->hiddenIndicator, !show);
  const int64_t restricted = m_balance != nullptr ? m_balance->GetOdAmount() : -1;
  if (p->restrictedContainer != nullptr) p->restrictedContainer->SetVisible(restricted >= 0);
  if (restricted >= 0) {
    const uint32_t color = restricted == 0 ? m_restrictedNormalColor : m_restrictedHighlightColor;
    if (p->restrictedValue != nullptr) {
      p->restrictedValue->SetVisible(show);
      if (show) {
        CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
        p->restrictedValue->SetText(formatter != nullptr ? formatter->FormatNative(restricted, 0) : "");
        p->restrictedValue->SetTextColor(color);
      }
    }
    if (p->restrictedLabel != nullptr) p->restrictedLabel->SetTextColor(color);
  }
  const bool cashAllowed = m_exclusion == nullptr || m_exclusion->IsTableTypeAllowed(0);
  if (cashAllowed) TndSetFieldText(p->moneyInPlayText, Euro(m_moneyInPlay));
  TndSetShown(p->moneyInPlayContainer, cashAllowed);
  if (cashAllowed) {
    int32_t count = 0;
    uint64_t total = 0;
    if (m_cashTickets != nullptr) m_cashTickets->GetActiveTicketsSummary(count, total);
    TndSetFieldText(p->cashTicketsLabel, CountedText("headerBar.balanceDialog.cashTickets", count));
    TndSetFieldText(p->cashTicketsValue, Euro(static_cast<int64_t>(total)));
  }
  TndSetShown(p->cashTicketsContainer, cashAllowed);
  int32_t count = 0;
  uint64_t total = 0;
  if (m_tournamentTickets != nullptr) m_tournamentTickets->GetActiveTicketsSummary(count, total);
  TndSetFieldText(p->tournamentTicketsLabel, CountedText("headerBar.balanceDialog.tournamentTickets", count));
  TndSetFieldText(p->tournamentTicketsValue, Euro(static_cast<int64_t>(total)));
  TndSetShown(p->tournamentTicketsContainer, true);
}

void CTndPokerLobbyBalancePopup::OnLinkButtonTouchEnded(libvint::IEvent* event) {
  auto* target = event != nullptr ? dynamic_cast<libvint::CDisplayObject*>(event->GetTarget()) : nullptr;
  if (target == nullptr) return;
  const CTndVariant* link = TndRecord::MemberPointer(target->GetTag(), "linkId");
  if (link != nullptr && link->GetType() == CTndVariant::TYPE_STRING && !link->GetStringRef().empty()) {
    TndOpenLink(link->GetStringRef(), false);
  }
}

bool CTndPokerLobbyBalancePopup::ContainsObject(libvint::IDisplayObject* object) {
  SParts* p = Current();
  if (!m_shown || p == nullptr || object == nullptr) return false;
  for (const libvint::CDisplayObject* part :
       {p->root, p->header, p->visibilityContainer, p->showBalanceButton, p->setLimits, p->withdraw, p->deposit}) {
    if (TndIsSender(object, part)) return true;
  }
  return false;
}

int32_t CTndPokerLobbyBalancePopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SParts* p = Current();
  if (m_stage.Get() == nullptr || p == nullptr) return -1;
  if (sender == nullptr) {
    switch (id) {
      case kLanguageLoaded:
      case VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED:
      case VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED:
      case VRM_TNDPOKERLIB_DB_BALANCE_UPDATED:
        if (m_shown) {
          const CTndSharedStageLock lock(m_stage);
          if (lock.Gone()) return -1;
          UpdateTexts();
        }
        return -1;
      case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        if (m_shown && TndRecord::MemberPointer(data, "showBalance") != nullptr) {
          const CTndSharedStageLock lock(m_stage);
          if (lock.Gone()) return -1;
          UpdateTexts();
        }
        return -1;
      case VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED:
        // A malformed amount counts as none in play.
        m_moneyInPlay = TndReadRemoteCount(&data).value_or(0);
        if (m_shown) {
          const CTndSharedStageLock lock(m_stage);
          if (lock.Gone()) return -1;
          UpdateTexts();
        }
        return -1;
      case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
        if (m_shown) {
          const CTndSharedStageLock lock(m_stage);
          if (lock.Gone()) return -1;
          TndSetShown(p->root, false);
          m_shown = false;
        }
        m_moneyInPlay = 0;
        return -1;
      default:
        return -1;
    }
  }
  if (id != kClick) return -1;
  if (TndIsSender(sender, p->root)) return 0;
  if (TndIsSender(sender, p->header) || TndIsSender(sender, p->setLimits) || TndIsSender(sender, p->withdraw) ||
      TndIsSender(sender, p->deposit)) {
    if (!m_slide) Show(false);
    return 0;
  }
  if (TndIsSender(sender, p->visibilityContainer) || TndIsSender(sender, p->showBalanceButton)) {
    if (m_settings != nullptr) m_settings->SetValue("showBalance", CTndVariant(!TndIsBalanceShown(m_settings)));
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
