#include "tndpokerlib/promotions/views/generic_promo_games_promo_view_pages.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/idevice.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipoker_promotion_games_manager.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr const char* kDefaultPrefix = "defGenericPromoGamesPromoViewPage";
constexpr const char* kDefaultInactiveLangId = "motivation.genericPromoGames.promoInactiveExplanation";
// Game-type numbers from 4 on name no kind of game the rows show.
constexpr int32_t kGameTypeCount = 4;

using TndRecord::TextOf;

// A number of the row order; anything else counts as 0.
int32_t IntOf(const CTndVariant& value) {
  int32_t number = 0;
  TndRecord::ReadNumber(&value, number);
  return number;
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  const TTndString<char> path = TextOf(TndFindKey(patterns, key));
  if (root == nullptr || path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path).get());
}

libvint::CTextField* TextAt(libvint::CDisplayObject* root, const CTndVariant& patterns, const char* key) {
  return dynamic_cast<libvint::CTextField*>(ChildAt(root, patterns, key));
}

libvint::CLangLocalizer* Localizer() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
}

void SetTextColour(libvint::CTextField* field, uint32_t colour) {
  if (field != nullptr) field->SetTextColor(colour);
}

TTndString<char> Fraction(int32_t value, int32_t total) { return TTndString<char>::Format("%d/%d", value, total); }

// Every game's page is made from the same definition, so its parts share
// their names with the other pages' on the stage: looked for under the
// page's own root only.
libvint::CDisplayObject* PagePart(libvint::IStage* stage, libvint::CDisplayObject* root, const TTndString<char>& name) {
  if (stage == nullptr || root == nullptr) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(name, root));
}

}  // namespace

CGenericPromoGamesPromoViewPages::CGenericPromoGamesPromoViewPages(ITndPokerAppDB* store,
                                                                   ITndPokerPromotionGamesManager* games)
    : m_refreshMessage(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED), m_store(store), m_games(games) {}

CGenericPromoGamesPromoViewPages::~CGenericPromoGamesPromoViewPages() = default;

