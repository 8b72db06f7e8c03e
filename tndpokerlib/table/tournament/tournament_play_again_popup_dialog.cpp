#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup_dialog.h"

#include <cmath>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/escape_key.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/formats/jackpot_sng_prize.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;

constexpr uint32_t kClick = 514;
constexpr uint32_t kLanguageLoaded = 4108;
// The table's amount format of the amount won.
constexpr int32_t kPrizeKind = 2;

libvint::ITextField* TextPartOf(CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::ITextField*>(object->QueryKind(5)) : nullptr;
}

template <class T>
T* TableOf(const char* guid) {
  return FindTable<T>(TndGetPokerDataStore(), guid);
}

TTndString<char> TextOfArgument(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_STRING ? value.GetStringRef() : TTndString<char>();
}

}  // namespace

CTournamentPlayAgainPopup::CTournamentPlayAgainPopup(ITndPokerTable& table) : m_table(table) {
  if (TndGetPokerDataStore() == nullptr) return;
  m_handHistory = TableOf<ITndPokerDBHandHistoryTable>(kHandHistoryTableGuid);
  m_queues = TableOf<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid);
  m_tickets = TableOf<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid);
  m_tokenData = TableOf<ITndPokerTokenData>(kPokerTokenDataTableGuid);
  m_balance = TableOf<ITndPokerDBBalanceTable>(kBalanceTableGuid);
}

CTournamentPlayAgainPopup::~CTournamentPlayAgainPopup() = default;

bool CTournamentPlayAgainPopup::ConvertBuyIn(uint64_t buyIn, double rate, int64_t& out) {
  if (!std::isfinite(rate) || rate <= 0.0) return false;
  const double converted = static_cast<double>(buyIn) / rate;
  if (!std::isfinite(converted)) return false;
  out = TndClampToInteger<int64_t>(std::trunc(converted));
  return true;
}

