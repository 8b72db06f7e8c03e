#include "tndpokerlib/promotions/details/sports_predictor_promo_predictions_view.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/sports_predictions_message_ids.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr const char* kTextPrefix = "sportspredictor.predictionsView";
constexpr const char* kTeamsPrefix = "sportspredictor";

// The outcome roles, in the record's order.
constexpr const char* kOutcomeRoles[] = {"predItemReadyForSelection", "predItemConfirmed", "predItemSelection",
                                         "predItemWin", "predItemLoose"};

TTndString<char> StringAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

const char* OrientationSuffix(int32_t orientation) { return orientation == 2 ? "Landscape" : "Portrait"; }

template <class T>
T* Named(libvint::IStage* stage, const TTndString<char>& name) {
  return dynamic_cast<T*>(stage->FindObjectByName(name));
}

libvint::CDisplayObject* AtPath(libvint::CDisplayObject* root, const CTndVariant* path) {
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

// A role's list of paths; a single path counts as a list of one.
std::vector<const CTndVariant*> Paths(const CTndVariant& patterns, const char* role) {
  std::vector<const CTndVariant*> paths;
  const CTndVariant* value = TndFindKey(patterns, role);
  if (value == nullptr) return paths;
  if (value->GetType() != CTndVariant::TYPE_VECTOR) {
    paths.push_back(value);
    return paths;
  }
  for (const TndVariantPtr& path : value->GetVector()) paths.push_back(path.get());
  return paths;
}

void Apply(libvint::CDisplayObject* object, const CTndVariant* props) {
  if (object != nullptr && props != nullptr && props->GetType() == CTndVariant::TYPE_MAP)
    object->LoadDefinition(*props);
}

void SetText(libvint::CTextField* field, const TTndString<char>& text) {
  if (field != nullptr) field->SetText(text);
}

}  // namespace

TTndString<char> TndFormatTeamTextureName(const TTndString<char>& format, int32_t team) {
  TTndString<char> out;
  int32_t conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    std::string spec = "%";
    while (j < format.size() && (format[j] == '-' || format[j] == '0')) spec += format[j++];
    size_t digits = 0;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && digits < 3) {
      spec += format[j++];
      ++digits;
    }
    if (digits > 2 || j >= format.size()) return format;
    const char kind = format[j];
    if (kind != 'd' && kind != 'i' && kind != 'u') return format;
    if (++conversions > 1) return format;
    char number[128];
    if (kind == 'u') {
      std::snprintf(number, sizeof(number), (spec + "u").c_str(), static_cast<unsigned>(team));
    } else {
      std::snprintf(number, sizeof(number), (spec + "d").c_str(), team);
    }
    out += number;
    i = j;
  }
  return conversions == 1 ? out : format;
}

CSportsPredictorPromoPredictionsView::CSportsPredictorPromoPredictionsView() = default;

CSportsPredictorPromoPredictionsView::~CSportsPredictorPromoPredictionsView() { m_unloadCall.Stop(); }

