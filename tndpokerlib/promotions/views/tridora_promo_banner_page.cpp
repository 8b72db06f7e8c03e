#include "tndpokerlib/promotions/views/tridora_promo_banner_page.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/jackpot_prize_pool.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWmTimer = 275;
constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kLanguageLoaded = 4108;
// Hours show only from 100 minutes on.
constexpr int64_t kHoursFromMinutes = 100;
constexpr int64_t kMinuteCell = 2;

using TndRecord::MemberPointer;

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

TTndString<char> StringOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

std::vector<TndVariantPtr> ArrayOf(const CTndVariant* value) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR) return {};
  return value->GetVector();
}

bool BoolOf(const CTndVariant& record, const char* key, bool fallback) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr ? value->ToBool() : fallback;
}

TTndString<char> Localized(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  return texts != nullptr ? texts->GetText(id, true) : id;
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void SetTimer(libvint::CDisplayObject* object, int64_t intervalMs) {
  if (object != nullptr) object->SetTimer(static_cast<int32_t>(std::clamp<int64_t>(intervalMs, 0, INT32_MAX)), true);
}

void SetText(libvint::CTextField* field, const TTndString<char>& text) {
  if (field != nullptr) field->SetText(text);
}

// The cells "<page><infix>0", "<page><infix>1" ... under the root, up to the first missing one.
std::vector<CDigitalDigitCell*> DigitCells(libvint::IStage* stage, libvint::CDisplayObject* root,
                                           const TTndString<char>& page, const char* infix) {
  std::vector<CDigitalDigitCell*> cells;
  for (int32_t i = 0;; ++i) {
    libvint::IDisplayObject* found = stage->FindObjectByNameUnder(page + infix + std::to_string(i).c_str(), root);
    if (found == nullptr) break;
    cells.push_back(dynamic_cast<CDigitalDigitCell*>(found));
  }
  return cells;
}

// The number right-aligned and blank-padded to the cells; a number wider than the cells keeps its last digits.
std::string RightAligned(int64_t value, size_t cells) {
  std::string text = std::to_string(value);
  if (text.size() > cells) return text.substr(text.size() - cells);
  return std::string(cells - text.size(), ' ') + text;
}

std::string ZeroPadded(int64_t value, size_t cells) {
  std::string text = std::to_string(value);
  if (text.size() > cells) return text.substr(text.size() - cells);
  return std::string(cells - text.size(), '0') + text;
}

IPromotionProviderItemTridoraPromo* HubItem() {
  IPromotionsHelperService* hub = nullptr;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &hub);
  void* found = nullptr;
  if (hub == nullptr || !hub->QueryItemInterface(kTridoraPromoItemInterfaceId, false, &found)) return nullptr;
  return static_cast<IPromotionProviderItemTridoraPromo*>(found);
}

}  // namespace

CTridoraPromoBannerPage::CTridoraPromoBannerPage() : CTridoraPromoBannerPage(SContext{}) {}

CTridoraPromoBannerPage::CTridoraPromoBannerPage(SContext context) : m_context(std::move(context)) {
  if (m_context.queues == nullptr)
    m_context.queues = FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid);
  if (m_context.formatter == nullptr) m_context.formatter = TndGetCurrencyFormatter();
  if (m_context.theme == nullptr) TndQueryPokerService(kAppGlobalThemeServiceGuid, &m_context.theme);
  if (!m_context.monetary) {
    m_context.monetary = [] {
      IPromotionsHelperService* hub = nullptr;
      TndQueryPokerService(kPromotionsHelperServiceGuid, &hub);
      return hub == nullptr || hub->IsMonetary("");
    };
  }
}

CTridoraPromoBannerPage::~CTridoraPromoBannerPage() = default;

bool CTridoraPromoBannerPage::Monetary() const { return m_context.monetary(); }

bool CTridoraPromoBannerPage::ReadCreationData(const CTndVariant&) {
  const CTndVariant* configuration = MemberPointer(m_creationData, "configuration");
  if (configuration == nullptr || !ReadConfiguration(*configuration)) return false;
  if (m_context.item == nullptr) m_context.item = HubItem();
  return true;
}

