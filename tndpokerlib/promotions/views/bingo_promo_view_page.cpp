#include "tndpokerlib/promotions/views/bingo_promo_view_page.h"

#include <cctype>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_layout.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/ibingo_promo_view_history_list_data_provider.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kMouseEntered = 2304;
constexpr uint32_t kMouseLeave = 675;

TTndString<char> Localized(const TTndString<char>& id, bool idWhenMissing) {
  libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  if (texts == nullptr) return idWhenMissing ? id : TTndString<char>();
  return texts->GetText(id, idWhenMissing);
}

TTndString<char> TextAt(const CTndVariant* record, const char* key) {
  return record != nullptr ? TndRecord::TextOf(TndRecord::MemberPointer(*record, key)) : TTndString<char>();
}

libvint::CDisplayObject* At(libvint::CDisplayObject* from, const TTndString<char>& path) {
  if (from == nullptr || path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(from, path).get());
}

template <class T>
T* At(libvint::CDisplayObject* from, const CTndVariant* patterns, const char* key) {
  return dynamic_cast<T*>(At(from, TextAt(patterns, key)));
}

// The children of `container` in order, each taken at `path` inside it (the
// child itself for an empty path).
template <class T>
std::vector<T*> ChildrenAt(libvint::CDisplayObject* container, const TTndString<char>& path) {
  std::vector<T*> found;
  if (container == nullptr) return found;
  for (int32_t i = 0; i < container->GetNumChildren(); ++i) {
    auto* child = dynamic_cast<libvint::CDisplayObject*>(container->GetChildAt(i).get());
    found.push_back(dynamic_cast<T*>(path.empty() ? child : At(child, path)));
  }
  return found;
}

float ReadAlpha(const CTndVariant* value, float fallback) {
  if (value == nullptr) return fallback;
  switch (value->GetType()) {
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
    case CTndVariant::TYPE_UINT64:
      return value->ToFloat();
    default:
      return fallback;
  }
}

void ReadColour(const CTndVariant& config, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = TndFindKey(config, key)) colour = TndReadColour(*value, colour);
}

bool Has(uint32_t mask, size_t position) { return (mask & (1u << (position % 32))) != 0; }

}  // namespace

CBingoPromoViewPage::CBingoPromoViewPage(ITndPokerAppDB* store, ITndPokerTextureServices* textures,
                                         CTndPokerCurrencyFormatter* formatter)
    : m_store(store), m_textures(textures), m_formatter(formatter) {}

CBingoPromoViewPage::~CBingoPromoViewPage() {
  m_parts.Clear();
  m_layoutListener.reset();
  m_history.reset();
}

TTndString<char> CBingoPromoViewPage::CardTextureName(const TTndString<char>& deck, const TTndString<char>& code) {
  if (code.size() != 2) return {};
  const char rank = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
  const char suit = static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])));
  if (TTndString<char>("23456789tjqka").find(rank) == TTndString<char>::npos) return {};
  if (TTndString<char>("cdhs").find(suit) == TTndString<char>::npos) return {};
  return deck + "/card-" + TTndString<char>({rank, suit});
}

