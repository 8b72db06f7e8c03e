#include "tndpokerlib/promotions/views/tridora_launch_promo_view_pages.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/scroll_layout.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/jackpot_prize_pool.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kMouseEntered = 2304;
constexpr uint32_t kMouseLeave = 675;
constexpr int32_t kTimerIntervalMs = 250;
constexpr int32_t kMoneyKind = 1;

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  return texts != nullptr ? texts->GetText(id, true) : TTndString<char>(id);
}

void Paint(libvint::CTextField* field, const TTndString<char>& text, uint32_t colour) {
  if (field == nullptr) return;
  field->SetText(text);
  field->SetColor(colour);
  field->SetVisible(true);
}

void SetTouchable(libvint::CDisplayObject* object, bool touchable) {
  if (object != nullptr) object->SetTouchable(touchable);
}

void ReadColour(const CTndVariant& variables, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = TndFindKey(variables, key)) colour = TndReadColour(*value, colour);
}

TTndString<char> TextOrEmpty(const CTndVariant& variables, const char* key) {
  const CTndVariant* value = TndFindKey(variables, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

template <class T>
T* ChildAt(libvint::CDisplayObject* row, const CTndVariant* patterns, const char* key) {
  const TTndString<char> path =
      patterns != nullptr ? TndRecord::TextOf(TndRecord::MemberPointer(*patterns, key)) : TTndString<char>();
  if (row == nullptr || path.empty()) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(row, path).get());
}

// Buy-in x multiplier for the countdown's text: the product saturates
// instead of wrapping.
int64_t GuaranteedPrize(int64_t buyIn, uint32_t multiplier) {
  if (buyIn <= 0 || multiplier == 0) return 0;
  if (buyIn > std::numeric_limits<int64_t>::max() / static_cast<int64_t>(multiplier)) {
    return std::numeric_limits<int64_t>::max();
  }
  return buyIn * static_cast<int64_t>(multiplier);
}

int64_t ClampedBuyIn(uint64_t buyIn) {
  return static_cast<int64_t>(std::min<uint64_t>(buyIn, std::numeric_limits<int64_t>::max()));
}

}  // namespace

struct CTridoraLaunchPromoViewPages::SGame {
  int64_t buyIn = 0;
  float maxMultiplier = 0.0f;
  TTndString<char> name;
};

namespace {

double QueueMultiplier(const CTridoraLaunchPromoViewPages::SGame& game) {
  return game.maxMultiplier == 0.0f ? 1000.0 : static_cast<double>(game.maxMultiplier);
}

// The guaranteed multiplier, else the queue's.
int64_t PrizePool(const STridoraLaunchPromoJackpotHitData& record, const CTridoraLaunchPromoViewPages::SGame& game) {
  const double multiplier =
      record.guaranteedMultiplier != 0 ? static_cast<double>(record.guaranteedMultiplier) : QueueMultiplier(game);
  return TndJackpotPrizePool(game.buyIn, multiplier);
}

}  // namespace

CTridoraLaunchPromoViewPages::CTridoraLaunchPromoViewPages(ITndPokerAppDB* store, CTndPokerCurrencyFormatter* formatter,
                                                           ITndAppGlobalThemeService* theme)
    : m_store(store), m_formatter(formatter), m_theme(theme) {}

CTridoraLaunchPromoViewPages::~CTridoraLaunchPromoViewPages() = default;

int64_t CTridoraLaunchPromoViewPages::GamesLeft(const STridoraLaunchPromoJackpotHitData& record) {
  return std::max<int64_t>(0, static_cast<int64_t>(record.maxRounds) - static_cast<int64_t>(record.tournamentsPlayed));
}

int64_t CTridoraLaunchPromoViewPages::JackpotsLeft(const STridoraLaunchPromoJackpotHitData& record) {
  return std::max<int64_t>(0, static_cast<int64_t>(record.entries) - static_cast<int64_t>(record.hits));
}