bool CTridoraPromoBannerPage::ReadConfiguration(const CTndVariant& configuration) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return false;
  if (const CTndVariant* textures = MemberPointer(configuration, "backgroundTexture")) m_textures = ArrayOf(textures);
  m_hideWhenNotActive = BoolOf(configuration, "hideWhenNotActive", m_hideWhenNotActive);
  m_hidePanelWhenNotActive = BoolOf(configuration, "hidePanelWhenNotActive", m_hidePanelWhenNotActive);
  const CTndVariant* games = MemberPointer(configuration, "supportedGames");
  if (games == nullptr) return false;
  if (games->GetType() == CTndVariant::TYPE_MAP && !games->GetMap().empty()) {
    m_games.clear();
    for (const auto& [tag, entry] : games->GetMap()) {
      if (!entry) continue;
      SGame& game = m_games[TTndString<char>(tag.c_str())];
      game.buyInTextId = StringOf(MemberPointer(*entry, "langIdBuyInGameType"));
      const std::vector<TndVariantPtr> layouts = ArrayOf(MemberPointer(*entry, "objectsLayoutProps"));
      for (size_t i = 0; i < 2 && i < layouts.size(); ++i) game.layouts[i] = *layouts[i];
    }
  }
  m_activePhaseTextId = StringOf(MemberPointer(configuration, "landIdTimeBasedActivePromo"));
  m_idlePhaseTextId = StringOf(MemberPointer(configuration, "langIdTimeBasedIdlePromo"));
  return true;
}

void CTridoraPromoBannerPage::FindStageObjects(libvint::IStage* stage, STridoraPromoBannerStageObjects& o) {
  // The whole banner takes the click that selects the running game.
  o.root->SetTouchable(true);
  libvint::CDisplayObject* root = o.root.get();
  const auto find = [&](const char* suffix) { return FindPart(stage, o, suffix); };
  const auto text = [&](const char* suffix) { return FindPart<libvint::CTextField>(stage, o, suffix); };
  o.panel = find("Panel");
  o.image = FindPart<libvint::CImage>(stage, o, "ImageBackground");
  o.game = find("ActiveJPGameContainer");
  o.countdown = find("CountdownContainer");
  o.prizePool = text("TextPrizePoolValue");
  o.buyIn = text("TextBuyInValue");
  o.counterDigits = DigitCells(stage, root, m_pageName, "CounterDigit");
  o.timeUnits = text("TextTimeUnits");
  o.countdownDigits = DigitCells(stage, root, m_pageName, "CountdownDigit");
  o.timeBased = find("TimeBasedContainer");
  o.timeBasedInfo = text("TextTimeBasedInfo");
  o.timeBasedHours = find("TimeBasedContainerCountdownHours");
  o.timeBasedDigits = DigitCells(stage, root, m_pageName, "TimeBasedCounterDigit");
  o.nonMonetary = find("NonMonetaryContainer");
  o.boostedPrizePool = text("NonMonetaryBoostedPrizepool");
  o.boostedStake = text("NonMonetaryBoostedStake");
  o.gameType = text("NonMonetaryGameType");
}

bool CTridoraPromoBannerPage::IsActive() {
  IPromotionProviderItemTridoraPromo* item = m_context.item;
  if (item == nullptr || !item->IsAvailable(nullptr)) return false;
  return Monetary() ? item->HasActiveOrUpcomingRound() : item->GetActiveGameId() > 0;
}

TTndString<char> CTridoraPromoBannerPage::Money(int64_t cents) const {
  if (m_context.formatter == nullptr) return std::to_string(cents).c_str();
  return m_context.formatter->FormatAmount(cents, CTndPokerCurrencyFormatter::kStyleMoney, false, false);
}