bool CGenericPromoGamesPromoViewPages::Create(IPromotionProviderItem* item,
                                              const std::shared_ptr<libvint::IDisplayObject>& parent,
                                              const CTndVariant* params) {
  if (!parent || item == nullptr || params == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  m_item = item;
  item->GetId(m_gameId);
  ReadViewKeys();
  const CTndVariant* view = TndFindKey(item->GetCustomDefData(), "view");
  const CTndVariant* prefixValue = view != nullptr ? TndFindKey(*view, "containerDefPrefix") : nullptr;
  const TTndString<char> prefix = prefixValue != nullptr ? TextOf(prefixValue) : TTndString<char>(kDefaultPrefix);
  m_configuration = TndFindKey(*params, (prefix + "Configuration").c_str());
  if (m_configuration == nullptr) return false;
  if (const CTndVariant* colours = TndFindKey(*m_configuration, "colors")) {
    auto read = [&](const char* key, uint32_t& colour) {
      if (const CTndVariant* value = TndFindKey(*colours, key)) colour = TndReadColour(*value, colour);
    };
    read("dailyProgressActive", m_dailyActive);
    read("dailyProgressCompleted", m_dailyCompleted);
    read("progressItemActive", m_progressActive);
    read("progressItemInactive", m_progressInactive);
  }
  const CTndVariant* landscape = TndFindKey(*params, (prefix + "Landscape").c_str());
  const CTndVariant* portrait = TndFindKey(*params, (prefix + "Portrait").c_str());
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  if (landscape == nullptr || (!desktop && portrait == nullptr)) return false;
  m_definitions[1] = *landscape;
  if (portrait != nullptr) m_definitions[0] = *portrait;
  return TakeParent(item, parent, params);
}

void CGenericPromoGamesPromoViewPages::ReadViewKeys() {
  const CTndVariant* view = TndFindKey(m_item->GetCustomDefData(), "view");
  if (view == nullptr || view->GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* colours = TndFindKey(*view, "tierIconsColors")) {
    for (const TndVariantPtr& colour : TndRecord::Elements(*colours))
      m_tierColours.push_back(TndReadColour(*colour, 0xFFFFFFFF));
  }
  if (const CTndVariant* names = TndFindKey(*view, "tierIconsTexturesNames")) {
    for (const TndVariantPtr& name : TndRecord::Elements(*names)) m_tierTextures.push_back(TextOf(name.get()));
  }
  m_tierIcon = TextOf(TndFindKey(*view, "tierIcon"));
  m_langPrefix = TextOf(TndFindKey(*view, "prefixLangId"));
  if (const CTndVariant* order = TndFindKey(*view, "tierGameTypeRowOrder")) {
    for (const TndVariantPtr& entry : TndRecord::Elements(*order)) {
      if (entry->GetType() != CTndVariant::TYPE_VECTOR) {
        m_rowOrder.emplace_back(IntOf(*entry), 0);
        continue;
      }
      const TndVariantVector& pair = entry->GetVector();
      if (pair.empty()) continue;
      m_rowOrder.emplace_back(IntOf(*pair[0]), pair.size() > 1 ? IntOf(*pair[1]) : 0);
    }
  }
  m_dailyLangId = TextOf(TndFindKey(*view, "dailyProgressLangId"));
  m_showInactiveMessage = TndRecord::BoolMember(*view, "showInactivePhaseMessage", true);
  const CTndVariant* inactive = TndFindKey(*view, "inactivePhaseMessageLangId");
  m_inactiveLangId = inactive != nullptr ? TextOf(inactive) : TTndString<char>(kDefaultInactiveLangId);
}

const CTndVariant& CGenericPromoGamesPromoViewPages::PatternsFor(uint32_t orientation) const {
  const CTndVariant* patterns =
      m_configuration != nullptr ? TndFindKey(*m_configuration, "itemChildrenPatterns") : nullptr;
  if (patterns == nullptr) return TndEmptyVariant();
  const CTndVariant* specific = TndFindKey(*patterns, orientation == 2 ? "landscape" : "portrait");
  return specific != nullptr && specific->GetType() == CTndVariant::TYPE_MAP ? *specific : *patterns;
}

void CGenericPromoGamesPromoViewPages::BuildPage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_records.Bind(stage, [&](SPageRecord& record) {
    if (!m_pagePrefix.empty() && !m_rootMade) record.root = TndFindStageChild(stage, m_pagePrefix, "");
    if (record.root == nullptr) {
      const CTndVariant& definition = m_definitions[orientation == 2 ? 1 : 0];
      auto* parent = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_parentName));
      libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
      if (definition.GetType() != CTndVariant::TYPE_MAP || definition.Count() == 0 || parent == nullptr ||
          creator == nullptr) {
        return false;
      }
      const std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(definition);
      if (!root) return false;
      if (m_pagePrefix.empty()) m_pagePrefix = root->GetName();
      m_rootMade = true;
      root->SetVisible(false);
      parent->AddChild(root, true);
      record.root = root.get();
    }
    record.readMore = PagePart(stage, record.root, m_pagePrefix + "ReadMoreLayout");
    TTndString<char> linkId;
    if (m_item != nullptr) m_item->GetReadMoreLinkId(linkId);
    TndAttachReadMore(record.readMore, linkId);
    const CTndVariant& patterns = PatternsFor(orientation);
    for (int32_t tier = 0;; ++tier) {
      libvint::CDisplayObject* row =
          PagePart(stage, record.root, TTndString<char>::Format("%sItem%d", m_pagePrefix.c_str(), tier));
      if (row == nullptr) break;
      BuildRow(stage, record, tier, row, patterns);
    }
    record.infoMessage =
        dynamic_cast<libvint::CTextField*>(PagePart(stage, record.root, m_pagePrefix + "TextInfoMessage"));
    if (record.infoMessage != nullptr) {
      libvint::CLangLocalizer* texts = Localizer();
      const TTndString<char> active = m_langPrefix + ".activePhaseInfoMessage";
      if (texts != nullptr && texts->HasText(active)) {
        record.infoMessage->SetLangIdText(active);
      } else {
        record.infoMessage->SetVisible(false);
      }
    }
    record.expiry = dynamic_cast<libvint::CTextField*>(PagePart(stage, record.root, m_pagePrefix + "TextExpiredValue"));
    BuildPageExtras(stage, record);
    return true;
  });
  if (m_records.Current() != nullptr && m_records.Current()->root == nullptr) m_records.ForgetCurrent();
}