bool CTridoraLaunchPromoViewPages::Create(IPromotionProviderItem* item,
                                          const std::shared_ptr<libvint::IDisplayObject>& parent,
                                          const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  if (TndFindKey(*params, "defTridoraPromoViewLandscape") == nullptr) return false;
  if (m_store == nullptr) m_store = TndGetPokerDataStore();
  m_queues = FindTable<ITndPokerDBSNGQueuesTable>(m_store, kSngQueuesTableGuid);
  if (m_formatter == nullptr) m_formatter = TndGetCurrencyFormatter();
  if (m_theme == nullptr) TndQueryPokerService(kAppGlobalThemeServiceGuid, &m_theme);
  SelectItem(item);
  if (const CTndVariant* variables = TndFindKey(*params, "variablesTridoraPromoView")) {
    ReadColour(*variables, "itemNormalBackColor", m_colours.itemNormal);
    ReadColour(*variables, "itemHoverBackColor", m_colours.itemHover);
    ReadColour(*variables, "itemTextNormalColor", m_colours.textNormal);
    ReadColour(*variables, "itemTextActiveColor", m_colours.textActive);
    ReadColour(*variables, "itemTextCompletedColor", m_colours.textCompleted);
    const CTndVariant* widgets = TndFindKey(*variables, "itemWidgetColorsPerBuyIn");
    if (widgets != nullptr && widgets->GetType() == CTndVariant::TYPE_MAP) {
      for (const auto& [key, colour] : widgets->GetMap()) {
        if (colour) m_colours.widgets[std::atoll(key.c_str())] = TndReadColour(*colour, 0xFFFFFFFF);
      }
    }
    m_mysteryActiveId = TextOrEmpty(*variables, "mysteryJPActiveTextLangId");
    m_mysteryWaitingId = TextOrEmpty(*variables, "mysteryJPWaitingTextLangId");
  }
  return TakeParent(item, parent, params);
}

void CTridoraLaunchPromoViewPages::SelectItem(IPromotionProviderItem* item) {
  void* launch = nullptr;
  if (item == nullptr || !item->QueryInterface(kTridoraPromoItemInterfaceId, &launch)) return;
  m_item = item;
  m_launch = static_cast<IPromotionProviderItemTridoraPromo*>(launch);
}

void CTridoraLaunchPromoViewPages::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) { return BindParts(stage, parts, orientation); });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

