#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/popups/notifications/poker_lobby_new_ticket_gift_scene.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr uint32_t kAnimationComplete = 4096;
constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;
constexpr const char* kThemeProperty = "lobbyNewTicketGiftScene";

using TndRecord::MemberPointer;
using TndRecord::Resolved;

// A colour from definition or theme data: numbers and decimal text, clamped
// to 32 bits; anything else 0. Never throws.
uint32_t ColorOf(const CTndVariant& value) {
  return static_cast<uint32_t>(std::clamp<int64_t>(TndLobbyIntegerOf(value), 0, UINT32_MAX));
}

std::shared_ptr<libvint::CDisplayObject> Find(libvint::IStage* stage, const TTndString<char>& name) {
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(name));
}

libvint::IAnimation* Anim(const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held ? static_cast<libvint::IAnimation*>(held->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

libvint::IAnimation* Tween(const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  if (!held || held->QueryKind(libvint::kQueryKindTweenAnimation) == nullptr) return nullptr;
  return static_cast<libvint::IAnimation*>(held->QueryKind(libvint::kQueryKindAnimation));
}

CSpineAnimation* Spine(const std::weak_ptr<libvint::CDisplayObject>& object) {
  return dynamic_cast<CSpineAnimation*>(object.lock().get());
}

bool IsVisible(const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held && held->IsVisible();
}

libvint::ITextField* TextOf(const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held ? static_cast<libvint::ITextField*>(held->QueryKind(libvint::kQueryKindTextField)) : nullptr;
}

bool Is(libvint::IDisplayObject* sender, const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held && sender == static_cast<libvint::IDisplayObject*>(held.get());
}

const TndVariantVector* ListOf(const CTndVariant* value) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR) return nullptr;
  return &value->GetVector();
}

}  // namespace

CTndPokerLobbyNewTicketGiftScene::CTndPokerLobbyNewTicketGiftScene() = default;

CTndPokerLobbyNewTicketGiftScene::~CTndPokerLobbyNewTicketGiftScene() = default;

void CTndPokerLobbyNewTicketGiftScene::ReadSettings(const CTndVariant* from, SSettings& settings) {
  if (const CTndVariant* value = MemberPointer(from, "unloadSpineAssetsOnHide"))
    settings.unloadOnHide = TndLobbyIntegerOf(*value) != 0;
  const auto integer = [&](const char* key, int32_t& out) {
    if (const CTndVariant* value = MemberPointer(from, key)) {
      out = static_cast<int32_t>(std::clamp<int64_t>(TndLobbyIntegerOf(*value), INT32_MIN, INT32_MAX));
    }
  };
  integer("sceneOpenNotifyMessageId", settings.openMessageId);
  integer("sceneCloseNotifyMessageId", settings.closeMessageId);
  const auto text = [&](const char* key, TTndString<char>& out) {
    if (const CTndVariant* value = MemberPointer(from, key)) out = value->ToString();
  };
  text("textHeaderLangId", settings.headerLangId);
  text("textHeader", settings.header);
  text("textSubHeaderLangId", settings.subHeaderLangId);
  text("textSubHeader", settings.subHeader);
  if (const CTndVariant* value = MemberPointer(from, "colorTextHeader")) settings.headerColor = ColorOf(*value);
  if (const CTndVariant* value = MemberPointer(from, "colorTextSubHeader")) settings.subHeaderColor = ColorOf(*value);
}

bool CTndPokerLobbyNewTicketGiftScene::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                              const CTndVariant& definitions) {
  auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  const CTndVariant* configurationId = MemberPointer(&object->GetTag(), "configurationDefId");
  const CTndVariant* configuration =
      configurationId ? MemberPointer(&definitions, configurationId->ToString().c_str()) : nullptr;
  const CTndVariant* names = MemberPointer(configuration, "spineMainAnimationIds");
  if (names == nullptr || Resolved(*names).Count() != 3) return false;
  const CTndVariant& list = Resolved(*names);
  size_t index = 0;
  if (list.GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& name : list.GetVector()) m_animationNames[index++] = name ? name->ToString() : "";
  } else if (list.GetType() == CTndVariant::TYPE_MAP) {
    for (const auto& [key, name] : list.GetMap()) m_animationNames[index++] = name ? name->ToString() : "";
  } else {
    return false;
  }
  m_name = object->GetName();
  m_configuration = *configuration;
  m_definitions = definitions;
  if (const CTndVariant* prefix = MemberPointer(&m_configuration, "viewLayoutCreateDefIdPrefix")) {
    m_layoutPrefix = prefix->ToString();
  }
  ReadSettings(&m_configuration, m_configured);
  m_effective = m_configured;
  m_stage = object->GetStage();
  const CTndStageLock lock(m_stage);
  object->SetVisible(false);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerLobbyNewTicketGiftScene::GetRootObject() {
  return m_current ? m_current->root.lock() : nullptr;
}

