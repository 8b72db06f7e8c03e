#include "app/lobby/talmir_lobby_slide_menu.h"

#include <utility>

#include "app/lobby/lobby_messages.h"
#include "app/lobby/talmir_lobby_slide_menu_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace {

using TndRecord::MemberPointer;

}  // namespace

STalmirLobbySlideMenuContext TalmirMakeLobbySlideMenuContext() {
  STalmirLobbySlideMenuContext context;
  context.session = [] { return tndpokerlib::TndGetSessionDataTable(); };
  context.modeFlags = []() -> tndpokerlib::ITndModeFlagsService* {
    tndpokerlib::ITndPokerLibService* service = nullptr;
    if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kTndModeFlagsServiceGuid, &service)) return nullptr;
    return dynamic_cast<tndpokerlib::ITndModeFlagsService*>(service);
  };
  context.appVersion = []() -> TTndString<char> {
    TTndString<char> version;
    if (auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp()) app->GetVersion(version);
    return version;
  };
  context.texts = [] { return libvint::TndFindLocalizer(); };
  return context;
}

CTalmirLobbySlideMenu::CTalmirLobbySlideMenu(STalmirLobbySlideMenuContext context) : m_context(std::move(context)) {}

bool CTalmirLobbySlideMenu::Create(const std::shared_ptr<libvint::IDisplayObject>& menuObject,
                                   const CTndVariant& definitions) {
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(menuObject.get())) {
    if (const CTndVariant* prefix = MemberPointer(object->GetTag(), "itemsDefPrefix"))
      m_itemsPrefix = prefix->ToString();
  }
  if (!CTndGenericSlideMenu::Create(menuObject, definitions)) return false;
  if (m_context.creator != nullptr && GetDataProvider()) GetDataProvider()->SetCreator(m_context.creator);
  return true;
}

std::shared_ptr<tndpokerlib::CTndGenericSlideMenuDataProvider> CTalmirLobbySlideMenu::CreateDataProvider() {
  return std::make_shared<CTalmirLobbySlideMenuDataProvider>(this);
}

void CTalmirLobbySlideMenu::RefreshItems() {
  const auto provider = std::dynamic_pointer_cast<CTalmirLobbySlideMenuDataProvider>(GetDataProvider());
  if (!provider) return;
  CTndVariant extra(TndVariantMap{});
  tndpokerlib::ITndPokerTokenData* session = m_context.session ? m_context.session() : nullptr;
  if (GetRootObject() && session != nullptr) extra.SetKey("jurisdiction", session->GetJurisdiction());
  provider->SetExtraData(extra, true);
}

void CTalmirLobbySlideMenu::SetHasUnread(bool hasUnread) {
  m_hasUnread = hasUnread;
  const auto provider = GetDataProvider();
  const auto root = GetRootObject();
  if (!provider) return;
  if (root) root->Lock();
  provider->NotifyDataSetChanged();
  if (root) root->Unlock();
}

int32_t CTalmirLobbySlideMenu::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr) {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT) {
      if (const CTndVariant* count = MemberPointer(data, "unreadMessages")) SetHasUnread(count->ToInt32() > 0);
    } else if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED ||
               id == GM_TNDPOKER_UNREAD_MESSAGES_BUTTON_CLICKED) {
      SetHasUnread(false);
    }
    return -1;
  }
  if (id != kTalmirWmLButtonUp || !IsShown()) return -1;
  const auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(GetRootObject());
  auto* clicked = dynamic_cast<libvint::CDisplayObject*>(sender);
  if (!root || clicked == nullptr || m_itemsPrefix.empty() || clicked->GetName() != GetVersionActionName()) return -1;
  const CTndVariant* action = MemberPointer(clicked->GetTag(), "actionId");
  if (action == nullptr) return -1;
  root->PostMessage(action->ToUInt32(), CTndVariant());
  return 0;
}