bool CTridoraLaunchPromoViewPages::BindParts(libvint::IStage* stage, SParts& parts, uint32_t orientation) {
  if (!m_rootName.empty()) parts.root = TndFindStageChild(stage, m_rootName, "");
  if (parts.root == nullptr) {
    const std::shared_ptr<libvint::CDisplayObject> root =
        TndBuildPageRoot(stage, m_parentName, *m_params, "defTridoraPromoView", orientation);
    if (!root) return false;
    if (m_rootName.empty()) m_rootName = root->GetName();
    parts.root = root.get();
  }
  const auto find = [&](const char* suffix) { return TndFindStageChild(stage, m_rootName, suffix); };
  parts.mystery = find("MysteryJPInfoContainer");
  parts.mysteryText = dynamic_cast<libvint::CTextField*>(find("MysteryJPInfoText"));
  parts.readMore = find("ReadMoreLayout");
  TndAttachReadMore(parts.readMore, TTndString<char>());
  parts.scroll = dynamic_cast<libvint::CScrollLayout*>(find("ScrollLayout"));
  parts.timeBased = find("TimeBasedContainer");
  parts.phaseInfo = find("TimeBasedPhaseInfoContainer");
  parts.timerText = dynamic_cast<libvint::CTextField*>(find("TimeBasedTimerText"));
  parts.hourDigits = find("TimeBasedHourDigitsContainer");
  for (libvint::CDisplayObject* cell : TndCollectNumberedChildren(stage, m_rootName, "TimeBasedDigit", 0)) {
    parts.digits.push_back(dynamic_cast<CDigitalDigitCell*>(cell));
  }
  const CTndVariant* patterns = TndFindKey(parts.root->GetTag(), "itemChildrenPatterns");
  for (libvint::CDisplayObject* object : TndCollectNumberedChildren(stage, m_rootName, "Item", 0)) {
    SRow row;
    row.object = object;
    row.touch = ChildAt<libvint::CDisplayObject>(object, patterns, "touchItem");
    row.widget = ChildAt<libvint::CDisplayObject>(object, patterns, "widget");
    row.desc = ChildAt<libvint::CTextField>(object, patterns, "textDesc");
    row.value = ChildAt<libvint::CTextField>(object, patterns, "textValue");
    row.indicator = ChildAt<libvint::CDisplayObject>(object, patterns, "selectIndicator");
    if (row.touch != nullptr) row.touch->SetColor(m_colours.itemNormal);
    parts.rows.push_back(row);
  }
  parts.nonMonetary = find("NonMonetaryContainer");
  parts.nonMonetaryNotActive = find("NonMonetaryNotActiveObj");
  parts.nonMonetaryActive = find("NonMonetaryActiveContainer");
  parts.boostedPrizePool = dynamic_cast<libvint::CTextField*>(find("NonMonetaryBoostedPrizepool"));
  parts.boostedStake = dynamic_cast<libvint::CTextField*>(find("NonMonetaryBoostedStake"));
  parts.gameType = dynamic_cast<libvint::CTextField*>(find("NonMonetaryGameType"));
  return true;
}

bool CTridoraLaunchPromoViewPages::Game(int32_t sngId, SGame& out) const {
  if (m_queues == nullptr || sngId <= 0) return false;
  const TndSngQueueRecordPtr queue = m_queues->GetQueue(static_cast<uint32_t>(sngId));
  if (!queue) return false;
  out.buyIn = ClampedBuyIn(queue->GetBuyIn());
  out.maxMultiplier = queue->GetMaxMultiplier();
  CTndVariant tags;
  tags.SetVector(queue->GetTournamentTags());
  const auto& name = TndGetPromotionPageCreators().jackpotGameName;
  out.name = name ? TTndString<char>(name(tags).c_str()) : TTndString<char>();
  return true;
}

TTndString<char> CTridoraLaunchPromoViewPages::Money(int64_t cents) const {
  return m_formatter != nullptr ? m_formatter->FormatAmount(cents, kMoneyKind)
                                : TTndString<char>::Format("%lld", static_cast<long long>(cents));
}

void CTridoraLaunchPromoViewPages::SetWidget(SRow& row, int64_t buyIn) {
  if (row.widget == nullptr) return;
  const auto found = m_colours.widgets.find(buyIn);
  row.widget->SetColor(found != m_colours.widgets.end() ? found->second : 0xFFFFFFFF);
}

bool CTridoraLaunchPromoViewPages::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  const uint32_t orientation = static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation());
  if (show) {
    BindStage(m_stage, orientation);
    SParts* parts = m_parts.Current();
    if (parts == nullptr) return false;
    if (parts->scroll != nullptr) parts->scroll->ScrollTo(0);
    Refresh();
    ApplyThemeProperties(orientation);
  } else {
    StopTimer();
  }
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return false;
  ResetTouchItems();
  parts->root->SetFocused(show);
  parts->root->SetVisible(show);
  m_shown = show;
  return false;
}

void CTridoraLaunchPromoViewPages::ResetTouchItems() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  for (SRow& row : parts->rows) {
    if (row.touch != nullptr) row.touch->SetColor(m_colours.itemNormal);
  }
}

void CTridoraLaunchPromoViewPages::StopTimer() {
  SParts* parts = m_parts.Current();
  if (parts != nullptr && parts->timeBased != nullptr) parts->timeBased->SetTimer(0, false);
}