bool CSportsPredictorPromoPredictionsView::Create(const std::shared_ptr<libvint::IDisplayObject>& host,
                                                  const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(host.get());
  if (object == nullptr || m_stage != nullptr || m_item == nullptr || host->GetStage() == nullptr) return false;
  const CTndVariant tag = object->GetTag();
  const TTndString<char> configurationId = StringAt(tag, "configurationDefId");
  if (configurationId.empty()) return false;
  const CTndVariant* configuration = TndFindKey(definitions, configurationId.c_str());
  if (configuration == nullptr || configuration->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* layoutCreateData = TndFindKey(*configuration, "viewLayoutCreateData");
  if (layoutCreateData == nullptr || layoutCreateData->GetType() != CTndVariant::TYPE_MAP ||
      TndFindKey(*layoutCreateData, m_item->GetTheme().c_str()) == nullptr) {
    return false;
  }
  m_configuration = configuration;
  m_layoutCreateData = layoutCreateData;
  m_textures = TndFindKey(*configuration, "textures");
  m_groupName = StringAt(*configuration, "assetsGroupName");
  if (const CTndVariant* keep = TndFindKey(*configuration, "keepAssetsOnLogout")) m_keepAssetsOnLogout = keep->ToBool();
  if (const CTndVariant* delay = TndFindKey(*configuration, "delayAssetsUnloading")) {
    m_unloadDelay = delay->GetType() == CTndVariant::TYPE_STRING ? std::atoi(delay->GetStringRef().c_str())
                                                                 : TndClampToInt32(delay->ToInt64());
  }
  if (m_unloadDelay <= 1) {
    m_unloadDelay = 0;
    m_keepAssetsOnLogout = false;
  }
  m_viewName = host->GetName();
  m_stage = host->GetStage();
  m_definitions = &definitions;
  m_assets = libvint::TndFindAssetsManager();
  m_legCount = std::max(m_item->GetLegCount(), 0);
  ResetSelections();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CSportsPredictorPromoPredictionsView::GetRootObject() {
  return m_layout != nullptr && m_layout->root != nullptr ? m_layout->root->GetSharedPtr() : nullptr;
}

const CTndVariant* CSportsPredictorPromoPredictionsView::CreateData() const {
  if (m_layoutCreateData == nullptr || m_item == nullptr) return nullptr;
  return TndFindKey(*m_layoutCreateData, m_item->GetTheme().c_str());
}

void CSportsPredictorPromoPredictionsView::ReadCreateData(const CTndVariant& createData) {
  // The first values read stay, whichever stage read them.
  if (!m_teamFormatRead && TndFindKey(createData, "textureFormatTeam") != nullptr) {
    m_teamTextureFormat = StringAt(createData, "textureFormatTeam");
    m_teamFormatRead = true;
  }
  const std::pair<const char*, const CTndVariant**> props[] = {
      {"normalTeamObjProps", &m_normalTeamProps},
      {"winningTeamObjProps", &m_winningTeamProps},
      {"defeatedTeamObjProps", &m_defeatedTeamProps},
      {"normalItemSelectionProps", &m_normalOutcomeProps},
      {"confirmedItemSelectionProps", &m_confirmedOutcomeProps}};
  for (const auto& [key, slot] : props) {
    if (*slot == nullptr) *slot = TndFindKey(createData, key);
  }
}

void CSportsPredictorPromoPredictionsView::BuildLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  std::unique_ptr<SLayout>& cached = m_layouts[stage];
  if (!cached) {
    if (const CTndVariant* createData = CreateData()) {
      if (createData->GetType() != CTndVariant::TYPE_MAP || TndFindKey(*createData, "defViewPrefix") == nullptr) {
        m_layouts.erase(stage);
        return;
      }
      ReadCreateData(*createData);
      auto* host = Named<libvint::CDisplayObject>(stage, m_viewName);
      if (host == nullptr) {
        m_layouts.erase(stage);
        return;
      }
      const TTndString<char> name = StringAt(*createData, "defViewPrefix") + OrientationSuffix(orientation);
      const CTndVariant* definition = TndFindKey(*m_definitions, name.c_str());
      libvint::CDisplayObjectsCreator* creator = Creator();
      libvint::CDisplayObject* parent = host->GetParent();
      if (definition != nullptr && creator != nullptr && parent != nullptr) {
        if (const std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition)) {
          root->SetName(m_viewName);
          root->SetVisible(false);
          parent->ReplaceChild(host, root, true);
        }
      }
    }
    cached = std::make_unique<SLayout>();
  }
  if (cached->root == nullptr) ResolveParts(*cached, stage);
  m_layout = cached.get();
}