bool CTournamentPlayAgainPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  libvint::IStage* stage = root->GetStage();
  CTndStageLock lock(stage);
  if (auto* object = dynamic_cast<CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  m_stage = stage;
  BindLayout(stage);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTournamentPlayAgainPopup::GetRootObject() {
  SPlayAgainLayout* layout = Layout();
  return layout != nullptr && layout->root != nullptr ? layout->root->GetSharedPtr() : nullptr;
}

bool CTournamentPlayAgainPopup::Bind(libvint::IStage* stage, SPlayAgainLayout& c) {
  auto find = [&](const char* suffix) { return TndFindStageChild(stage, m_name, suffix); };
  c.root = find("");
  if (c.root == nullptr) return false;
  // The names as the definitions spell them.
  c.trophyLayout = find("TrorphyLayout");
  c.trophyImage = find("TrorphyImage");
  c.youWonText = find("YouWonTournamentText");
  c.youWonAmountText = TextPartOf(find("YouWonAmountText"));
  c.playAgainLayout = find("PlayAgainLayout");
  c.placeText = TextPartOf(find("PlacePlayAgainText"));
  c.questionText = find("PlayAgainQuestionText");
  c.buttons = find("ContainerButtons");
  c.yesButton = find("ButtonYes");
  c.noButton = find("ButtonNo");
  c.replayerContainer = find("ReplayerContainer");
  c.replayerStart = find("ReplayerStartLayout");
  c.bonusTimeContainer = find("BonusTimePromoContainer");
  c.bonusTimeButton = find("BonusTimePromoButtonPlay");
  c.bottomArea = find("BottomAreaContainer");
  c.bottomText = dynamic_cast<libvint::CTextField*>(find("BottomAreaInfoText"));
  c.bottomImage = dynamic_cast<libvint::CImage*>(find("BottomAreaImage"));
  c.buyInContainer = find("ContainerBuyIn");
  c.paymentLayout = find("PaymentMethodSubLayout");
  c.cashButton = find("PaymentMethodCashButton");
  c.ticketButton = dynamic_cast<CCheckBox2*>(find("PaymentMethodTicketButton"));
  c.buyInCancel = find("ButtonBuyInCancel");
  c.buyInConfirm = find("ButtonBuyInConfirm");
  c.buyInValue = dynamic_cast<libvint::CTextField*>(find("TextBuyInValue"));
  if (c.trophyImage != nullptr) {
    const CTndVariant* colors = MemberPointer(c.trophyImage->GetTag(), "placeColors");
    if (colors != nullptr) {
      // Colours are read without throwing: text without a number is 0.
      m_placeColors.clear();
      for (const TndVariantPtr& color : TndRecord::Elements(*colors))
        m_placeColors.push_back(color ? TndJackpotSngColor(*color) : 0);
    }
  }
  return true;
}

void CTournamentPlayAgainPopup::BindLayout(libvint::IStage* stage) {
  if (stage != nullptr) m_layouts.Bind(stage, [&](SPlayAgainLayout& layout) { return Bind(stage, layout); });
}

void CTournamentPlayAgainPopup::Open(const STournamentPlayAgainParams& params) {
  if (m_shown || m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  BindLayout(m_stage);
  m_params = params;
  if (params.place >= 1 && static_cast<size_t>(params.place) <= m_placeColors.size()) {
    m_placeColor = m_placeColors[static_cast<size_t>(params.place - 1)];
  }
  UpdateView();
  m_shown = true;
  if (SPlayAgainLayout* layout = Layout()) TndSetShown(layout->root, true);
}

bool CTournamentPlayAgainPopup::Show(bool show) {
  if (show || !m_shown) return false;
  CTndStageLock lock(m_stage);
  if (SPlayAgainLayout* layout = Layout()) TndSetShown(layout->root, false);
  m_payByCash = false;
  m_shown = false;
  return false;
}

std::vector<uint32_t> CTournamentPlayAgainPopup::UsableTicketIds() {
  std::vector<uint32_t> ids;
  if (m_params.buyInSngId == 0 || m_queues == nullptr || m_tickets == nullptr) return ids;
  const TndSngQueueRecordPtr queue = m_queues->GetQueue(m_params.buyInSngId);
  if (!queue) return ids;
  CTndVariant tags;
  tags.SetVector(TndVariantVector{});
  for (const TndVariantPtr& tag : queue->GetTournamentTags())
    if (tag) tags.PushBack(*tag);
  const uint64_t buyIn = queue->GetBuyIn();
  const int64_t amount = buyIn > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(buyIn);
  for (const __STournamentTicketDBTableRecord__& ticket : m_tickets->GetTickets(0, amount, tags, true, true))
    ids.push_back(ticket.id);
  return ids;
}

void CTournamentPlayAgainPopup::UpdateFooter(SPlayAgainLayout& c) {
  if (c.bottomArea == nullptr) return;
  bool text = TndApplyOrientationValue(c.bottomText, m_params.bottomInfo);
  if (!m_params.bottomText.empty() && c.bottomText != nullptr) {
    c.bottomText->SetLangIdText(TTndString<char>());
    c.bottomText->SetText(m_params.bottomText);
    c.bottomText->SetVisible(true);
    text = true;
  }
  const bool image = TndApplyOrientationValue(c.bottomImage, m_params.bottomImage);
  c.bottomArea->SetVisible(text || image);
}

bool CTournamentPlayAgainPopup::UpdateBuyInArea(SPlayAgainLayout& c) {
  if (m_params.buyInSngId == 0 || m_queues == nullptr) return false;
  const TndSngQueueRecordPtr queue = m_queues->GetQueue(m_params.buyInSngId);
  if (!queue) return false;
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  if (c.buyInValue != nullptr && formatter != nullptr) {
    const uint64_t buyIn = queue->GetBuyIn();
    const int64_t amount = buyIn > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(buyIn);
    TTndString<char> text = formatter->FormatEuro(amount, 0);
    const TTndString<char> jurisdiction = m_tokenData != nullptr ? m_tokenData->GetJurisdiction() : TTndString<char>();
    const TTndString<char> currency = m_balance != nullptr ? m_balance->GetCurrency() : TTndString<char>();
    int64_t native = 0;
    if (((jurisdiction == "DK" && currency == "DKK") || (jurisdiction == "SE" && currency == "SEK")) &&
        ConvertBuyIn(buyIn, m_balance->GetCurrencyRateDouble(), native)) {
      TTndString<char> second;
      formatter->FormatSecondAmount(second, native, 0);
      text += TTndString<char>::Format("\n(%s)", second.c_str());
    }
    c.buyInValue->SetText(text);
  }
  const size_t count = UsableTicketIds().size();
  if (count > 0) {
    if (c.cashButton != nullptr) c.cashButton->SetSelected(m_payByCash);
    if (c.ticketButton != nullptr) {
      c.ticketButton->SetSelected(!m_payByCash);
      c.ticketButton->SetAuxText(
          TTndString<char>::Format("(%d)", static_cast<int32_t>(std::min<size_t>(count, INT32_MAX))));
    }
    TndSetShown(c.paymentLayout, true);
  } else {
    m_payByCash = true;
    TndSetShown(c.paymentLayout, false);
  }
  return true;
}

void CTournamentPlayAgainPopup::UpdateView() {
  SPlayAgainLayout* layout = Layout();
  if (layout == nullptr) return;
  SPlayAgainLayout& c = *layout;
  if (c.trophyImage != nullptr) c.trophyImage->SetColor(m_placeColor);
  TndSetShown(c.youWonText, m_params.place == 1);
  UpdateFooter(c);
  TndSetShown(c.yesButton, true);
  TndSetShown(c.noButton, m_params.noButton);
  const bool buyIn = UpdateBuyInArea(c);
  TndSetShown(c.buyInContainer, buyIn);
  TndSetShown(c.buttons, !buyIn);
  m_shown = true;
  UpdateTexts();
  TndSetShown(c.trophyLayout, m_params.trophyLayout);
  TndSetShown(c.playAgainLayout, !m_params.trophyLayout);
  const bool replay =
      m_handHistory != nullptr && m_params.lastHandId != 0 && m_handHistory->HasHand(m_params.lastHandId, false);
  TndSetShown(c.replayerContainer, replay);
  TndSetShown(c.replayerStart, replay);
  TndSetShown(c.bonusTimeContainer, m_params.bonusTimeOffer);
}

void CTournamentPlayAgainPopup::UpdateTexts() {
  SPlayAgainLayout* layout = Layout();
  if (!m_shown || layout == nullptr) return;
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  if (layout->youWonAmountText != nullptr) {
    const TTndString<char> amount = m_params.values.size() >= 2 ? TextOfArgument(m_params.values[1])
                                                                : m_table.FormatAmount(m_params.amountWon, kPrizeKind,
                                                                                       ITndPokerTable::kAmountPlain);
    const TTndString<char> pattern =
        localizer != nullptr ? localizer->GetText("common.text.youWon_withvalue", true) : "{0}";
    layout->youWonAmountText->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), amount.c_str()));
  }
  TndSetShown(layout->questionText, m_params.playAgainQuestion);
  if (layout->placeText != nullptr) {
    TTndString<char> message = localizer != nullptr ? localizer->GetText(m_params.message, false) : TTndString<char>();
    if (message.empty()) message = m_params.message;
    if (!m_params.values.empty()) {
      std::vector<std::shared_ptr<CTndVariant>> values;
      for (const CTndVariant& value : m_params.values) values.push_back(std::make_shared<CTndVariant>(value));
      message = TTndString<char>::FormatIndexed(message.c_str(), values);
    }
    layout->placeText->SetText(message);
  }
}