void CTridoraLaunchPromoViewPages::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_launch == nullptr || m_queues == nullptr) return;
  const bool timeBased = m_launch->IsTimeBased();
  IPromotionsHelperService* hub = nullptr;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &hub);
  const bool monetary = hub == nullptr || hub->IsMonetary("");
  TndSetShown(parts->scroll, monetary && !timeBased);
  TndSetShown(parts->timeBased, monetary && timeBased);
  TndSetShown(parts->nonMonetary, !monetary);
  if (!monetary) return UpdateNonMonetaryView(timeBased);
  if (timeBased) return UpdateTimeBasedView(true);
  if (m_launch->IsMystery()) return UpdateMysteryView();
  TndSetShown(parts->mystery, false);
  struct SPair {
    int32_t id;
    SGame game;
  };
  std::vector<SPair> pairs;
  for (uint32_t id : m_queues->GetJackpotQueueIds("HoldEm", {})) {
    SPair pair{static_cast<int32_t>(id), {}};
    if (Game(pair.id, pair.game)) pairs.push_back(pair);
  }
  std::sort(pairs.begin(), pairs.end(), [](const SPair& a, const SPair& b) {
    return a.game.buyIn != b.game.buyIn ? a.game.buyIn < b.game.buyIn : a.id < b.id;
  });
  m_rowGames.clear();
  size_t row = 0;
  std::vector<int32_t> merged;
  int64_t previousBuyIn = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const SPair& pair = pairs[i];
    if (pair.game.buyIn == previousBuyIn && std::find(merged.begin(), merged.end(), pair.id) != merged.end()) {
      continue;
    }
    if (pair.game.buyIn != previousBuyIn) {
      merged.clear();
      previousBuyIn = pair.game.buyIn;
    }
    const TndTridoraPhasePtr record = m_launch->GetRecord(static_cast<uint32_t>(pair.id));
    if (!record || row >= parts->rows.size() || !m_launch->IsGameAvailable(static_cast<uint32_t>(pair.id))) continue;
    SRow& view = parts->rows[row];
    SetWidget(view, pair.game.buyIn);
    const bool allHit = record->hits >= record->entries;
    if (!allHit) {
      if (record->active) {
        FillActiveRow(view, *record, pair.game);
        TndSetShown(view.value, true);
        ScrollIntoView(*parts, view);
      } else {
        FillWaitingRow(view, *record, pair.game);
      }
      TndSetShown(view.indicator, true);
      SetTouchable(view.touch, true);
      m_rowGames.push_back(pair.id);
    } else {
      int64_t total = record->entries;
      bool anyMerged = false;
      for (size_t j = i + 1; j < pairs.size() && pairs[j].game.buyIn == pair.game.buyIn; ++j) {
        const TndTridoraPhasePtr other = m_launch->GetRecord(static_cast<uint32_t>(pairs[j].id));
        if (!other || other->hits < other->entries) continue;
        total += other->entries;
        merged.push_back(pairs[j].id);
        anyMerged = true;
      }
      const TTndString<char> top = Money(TndJackpotPrizePool(pair.game.buyIn, QueueMultiplier(pair.game)));
      const TTndString<char> text =
          anyMerged ? TTndString<char>::FormatIndexedArgs(
                          Localized("tridoraPromoPopup.text.completedItem").c_str(),
                          TTndString<char>::Format("%lld", static_cast<long long>(total)).c_str(), top.c_str())
                    : TTndString<char>::FormatIndexedArgs(
                          Localized("tridoraPromoPopup.text.completedItemWithGameName").c_str(),
                          TTndString<char>::Format("%lld", static_cast<long long>(total)).c_str(), top.c_str(),
                          pair.game.name.c_str());
      Paint(view.desc, text, m_colours.textCompleted);
      TndSetShown(view.value, false);
      TndSetShown(view.indicator, false);
      SetTouchable(view.touch, false);
      m_rowGames.push_back(0);
    }
    TndSetShown(view.object, true);
    ++row;
  }
  for (; row < parts->rows.size(); ++row) TndSetShown(parts->rows[row].object, false);
}