void CSportsPredictorPromoPredictionsView::ResolveParts(SLayout& layout, libvint::IStage* stage) {
  const TTndString<char>& n = m_viewName;
  layout.root = Named<libvint::CDisplayObject>(stage, n);
  layout.closeButton = Named<libvint::CDisplayObject>(stage, n + "ButtonClose");
  layout.background = Named<libvint::CImage>(stage, n + "Background");
  layout.missionIncomplete = Named<libvint::CDisplayObject>(stage, n + "ContainerMissionIncompleted");
  layout.legSelector = Named<libvint::CDisplayObject>(stage, n + "ContainerLegSelector");
  layout.legButtonContainers.clear();
  layout.legButtons.clear();
  for (int32_t i = 0;; ++i) {
    auto* container =
        Named<libvint::CDisplayObject>(stage, TTndString<char>::Format("%sContainerButtonLeg%d", n.c_str(), i));
    if (container == nullptr) break;
    container->SetVisible(i < m_legCount);
    layout.legButtonContainers.push_back(container);
    auto* button = Named<libvint::CDisplayObject>(stage, TTndString<char>::Format("%sButtonLeg%d", n.c_str(), i));
    if (button != nullptr) button->SetSelected(false);
    layout.legButtons.push_back(button);
    if (button == nullptr) break;
  }
  layout.eventItems = Named<libvint::CDisplayObject>(stage, n + "ContainerEventItems");
  layout.confirmation = Named<libvint::CDisplayObject>(stage, n + "ContainerConfirmation");
  layout.confirmButton = Named<libvint::CDisplayObject>(stage, n + "ButtonConfirm");
  layout.waiting = Named<libvint::CDisplayObject>(stage, n + "ContainerWaitingForConfirmation");
  layout.error = Named<libvint::CDisplayObject>(stage, n + "ContainerConfirmationError");
  layout.title = Named<libvint::CTextField>(stage, n + "TextTitle");
  layout.legs = Named<libvint::CTextField>(stage, n + "TextLegs");
  layout.description = Named<libvint::CTextField>(stage, n + "TextDescription");
  layout.description2 = Named<libvint::CTextField>(stage, n + "TextDescription2");
  layout.confirmLabel =
      layout.confirmButton != nullptr
          ? static_cast<libvint::ITextField*>(layout.confirmButton->QueryKind(libvint::kQueryKindTextField))
          : nullptr;
  layout.waitingText = Named<libvint::CTextField>(stage, n + "TextWaitingForConfirmation");
  layout.errorText = Named<libvint::CTextField>(stage, n + "TextConfirmationError");
  layout.missionIncompleteText = Named<libvint::CTextField>(stage, n + "TextMissionIncomplete");
}

bool CSportsPredictorPromoPredictionsView::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      if (m_pendingUnload) {
        // Shown again within the delay: the group is still loaded.
        DropPendingUnload();
      } else {
        LoadAssets();
      }
      BuildLayout(m_stage, libvint::CDevice::GetInstance()->GetOrientation());
      if (m_layout != nullptr) {
        UpdateLegSelector();
        SelectLeg(m_currentLeg, true, true);
      }
    } else {
      HideLoaded();
    }
    if (m_layout != nullptr) TndSetShown(m_layout->root, show);
    m_shown = show;
  }
  TndPostPromotionThroughStage(m_stage,
                               show ? VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_VIEW_SHOWN
                                    : VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_VIEW_HIDDEN,
                               CTndVariant());
  return false;
}

void CSportsPredictorPromoPredictionsView::HideLoaded() {
  ClearTexts();
  if (m_loader) {
    m_loader->Cancel();
    ReleaseAssetsLoader();
  } else if (!m_groupName.empty()) {
    if (m_unloadDelay < 1) {
      UnloadGroup();
    } else {
      StartDelayedUnload();
    }
  }
  UnselectLegButtons();
  ResetSelections();
  if (m_layout != nullptr) {
    TndSetShown(m_layout->error, false);
    TndSetShown(m_layout->waiting, false);
  }
}

void CSportsPredictorPromoPredictionsView::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr) return;
  ClearTexts();
  UnselectLegButtons();
  m_savedErrorVisible = m_layout->error != nullptr && m_layout->error->IsVisible();
  m_savedWaitingVisible = m_layout->waiting != nullptr && m_layout->waiting->IsVisible();
  TndSetShown(m_layout->root, false);
}

void CSportsPredictorPromoPredictionsView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  BuildLayout(stage, orientation);
  if (m_layout == nullptr) return;
  UpdateLegSelector();
  SelectLeg(m_currentLeg, false, true);
  TndSetShown(m_layout->error, m_savedErrorVisible);
  TndSetShown(m_layout->waiting, m_savedWaitingVisible);
  TndSetShown(m_layout->root, true);
}

void CSportsPredictorPromoPredictionsView::LoadAssets() {
  if (m_textures == nullptr || m_textures->GetType() != CTndVariant::TYPE_MAP || m_textures->Count() == 0 ||
      m_assets == nullptr) {
    return;
  }
  CTndVariant request;
  request.SetType(CTndVariant::TYPE_VECTOR);
  const auto add = [&](const CTndVariant* list) {
    if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return;
    for (const TndVariantPtr& definition : list->GetVector()) {
      if (!definition || definition->GetType() != CTndVariant::TYPE_MAP) continue;
      const TTndString<char> id = StringAt(*definition, "id");
      if (id.empty() || m_assets->GetTexture(id) != nullptr || m_assets->GetTextureAtlas(id) != nullptr) continue;
      CTndVariant copy;
      copy.DeepCopyFrom(*definition);
      if (!m_groupName.empty()) copy.SetKey("group", m_groupName.c_str());
      request.PushBack(std::move(copy));
    }
  };
  add(TndFindKey(*m_textures, "common"));
  add(TndFindKey(*m_textures, m_item->GetTheme().c_str()));
  if (request.Count() == 0) return;
  if (!m_loader) m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
  m_loaderStage = m_stage;
  m_loader->SetOwner(nullptr, m_stage);
  m_loader->SetTextures(request);
  m_loader->Start();
}