void CTndPokerLobbyNewTicketGiftScene::SetData(const CTndVariant& data) {
  const CTndVariant& record = Resolved(data);
  if (record.Count() == 0 ||
      (record.GetType() != CTndVariant::TYPE_MAP && record.GetType() != CTndVariant::TYPE_VECTOR)) {
    return;
  }
  m_ticket = {};
  if (const CTndVariant* id = MemberPointer(&record, "ticketId")) {
    // Server data: a malformed or negative id counts as none.
    const int64_t ticketId = TndLobbyIntegerOf(*id);
    auto* tickets = FindTable<ITndPokerDBCashGamesTicketsTable>(TndGetPokerDataStore(), kCashGamesTicketsTableGuid);
    __SCashGamesTicketDBTableRecord__ found;
    if (tickets != nullptr && ticketId > 0 && ticketId <= INT32_MAX &&
        tickets->GetTicket(static_cast<int32_t>(ticketId), found)) {
      m_ticket = found;
    }
  }
  if (const CTndVariant* count = MemberPointer(&record, "newTicketsCount")) {
    m_newTicketsCount = static_cast<int32_t>(std::clamp<int64_t>(TndLobbyIntegerOf(*count), INT32_MIN, INT32_MAX));
  }
}

void CTndPokerLobbyNewTicketGiftScene::ApplyTheme() {
  m_effective = m_configured;
  // Looked up once: the service lives as long as the container.
  if (m_theme == nullptr) TndQueryPokerService(kAppGlobalThemeServiceGuid, &m_theme);
  CTndVariant* property = nullptr;
  if (m_theme != nullptr && m_theme->GetThemeProperty(kThemeProperty, &property) && property != nullptr) {
    ReadSettings(property, m_effective);
  }
}

void CTndPokerLobbyNewTicketGiftScene::AttachToStage(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (m_sets.count(stage) == 0 && !m_layoutPrefix.empty()) {
    auto named = Find(stage, m_name);
    if (!named) return;
    const TTndString<char> layoutId = m_layoutPrefix + (orientation == 2 ? "Landscape" : "Portrait");
    const CTndVariant* layout = MemberPointer(&m_definitions, layoutId.c_str());
    libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    auto* parent = dynamic_cast<libvint::CDisplayObject*>(named->GetParent());
    if (layout != nullptr && creator != nullptr && parent != nullptr) {
      if (auto made = creator->CreateFromDefinition(*layout)) parent->ReplaceChild(named.get(), made);
    }
  }
  SObjects& set = m_sets[stage];
  if (set.root.expired()) {
    const auto find = [&](const char* suffix) { return Find(stage, m_name + suffix); };
    set.root = Find(stage, m_name);
    set.touchCover = find("TouchCover");
    set.mainAnimation = find("MainSpineAnimation");
    set.loopAnimation = find("SubLoopAnimation");
    set.header = find("TextHeader");
    set.subHeader = find("TextSubHeader");
    set.reveal = find("TicketAppearsAnimation");
    set.ticketValue = find("TextTicketCurrentValue");
    set.ticketExpiry = find("TextTicketExpiredDateValue");
    set.ticketName = find("TextTicketName");
    set.ticketFlopsLeft = find("TextTicketFlopsLeftValue");
    set.counter = find("ContainerTicketsCounter");
    set.counterText = find("TextTicketsCount");
    // The creator shows every object: what waits for its moment starts hidden.
    TndSetShown(set.touchCover, false);
    TndSetShown(set.reveal, false);
  }
  m_current = &set;
}