void CTridoraLaunchPromoViewPages::FillActiveRow(SRow& row, const STridoraLaunchPromoJackpotHitData& record,
                                                 const SGame& game) {
  const TTndString<char> text = TTndString<char>::FormatIndexedArgs(
      Localized("tridoraPromoPopup.text.activeItem").c_str(), Money(PrizePool(record, game)).c_str(),
      TTndString<char>::Format("%lld", static_cast<long long>(GamesLeft(record))).c_str(), Money(game.buyIn).c_str(),
      game.name.c_str());
  Paint(row.desc, text, m_colours.textActive);
  Paint(row.value, TTndString<char>::Format("%lld", static_cast<long long>(JackpotsLeft(record))),
        m_colours.textActive);
}

void CTridoraLaunchPromoViewPages::FillWaitingRow(SRow& row, const STridoraLaunchPromoJackpotHitData& record,
                                                  const SGame& game) {
  const TTndString<char> text =
      TTndString<char>::FormatIndexedArgs(Localized("tridoraPromoPopup.text.pendingItem").c_str(),
                                          Money(PrizePool(record, game)).c_str(), game.name.c_str());
  Paint(row.desc, text, m_colours.textNormal);
  Paint(row.value, TTndString<char>::Format("%lld", static_cast<long long>(JackpotsLeft(record))),
        m_colours.textNormal);
}

void CTridoraLaunchPromoViewPages::ScrollIntoView(SParts& parts, const SRow& row) {
  if (parts.scroll == nullptr || row.object == nullptr) return;
  libvint::SRect bounds;
  row.object->GetBounds(parts.scroll, bounds);
  const int32_t height = row.object->GetHeight();
  if (bounds.bottom < height) {
    parts.scroll->ScrollTo(bounds.top);
  } else if (bounds.bottom > parts.scroll->GetHeight()) {
    parts.scroll->ScrollTo(bounds.bottom - parts.scroll->GetHeight());
  }
}

void CTridoraLaunchPromoViewPages::UpdateMysteryView() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_launch == nullptr || m_queues == nullptr) return;
  size_t used = 0;
  m_rowGames.clear();
  if (const TndTridoraPhasePtr active = m_launch->GetActiveRecord()) {
    m_rowGames.push_back(active->sngId);
    SGame game;
    if (!parts->rows.empty() && Game(active->sngId, game)) {
      SRow& row = parts->rows[0];
      SetWidget(row, game.buyIn);
      FillActiveRow(row, *active, game);
      TndSetShown(row.value, false);
      TndSetShown(row.indicator, true);
      SetTouchable(row.touch, true);
      TndSetShown(row.object, true);
      used = 1;
    }
    if (parts->mysteryText != nullptr) parts->mysteryText->SetLangIdText(m_mysteryActiveId);
  } else {
    struct SEntry {
      int32_t id = 0;
      SGame game;
    };
    std::vector<TndTridoraPhasePtr> records;
    m_launch->GetRecords(records);
    std::vector<SEntry> entries;
    for (const TndTridoraPhasePtr& record : records) {
      SEntry entry;
      if (record) {
        entry.id = record->sngId;
        if (!Game(record->sngId, entry.game)) entry.game = SGame();
      }
      m_rowGames.push_back(entry.id);
      entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SEntry& a, const SEntry& b) { return a.game.buyIn < b.game.buyIn; });
    for (const SEntry& entry : entries) {
      if (used >= parts->rows.size()) break;
      SRow& row = parts->rows[used++];
      SetWidget(row, entry.game.buyIn);
      Paint(row.desc, Money(entry.game.buyIn) + " " + entry.game.name, m_colours.textNormal);
      TndSetShown(row.value, false);
      TndSetShown(row.indicator, false);
      // The mystery hides which game is next: no row opens one.
      SetTouchable(row.touch, false);
      TndSetShown(row.object, true);
    }
    if (parts->mysteryText != nullptr) parts->mysteryText->SetLangIdText(m_mysteryWaitingId);
  }
  TndSetShown(parts->mystery, true);
  for (size_t row = used; row < parts->rows.size(); ++row) TndSetShown(parts->rows[row].object, false);
}