void CSportsPredictorPromoPredictionsView::ReleaseAssetsLoader() {
  m_loader.reset();
  m_loaderStage = nullptr;
}

void CSportsPredictorPromoPredictionsView::UnloadGroup() {
  if (m_assets != nullptr && !m_groupName.empty()) m_assets->RemoveGroupResourcesByName(m_groupName, false);
}

libvint::IJuggler* CSportsPredictorPromoPredictionsView::DelayJuggler() const {
  if (m_delayJuggler != nullptr) return m_delayJuggler;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  auto* windows = boss != nullptr ? dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager()) : nullptr;
  libvint::IWindow* main = windows != nullptr ? windows->GetMainWindow() : nullptr;
  return main != nullptr ? main->GetJuggler() : nullptr;
}

libvint::CDisplayObjectsCreator* CSportsPredictorPromoPredictionsView::Creator() const {
  if (m_creator != nullptr) return m_creator;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss != nullptr ? boss->GetDisplayObjectsCreator() : nullptr;
}

void CSportsPredictorPromoPredictionsView::StartDelayedUnload() {
  DropPendingUnload();
  libvint::IWindow* window = m_stage->GetWindow();
  if (window == nullptr) {
    UnloadGroup();
    return;
  }
  const uint64_t generation = m_unloadGeneration;
  // The juggler's thread only hands the unload to the view's window.
  m_pendingUnload = m_unloadCall.Arm(DelayJuggler(), static_cast<int64_t>(m_unloadDelay) * 1000, [window, generation] {
    CTndVariant data;
    data.SetKey("generation", CTndVariant().SetUInt64(generation));
    window->PostMessage(nullptr, VRM_TNDPOKERLIB_SPORTS_PREDICTIONS_UNLOAD_ASSETS, data);
  });
  if (!m_pendingUnload) UnloadGroup();
}

void CSportsPredictorPromoPredictionsView::DropPendingUnload() {
  m_unloadCall.Stop();
  m_pendingUnload = false;
  ++m_unloadGeneration;
}

void CSportsPredictorPromoPredictionsView::ResetSelections() {
  m_selections.assign(static_cast<size_t>(m_legCount), std::vector<int32_t>());
}

void CSportsPredictorPromoPredictionsView::UpdateLegSelector() {
  if (m_layout != nullptr && m_item != nullptr) TndSetShown(m_layout->legSelector, m_item->GetLegCount() > 1);
}

void CSportsPredictorPromoPredictionsView::SelectLeg(int32_t leg, bool request, bool fill) {
  if (leg < 0 || leg >= m_legCount || m_item == nullptr) return;
  if (request) m_item->RequestLeg(leg);
  if (m_layout != nullptr) {
    const auto button = [&](int32_t index) -> libvint::CDisplayObject* {
      return index >= 0 && static_cast<size_t>(index) < m_layout->legButtons.size()
                 ? m_layout->legButtons[static_cast<size_t>(index)]
                 : nullptr;
    };
    if (libvint::CDisplayObject* old = button(m_currentLeg)) old->SetSelected(false);
    if (libvint::CDisplayObject* now = button(leg)) now->SetSelected(true);
  }
  m_currentLeg = leg;
  if (fill) FillLeg(leg);
}

void CSportsPredictorPromoPredictionsView::UnselectLegButtons() {
  if (m_layout == nullptr) return;
  for (size_t i = 0; i < m_layout->legButtons.size() && static_cast<int32_t>(i) < m_legCount; ++i) {
    if (m_layout->legButtons[i] != nullptr) m_layout->legButtons[i]->SetSelected(false);
  }
}

bool CSportsPredictorPromoPredictionsView::HasSelection(const std::vector<int32_t>& selections) {
  return std::any_of(selections.begin(), selections.end(), [](int32_t s) { return s >= 0; });
}