void CTndPokerLobbyNewTicketGiftScene::UpdateTexts() {
  if (m_current == nullptr) return;
  const auto header = [](const std::weak_ptr<libvint::CDisplayObject>& object, const TTndString<char>& langId,
                         const TTndString<char>& text, uint32_t color) {
    libvint::ITextField* field = TextOf(object);
    if (field == nullptr) return;
    if (!langId.empty()) {
      field->SetLangIdText(langId);
    } else {
      field->SetText(text);
    }
    field->SetTextColor(color);
  };
  header(m_current->header, m_effective.headerLangId, m_effective.header, m_effective.headerColor);
  header(m_current->subHeader, m_effective.subHeaderLangId, m_effective.subHeader, m_effective.subHeaderColor);
  if (m_ticket.id == 0) return;
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  TndSetObjectText(m_current->ticketValue,
                   formatter ? formatter->FormatAmount(m_ticket.amount, 0) : TTndString<char>());
  TndSetObjectText(m_current->ticketExpiry, TndFormatDateTime(m_ticket.expires));
  TndSetObjectText(m_current->ticketName, m_ticket.name);
  const int64_t left = std::max<int64_t>(static_cast<int64_t>(m_ticket.flopsAllowed) - m_ticket.flopsPlayed, 0);
  libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  const TTndString<char> pattern =
      texts ? texts->GetText("myProfile.ticketOverlay.flopsLeftWithNumber", false) : TTndString<char>();
  const TTndString<char> number = TTndString<char>::Format("%lld", static_cast<long long>(left));
  TndSetObjectText(m_current->ticketFlopsLeft, TTndString<char>::FormatIndexedArgs(pattern.c_str(), number.c_str()));
  TndSetObjectText(m_current->counterText, TTndString<char>::Format("%d", m_newTicketsCount));
  TndSetShown(m_current->counter, m_newTicketsCount > 1);
}

bool CTndPokerLobbyNewTicketGiftScene::PlayMainAnimation(int32_t index, int32_t startFrame) {
  if (m_current == nullptr || index < 0 || index > 2 || m_animationNames[index].empty()) return false;
  CSpineAnimation* spine = Spine(m_current->mainAnimation);
  if (spine == nullptr) return false;
  // Stopping a playing animation reports its end (4096), which the state
  // machine expects when the tap ends the loop.
  if (spine->IsPlaying()) spine->SetPlaying(false);
  if (!spine->HasAnimation(m_animationNames[index]) || !spine->SetAnimation(m_animationNames[index])) return false;
  spine->SetRepeatCount(index == 1 ? 0 : 1);
  spine->SetCurrentFrame(startFrame);
  spine->SetPlaying(true);
  spine->SetVisible(true);
  return true;
}

bool CTndPokerLobbyNewTicketGiftScene::LoadAssets() {
  const CTndVariant* assets = MemberPointer(&m_configuration, "sceneAssets");
  if (assets == nullptr) return true;
  // A show asked for during the load waits for it.
  if (m_loader) return false;
  libvint::CAssetsManager* manager = libvint::TndFindAssetsManager();
  if (manager == nullptr) return true;
  CTndVariant textures;
  textures.SetType(CTndVariant::TYPE_VECTOR);
  CTndVariant memoryFiles;
  memoryFiles.SetType(CTndVariant::TYPE_VECTOR);
  const auto collect = [&](const char* key, CTndVariant& out, bool texture) {
    const TndVariantVector* list = ListOf(MemberPointer(assets, key));
    if (list == nullptr) return;
    for (const TndVariantPtr& entry : *list) {
      const CTndVariant* id = entry ? MemberPointer(entry.get(), "id") : nullptr;
      if (id == nullptr) continue;
      const bool present =
          texture ? manager->GetTexture(id->ToString()) != nullptr : manager->GetMemoryFile(id->ToString()) != nullptr;
      if (!present) out.PushBack(*entry);
    }
  };
  collect("textures", textures, true);
  collect("sharedMemoryFiles", memoryFiles, false);
  if (textures.Count() == 0 && memoryFiles.Count() == 0) return true;
  m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
  std::shared_ptr<libvint::CDisplayObject> root = m_current ? m_current->root.lock() : nullptr;
  m_loader->SetOwner(root.get(), m_stage);
  m_loader->SetTextures(textures);
  m_loader->SetMemoryFiles(memoryFiles);
  m_loaderStage = m_stage;
  if (!m_loader->StartLoading()) {
    m_loader.reset();
    m_loaderStage = nullptr;
    return true;
  }
  return false;
}