bool CTridoraPromoBannerPage::ApplyGameType(const STridoraLaunchPromoJackpotHitData& record, SQueueFigures& figures) {
  if (m_context.queues == nullptr || record.sngId <= 0) return false;
  const TndSngQueueRecordPtr queue = m_context.queues->GetQueue(static_cast<uint32_t>(record.sngId));
  if (!queue) return false;
  const TndVariantVector tags = queue->GetTournamentTags();
  for (const TndVariantPtr& tag : tags) {
    if (tag && tag->GetType() == CTndVariant::TYPE_STRING && m_games.count(tag->GetStringRef()) != 0) {
      figures.tag = tag->GetStringRef();
      break;
    }
  }
  if (figures.tag.empty()) return false;
  figures.buyIn = static_cast<int64_t>(std::min<uint64_t>(queue->GetBuyIn(), std::numeric_limits<int64_t>::max()));
  const double queueMultiplier =
      queue->GetMaxMultiplier() == 0.0f ? 1000.0 : static_cast<double>(queue->GetMaxMultiplier());
  const double multiplier =
      record.guaranteedMultiplier != 0 ? static_cast<double>(record.guaranteedMultiplier) : queueMultiplier;
  figures.prizePool = TndJackpotPrizePool(figures.buyIn, multiplier);
  CTndVariant codes;
  codes.SetVector(tags);
  const auto& name = TndGetPromotionPageCreators().jackpotGameName;
  figures.name = name ? TTndString<char>(name(codes).c_str()) : TTndString<char>();
  if (figures.tag == m_appliedGameType || m_current == nullptr) return true;
  const CTndVariant& layouts = m_games[figures.tag].layouts[DeviceOrientation() == 2 ? 1 : 0];
  if (layouts.GetType() == CTndVariant::TYPE_MAP) {
    for (const auto& [name, definition] : layouts.GetMap()) {
      auto* object = dynamic_cast<libvint::CDisplayObject*>(
          m_stage->FindObjectByNameUnder(TTndString<char>(name.c_str()), m_current->root.get()));
      if (object != nullptr && definition) object->LoadDefinition(*definition);
    }
  }
  m_appliedGameType = figures.tag;
  return true;
}

void CTridoraPromoBannerPage::HideAllViews() {
  SetVisible(m_current->countdown, false);
  SetVisible(m_current->game, false);
  SetVisible(m_current->timeBased, false);
}

void CTridoraPromoBannerPage::UpdateView() {
  IPromotionProviderItemTridoraPromo* item = m_context.item;
  if (item == nullptr || m_current == nullptr) return;
  const bool timeBased = item->IsTimeBased();
  const TndTridoraPhasePtr record = timeBased ? item->GetCurrentPhase() : item->GetActiveRecord();
  if (record && !Monetary()) {
    HideAllViews();
    SQueueFigures figures;
    if (ApplyGameType(*record, figures)) {
      SetText(m_current->boostedPrizePool, Money(figures.prizePool));
      SetText(m_current->boostedStake, Money(figures.buyIn));
      SetText(m_current->gameType, figures.name);
      SetVisible(m_current->nonMonetary, true);
    }
    return;
  }
  SetVisible(m_current->nonMonetary, false);
  if (!record || record->sngId <= 0 || !item->IsGameAvailable(static_cast<uint32_t>(record->sngId))) {
    if (timeBased) {
      HideAllViews();
      SetTimer(m_current->timeBased, 0);
    } else {
      UpdateCountdown();
      SetVisible(m_current->countdown, item->GetNextRoundStart() != 0);
      SetVisible(m_current->game, false);
      SetVisible(m_current->timeBased, false);
    }
  } else {
    ShowGameView(*record, timeBased);
  }
  SetVisible(m_current->panel, IsActive() || !m_hidePanelWhenNotActive);
}