bool CBingoPromoViewPage::Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
                                 const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  const TTndString<char> configName = TextAt(&item->GetCustomDefData(), "pageConfigurationDefId");
  const CTndVariant* config = configName.empty() ? nullptr : TndFindKey(*params, configName.c_str());
  if (config == nullptr) return false;
  if (config->GetType() == CTndVariant::TYPE_MAP) {
    ReadColour(*config, "colorPrizeItemNormal", m_look.cellNormal);
    ReadColour(*config, "colorPrizeItemSelected", m_look.cellSelected);
    ReadColour(*config, "colorCardBackgroundNormal", m_look.cardNormal);
    ReadColour(*config, "colorCardBackgroundSelected", m_look.cardSelected);
    m_look.alphaNormal = ReadAlpha(TndFindKey(*config, "alphaValueCardNormal"), m_look.alphaNormal);
    m_look.alphaSelected = ReadAlpha(TndFindKey(*config, "alphaValueCardSelected"), m_look.alphaSelected);
    if (TndFindKey(*config, "langIdPrefix") != nullptr) m_prefix = TextAt(config, "langIdPrefix");
    if (const CTndVariant* mapping = TndFindKey(*config, "prizesMapping")) m_prizesMapping = *mapping;
    if (TndFindKey(*config, "pageContainerDefPrefix") != nullptr)
      m_pagePrefix = TextAt(config, "pageContainerDefPrefix");
    m_tierPrefix = TextAt(config, "tierItemDefPrefix");
    if (const CTndVariant* patterns = TndFindKey(*config, "childrenPatterns")) m_childrenPatterns = *patterns;
  }
  if (m_store == nullptr) m_store = TndGetPokerDataStore();
  if (m_textures == nullptr) TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
  if (m_formatter == nullptr) m_formatter = TndGetCurrencyFormatter();
  if (!TakeParent(item, parent, params)) return false;
  const CTndVariant* historyPrefix =
      config->GetType() == CTndVariant::TYPE_MAP ? TndFindKey(*config, "historyListDataProviderPrefix") : nullptr;
  const auto& makeHistory = TndGetPromotionDetailFactories().bingoHistoryListDataProvider;
  if (historyPrefix != nullptr && makeHistory) {
    m_history = makeHistory();
    if (m_history && !m_history->Init(this, *params, TextAt(config, "historyListDataProviderPrefix"))) {
      m_history.reset();
    }
  }
  return true;
}

void CBingoPromoViewPage::SelectItem(IPromotionProviderItem* item) {
  m_item = item;
  m_bingo = nullptr;
  void* bingo = nullptr;
  if (item != nullptr && item->QueryInterface(kBingoItemInterfaceId, &bingo)) {
    m_bingo = static_cast<IBingoPromotionProviderItem*>(bingo);
  }
}

void CBingoPromoViewPage::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) { return BindParts(stage, parts, orientation); });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

bool CBingoPromoViewPage::BindParts(libvint::IStage* stage, SParts& parts, uint32_t orientation) {
  if (!m_rootName.empty()) parts.root = TndFindStageChild(stage, m_rootName, "");
  if (parts.root == nullptr) {
    const std::shared_ptr<libvint::CDisplayObject> root =
        TndBuildPageRoot(stage, m_parentName, *m_params, m_pagePrefix, orientation);
    if (!root) return false;
    if (m_rootName.empty()) m_rootName = root->GetName();
    parts.root = root.get();
  }
  const bool landscape = orientation == 2;
  const CTndVariant* patterns = nullptr;
  if (m_childrenPatterns.GetType() == CTndVariant::TYPE_VECTOR && m_childrenPatterns.Count() > (landscape ? 1u : 0u)) {
    patterns = m_childrenPatterns.GetVector()[landscape ? 1 : 0].get();
  }
  if (patterns == nullptr || patterns->GetType() != CTndVariant::TYPE_MAP) return true;
  parts.scroll = At<libvint::CScrollLayout>(parts.root, patterns, "containerScroll");
  if (parts.scroll == nullptr && TndFindKey(*patterns, "containerScroll") == nullptr) {
    parts.scroll = dynamic_cast<libvint::CScrollLayout*>(parts.root);
  }
  parts.history = At<libvint::CDisplayObject>(parts.root, patterns, "containerHistory");
  parts.historyList = At<libvint::CListView>(parts.root, patterns, "listHistory");
  parts.historyButton = At<libvint::CDisplayObject>(parts.root, patterns, "buttonOpenHistory");
  parts.historyIndicator = At<libvint::CImage>(parts.root, patterns, "imageOpenedHistoryIndicator");
  parts.readMore = At<libvint::CDisplayObject>(parts.root, patterns, "containerReadMoreLayout");
  if (parts.readMore != nullptr) {
    if (auto listener = TndGetPokerManagerEventListener()) parts.readMore->AddEventListener(listener);
  }
  parts.endTime = At<libvint::CTextField>(parts.root, patterns, "textExpired");
  parts.tiersContainer = At<libvint::CDisplayObject>(parts.root, patterns, "tiersContainer");
  const CTndVariant* tierDefinition =
      TndFindKey(*m_params, (m_tierPrefix + (landscape ? "Landscape" : "Portrait")).c_str());
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (parts.tiersContainer == nullptr || m_bingo == nullptr || tierDefinition == nullptr || creator == nullptr) {
    return true;
  }
  const CTndVariant* tierPatterns = TndFindKey(*patterns, "tierChildrenPatterns");
  const CTndVariant noPatterns{};
  for (int32_t i = 0; i < m_bingo->GetTierCount(); ++i) {
    const std::shared_ptr<libvint::CDisplayObject> object = creator->CreateFromDefinition(*tierDefinition);
    if (!object) break;
    parts.tiersContainer->AddChild(object, true);
    STier tier;
    tier.object = object.get();
    BindTier(tier, tierPatterns != nullptr ? *tierPatterns : noPatterns);
    parts.tiers.push_back(std::move(tier));
  }
  return true;
}