void CTndPokerLobbyNewTicketGiftScene::OnAssetsReady() {
  m_loader.reset();
  m_loaderStage = nullptr;
  Show(true);
}

void CTndPokerLobbyNewTicketGiftScene::UnloadAssets() {
  const CTndVariant* assets = MemberPointer(&m_configuration, "sceneAssets");
  libvint::CAssetsManager* manager = libvint::TndFindAssetsManager();
  if (assets == nullptr || manager == nullptr) return;
  for (const auto& [key, texture] : {std::pair{"textures", true}, std::pair{"sharedMemoryFiles", false}}) {
    const TndVariantVector* list = ListOf(MemberPointer(assets, key));
    if (list == nullptr) continue;
    for (const TndVariantPtr& entry : *list) {
      const CTndVariant* id = entry ? MemberPointer(entry.get(), "id") : nullptr;
      if (id == nullptr) continue;
      if (texture) {
        manager->ReleaseTexture(id->ToString());
      } else {
        manager->ReleaseMemoryFile(id->ToString());
      }
    }
  }
}

void CTndPokerLobbyNewTicketGiftScene::ApplyObjectProperties() {
  const TndVariantVector* updates =
      ListOf(MemberPointer(MemberPointer(&m_configuration, "sceneAssets"), "objectsPropsUpdate"));
  if (updates == nullptr || m_stage == nullptr) return;
  for (const TndVariantPtr& update : *updates) {
    const CTndVariant* id = update ? MemberPointer(update.get(), "id") : nullptr;
    if (id == nullptr) continue;
    if (auto object = Find(m_stage, id->ToString())) object->LoadDefinition(*update);
  }
}

void CTndPokerLobbyNewTicketGiftScene::ReleaseSpine(const std::weak_ptr<libvint::CDisplayObject>& object) {
  if (CSpineAnimation* spine = Spine(object)) {
    spine->SetAtlas("");
    spine->SetDataFile("");
  }
}

void CTndPokerLobbyNewTicketGiftScene::PostSetting(int32_t id) {
  auto* stageObject = m_stage ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
  if (id > 0 && stageObject != nullptr) stageObject->PostMessage(static_cast<uint32_t>(id), CTndVariant());
}

bool CTndPokerLobbyNewTicketGiftScene::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  if (show) {
    {
      const CTndStageLock lock(m_stage);
      if (m_ticket.id == 0) return false;
      AttachToStage(m_stage, libvint::CDevice::GetInstance()->GetOrientation());
      ApplyTheme();
      UpdateTexts();
      if (!LoadAssets()) return false;
      ApplyObjectProperties();
      if (m_current != nullptr) {
        if (PlayMainAnimation(0, 0)) {
          m_animationState = 0;
        } else {
          TndSetShown(m_current->touchCover, true);
        }
        if (libvint::IAnimation* loop = Anim(m_current->loopAnimation)) {
          loop->SetCurrentFrame(0);
          loop->SetPlaying(true);
        }
        TndSetShown(m_current->loopAnimation, true);
        TndSetShown(m_current->root, true);
      }
      m_shown = true;
    }
    PostSetting(m_effective.openMessageId);
    return false;
  }
  {
    const CTndStageLock lock(m_stage);
    m_ticket = {};
    m_newTicketsCount = 1;
    if (m_current != nullptr) {
      TndSetShown(m_current->touchCover, false);
      for (const auto* animation : {&m_current->mainAnimation, &m_current->loopAnimation}) {
        if (libvint::IAnimation* playing = Anim(*animation)) playing->SetPlaying(false);
        TndSetShown(*animation, false);
        if (m_effective.unloadOnHide) ReleaseSpine(*animation);
      }
      if (libvint::IAnimation* reveal = Tween(m_current->reveal)) reveal->SetPlaying(false);
      TndSetShown(m_current->reveal, false);
    }
    if (m_effective.unloadOnHide) UnloadAssets();
    if (m_current != nullptr) TndSetShown(m_current->root, false);
    m_shown = false;
  }
  PostSetting(m_effective.closeMessageId);
  return false;
}