void CTridoraLaunchPromoViewPages::UpdateTimeBasedView(bool force) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_launch == nullptr || m_queues == nullptr) return;
  const TndTridoraPhasePtr phase = m_launch->GetCurrentPhase();
  int64_t previous = m_lastRemaining;
  int64_t remaining = 0;
  bool waiting = false;
  if (phase) {
    const int64_t now = TndGetServerTime();
    const int64_t start = ClampedBuyIn(phase->startingTime);
    waiting = start >= now;
    const int64_t target = waiting ? start : ClampedBuyIn(phase->endingTime);
    remaining = target > now ? target - now : 0;
    m_lastRemaining = remaining;
    const STndCountdown split = TndSplitCountdown(remaining, 100);
    const bool hours = split.hours > 0 || waiting;
    TndSetShown(parts->hourDigits, hours);
    // Hours past 99 do not fit two cells: the countdown stops at 99:59:59.
    const int64_t shownHours = std::min<int64_t>(split.hours, 99);
    const std::string text =
        TTndString<char>::Format("%02d%02d%02d", static_cast<int32_t>(shownHours),
                                 static_cast<int32_t>(shownHours < split.hours ? 59 : split.minutes),
                                 static_cast<int32_t>(shownHours < split.hours ? 59 : split.seconds))
            .c_str();
    const size_t first = hours ? 0 : 2;
    TndSetDigitCells(parts->digits, std::string_view(text).substr(first), first, false);
  }
  if (parts->timeBased != nullptr) parts->timeBased->SetTimer(kTimerIntervalMs, true);
  TndSetShown(parts->phaseInfo, phase != nullptr);
  if (!phase || !(force || remaining > previous) || parts->timerText == nullptr) return;
  SGame game;
  if (phase->active && Game(phase->sngId, game)) {
    parts->timerText->SetText(
        TTndString<char>::FormatIndexedArgs(Localized("tridoraPromo.text.timeBased.jackpotHitWithin").c_str(),
                                            Money(GuaranteedPrize(game.buyIn, phase->guaranteedMultiplier)).c_str(),
                                            Money(game.buyIn).c_str(), game.name.c_str()));
  } else if (!phase->active) {
    parts->timerText->SetText(Localized("tridoraPromo.text.timeBased.nextJackpot"));
  }
}

void CTridoraLaunchPromoViewPages::UpdateNonMonetaryView(bool timeBased) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_launch == nullptr) return;
  const TndTridoraPhasePtr record = timeBased ? m_launch->GetCurrentPhase() : m_launch->GetActiveRecord();
  const bool active = record && record->active;
  SGame game;
  if (active && Game(record->sngId, game)) {
    TndSetFieldText(parts->boostedPrizePool, Money(PrizePool(*record, game)));
    TndSetFieldText(parts->boostedStake, Money(game.buyIn));
    TndSetFieldText(parts->gameType, game.name);
  }
  TndSetShown(parts->nonMonetaryNotActive, !active);
  TndSetShown(parts->nonMonetaryActive, active);
  TndSetShown(parts->nonMonetary, true);
}