bool CSportsPredictorPromoPredictionsView::HasLegSelection(int32_t leg) const {
  if (leg < 0 || static_cast<size_t>(leg) >= m_selections.size()) return false;
  return HasSelection(m_selections[static_cast<size_t>(leg)]);
}

void CSportsPredictorPromoPredictionsView::ClearTexts() {
  if (m_layout == nullptr) return;
  SetText(m_layout->description, TTndString<char>());
  for (SEventItem& record : m_layout->items) {
    SetText(record.eventTime, TTndString<char>());
    for (libvint::CTextField* team : record.teamTexts) SetText(team, TTndString<char>());
  }
}

TTndString<char> CSportsPredictorPromoPredictionsView::Text(const char* key) const {
  return m_item != nullptr ? m_item->GetLangText(kTextPrefix, key) : TTndString<char>();
}

void CSportsPredictorPromoPredictionsView::CreateEventItems(int32_t leg) {
  const CTndVariant* createData = CreateData();
  if (m_layout == nullptr || m_layout->eventItems == nullptr || createData == nullptr ||
      createData->GetType() != CTndVariant::TYPE_MAP) {
    return;
  }
  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  // A list shorter than the orientations serves the larger ones with its last entry.
  const CTndVariant* patterns = TndSelectOrientationPatterns(TndFindKey(*createData, "eventItemChildrenPatterns"),
                                                             static_cast<uint32_t>(orientation));
  if (patterns == nullptr || patterns->GetType() != CTndVariant::TYPE_MAP) return;
  const CTndVariant* containers = TndFindKey(*patterns, "container");
  const size_t perInstance =
      containers != nullptr && containers->GetType() == CTndVariant::TYPE_VECTOR && containers->Count() > 0
          ? containers->Count()
          : 1;
  const size_t events = std::min(static_cast<size_t>(std::max(m_item->GetEventCount(leg), 0)), kMaxEventsPerLeg);
  const size_t needed = (events + perInstance - 1) / perInstance;
  const size_t existing = static_cast<size_t>(std::max(m_layout->eventItems->GetNumChildren(), 0));
  if (existing >= needed) return;
  const TTndString<char> prefix = StringAt(*createData, "defEventItemPrefix");
  const CTndVariant* definition =
      prefix.empty() ? nullptr : TndFindKey(*m_definitions, (prefix + OrientationSuffix(orientation)).c_str());
  libvint::CDisplayObjectsCreator* creator = Creator();
  if (definition == nullptr || creator == nullptr) return;
  for (size_t n = existing; n < needed; ++n) {
    const std::shared_ptr<libvint::CDisplayObject> instance = creator->CreateFromDefinition(*definition);
    if (!instance) return;
    m_layout->eventItems->AddChild(instance, true);
    for (size_t c = 0; c < perInstance; ++c) {
      libvint::CDisplayObject* root =
          perInstance == 1 ? instance.get() : AtPath(instance.get(), containers->GetVector()[c].get());
      SEventItem record;
      ResolveEventItem(record, root, *patterns);
      m_layout->items.push_back(std::move(record));
    }
  }
}

void CSportsPredictorPromoPredictionsView::ResolveEventItem(SEventItem& record, libvint::CDisplayObject* root,
                                                            const CTndVariant& patterns) {
  record.root = root;
  record.confirmHighlight = AtPath(root, TndFindKey(patterns, "confirmHighlight"));
  for (const CTndVariant* path : Paths(patterns, "imageTeams")) {
    record.teamImages.push_back(dynamic_cast<libvint::CImage*>(AtPath(root, path)));
  }
  for (const CTndVariant* path : Paths(patterns, "textTeams")) {
    record.teamTexts.push_back(dynamic_cast<libvint::CTextField*>(AtPath(root, path)));
  }
  for (const CTndVariant* path : Paths(patterns, "predictionsItems")) {
    SOutcome outcome;
    outcome.root = AtPath(root, path);
    libvint::CDisplayObject** members[] = {&outcome.ready, &outcome.confirmed, &outcome.selection, &outcome.win,
                                           &outcome.lose};
    for (size_t r = 0; r < std::size(kOutcomeRoles); ++r) {
      *members[r] = AtPath(outcome.root, TndFindKey(patterns, kOutcomeRoles[r]));
    }
    record.outcomes.push_back(outcome);
  }
  record.eventTime = dynamic_cast<libvint::CTextField*>(AtPath(root, TndFindKey(patterns, "textEventTime")));
  record.cancelled = AtPath(root, TndFindKey(patterns, "containerCancelled"));
  record.cancelledText = dynamic_cast<libvint::CTextField*>(AtPath(root, TndFindKey(patterns, "textCancelled")));
}