void CTndPokerLobbyNewTicketGiftScene::OnMainAnimationComplete() {
  const CTndStageLock lock(m_stage);
  switch (m_animationState) {
    case 0:
      if (PlayMainAnimation(1, 0)) m_animationState = 1;
      TndSetShown(m_current->touchCover, true);
      return;
    case 1:
      m_animationState = 2;
      return;
    default:
      if (libvint::IAnimation* reveal = Tween(m_current->reveal)) {
        reveal->SetCurrentFrame(0);
        reveal->SetPlaying(true);
        TndSetShown(m_current->reveal, true);
      } else {
        TndSetShown(m_current->touchCover, true);
      }
  }
}

int32_t CTndPokerLobbyNewTicketGiftScene::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  if (m_stage == nullptr || m_current == nullptr) return -1;
  if ((id == kAssetsLoaded || id == kAssetsCanceled) && sender == nullptr) {
    // A cancelled load shows what there is.
    if (m_loader && Resolved(data).ToInt64() == m_loader->GetRequestId()) OnAssetsReady();
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY) {
    if (!m_loader || sender == nullptr || sender->GetStage() != m_loaderStage ||
        Resolved(data).GetOpaque() != reinterpret_cast<std::uintptr_t>(m_loader.get())) {
      return -1;
    }
    OnAssetsReady();
    return 0;
  }
  if (sender == nullptr) return -1;
  if (id == kClick && Is(sender, m_current->touchCover)) {
    if (m_animationState != 1) {
      Show(false);
      return 0;
    }
    const CTndStageLock lock(m_stage);
    PlayMainAnimation(2, 0);
    TndSetShown(m_current->touchCover, false);
    return 0;
  }
  // A hidden scene's stopped animations report ends that start nothing.
  if (id != kAnimationComplete || !m_shown) return -1;
  if (Is(sender, m_current->mainAnimation)) {
    OnMainAnimationComplete();
    return 0;
  }
  if (Is(sender, m_current->reveal)) {
    const CTndStageLock lock(m_stage);
    TndSetShown(m_current->touchCover, true);
    return 0;
  }
  return -1;
}

void CTndPokerLobbyNewTicketGiftScene::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_current == nullptr) return;
  m_saved = {};
  m_saved.touchCoverVisible = IsVisible(m_current->touchCover);
  if (libvint::IAnimation* reveal = Tween(m_current->reveal)) {
    m_saved.revealVisible = IsVisible(m_current->reveal);
    m_saved.revealPlaying = reveal->IsPlaying();
    if (m_saved.revealPlaying) reveal->SetPlaying(false);
    m_saved.revealFrame = reveal->GetCurrentFrame();
    TndSetShown(m_current->reveal, false);
  }
  if (libvint::IAnimation* main = Anim(m_current->mainAnimation)) {
    // The end this stop reports comes from this stage's object, which the
    // scene no longer follows once it moved to the new stage.
    if (main->IsPlaying()) main->SetPlaying(false);
    m_saved.mainFrame = main->GetCurrentFrame();
    TndSetShown(m_current->mainAnimation, false);
    if (m_effective.unloadOnHide) ReleaseSpine(m_current->mainAnimation);
  }
  if (libvint::IAnimation* loop = Anim(m_current->loopAnimation)) loop->SetPlaying(false);
  TndSetShown(m_current->loopAnimation, false);
  if (m_effective.unloadOnHide) ReleaseSpine(m_current->loopAnimation);
  TndSetShown(m_current->root, false);
}

void CTndPokerLobbyNewTicketGiftScene::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  AttachToStage(stage, orientation);
  ApplyObjectProperties();
  UpdateTexts();
  if (m_current == nullptr) return;
  TndSetShown(m_current->touchCover, m_saved.touchCoverVisible);
  PlayMainAnimation(m_animationState, m_saved.mainFrame);
  TndSetShown(m_current->mainAnimation, true);
  if (libvint::IAnimation* reveal = Tween(m_current->reveal)) {
    reveal->SetCurrentFrame(m_saved.revealFrame);
    if (m_saved.revealPlaying) reveal->SetPlaying(true);
  }
  TndSetShown(m_current->reveal, m_saved.revealVisible);
  if (libvint::IAnimation* loop = Anim(m_current->loopAnimation)) {
    loop->SetCurrentFrame(0);
    loop->SetPlaying(true);
  }
  TndSetShown(m_current->loopAnimation, true);
  TndSetShown(m_current->root, true);
}

}  // namespace tndpokerlib