void CGenericPromoGamesPromoViewPages::BuildRow(libvint::IStage*, SPageRecord& record, int32_t tier,
                                                libvint::CDisplayObject* root, const CTndVariant& patterns) {
  STierRow row;
  row.root = root;
  const auto index = static_cast<size_t>(tier);
  row.icon = dynamic_cast<libvint::CImage*>(ChildAt(root, patterns, "icon"));
  if (row.icon != nullptr) {
    const TTndString<char>& own = index < m_tierTextures.size() ? m_tierTextures[index] : TTndString<char>();
    const TTndString<char>& texture = own.empty() ? m_tierIcon : own;
    if (!texture.empty()) row.icon->SetTextureByName(texture);
    if (index < m_tierColours.size()) row.icon->SetColor(m_tierColours[index]);
  }
  row.playButton = ChildAt(root, patterns, "button");
  row.tokens = TextAt(root, patterns, "textTokensCounter");
  row.tokensBubble = ChildAt(root, patterns, "iconTokensBubble");
  row.dailyGroup = ChildAt(root, patterns, "containerDailyLimit");
  row.dailyProgress = TextAt(row.dailyGroup, patterns, "textProgress");
  row.dailyInfo = TextAt(row.dailyGroup, patterns, "textInfo");
  if (row.dailyInfo != nullptr && !m_dailyLangId.empty()) row.dailyInfo->SetLangIdText(m_dailyLangId);
  libvint::CDisplayObject* progress = ChildAt(root, patterns, "containerProgress");
  for (int32_t i = 0; progress != nullptr && i < progress->GetNumChildren();) {
    if (static_cast<size_t>(i) >= m_rowOrder.size()) break;
    const auto [type, variant] = m_rowOrder[static_cast<size_t>(i)];
    if (type >= kGameTypeCount) {
      m_rowOrder.erase(m_rowOrder.begin() + i);
      continue;
    }
    SGameTypeRow gameType;
    gameType.type = type;
    gameType.variant = variant;
    gameType.row = dynamic_cast<libvint::CDisplayObject*>(progress->GetChildAt(i).get());
    gameType.progress = TextAt(gameType.row, patterns, "textProgress");
    gameType.info = TextAt(gameType.row, patterns, "textInfo");
    if (gameType.info != nullptr) {
      gameType.info->SetLangIdText(
          variant != 0 ? TTndString<char>::Format("%s.gameTableType%dVariant%d", m_langPrefix.c_str(), type, variant)
                       : TTndString<char>::Format("%s.gameTableType%d", m_langPrefix.c_str(), type));
    }
    TndSetShown(gameType.row, true);
    row.gameTypes.push_back(gameType);
    ++i;
  }
  record.rows.push_back(row);
}

void CGenericPromoGamesPromoViewPages::BuildPageExtras(libvint::IStage*, SPageRecord&) {}

bool CGenericPromoGamesPromoViewPages::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    if (m_gameData == nullptr) {
      auto* container = FindTable<ITndPokerDBPromoGamesContainerTable>(m_store, kPromoGamesContainerTableGuid);
      if (container != nullptr) container->GetGameTable(m_gameId, &m_gameData);
    }
    if (!CanShow()) return false;
    BuildPage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_records.Current() == nullptr) return false;
    Refresh();
  } else {
    OnHide();
  }
  if (SPageRecord* record = m_records.Current()) TndSetShown(record->root, show);
  m_shown = show;
  return true;
}

void CGenericPromoGamesPromoViewPages::SetOrientation(uint32_t) {
  if (m_shown && m_records.Current() != nullptr) TndSetShown(m_records.Current()->root, false);
}

void CGenericPromoGamesPromoViewPages::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  BuildPage(stage, orientation);
  if (m_records.Current() == nullptr) return;
  Refresh();
  TndSetShown(m_records.Current()->root, true);
}

bool CGenericPromoGamesPromoViewPages::HasEnded(int64_t ending) const { return ending < TndGetServerTime(); }