void CBingoPromoViewPage::BindTier(STier& tier, const CTndVariant& patterns) {
  libvint::CDisplayObject* item = tier.object;
  tier.name = At<libvint::CTextField>(item, &patterns, "textTierName");
  tier.dailyCap = At<libvint::CTextField>(item, &patterns, "textDailyCapValue");
  tier.handsLeft = At<libvint::CTextField>(item, &patterns, "textHandsLeftValue");
  tier.cards = ChildrenAt<libvint::CImage>(At<libvint::CDisplayObject>(item, &patterns, "containerPokerCards"),
                                           TextAt(&patterns, "imagePokerCard"));
  tier.backgrounds = ChildrenAt<libvint::CDisplayObject>(
      At<libvint::CDisplayObject>(item, &patterns, "containerPokerCardsBackgrounds"),
      TextAt(&patterns, "objBackgroundPokerCard"));
  const TTndString<char> cellsPath = TextAt(&patterns, "containerPrizePatternHighlights");
  for (libvint::CDisplayObject* object : ChildrenAt<libvint::CDisplayObject>(
           At<libvint::CDisplayObject>(item, &patterns, "containerPrizePatterns"), "")) {
    SPattern pattern;
    pattern.object = object;
    pattern.cells = ChildrenAt<libvint::CDisplayObject>(At(object, cellsPath), "");
    pattern.prizeImage = At<libvint::CImage>(object, &patterns, "imagePrize");
    pattern.prizeValue = At<libvint::CTextField>(object, &patterns, "textPrizeValue");
    tier.patterns.push_back(std::move(pattern));
  }
  libvint::CDisplayObject* games = At<libvint::CDisplayObject>(item, &patterns, "containerEligibleGames");
  tier.games[0] = At<libvint::CTextField>(games, &patterns, "textEligibleGamesTridora");
  tier.games[1] = At<libvint::CTextField>(games, &patterns, "textEligibleGamesCashGames");
  tier.games[2] = At<libvint::CTextField>(games, &patterns, "textEligibleGamesMtt");
  tier.showGames = At<libvint::CDisplayObject>(games, &patterns, "buttonShowGames");
  tier.exhausted = At<libvint::CDisplayObject>(item, &patterns, "containerExpired");
}

bool CBingoPromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  m_selectedView = -1;
  m_selectedPattern = -1;
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    SParts* parts = m_parts.Current();
    if (parts == nullptr) return false;
    if (m_bingo != nullptr) m_bingo->RequestHistory();
    AttachHistory(static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    Refresh();
    UpdateHistory();
  } else if (SParts* parts = m_parts.Current(); parts != nullptr && parts->historyList != nullptr) {
    parts->historyList->SetDataProvider(nullptr);
  }
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
  m_shown = show;
  return true;
}

void CBingoPromoViewPage::AttachHistory(uint32_t orientation) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || parts->historyList == nullptr || !m_history) return;
  m_history->UpdateTierNames();
  m_history->SetOrientation(orientation);
  parts->historyList->SetDataProvider(m_history);
}