void CTridoraPromoBannerPage::ShowGameView(const STridoraLaunchPromoJackpotHitData& record, bool timeBased) {
  SQueueFigures figures;
  if (ApplyGameType(record, figures)) {
    if (timeBased) {
      const std::string pool = Money(figures.prizePool).c_str();
      const std::string stake = Money(figures.buyIn).c_str();
      const std::string name = figures.name.c_str();
      // Placeholders are filled in the translated text only; no format is ever built from it.
      const TTndString<char> info = record.active
                                        ? TTndString<char>::FormatIndexedArgs(Localized(m_activePhaseTextId).c_str(),
                                                                              pool.c_str(), stake.c_str(), name.c_str())
                                        : Localized(m_idlePhaseTextId);
      SetText(m_current->timeBasedInfo, info);
    } else {
      SetText(m_current->prizePool, Money(figures.prizePool));
      const std::string stake = Money(figures.buyIn).c_str();
      SetText(m_current->buyIn,
              TTndString<char>::FormatIndexedArgs(Localized(m_games[figures.tag].buyInTextId).c_str(), stake.c_str()));
    }
  }
  if (timeBased) {
    SetVisible(m_current->timeBased, true);
    SetTimer(m_current->timeBased, kPhaseTimerMs);
    UpdateTimeBasedCountdown();
    SetVisible(m_current->countdown, false);
    SetVisible(m_current->game, false);
    return;
  }
  const int64_t left =
      std::max<int64_t>(0, static_cast<int64_t>(record.maxRounds) - static_cast<int64_t>(record.tournamentsPlayed));
  TndSetDigitCells(m_current->counterDigits, RightAligned(left, m_current->counterDigits.size()), 0, false);
  SetVisible(m_current->game, true);
  SetVisible(m_current->countdown, false);
  SetTimer(m_current->countdown, 0);
  SetVisible(m_current->timeBased, false);
}

void CTridoraPromoBannerPage::UpdateCountdown() {
  if (m_context.item == nullptr || m_current == nullptr) return;
  // Server seconds from outside: reckoned wide, so a far start neither wraps nor goes negative.
  const int64_t secs = m_context.item->GetNextRoundStart() - TndGetServerTime();
  int64_t value = 0;
  bool seconds = false;
  if (secs >= 1 && secs <= 60) {
    value = secs;
    seconds = true;
    SetTimer(m_current->countdown, 1000);
  } else if (secs > 60) {
    value = secs / 60 + (secs % 60 != 0 ? 1 : 0);
    const int64_t toBoundary = secs % 60 == 0 ? 60 : secs % 60;
    SetTimer(m_current->countdown, toBoundary * 1000);
  }
  if (m_current->timeUnits != nullptr) m_current->timeUnits->SetLangIdText(seconds ? "units.seconds" : "units.minutes");
  TndSetDigitCells(m_current->countdownDigits, ZeroPadded(value, m_current->countdownDigits.size()), 0, false);
}

void CTridoraPromoBannerPage::UpdateTimeBasedCountdown() {
  IPromotionProviderItemTridoraPromo* item = m_context.item;
  if (item == nullptr || m_current == nullptr || !item->IsTimeBased()) return;
  const TndTridoraPhasePtr phase = item->GetCurrentPhase();
  if (!phase) return;
  const int64_t target = static_cast<int64_t>(
      std::min<uint64_t>(phase->active ? phase->endingTime : phase->startingTime, std::numeric_limits<int64_t>::max()));
  const int64_t now = TndGetServerTime();
  const STndCountdown split = TndSplitCountdown(target > now ? target - now : 0, kHoursFromMinutes);
  SetVisible(m_current->timeBasedHours, split.hours != 0);
  // Two digits a field: the hours are clamped to what the cells can show.
  char text[16];
  std::snprintf(text, sizeof(text), "%02d%02d%02d", static_cast<int>(std::min<int64_t>(split.hours, 99)),
                static_cast<int>(split.minutes), static_cast<int>(split.seconds));
  const size_t first = split.hours != 0 ? 0 : kMinuteCell;
  TndSetDigitCells(m_current->timeBasedDigits, std::string_view(text).substr(first), first, false);
}