bool CGenericPromoGamesPromoViewPages::ShowEndTime(SPageRecord& record, int64_t ending, int64_t visible, bool active) {
  int64_t shown = ending;
  if (HasEnded(ending)) {
    if (record.infoMessage != nullptr) {
      record.infoMessage->SetLangIdText(m_inactiveLangId);
      record.infoMessage->SetVisible(m_showInactiveMessage);
    }
    if (!active) {
      TndSetShown(record.root, false);
      return false;
    }
    shown = visible;
  }
  TndSetFieldText(record.expiry, TndFormatPromotionEndTime(shown));
  return true;
}

void CGenericPromoGamesPromoViewPages::Refresh() {
  SPageRecord* record = m_records.Current();
  if (record == nullptr || m_gameData == nullptr) return;
  // The table's GetEndTime is the visible end; the campaign's own end is GetEndingTime.
  const auto visible = static_cast<int64_t>(std::min<uint64_t>(m_gameData->GetVisibleEndTime(), INT64_MAX));
  if (!ShowEndTime(*record, m_gameData->GetEndingTime(), visible, m_gameData->IsActive())) return;
  UpdateRows();
}

bool CGenericPromoGamesPromoViewPages::MayPlay() {
  if (m_item == nullptr || !m_item->RequiresOptIn()) return true;
  if (m_item->CanOptIn(TTndString<char>(), false)) return false;
  return m_item->IsOptInAllowed();
}

void CGenericPromoGamesPromoViewPages::ShowRow(STierRow& row, bool visible, int32_t tokens, bool mayPlay) {
  TndSetShown(row.root, visible);
  if (!visible) return;
  TndSetFieldText(row.tokens, TTndString<char>::Format("%d", tokens));
  if (row.playButton != nullptr) {
    row.playButton->SetEnabled(mayPlay);
    row.playButton->SetVisible(m_games != nullptr && m_games->IsGameRegistered(m_gameId));
  }
}

void CGenericPromoGamesPromoViewPages::UpdateRows() {
  SPageRecord* record = m_records.Current();
  if (record == nullptr || m_gameData == nullptr) return;
  const bool mayPlay = MayPlay();
  const bool ended = HasEnded(m_gameData->GetEndingTime());
  for (size_t i = 0; i < record->rows.size(); ++i) {
    STierRow& row = record->rows[i];
    const auto tier = static_cast<int32_t>(i);
    const int32_t tokens = m_gameData->GetTokensAvailable(tier);
    ShowRow(row, (!ended || tokens != 0) && m_gameData->HasTier(tier), tokens, mayPlay);
    if (!row.root->IsVisible()) continue;
    const SPromotionProgress daily = m_gameData->GetDailyProgress(tier);
    const bool dailyShown = daily.total != 0;
    TndSetShown(row.dailyGroup, dailyShown);
    const bool limitReached = daily.done == daily.total;
    if (dailyShown) {
      TndSetFieldText(row.dailyProgress, Fraction(daily.done, daily.total));
      const uint32_t colour = limitReached ? m_dailyCompleted : m_dailyActive;
      SetTextColour(row.dailyProgress, colour);
      SetTextColour(row.dailyInfo, colour);
    }
    for (SGameTypeRow& gameType : row.gameTypes) {
      const SPromotionProgress progress = m_gameData->GetGameTypeProgress({gameType.type, gameType.variant}, tier);
      const bool shown = dailyShown && progress.total != 0;
      TndSetShown(gameType.row, shown);
      if (!shown) continue;
      TndSetFieldText(gameType.progress, Fraction(progress.done, progress.total));
      const uint32_t colour = limitReached ? m_progressInactive : m_progressActive;
      SetTextColour(gameType.progress, colour);
      SetTextColour(gameType.info, colour);
    }
  }
}

void CGenericPromoGamesPromoViewPages::OnPlayButton(int32_t tier) {
  if (m_records.Current() == nullptr) return;
  CTndVariant data{TndVariantMap()};
  data.SetKey("promoGameId", m_gameId.c_str());
  CTndVariant game{TndVariantMap()};
  game.SetKey("tier", tier);
  data.SetKey("promoGameData", game);
  TndPostPromotionToEveryWindow(VRM_TNDPOKERLIB_OPEN_PROMO_GAME, data);
}

