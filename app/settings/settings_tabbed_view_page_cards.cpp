#include "app/settings/settings_tabbed_view_page_cards.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/lobby/lobby_messages.h"
#include "app/settings/settings_tabbed_view_page_cards_backs_list_data_provider.h"
#include "app/settings/settings_tabbed_view_page_cards_decks_list_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"

namespace {

using libvint::CDisplayObject;
using libvint::CListView;
using Page = CSettingsTabbedViewPageCards;

constexpr int32_t kPassed = -1;
constexpr int32_t kLandscape = 2;
constexpr int32_t kDefaultRabbitHunt = 2;
constexpr const char* kRabbitHuntKey = "rabbitHuntFeature";

template <class T = CDisplayObject>
std::shared_ptr<T> Named(libvint::IStage& stage, const TTndString<char>& name) {
  return std::dynamic_pointer_cast<T>(stage.FindObjectByNameShared(name));
}

void SetShown(const std::shared_ptr<CDisplayObject>& object, bool shown) {
  if (object) object->SetVisible(shown);
}

tndpokerlib::ITndPokerTextureServices* ContainerTextures() {
  tndpokerlib::ITndPokerTextureServices* textures = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerTextureServicesGuid, &textures);
  return textures;
}

// Whether the part from the last hyphen is "-fr", in any case.
bool IsFrenchDeck(const TTndString<char>& id) {
  const size_t hyphen = id.rfind('-');
  if (hyphen == TTndString<char>::npos) return false;
  std::string suffix(id.c_str() + hyphen, id.size() - hyphen);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
  return suffix == "-fr";
}

template <class TProvider>
void Attach(const std::shared_ptr<CListView>& list, const std::shared_ptr<TProvider>& provider) {
  if (list) list->SetDataProvider(provider);
}

}  // namespace

Page::CSettingsTabbedViewPageCards() : m_textures(ContainerTextures()) {}

Page::CSettingsTabbedViewPageCards(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                                   tndpokerlib::ITndCommonDBUserSettingsTable* localSettings,
                                   tndpokerlib::ITndPokerTextureServices* textures)
    : CSettingsTabbedViewPageBase(userSettings, localSettings), m_textures(textures) {}

// The list views outlive the page in the display tree: they must not keep
// asking providers whose page is gone. A table's page goes after its window
// destroyed the stage: then nothing draws the lists, and there is no lock
// to take.
Page::~CSettingsTabbedViewPageCards() {
  const tndpokerlib::CTndSharedStageLock lock(StageReference());
  DetachProviders();
}

bool Page::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) {
  if (!CSettingsTabbedViewPageBase::Create(parent, definitions)) return false;
  m_backs = std::make_shared<CSettingsTabbedViewPageCardsBacksListDataProvider>();
  if (!m_backs->LoadRowDefinitions(definitions, "defSettingsPopupCardBacksDataProviderRow")) m_backs.reset();
  m_decks = std::make_shared<CSettingsTabbedViewPageCardsDecksListDataProvider>();
  if (!m_decks->LoadRowDefinitions(definitions, "defSettingsPopupCardDecksDataProviderRow")) m_decks.reset();
  CTndVariant disabled;
  tndpokerlib::ITndCommonDBAppConfigTable* configuration = tndpokerlib::TndGetAppConfigTable();
  m_rabbitHuntDisabled =
      configuration != nullptr && configuration->GetValue("disableRabbitHuntFeature", disabled) && disabled.ToBool();
  return true;
}

std::unique_ptr<CSettingsTabbedViewPageBase::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet() {
  return std::make_unique<__SCardDecksPageDisplayObjectsSet__>();
}

Page::__SCardDecksPageDisplayObjectsSet__* Page::Set() {
  return static_cast<__SCardDecksPageDisplayObjectsSet__*>(CurrentSet());
}

void Page::FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& base) {
  auto& set = static_cast<__SCardDecksPageDisplayObjectsSet__&>(base);
  set.decksContainer = Named(*stage, "settingsPopupCardsPageContainerCardDecks");
  set.decksList = Named<CListView>(*stage, "settingsPopupCardsPageCardDecksListView");
  set.backsContainer = Named(*stage, "settingsPopupCardsPageContainerCardBacks");
  set.backsList = Named<CListView>(*stage, "settingsPopupCardsPageCardBacksListView");
  set.frenchContainer = Named(*stage, "settingsPopupCardsPageContainerFrenchDeck");
  set.frenchToggle = Named(*stage, "settingsPopupCardsPageToggleFrenchDeck");
  set.rabbitHuntContainer = Named(*stage, "settingsPopupCardsPageRabbitHuntFeatureMainContainer");
  for (int32_t i = 0; i < 3; ++i) {
    char name[128];
    std::snprintf(name, sizeof(name), "settingsPopupCardsPageRabbitHuntFeatureOptionContainer%d", i);
    auto option = Named(*stage, name);
    if (!option) break;
    set.rabbitHuntOptions.push_back(std::move(option));
    std::snprintf(name, sizeof(name), "settingsPopupCardsPageRadioButtonRabbitHuntFeature%d", i);
    set.rabbitHuntRadios.push_back(Named(*stage, name));
  }
  SetShown(set.rabbitHuntContainer, !m_rabbitHuntDisabled);
}