void CTridoraPromoBannerPage::UpdateBackground() {
  if (m_current == nullptr || m_current->image == nullptr || m_textures.size() != 2) return;
  std::vector<TndVariantPtr> textures = m_textures;
  CTndVariant* themed = nullptr;
  if (m_context.theme != nullptr && m_context.theme->GetActiveThemeProperty("tridoraPromoBanners", &themed) &&
      themed != nullptr && ArrayOf(themed).size() == 2)
    textures = ArrayOf(themed);
  const size_t index = DeviceOrientation() == 2 ? 1 : 0;
  const CTndVariant& texture = *textures[index];
  const TTndString<char> id = StringOf(MemberPointer(texture, "id"));
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (id.empty() || assets == nullptr) return;
  if (std::shared_ptr<libvint::ITexture> found = assets->GetTexture(id)) {
    m_current->image->SetTexture(found);
    m_loader.reset();
    m_requestPending = false;
    return;
  }
  StartBackgroundLoad(texture);
}

void CTridoraPromoBannerPage::StartBackgroundLoad(const CTndVariant& texture) {
  // A server that keeps failing is asked again only at the next showing.
  if (m_requestPending || m_loads >= kMaxLoadsPerShowing) return;
  if (!m_loader) {
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetOwner(m_current->root.get(), m_stage);
  }
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR, true);
  list.PushBack(texture);
  m_loader->SetTextures(list);
  ++m_loads;
  m_requestPending = m_loader->Start();
}

bool CTridoraPromoBannerPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    m_loads = 0;
    BindStageObjects(m_stage, DeviceOrientation());
    m_appliedGameType.clear();
    if (!IsActive() && m_hideWhenNotActive) return false;
    UpdateBackground();
    UpdateView();
  } else if (m_current != nullptr) {
    SetTimer(m_current->timeBased, 0);
    SetTimer(m_current->countdown, 0);
  }
  if (m_current != nullptr) m_current->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTridoraPromoBannerPage::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_current == nullptr) return;
  SetTimer(m_current->countdown, 0);
  SetTimer(m_current->timeBased, 0);
  m_current->root->SetVisible(false);
}

void CTridoraPromoBannerPage::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  BindStageObjects(m_stage, orientation);
  m_appliedGameType.clear();
  UpdateBackground();
  UpdateView();
  if (m_current != nullptr) m_current->root->SetVisible(true);
}

int32_t CTridoraPromoBannerPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_current == nullptr) return -1;
  if (sender != nullptr) {
    if (id == kLeftButtonUp && sender == m_current->root.get()) {
      const TndTridoraPhasePtr record = m_context.item != nullptr ? m_context.item->GetActiveRecord() : nullptr;
      if (record)
        libvint::CBoss::GetInstance()->PostMessage(VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME, CTndVariant(record->sngId));
      return 0;
    }
    if (id == kWmTimer && sender == m_current->countdown) {
      const CTndStageLock lock(m_stage);
      UpdateCountdown();
      return 0;
    }
    if (id == kWmTimer && sender == m_current->timeBased) {
      const CTndStageLock lock(m_stage);
      UpdateTimeBasedCountdown();
      return 0;
    }
    if (id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY && m_loader && sender->GetStage() == m_stage) {
      m_requestPending = false;
      UpdateBackground();
      return 0;
    }
    return -1;
  }
  if ((id == libvint::VRM_LIBVINT_ASSETS_LOADED || id == libvint::VRM_LIBVINT_ASSETS_CANCELED) && m_loader &&
      data.IsNumber() && data.ToInt64() == m_loader->GetRequestId()) {
    m_requestPending = false;
    UpdateBackground();
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED) {
    if (!IsActive() && m_hideWhenNotActive) {
      Show(false);
    } else {
      const CTndStageLock lock(m_stage);
      UpdateView();
    }
  } else if (id == kLanguageLoaded) {
    const CTndStageLock lock(m_stage);
    UpdateView();
  } else if (id == VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED || id == VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED ||
             id == VRM_TNDPOKERLIB_GLOBAL_THEME_ASSETS_LOADED) {
    UpdateBackground();
  }
  return -1;
}

}  // namespace tndpokerlib