void CTournamentPlayAgainPopup::OnChoice(int32_t choice) {
  if (choice == kAnswerBonusTime) {
    m_params.bonusTimeOffer = false;
    CTndStageLock lock(m_stage);
    if (SPlayAgainLayout* layout = Layout()) TndSetShown(layout->bonusTimeContainer, false);
  }
  const bool staysOpen = choice == kAnswerBonusTime || (choice == kAnswerReplay && !m_params.closeAfterReplay);
  if (m_params.resultCallback) {
    CTndVariant data;
    const STournamentPlayAgainParams::TResultCallback callback = m_params.resultCallback;
    // Later answers report nothing once the dialog is used up.
    if (!staysOpen) m_params.resultCallback = nullptr;
    if (choice == kAnswerBuyIn && m_params.buyInSngId != 0 && m_queues != nullptr &&
        m_queues->GetQueue(m_params.buyInSngId)) {
      if (!m_payByCash) {
        const std::vector<uint32_t> tickets = UsableTicketIds();
        if (!tickets.empty()) data.SetKey("ticket", tickets.front());
      }
      data.SetKey("id", m_params.buyInSngId);
    }
    // Called without the stage lock: the table may close itself or open
    // the replayer from here.
    callback(choice, data);
  }
  if (!staysOpen) Show(false);
}

int32_t CTournamentPlayAgainPopup::OnClick(libvint::IDisplayObject* sender) {
  SPlayAgainLayout& c = *Layout();
  int32_t choice = -1;
  if (TndIsSender(sender, c.yesButton)) {
    choice = kAnswerYes;
  } else if (TndIsSender(sender, c.noButton) || TndIsSender(sender, c.buyInCancel)) {
    choice = kAnswerNo;
  } else if (TndIsSender(sender, c.replayerStart) || TndIsSender(sender, c.replayerContainer)) {
    choice = kAnswerReplay;
  } else if (TndIsSender(sender, c.bonusTimeButton)) {
    choice = kAnswerBonusTime;
  } else if (TndIsSender(sender, c.buyInConfirm)) {
    choice = kAnswerBuyIn;
  }
  if (choice >= 0) {
    OnChoice(choice);
    return 0;
  }
  CTndStageLock lock(m_stage);
  if (TndIsSender(sender, c.ticketButton)) {
    if (c.cashButton != nullptr) {
      c.cashButton->SetSelected(false);
      m_payByCash = false;
    }
    return 0;
  }
  if (TndIsSender(sender, c.cashButton)) {
    if (c.ticketButton != nullptr) {
      c.ticketButton->SetSelected(false);
      m_payByCash = true;
    }
    return 0;
  }
  return -1;
}

int32_t CTournamentPlayAgainPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_stage == nullptr || Layout() == nullptr) return -1;
  // Esc dismisses the dialog as its No does.
  if (TndIsEscapeKeyDown(sender, id, data)) {
    OnChoice(kAnswerNo);
    return 0;
  }
  if (sender != nullptr) return id == kClick ? OnClick(sender) : -1;
  switch (id) {
    case kLanguageLoaded: {
      CTndStageLock lock(m_stage);
      UpdateTexts();
      return -1;
    }
    case VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED:
    case VRM_TNDPOKERLIB_DB_HAND_HISTORY_UPDATED: {
      CTndStageLock lock(m_stage);
      UpdateView();
      return -1;
    }
    default:
      return -1;
  }
}

void CTournamentPlayAgainPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  if (SPlayAgainLayout* layout = Layout()) TndSetShown(layout->root, false);
}

void CTournamentPlayAgainPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  BindLayout(stage);
  UpdateView();
  if (SPlayAgainLayout* layout = Layout()) TndSetShown(layout->root, true);
}

}  // namespace tndpokerlib