void CBingoPromoViewPage::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_bingo == nullptr) return;
  const int32_t count = m_bingo->GetTierCount();
  const size_t views = parts->tiers.size();
  for (size_t i = 0; i < views; ++i) {
    if (static_cast<int64_t>(i) >= count) {
      TndSetShown(parts->tiers[i].object, false);
      continue;
    }
    RefreshTier(parts->tiers[i], static_cast<int32_t>(i), count - 1 - static_cast<int32_t>(i));
  }
  TndSetFieldText(parts->endTime, TndFormatPromotionEndTime(m_item != nullptr ? m_item->GetEndTime() : 0));
}

void CBingoPromoViewPage::RefreshTier(STier& view, int32_t index, int32_t tier) {
  TndSetFieldText(view.name, Localized(TTndString<char>::Format("%s.tiername%d", m_prefix.c_str(), tier), false));
  TndSetFieldText(view.handsLeft, TTndString<char>::Format("%d", m_bingo->GetTierRemainingHands(tier)));
  const SBingoPromoActiveBoard board = m_bingo->GetTierActiveBoardAndDailyCap(tier);
  TndSetFieldText(view.dailyCap, board.dailyCap >= 1
                                     ? TTndString<char>::Format("%d/%d", board.activeBoard, board.dailyCap)
                                     : TTndString<char>());
  TndSetShown(view.exhausted, m_bingo->IsTierExhausted(tier));
  UpdateTierCards(index, index == m_selectedView ? m_selectedPattern : -1);
  const int32_t patterns = m_bingo->GetTierPatternCount(tier);
  for (size_t k = 0; k < view.patterns.size(); ++k) {
    if (static_cast<int64_t>(k) < patterns) {
      RefreshPattern(view.patterns[k], tier, static_cast<int32_t>(k));
    } else {
      TndSetShown(view.patterns[k].object, false);
    }
  }
  static const char* const kGames[3] = {"%s.eligibleGamesTridora%d", "%s.eligibleGamesCashGame%d",
                                        "%s.eligibleGamesMtt%d"};
  for (int g = 0; g < 3; ++g) {
    TndSetFieldText(view.games[g], Localized(TTndString<char>::Format(kGames[g], m_prefix.c_str(), tier), true));
  }
  TndSetShown(view.object, true);
}

void CBingoPromoViewPage::RefreshPattern(SPattern& view, int32_t tier, int32_t pattern) {
  const uint32_t mask = static_cast<uint32_t>(m_bingo->GetTierPatternNumber(tier, pattern));
  for (size_t j = 0; j < view.cells.size(); ++j) {
    if (view.cells[j] != nullptr) view.cells[j]->SetColor(Has(mask, j) ? m_look.cellSelected : m_look.cellNormal);
  }
  SBingoPromoPrize prize;
  if (m_bingo->GetTierPatternPrizeCount(tier, pattern) > 0 && m_bingo->GetTierPatternPrize(tier, pattern, 0, prize)) {
    const CTndVariant* entry = TndFindKey(m_prizesMapping, TTndString<char>::Format("%d", prize.type).c_str());
    const CTndVariant* texture = entry != nullptr ? TndFindKey(*entry, "texture") : nullptr;
    if (view.prizeImage != nullptr) {
      if (texture != nullptr && texture->GetType() == CTndVariant::TYPE_STRING) {
        const bool named = !texture->GetStringRef().empty();
        if (named) view.prizeImage->SetTextureByName(texture->GetStringRef());
        view.prizeImage->SetVisible(named);
      } else {
        view.prizeImage->SetVisible(texture != nullptr && texture->ToBool());
      }
    }
    const CTndVariant* formatValue = entry != nullptr ? TndFindKey(*entry, "formatAmount") : nullptr;
    const int32_t format =
        formatValue != nullptr ? static_cast<int32_t>(TndReadUInt32(*formatValue, static_cast<uint32_t>(-1))) : -1;
    const TTndString<char> value = format < 0 || m_formatter == nullptr
                                       ? TTndString<char>::Format("%lld", static_cast<long long>(prize.value))
                                       : m_formatter->FormatMoney(prize.value, format);
    TndSetFieldText(view.prizeValue, value);
    TndSetShown(view.prizeValue, true);
  } else {
    TndSetShown(view.prizeImage, false);
    TndSetShown(view.prizeValue, false);
  }
  TndSetShown(view.object, true);
}