void CSportsPredictorPromoPredictionsView::FillLeg(int32_t leg) {
  if (m_layout == nullptr || leg < 0 || leg >= m_legCount || m_item == nullptr) return;
  std::vector<SSportsPredictorEvent> events;
  if (!m_item->GetLegEvents(leg, events)) return;
  if (events.size() > kMaxEventsPerLeg) events.resize(kMaxEventsPerLeg);
  std::vector<int32_t>& selections = m_selections[static_cast<size_t>(leg)];
  selections.resize(events.size(), -1);
  if (m_layout->items.size() < events.size()) CreateEventItems(leg);
  const bool open = FillEvents(leg, events);
  TndSetShown(m_layout->missionIncomplete, m_item->IsLegMissionIncomplete(leg));
  TndSetShown(m_layout->confirmation, open);
  if (m_layout->confirmButton != nullptr) m_layout->confirmButton->SetEnabled(HasSelection(selections));
  FillTexts(leg);
}

void CSportsPredictorPromoPredictionsView::FillTexts(int32_t leg) {
  SetText(
      m_layout->description,
      TTndString<char>::FormatIndexedArgs(
          Text("text.description").c_str(),
          TndFormatPromotionEndTime(static_cast<int64_t>(std::min<uint64_t>(m_item->GetLegDeadline(leg), INT64_MAX)))
              .c_str()));
  SetText(m_layout->title, Text("text.title"));
  SetText(m_layout->legs, Text("text.legs"));
  SetText(m_layout->description2, Text("text.description2"));
  if (m_layout->confirmLabel != nullptr) m_layout->confirmLabel->SetText(Text("text.confirm"));
  SetText(m_layout->waitingText, Text("text.waitingForConfirmation"));
  SetText(m_layout->errorText, Text("text.confirmationError"));
  SetText(m_layout->missionIncompleteText, Text("text.missionIncompleted"));
}

bool CSportsPredictorPromoPredictionsView::FillEvents(int32_t leg, const std::vector<SSportsPredictorEvent>& events) {
  const int64_t now = TndGetServerTime();
  const bool settled = m_item->IsLegSettled(leg);
  const std::vector<int32_t>& selections = m_selections[static_cast<size_t>(leg)];
  bool open = false;
  for (size_t i = 0; i < m_layout->items.size(); ++i) {
    SEventItem& record = m_layout->items[i];
    if (i >= events.size()) {
      TndSetShown(record.root, false);
      continue;
    }
    FillEvent(record, events[i], selections[i], settled, now, open);
  }
  return open;
}

void CSportsPredictorPromoPredictionsView::FillEvent(SEventItem& record, const SSportsPredictorEvent& event,
                                                     int32_t pick, bool settled, int64_t now, bool& open) {
  const bool decided = event.result >= 0;
  const bool cancelled = decided && static_cast<size_t>(event.result) >= record.outcomes.size();
  const bool started = now >= 0 && static_cast<uint64_t>(now) >= event.eventTime;
  const bool isOpen = !event.confirmed && !decided && !started;
  TndSetShown(record.confirmHighlight, pick >= 0);
  for (size_t j = 0; j < record.teamImages.size(); ++j) FillTeam(record, j, event, decided);
  if (record.eventTime != nullptr) {
    record.eventTime->SetText(settled || started ? TTndString<char>() : TndFormatDateTime(event.eventTime));
    record.eventTime->SetVisible(!cancelled);
  }
  TndSetShown(record.cancelled, cancelled);
  SetText(record.cancelledText, Text("text.cancelled"));
  const CTndVariant* props = decided || event.confirmed ? m_confirmedOutcomeProps : m_normalOutcomeProps;
  for (size_t j = 0; j < record.outcomes.size(); ++j) {
    SOutcome& outcome = record.outcomes[j];
    if (outcome.root == nullptr) continue;
    const int32_t index = static_cast<int32_t>(j);
    outcome.root->SetTouchable(isOpen);
    TndSetShown(outcome.ready, isOpen);
    Apply(outcome.confirmed, props);
    TndSetShown(outcome.confirmed, (event.confirmed || started) && !cancelled);
    Apply(outcome.selection, props);
    TndSetShown(outcome.selection, !decided && (event.selection == index || pick == index));
    const bool chosen = decided && !cancelled && event.selection == index;
    TndSetShown(outcome.win, chosen && event.selection == event.result);
    TndSetShown(outcome.lose, chosen && event.selection != event.result);
    if (isOpen) open = true;
  }
  TndSetShown(record.root, true);
}