void CTridoraLaunchPromoViewPages::ApplyThemeProperties(uint32_t orientation) {
  SParts* parts = m_parts.Current();
  if (m_theme == nullptr || parts == nullptr) return;
  TTndString<char>& slot = m_appliedThemes[orientation == 2 ? 1 : 0];
  TTndString<char> active;
  const bool themed = m_theme->GetActiveThemeId(active) && !active.empty();
  const bool clearAfter = !themed && !slot.empty();
  if (themed) slot = active;
  CTndVariant* property = nullptr;
  if (!slot.empty() && m_theme->GetThemePropertyById(slot, "cpViewPageTridoraPromo", &property) &&
      property != nullptr) {
    const CTndVariant* objects = TndFindKey(*property, themed ? "objectsProperties" : "objectsPropertiesNoTheme");
    const CTndVariant* list =
        objects != nullptr ? TndFindKey(*objects, orientation == 2 ? "landscape" : "portrait") : nullptr;
    if (list != nullptr && list->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& entry : list->GetVector()) {
        const TTndString<char> id = entry ? TextOrEmpty(*entry, "id") : TTndString<char>();
        auto* object = id.empty() || m_stage == nullptr
                           ? nullptr
                           : dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder(id, parts->root));
        if (object != nullptr) object->LoadDefinition(*entry);
      }
    }
  }
  if (clearAfter) slot.clear();
}

void CTridoraLaunchPromoViewPages::SetOrientation(uint32_t) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return;
  ResetTouchItems();
  parts->root->SetFocused(false);
  parts->root->SetVisible(false);
  StopTimer();
}

void CTridoraLaunchPromoViewPages::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  BindStage(stage, orientation);
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  if (parts->scroll != nullptr) parts->scroll->ScrollTo(0);
  Refresh();
  ApplyThemeProperties(orientation);
  parts->root->SetFocused(true);
  parts->root->SetVisible(true);
}

int32_t CTridoraLaunchPromoViewPages::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return -1;
  if (sender != nullptr) {
    for (size_t i = 0; i < parts->rows.size(); ++i) {
      libvint::CDisplayObject* touch = parts->rows[i].touch;
      if (touch == nullptr || sender != touch) continue;
      if (id == kLeftButtonUp && i < m_rowGames.size()) {
        CTndVariant data;
        data.SetKey("selectGameId", m_rowGames[i]);
        TndPostPromotionThroughStage(m_stage, VRM_TNDPOKERLIB_TRIDORA_LAUNCH_SELECT_GAME, data);
        TndPostPromotionToEveryWindow(VRM_TNDPOKERLIB_SELECT_GAME, data);
        return 0;
      }
      if (id == kMouseEntered || id == kMouseLeave) {
        touch->SetColor(id == kMouseEntered ? m_colours.itemHover : m_colours.itemNormal);
        return 0;
      }
    }
    if (id == platform::kMsgTimer && sender == parts->timeBased && m_launch != nullptr && m_launch->IsTimeBased()) {
      const CTndStageLock lock(m_stage);
      UpdateTimeBasedView(false);
    }
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED && m_item != nullptr && !m_item->IsAvailable(nullptr)) {
    Show(false);
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED || id == libvint::VRM_LIBVINT_LANGUAGE_LOADED ||
      id == VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED || id == VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED) {
    const CTndStageLock lock(m_stage);
    Refresh();
  } else if (id == VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED || id == VRM_TNDPOKERLIB_GLOBAL_THEME_ASSETS_LOADED) {
    const CTndStageLock lock(m_stage);
    ApplyThemeProperties(static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
  }
  return -1;
}

bool CTridoraLaunchPromoViewPages::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  CTndVariant* themed = nullptr;
  if (m_theme != nullptr && m_theme->GetThemeProperty("cpViewBannerTextures", &themed) && themed != nullptr) {
    if (const CTndVariant* banners = TndFindKey(*themed, "tridoramoBanners")) {
      const char* key = m_launch != nullptr && m_launch->IsTimeBased() ? "timeBased"
                        : m_launch != nullptr && m_launch->IsMystery() ? "mystery"
                                                                       : "default";
      const CTndVariant* entry = TndFindKey(*banners, key);
      if (entry == nullptr) entry = TndFindKey(*banners, "default");
      if (entry != nullptr) out = *entry;
      return true;
    }
  }
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

}  // namespace tndpokerlib