void CBingoPromoViewPage::UpdateTierCards(int32_t index, int32_t pattern) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_bingo == nullptr || index < 0 || static_cast<size_t>(index) >= parts->tiers.size()) return;
  STier& view = parts->tiers[index];
  const int32_t tier = static_cast<int32_t>(parts->tiers.size()) - 1 - index;
  std::vector<TTndString<char>> board;
  // A board that does not fit the images leaves them as they were.
  if (!m_bingo->GetTierBoard(tier, board) || board.size() != view.cards.size()) return;
  const uint32_t collected = static_cast<uint32_t>(m_bingo->GetTierCollectedCards(tier));
  const uint32_t mask = pattern >= 0 && pattern < m_bingo->GetTierPatternCount(tier)
                            ? static_cast<uint32_t>(m_bingo->GetTierPatternNumber(tier, pattern))
                            : 0u;
  const TTndString<char> deck = m_textures != nullptr ? m_textures->GetCardDeckId() : TTndString<char>();
  for (size_t j = 0; j < board.size(); ++j) {
    const bool shown = pattern < 0 || Has(mask, j);
    const bool isCollected = Has(collected, j);
    if (libvint::CImage* card = view.cards[j]) {
      if (shown) {
        const TTndString<char> name = CardTextureName(deck, board[j]);
        const bool drawn = !name.empty() && card->SetTextureByName(name);
        card->SetAlpha(isCollected ? m_look.alphaSelected : m_look.alphaNormal);
        card->SetVisible(drawn);
      } else {
        card->SetVisible(false);
      }
    }
    if (j < view.backgrounds.size() && view.backgrounds[j] != nullptr) {
      view.backgrounds[j]->SetVisible(true);
      view.backgrounds[j]->SetColor(isCollected && shown ? m_look.cardSelected : m_look.cardNormal);
    }
  }
}

void CBingoPromoViewPage::UpdateHistory() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_bingo == nullptr || parts->history == nullptr) return;
  const bool any = m_bingo->GetHistoryCount() > 0;
  if (any) {
    const bool open = parts->historyButton == nullptr || parts->historyButton->IsSelected();
    if (parts->historyIndicator != nullptr) parts->historyIndicator->SetFlipTextureV(open);
    TndSetShown(parts->historyList, open);
  }
  TndSetShown(parts->history, any);
}

void CBingoPromoViewPage::ToggleHistory() {
  SParts* parts = m_parts.Current();
  const CTndStageLock lock(m_stage);
  if (parts->historyButton != nullptr) parts->historyButton->SetSelected(!parts->historyButton->IsSelected());
  UpdateHistory();
  const bool opened = parts->historyButton == nullptr || parts->historyButton->IsSelected();
  if (parts->history == nullptr || !parts->history->IsVisible() || parts->scroll == nullptr || !opened) return;
  auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
  if (stageObject == nullptr) return;
  std::weak_ptr<int> alive = m_alive;
  m_layoutListener = libvint::CEventListener::Create("stagelayoutrecalculated", [this, alive](libvint::IEvent*) {
    if (alive.lock()) ScrollToHistory();
  });
  stageObject->AddEventListener(m_layoutListener);
}

void CBingoPromoViewPage::ScrollToHistory() {
  // Once: the stage holds listeners weakly, so dropping it ends the listening.
  m_layoutListener.reset();
  SParts* parts = m_parts.Current();
  if (parts == nullptr || parts->historyList == nullptr || parts->scroll == nullptr) return;
  const CTndStageLock lock(m_stage);
  const libvint::CDisplayObject* row =
      parts->historyList->GetNumChildren() > 0
          ? dynamic_cast<libvint::CDisplayObject*>(parts->historyList->GetChildAt(0).get())
          : nullptr;
  parts->scroll->ScrollTo(parts->scroll->GetScrollY() + (row != nullptr ? row->GetHeight() : 0));
}