void Page::RefreshCardBacks() {
  __SCardDecksPageDisplayObjectsSet__* set = Set();
  std::vector<tndpokerlib::STndCardBack> backs;
  if (!m_backs || m_textures == nullptr || set == nullptr || !m_textures->GetCardBacks(backs)) return;
  if (backs.size() < 2) {
    SetShown(set->backsContainer, false);
    return;
  }
  std::vector<CSettingsTabbedViewPageCardsGridDataProvider::SItem> items;
  for (const tndpokerlib::STndCardBack& back : backs) items.push_back({back.id, back.thumbnail});
  m_backs->SetItems(std::move(items));
  // With none stored the deck shows its first back: that one is marked.
  const TTndString<char>& current = m_textures->GetCardBackId();
  m_backs->SetSelectedId(current.empty() ? backs.front().id : current);
  SetShown(set->backsContainer, true);
}

void Page::RefreshCardDecks() {
  __SCardDecksPageDisplayObjectsSet__* set = Set();
  if (!m_decks || m_textures == nullptr || set == nullptr) return;
  const TTndString<char> current = m_textures->GetCardDeckId();
  if (set->frenchToggle) set->frenchToggle->SetSelected(IsFrenchDeck(current));
  std::vector<TTndString<char>> ids;
  m_textures->GetCardDecks(set->frenchToggle && set->frenchToggle->IsSelected() ? "fr" : "", ids);
  if (ids.size() < 2) {
    SetShown(set->decksContainer, false);
    return;
  }
  std::vector<CSettingsTabbedViewPageCardsGridDataProvider::SItem> items;
  for (const TTndString<char>& id : ids) items.push_back({id, ""});
  m_decks->SetItems(std::move(items));
  m_decks->SetSelectedId(current);
  SetShown(set->decksContainer, true);
}

void Page::SetDeckLoading(bool loading) {
  __SCardDecksPageDisplayObjectsSet__* set = Set();
  if (set == nullptr) return;
  if (set->decksList) set->decksList->SetEnabled(!loading);
  if (set->backsList) set->backsList->SetEnabled(!loading);
  if (set->frenchToggle) set->frenchToggle->SetTouchable(!loading);
  if (m_decks)
    m_decks->SetSelectedId(loading || m_textures == nullptr ? TTndString<char>() : m_textures->GetCardDeckId());
}

void Page::SelectRabbitHuntOption(int32_t option) {
  if (option == m_rabbitHuntOption && !IsResizing()) return;
  const bool write = m_rabbitHuntOption != -1 && IsShown() && !IsResizing() && option != m_rabbitHuntOption;
  m_rabbitHuntOption = option;
  if (__SCardDecksPageDisplayObjectsSet__* set = Set()) {
    for (size_t i = 0; i < set->rabbitHuntRadios.size(); ++i) {
      if (set->rabbitHuntRadios[i]) set->rabbitHuntRadios[i]->SetSelected(static_cast<int32_t>(i) == option);
    }
  }
  if (write && UserSettings() != nullptr) UserSettings()->SetValue(kRabbitHuntKey, CTndVariant(option));
}

void Page::RefreshFromSettings() {
  CSettingsTabbedViewPageBase::RefreshFromSettings();
  CTndVariant stored;
  const bool found = UserSettings() != nullptr && UserSettings()->GetValue(kRabbitHuntKey, stored);
  SelectRabbitHuntOption(found ? stored.ToInt32() : kDefaultRabbitHunt);
}

void Page::PrepareShow() {
  __SCardDecksPageDisplayObjectsSet__* set = Set();
  if (set == nullptr) return;
  const bool loading = m_textures != nullptr && m_textures->IsCardDeckLoading();
  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  if (m_backs && set->backsList) {
    if (!loading) RefreshCardBacks();
    if (!m_backs->SetOrientation(orientation)) m_backs->NotifyDataSetChanged();
    Attach(set->backsList, m_backs);
  }
  if (m_decks && set->decksList) {
    if (!loading) RefreshCardDecks();
    if (!m_decks->SetOrientation(orientation)) m_decks->NotifyDataSetChanged();
    Attach(set->decksList, m_decks);
  }
  tndpokerlib::ITndPokerTokenData* session = tndpokerlib::TndGetSessionDataTable();
  SetShown(set->frenchContainer, session != nullptr && session->GetJurisdiction() == "FR");
  SetDeckLoading(loading);
}

void Page::DetachProviders() {
  __SCardDecksPageDisplayObjectsSet__* set = Set();
  if (set == nullptr) return;
  if (set->decksList) set->decksList->SetDataProvider(nullptr);
  if (set->backsList) set->backsList->SetDataProvider(nullptr);
}

void Page::OnHide() { DetachProviders(); }