int32_t CGenericPromoGamesPromoViewPages::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    m_gameData = nullptr;
    return -1;
  }
  SPageRecord* record = m_records.Current();
  if (!m_shown || record == nullptr) return -1;
  if (sender != nullptr) {
    if (id != kClick) return -1;
    for (size_t i = 0; i < record->rows.size(); ++i) {
      if (!TndIsSender(sender, record->rows[i].playButton)) continue;
      OnPlayButton(static_cast<int32_t>(i));
      return 0;
    }
    return -1;
  }
  if (id == m_refreshMessage || id == VRM_TNDPOKERLIB_PROMOTIONS_UPDATED) {
    const CTndStageLock lock(m_stage);
    Refresh();
  }
  return -1;
}

bool CGenericPromoGamesPromoViewPages::GetBannerTextures(CTndVariant& out) {
  return TndCopyItemBannerTextures(m_item, "cpViewBannerTextures", out);
}

CTridora21PromoViewPage::CTridora21PromoViewPage(ITndPokerAppDB* store, ITndPokerPromotionGamesManager* games)
    : CGenericPromoGamesPromoViewPages(store, games) {
  m_refreshMessage = VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS;
}

bool CTridora21PromoViewPage::Create(IPromotionProviderItem* item,
                                     const std::shared_ptr<libvint::IDisplayObject>& parent,
                                     const CTndVariant* params) {
  if (!CGenericPromoGamesPromoViewPages::Create(item, parent, params)) return false;
  IPromotionProviderItemTridora21* wheel = nullptr;
  return item->QueryInterface(kTridora21ItemInterfaceId, reinterpret_cast<void**>(&wheel)) && wheel != nullptr;
}

bool CTridora21PromoViewPage::CanShow() {
  m_wheel = nullptr;
  if (m_item != nullptr) m_item->QueryInterface(kTridora21ItemInterfaceId, reinterpret_cast<void**>(&m_wheel));
  return m_wheel != nullptr;
}

void CTridora21PromoViewPage::BuildPageExtras(libvint::IStage* stage, SPageRecord& record) {
  record.dailyAttempts =
      dynamic_cast<libvint::CTextField*>(PagePart(stage, record.root, PagePrefix() + "TextDailyAttemptsValue"));
  record.dailyLimit =
      dynamic_cast<libvint::CTextField*>(PagePart(stage, record.root, PagePrefix() + "TextDailyAttemptsReachedLimit"));
}

void CTridora21PromoViewPage::Refresh() {
  SPageRecord* record = GetRecord();
  if (record == nullptr || m_wheel == nullptr) return;
  // The item's GetEndTime is the visible end; the campaign's own end is GetEndingTime.
  if (!ShowEndTime(*record, m_wheel->GetEndingTime(), m_wheel->GetVisibleEndTime(), m_item->IsAvailable(nullptr))) {
    return;
  }
  const bool today = m_wheel->CanPlayToday();
  if (record->dailyAttempts != nullptr) {
    const SPromotionProgress attempts = m_wheel->GetDailyAttempts();
    TndSetFieldText(record->dailyAttempts,
                    Fraction(std::min(TndClampToInt32(int64_t{attempts.done} + 1), attempts.total), attempts.total));
    record->dailyAttempts->SetVisible(today);
  }
  TndSetShown(record->dailyLimit, !today);
  UpdateRows();
}

void CTridora21PromoViewPage::UpdateRows() {
  SPageRecord* record = GetRecord();
  if (record == nullptr || m_wheel == nullptr) return;
  const bool mayPlay = MayPlay();
  const bool ended = HasEnded(m_wheel->GetEndingTime());
  for (size_t i = 0; i < record->rows.size(); ++i) {
    const auto tier = static_cast<int32_t>(i);
    const int32_t tokens = m_wheel->GetTierTokens(tier);
    ShowRow(record->rows[i], (!ended || tokens != 0) && m_wheel->IsTierUnlocked(tier), tokens, mayPlay);
  }
}

bool CTridora21PromoViewPage::GetBannerTextures(CTndVariant& out) {
  return TndCopyItemBannerTextures(m_item, "cpViewBannerDef", out);
}

}  // namespace tndpokerlib