void CSportsPredictorPromoPredictionsView::FillTeam(SEventItem& record, size_t slot, const SSportsPredictorEvent& event,
                                                    bool decided) {
  libvint::CImage* image = record.teamImages[slot];
  libvint::CTextField* text = slot < record.teamTexts.size() ? record.teamTexts[slot] : nullptr;
  if (slot >= event.teams.size()) {
    TndSetShown(image, false);
    TndSetShown(text, false);
    return;
  }
  const int32_t team = event.teams[slot];
  const CTndVariant* props = m_normalTeamProps;
  if (decided) {
    const size_t images = record.teamImages.size();
    const size_t outcomes = record.outcomes.size();
    const int64_t result = event.result;
    const int64_t j = static_cast<int64_t>(slot);
    // With fewer team slots than outcomes the middle outcome is a draw,
    // which counts as a win for both sides.
    const bool winning = images >= outcomes ? result == j : (result == 1 || result == j || result == j + 1);
    props = winning ? m_winningTeamProps : m_defeatedTeamProps;
  }
  if (image != nullptr) {
    Apply(image, props);
    image->SetTextureByName(TndFormatTeamTextureName(m_teamTextureFormat, team));
    image->SetVisible(true);
  }
  if (text != nullptr) {
    Apply(text, props);
    TTndString<char> name = m_item->GetLangText(kTeamsPrefix, TTndString<char>::Format("teams.team%d", team));
    if (name.empty()) name = TTndString<char>::Format("Team %d", team);
    text->SetText(name);
    text->SetVisible(true);
  }
}

void CSportsPredictorPromoPredictionsView::SelectOutcome(int32_t leg, int32_t event, int32_t outcome) {
  if (m_layout == nullptr || leg < 0 || leg >= m_legCount || event < 0 || outcome < 0) return;
  std::vector<int32_t>& selections = m_selections[static_cast<size_t>(leg)];
  if (static_cast<size_t>(event) >= selections.size()) return;
  if (m_item->GetCampaignType() == 1) {
    // One pick per leg, always on the first outcome.
    const auto held = std::find(selections.begin(), selections.end(), 0);
    const bool same = held != selections.end() && held - selections.begin() == event;
    if (held != selections.end()) {
      SetOutcomeHighlight(static_cast<int32_t>(held - selections.begin()), 0, false);
      *held = -1;
    }
    if (!same) {
      SetOutcomeHighlight(event, 0, true);
      selections[static_cast<size_t>(event)] = 0;
    }
  } else {
    int32_t& pick = selections[static_cast<size_t>(event)];
    if (pick >= 0) SetOutcomeHighlight(event, pick, false);
    if (pick == outcome) {
      pick = -1;
    } else {
      SetOutcomeHighlight(event, outcome, true);
      pick = outcome;
    }
  }
  if (m_layout->confirmButton != nullptr) m_layout->confirmButton->SetEnabled(HasSelection(selections));
}

void CSportsPredictorPromoPredictionsView::SetOutcomeHighlight(int32_t event, int32_t outcome, bool on) {
  if (m_layout == nullptr || event < 0 || outcome < 0 || static_cast<size_t>(event) >= m_layout->items.size()) return;
  SEventItem& record = m_layout->items[static_cast<size_t>(event)];
  TndSetShown(record.confirmHighlight, on);
  if (static_cast<size_t>(outcome) < record.outcomes.size()) {
    TndSetShown(record.outcomes[static_cast<size_t>(outcome)].selection, on);
  }
}

void CSportsPredictorPromoPredictionsView::Confirm() {
  if (!HasLegSelection(m_currentLeg)) return;
  const std::vector<int32_t>& selections = m_selections[static_cast<size_t>(m_currentLeg)];
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (size_t i = 0; i < selections.size(); ++i) {
    if (selections[i] >= 0) pairs.emplace_back(static_cast<int32_t>(i), selections[i]);
  }
  if (pairs.empty()) return;
  TndSetShown(m_layout->waiting, true);
  m_item->SetLegPredictions(m_currentLeg, pairs);
}