void Page::SetOrientation(int32_t orientation, int32_t extra) {
  if (Stage() != nullptr) {
    const tndpokerlib::CTndStageLock lock(Stage());
    DetachProviders();
  }
  CSettingsTabbedViewPageBase::SetOrientation(orientation, extra);
}

void Page::WriteChangedAt() {
  if (UserSettings() == nullptr) return;
  CTndVariant now;
  now.SetUInt64(static_cast<uint64_t>(std::max<int64_t>(0, tndpokerlib::TndGetServerTime())));
  UserSettings()->SetValue("userCardsDeckChangedAt", now);
}

bool Page::OnClick(libvint::IDisplayObject* sender) {
  __SCardDecksPageDisplayObjectsSet__& set = *Set();
  for (size_t i = 0; i < set.rabbitHuntOptions.size(); ++i) {
    if (set.rabbitHuntOptions[i].get() != sender && set.rabbitHuntRadios[i].get() != sender) continue;
    SelectRabbitHuntOption(static_cast<int32_t>(i));
    return true;
  }
  return false;
}

void Page::OnGridClicked(bool decks, const CTndVariant& data) {
  __SCardDecksPageDisplayObjectsSet__& set = *Set();
  const std::shared_ptr<CListView>& list = decks ? set.decksList : set.backsList;
  CSettingsTabbedViewPageCardsGridDataProvider* provider =
      decks ? static_cast<CSettingsTabbedViewPageCardsGridDataProvider*>(m_decks.get()) : m_backs.get();
  if (!list->IsEnabled() || provider == nullptr || m_textures == nullptr) return;
  const tndpokerlib::CTndStageLock lock(Stage());
  const std::shared_ptr<CDisplayObject> row = list->GetSelectedItemView();
  const CTndVariant* selection = TndRecord::MemberPointer(data, "selection");
  const int32_t rowIndex = selection == nullptr ? -1 : (selection->IsNumber() ? selection->ToInt32() : 0);
  if (!row || rowIndex < 0) return;
  const int32_t x = TndRecord::Int32Member(data, "x");
  libvint::SRect bounds;
  list->GetBounds(nullptr, bounds);
  const int32_t cells = row->GetNumChildren();
  for (int32_t i = 0; i < cells; ++i) {
    auto cell = std::dynamic_pointer_cast<CDisplayObject>(row->GetChildAt(i));
    if (!cell || x < bounds.left + cell->GetX() || x > bounds.left + cell->GetX() + cell->GetWidth()) continue;
    TTndString<char> id;
    if (!provider->GetItemIdAt(rowIndex * cells + i, id)) return;
    if (decks) {
      if (id == m_textures->GetCardDeckId()) return;
      const int32_t answer = m_textures->SelectCardDeck(id);
      if (answer != 0 && answer != 2) return;
      SetDeckLoading(true);
      WriteChangedAt();
      return;
    }
    if (id == m_textures->GetCardBackId() || m_textures->SelectCardBack(id) < 0) return;
    WriteChangedAt();
    SetDeckLoading(true);
    return;
  }
}

void Page::OnFrenchToggle(const CTndVariant& data) {
  if (m_textures == nullptr || !Set()->frenchToggle->IsTouchable()) return;
  const bool french = data.ToBool();
  TTndString<char> id = m_textures->GetCardDeckId();
  const size_t hyphen = id.rfind('-');
  if (french && hyphen == TTndString<char>::npos) {
    id += "-fr";
  } else if (hyphen != TTndString<char>::npos) {
    id = id.substr(0, hyphen);
  }
  const int32_t answer = m_textures->SelectCardDeck(id);
  if (answer != 0 && answer != 2) return;
  WriteChangedAt();
  const tndpokerlib::CTndStageLock lock(Stage());
  SetDeckLoading(true);
}

int32_t Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  __SCardDecksPageDisplayObjectsSet__* set = Set();
  if (!IsShown() || Stage() == nullptr || set == nullptr) return kPassed;
  if (sender != nullptr) {
    if (id == kTalmirWmLButtonUp) return OnClick(sender) ? 0 : kPassed;
    if (id == CListView::kMessageSelectedItemClicked &&
        (sender == set->decksList.get() || sender == set->backsList.get())) {
      OnGridClicked(sender == set->decksList.get(), data);
      return 0;
    }
    if (id == tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED && set->frenchToggle && sender == set->frenchToggle.get()) {
      OnFrenchToggle(data);
      return 0;
    }
    return kPassed;
  }
  const tndpokerlib::CTndStageLock lock(Stage());
  if (id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_THEME_TEXTURES_RELOADED) {
    // A load that completed at once is announced after its 108195: only a
    // deck still loading may lock the grids, or nothing would unlock them.
    SetDeckLoading(m_textures != nullptr && m_textures->IsCardDeckLoading());
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED) {
    RefreshCardDecks();
    RefreshCardBacks();
    SetDeckLoading(false);
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_CARD_BACK_CHANGED) {
    if (m_backs && data.GetType() == CTndVariant::TYPE_STRING) m_backs->SetSelectedId(data.GetStringRef());
    SetDeckLoading(false);
  }
  return kPassed;
}
