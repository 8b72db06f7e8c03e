#include "app/casino/cip_lobby_view_generic_games_page.h"

#include <utility>

#include "app/casino/cip_lobby_view_generic_games_page_games_list_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/tree_lock.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

bool IsIntegerVariant(const CTndVariant& value) {
  const int type = value.GetType();
  return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_UINT64;
}

}  // namespace

CCIPLobbyViewGenericGamesPage::CCIPLobbyViewGenericGamesPage(SCIPLobbyServices services)
    : m_services(std::move(services)) {
  if (m_services.casino) m_casino = m_services.casino();
}

CCIPLobbyViewGenericGamesPage::~CCIPLobbyViewGenericGamesPage() {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  // The lists outlive the page in the display tree.
  const libvint::CTreeLock lock(*stage);
  for (auto& [owner, layout] : m_layouts) {
    if (layout.gamesList != nullptr) layout.gamesList->SetDataProvider(nullptr);
  }
  if (m_provider) m_provider->ReleaseIconRequests();
}

libvint::CDisplayObject* CCIPLobbyViewGenericGamesPage::StageObject() const {
  if (m_stage == nullptr || m_stageAlive.expired()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
}

bool CCIPLobbyViewGenericGamesPage::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                           const CTndVariant& definitions) {
  if (!parent || !IsMap(definitions) || m_stage != nullptr || m_casino == nullptr) return false;
  m_parentName = parent->GetName();
  if (m_parentName.empty()) return false;
  m_prefix = Text(Member(m_pageData, "pageContainerDefPrefix"));
  if (m_prefix.empty()) return false;
  const CTndVariant* providerPrefix = MemberPointer(m_pageData, "gamesListDataProviderPrefix");
  if (providerPrefix == nullptr) return false;
  libvint::IStage* stage = parent->GetStage();
  auto* stageObject = stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  if (stageObject == nullptr) return false;
  CCIPGameIconLoader::SContext icons;
  icons.files = m_services.files ? m_services.files() : nullptr;
  icons.assets = libvint::TndFindAssetsManager();
  icons.juggler = m_services.juggler;
  const std::weak_ptr<libvint::CDisplayObject> held = stageObject->shared_from_this();
  icons.stage = [held] { return held.lock(); };
  auto provider = std::make_shared<CCIPLobbyViewGenericGamesPageGamesListDataProvider>(std::move(icons));
  if (m_services.iconsLocation) provider->SetIconsLocation(m_services.iconsLocation());
  if (!provider->LoadConfiguration(definitions, Text(*providerPrefix))) return false;
  m_provider = std::move(provider);
  m_definition = definitions;
  m_stage = stage;
  m_stageAlive = held;
  return true;
}

void CCIPLobbyViewGenericGamesPage::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_layout = &found->second;
    return;
  }
  m_layout = nullptr;
  const TTndString<char> name = m_prefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant& definition = Member(m_definition, name.c_str());
  if (!IsMap(definition) || definition.Count() == 0) return;
  auto* container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_parentName));
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
  if (container == nullptr || creator == nullptr) return;
  SLayout layout;
  layout.root = creator->CreateFromDefinition(definition);
  if (!layout.root) return;
  if (m_rootName.empty()) m_rootName = layout.root->GetName();
  layout.root->SetVisible(false);
  container->AddChild(layout.root, true);
  layout.gamesList =
      dynamic_cast<libvint::CListView*>(stage->FindObjectByNameUnder(m_rootName + "GamesListView", layout.root.get()));
  layout.readMore = dynamic_cast<libvint::CDisplayObject*>(
      stage->FindObjectByNameUnder(m_rootName + "LinkReadMore", layout.root.get()));
  if (layout.readMore != nullptr && m_services.linkListener) {
    if (const auto listener = m_services.linkListener()) layout.readMore->AddEventListener(listener);
  }
  m_layout = &(m_layouts[stage] = std::move(layout));
}

bool CCIPLobbyViewGenericGamesPage::Show(bool show) {
  libvint::CDisplayObject* stage = StageObject();
  if (show == m_shown || stage == nullptr) return false;
  const libvint::CTreeLock lock(*stage);
  if (show) {
    const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
    Setup(m_stage, orientation);
    m_category = Text(Member(m_showData, "gamesCategory"));
    ReloadGames();
    m_provider->SetOrientation(orientation);
    if (m_layout != nullptr && m_layout->gamesList != nullptr) {
      m_layout->gamesList->SetDataProvider(m_provider);
      m_layout->gamesList->SetSelection(0);
    }
  }
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(show);
  m_shown = show;
  if (!show) {
    if (m_layout != nullptr && m_layout->gamesList != nullptr) m_layout->gamesList->SetDataProvider(nullptr);
    m_provider->ReleaseIconRequests();
    m_games.clear();
    m_provider->SetGames({});
    m_category.clear();
  }
  return true;
}