int32_t CSportsPredictorPromoPredictionsView::OnClick(libvint::IDisplayObject* sender) {
  SLayout& layout = *m_layout;
  if (TndIsSender(sender, layout.closeButton)) {
    Show(false);
    return 0;
  }
  if (TndIsSender(sender, layout.confirmButton)) {
    const CTndStageLock lock(m_stage);
    Confirm();
    return 0;
  }
  if (TndIsSender(sender, layout.error)) {
    TndSetShown(layout.error, false);
    return 0;
  }
  for (size_t i = 0; i < layout.legButtons.size(); ++i) {
    if (layout.legButtons[i] == nullptr || !TndIsSender(sender, layout.legButtons[i])) continue;
    if (static_cast<int32_t>(i) != m_currentLeg) SelectLeg(static_cast<int32_t>(i), true, true);
    return 0;
  }
  for (size_t i = 0; i < layout.items.size(); ++i) {
    for (size_t j = 0; j < layout.items[i].outcomes.size(); ++j) {
      if (layout.items[i].outcomes[j].root == nullptr || !TndIsSender(sender, layout.items[i].outcomes[j].root)) {
        continue;
      }
      const CTndStageLock lock(m_stage);
      SelectOutcome(m_currentLeg, static_cast<int32_t>(i), static_cast<int32_t>(j));
      return 0;
    }
  }
  return -1;
}

bool CSportsPredictorPromoPredictionsView::IsOwnLoaderMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                              const CTndVariant& data) const {
  if (!m_loader) return false;
  if (sender != nullptr) {
    return id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY && sender->GetStage() == m_loaderStage &&
           TndRecord::Resolved(data).GetOpaque() == reinterpret_cast<std::uintptr_t>(m_loader.get());
  }
  return (id == libvint::VRM_LIBVINT_ASSETS_LOADED || id == libvint::VRM_LIBVINT_ASSETS_CANCELED) &&
         TndRecord::Resolved(data).ToInt64() == m_loader->GetRequestId();
}

int32_t CSportsPredictorPromoPredictionsView::OnItemMessage(uint32_t id, const CTndVariant& data) {
  const CTndStageLock lock(m_stage);
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    FillLeg(m_currentLeg);
  } else if (id == VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED) {
    if (m_layout->waiting != nullptr && m_layout->waiting->IsVisible()) {
      m_layout->waiting->SetVisible(false);
      FillLeg(m_currentLeg);
    }
  } else if (id == VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_UPDATED) {
    if (TndRecord::Resolved(data).ToInt32() == m_currentLeg) FillLeg(m_currentLeg);
  } else if (id == VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_SAVED) {
    // The saved answer ends the current leg's picks, whichever leg it names.
    if (static_cast<size_t>(m_currentLeg) < m_selections.size()) {
      std::vector<int32_t>& picks = m_selections[static_cast<size_t>(m_currentLeg)];
      std::fill(picks.begin(), picks.end(), -1);
    }
    FillLeg(m_currentLeg);
    TndSetShown(m_layout->waiting, false);
  } else if (id == VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_FAILED) {
    TndSetShown(m_layout->error, true);
    TndSetShown(m_layout->waiting, false);
  }
  return -1;
}

int32_t CSportsPredictorPromoPredictionsView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                        const CTndVariant& data) {
  if (sender == nullptr && id == VRM_TNDPOKERLIB_SPORTS_PREDICTIONS_UNLOAD_ASSETS) {
    const CTndVariant* generation = TndRecord::MemberPointer(&data, "generation");
    if (m_pendingUnload && generation != nullptr && TndRecord::Resolved(*generation).ToUInt64() == m_unloadGeneration) {
      m_pendingUnload = false;
      ++m_unloadGeneration;
      UnloadGroup();
    }
    return 0;
  }
  if (m_shown && m_layout != nullptr) {
    if (sender != nullptr && id == kClick) {
      if (OnClick(sender) == 0) return 0;
    } else if (IsOwnLoaderMessage(sender, id, data)) {
      ReleaseAssetsLoader();
      return 0;
    } else if (sender == nullptr && id != VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
      return OnItemMessage(id, data);
    }
  }
  if (sender == nullptr && id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    if (m_keepAssetsOnLogout && m_pendingUnload) DropPendingUnload();
    SelectLeg(0, false, false);
  }
  return -1;
}

}  // namespace tndpokerlib