void CBingoPromoViewPage::ShowGames(int32_t index) {
  SParts* parts = m_parts.Current();
  const int32_t tier = static_cast<int32_t>(parts->tiers.size()) - 1 - index;
  const int32_t jackpot = m_bingo->GetTierFirstJackpotSng(tier);
  if (jackpot != 0) {
    CTndVariant data;
    data.SetKey("selectGameId", static_cast<uint32_t>(jackpot));
    TndPostPromotionToEveryWindow(VRM_TNDPOKERLIB_SELECT_GAME, data);
    return;
  }
  const int32_t cash = m_bingo->GetTierFirstCashGame(tier);
  if (cash != 0) {
    auto* games = FindTable<ITndPokerDBCashGamesTable>(m_store, kCashGamesTableGuid);
    __SCashGameDBTableRecord__ game;
    if (games == nullptr || !games->GetCashGame(static_cast<uint32_t>(cash), game)) return;
    const uint32_t id =
        game.variant == "lumora" ? VRM_TNDPOKERLIB_SELECT_LUMORA_GAME : VRM_TNDPOKERLIB_SELECT_CASH_GAME;
    CTndVariant data;
    data.SetKey("selectGameId", static_cast<uint32_t>(cash));
    TndPostPromotionToEveryWindow(id, data);
    return;
  }
  TTndString<char> tag;
  if (!m_bingo->GetTierFirstTournamentTag(tier, tag) || tag.empty()) return;
  CTndVariant tags;
  tags.PushBack(tag.c_str());
  CTndVariant filter;
  filter.SetKey("tags", tags);
  CTndVariant data;
  data.SetKey("externalFilterSetupData", filter);
  TndPostPromotionToEveryWindow(VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED, data);
}

void CBingoPromoViewPage::SetOrientation(uint32_t) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return;
  m_historyOpen = parts->historyButton != nullptr && parts->historyButton->IsSelected();
  if (parts->historyList != nullptr) parts->historyList->SetDataProvider(nullptr);
  TndSetShown(parts->root, false);
}

void CBingoPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  BindStage(stage, orientation);
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  Refresh();
  if (parts->historyButton != nullptr) parts->historyButton->SetSelected(m_historyOpen);
  UpdateHistory();
  if (parts->historyList != nullptr && m_history) {
    m_history->SetOrientation(orientation);
    parts->historyList->SetDataProvider(m_history);
  }
  TndSetShown(parts->root, true);
}

int32_t CBingoPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return -1;
  if (sender == nullptr) {
    if (id != VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED && id != VRM_TNDPOKERLIB_CARD_DECK_CHANGED &&
        id != libvint::VRM_LIBVINT_LANGUAGE_LOADED && id != VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED) {
      return -1;
    }
    const CTndStageLock lock(m_stage);
    if (id == VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED) {
      UpdateHistory();
    } else {
      Refresh();
    }
    if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && m_history) m_history->UpdateTierNames();
    // The history rows show the same boards, prizes and deck.
    if (m_history) m_history->NotifyDataSetChanged();
    return -1;
  }
  if (m_bingo == nullptr) return -1;
  if (id == kLeftButtonUp && sender == parts->historyButton && sender != nullptr) {
    ToggleHistory();
    return 0;
  }
  for (size_t r = 0; r < parts->tiers.size(); ++r) {
    STier& tier = parts->tiers[r];
    if (id == kLeftButtonUp && tier.showGames != nullptr && sender == tier.showGames) {
      ShowGames(static_cast<int32_t>(r));
      return 0;
    }
    for (size_t k = 0; k < tier.patterns.size(); ++k) {
      if (tier.patterns[k].object == nullptr || sender != tier.patterns[k].object) continue;
      if (id == kMouseEntered && m_selectedPattern < 0) {
        const CTndStageLock lock(m_stage);
        m_selectedView = static_cast<int32_t>(r);
        m_selectedPattern = static_cast<int32_t>(k);
        UpdateTierCards(m_selectedView, m_selectedPattern);
        return 0;
      }
      if (id == kMouseLeave && m_selectedPattern >= 0) {
        const CTndStageLock lock(m_stage);
        const int32_t view = m_selectedView;
        m_selectedView = -1;
        m_selectedPattern = -1;
        UpdateTierCards(view, -1);
        return 0;
      }
    }
  }
  return -1;
}

bool CBingoPromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

}  // namespace tndpokerlib