void CCIPLobbyViewGenericGamesPage::SetOrientation(int32_t, int32_t) {
  libvint::CDisplayObject* stage = StageObject();
  if (!m_shown || stage == nullptr || m_layout == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  if (m_layout->gamesList != nullptr) m_layout->gamesList->SetDataProvider(nullptr);
  if (m_layout->root) m_layout->root->SetVisible(false);
}

void CCIPLobbyViewGenericGamesPage::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  m_stageAlive = object == nullptr ? std::weak_ptr<libvint::CDisplayObject>() : object->weak_from_this();
  if (!m_shown || object == nullptr) return;
  const libvint::CTreeLock lock(*object);
  Setup(stage, orientation);
  m_provider->SetOrientation(orientation);
  if (m_layout == nullptr) return;
  if (m_layout->gamesList != nullptr) m_layout->gamesList->SetDataProvider(m_provider);
  if (m_layout->root) m_layout->root->SetVisible(true);
}

void CCIPLobbyViewGenericGamesPage::ReloadGames() {
  if (m_casino == nullptr) return;
  m_games.clear();
  m_casino->GetGamesInCategory(m_category, m_games);
  m_provider->SetGames(m_games);
}

libvint::IDisplayObject* CCIPLobbyViewGenericGamesPage::GetPageObject() {
  return m_layout != nullptr ? m_layout->root.get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CCIPLobbyViewGenericGamesPage::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

libvint::CListView* CCIPLobbyViewGenericGamesPage::GetGamesList() const {
  return m_layout != nullptr ? m_layout->gamesList : nullptr;
}

int32_t CCIPLobbyViewGenericGamesPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return -1;
  bool clicked = false;
  {
    // The lobby's page switch hides a page at the end of its slide, on the
    // render thread under this lock.
    const libvint::CTreeLock lock(*stage);
    if (!m_shown || m_layout == nullptr) return -1;
    if (sender == nullptr && (id == tndpokerlib::VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED ||
                              id == tndpokerlib::VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED)) {
      ReloadGames();
      m_provider->NotifyDataSetChanged();
      // Every page of the lobby follows the update.
      return -1;
    }
    clicked = id == libvint::CListView::kMessageSelectedItemClicked && sender != nullptr &&
              sender == static_cast<libvint::IDisplayObject*>(m_layout->gamesList);
  }
  if (!clicked) return -1;
  OnGameClicked(data);
  return 0;
}

void CCIPLobbyViewGenericGamesPage::OnGameClicked(const CTndVariant& data) {
  TTndString<char> gameId;
  {
    const libvint::CTreeLock lock(*StageObject());
    libvint::CListView* list = m_layout->gamesList;
    const std::shared_ptr<libvint::CDisplayObject> row = list->GetSelectedItemView();
    const CTndVariant* x = MemberPointer(data, "x");
    const CTndVariant* y = MemberPointer(data, "y");
    if (!row || x == nullptr || y == nullptr || !IsIntegerVariant(*x) || !IsIntegerVariant(*y)) return;
    libvint::SRect bounds{};
    list->GetBounds(nullptr, bounds);
    const libvint::SPoint point{x->ToInt32() - bounds.left - row->GetX(), y->ToInt32() - bounds.top - row->GetY()};
    const int32_t index = FindGameIndexAt(*row, point);
    if (index >= 0 && static_cast<size_t>(index) < m_games.size()) gameId = m_games[static_cast<size_t>(index)].gameId;
  }
  if (!gameId.empty()) m_casino->LaunchGame(gameId);
}

int32_t CCIPLobbyViewGenericGamesPage::FindGameIndexAt(const libvint::CDisplayObject& view,
                                                       const libvint::SPoint& point) {
  for (int32_t index = 0; index < view.GetNumChildren(); ++index) {
    const auto child = std::dynamic_pointer_cast<libvint::CDisplayObject>(view.GetChildAt(index));
    if (!child) continue;
    const int32_t left = child->GetX();
    const int32_t top = child->GetY();
    if (point.x < left || point.y < top || point.x > left + child->GetWidth() || point.y > top + child->GetHeight())
      continue;
    const CTndVariant& tag = child->GetTag();
    const int32_t found =
        IsIntegerVariant(tag) ? tag.ToInt32() : FindGameIndexAt(*child, {point.x - left, point.y - top});
    if (found >= 0) return found;
  }
  return -1;
}
