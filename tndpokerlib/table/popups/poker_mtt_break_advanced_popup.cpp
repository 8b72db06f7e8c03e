#include "tndpokerlib/table/popups/poker_mtt_break_advanced_popup.h"

#include <string>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/button.h"
#include "libvint/widgets/ipage_switch.h"
#include "libvint/widgets/page_switch.h"
#include "tndpokerlib/lobby/clock_text_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/panel_textures.h"
#include "tndpokerlib/net/format_duration.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kTimerMessage = 275;
constexpr uint32_t kButtonUpMessage = 514;
constexpr int32_t kCounterTickMs = 500;
constexpr const char* kConfigurationName = "defMttBreakAdvancedPopupConfiguration";
constexpr const char* kFirstBreakSetting = "firstmttbreakofthesessionopened";
// The popups of every table share their pictures' group.
constexpr const char* kPicturesGroupPrefix = "panel/";

libvint::CDisplayObject* Find(libvint::IStage& stage, const TTndString<char>& name) {
  return dynamic_cast<libvint::CDisplayObject*>(stage.FindObjectByName(name));
}

libvint::ITextField* TextOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
}

bool Is(const libvint::IDisplayObject* sender, const libvint::CDisplayObject* part) {
  return part != nullptr && sender == static_cast<const libvint::IDisplayObject*>(part);
}

using TndRecord::MemberPointer;

}  // namespace

int32_t CTndPokerMttBreakAdvancedPopup::CPageSwitchAdapter::GetPageCount() {
  return m_popup ? m_popup->GetPageCount() : 0;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerMttBreakAdvancedPopup::CPageSwitchAdapter::GetPage(int32_t index) {
  if (!m_popup || index < 0 || index >= m_popup->GetPageCount()) return {};
  ITndPokerMttBreakAdvancedPopupPage* page = m_popup->PageAt(index, true);
  if (!page) return {};
  const CPageDescriptor& descriptor = m_popup->m_descriptors[static_cast<size_t>(index)];
  CTndVariant showData = descriptor.showData;
  m_popup->AmendPageShowData(descriptor, showData);
  page->SetShowData(showData);
  page->Show(true);
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(page->GetPageRootObject());
}

void CTndPokerMttBreakAdvancedPopup::CPageSwitchAdapter::OnPageHidden(int32_t index,
                                                                      const std::shared_ptr<libvint::CDisplayObject>&) {
  if (!m_popup || m_popup->m_relayout || index < 0 || index >= m_popup->GetPageCount()) return;
  if (ITndPokerMttBreakAdvancedPopupPage* page = m_popup->PageAt(index, false)) page->Show(false);
}

CTndPokerMttBreakAdvancedPopup::CTndPokerMttBreakAdvancedPopup(STndMttBreakPopupSources sources)
    : m_sources(std::move(sources)) {
  if (m_sources.maxTables) m_maxTables = m_sources.maxTables();
}

CTndPokerMttBreakAdvancedPopup::~CTndPokerMttBreakAdvancedPopup() {
  if (m_adapter) m_adapter->Detach();
}

int64_t CTndPokerMttBreakAdvancedPopup::Now() const {
  return m_sources.serverTimeSeconds ? m_sources.serverTimeSeconds() : 0;
}

// Without a break end ahead the popup would open with no countdown and
// never close by itself.
bool CTndPokerMttBreakAdvancedPopup::IsBreakAhead() const {
  CTndVariant record;
  if (!m_sources.tournament || !m_sources.tournament(m_tournamentId, record)) return false;
  const CTndVariant* end = MemberPointer(record, "breakEnds");
  if (end == nullptr) return false;
  const int64_t margin = m_closeAtBreakEnd ? 0 : static_cast<int64_t>(m_autoCloseBeforeEndSeconds);
  return Now() < static_cast<int64_t>(end->ToUInt64()) - margin;
}

void CTndPokerMttBreakAdvancedPopup::Post(uint32_t id) {
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(m_stage ? &m_stage->GetStageObject() : nullptr)) {
    stage->PostMessage(id, CTndVariant());
  }
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerMttBreakAdvancedPopup::GetRootObject() {
  return m_view && m_view->root ? m_view->root->GetSharedPtr() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerMttBreakAdvancedPopup::GetPageParent() const {
  if (!m_view) return {};
  if (m_view->pageSwitch) return m_view->pageSwitch->GetSharedPtr();
  return m_view->root ? m_view->root->GetSharedPtr() : nullptr;
}

void CTndPokerMttBreakAdvancedPopup::LoadConfiguration(const CTndVariant& configuration) {
  if (const CTndVariant* value = MemberPointer(configuration, "autoCloseBeforeBreakEndsTime")) {
    m_autoCloseBeforeEndSeconds = value->ToUInt64();
  }
  if (const CTndVariant* setup = MemberPointer(configuration, "subPagesSetupData")) {
    if (const CTndVariant* pages = MemberPointer(*setup, "supportedPages")) m_supportedPages = *pages;
  }
  if (const CTndVariant* value = MemberPointer(configuration, "defaultPageUniqueId"))
    m_defaultPageId = value->ToInt32();
  if (const CTndVariant* value = MemberPointer(configuration, "firstBreakOfSessionPageUniqueId")) {
    m_firstBreakPageId = value->ToInt32();
  }
  // Read as colours, so that a number without alpha is opaque.
  if (const CTndVariant* value = MemberPointer(configuration, "counterDefaultColor")) {
    m_counterColor = libvint::TndParseColor(*value);
  }
  if (const CTndVariant* value = MemberPointer(configuration, "counterCloseToBreakEndsColor")) {
    m_counterEndColor = libvint::TndParseColor(*value);
  }
  if (const CTndVariant* value = MemberPointer(configuration, "timeLeftOfBreakWhenCounterChangesColor")) {
    m_colorChangeSeconds = value->ToUInt64();
  }
  if (const CTndVariant* textures = MemberPointer(configuration, "textures")) {
    m_pictures = std::make_unique<CTndPanelTextures>(kPicturesGroupPrefix + m_prefix, *textures);
  }
}

bool CTndPokerMttBreakAdvancedPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant& definitions) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (!root || !root->GetStage() || root->GetName().empty()) return false;
  m_prefix = root->GetName();
  if (const CTndVariant* configuration = MemberPointer(definitions, kConfigurationName))
    LoadConfiguration(*configuration);
  m_shown = false;
  root->SetVisible(false);
  BindView(root->GetStage());
  m_stage = root->GetStage();
  m_definitions = definitions;
  m_adapter = std::make_shared<CPageSwitchAdapter>(*this);
  CreateClockControl();
  return true;
}

void CTndPokerMttBreakAdvancedPopup::BindView(libvint::IStage* stage) {
  if (!stage) return;
  auto found = m_views.find(stage);
  if (found == m_views.end()) {
    SView view;
    view.root = Find(*stage, m_prefix);
    if (view.root) {
      const auto part = [&](const char* suffix) { return Find(*stage, m_prefix + suffix); };
      view.counterObject = part("TextCounter");
      view.counter = TextOf(view.counterObject);
      view.infoTextObject = part("InfoText");
      view.infoText = TextOf(view.infoTextObject);
      view.exitButton = part("ExitButton");
      view.pageSwitch = dynamic_cast<libvint::CPageSwitch*>(part("PageSwitch"));
      view.gameType = TextOf(part("TextGameTypeInfo"));
      view.stake = TextOf(part("TextGameStakeInfo"));
      view.buttonContainer = part("ContainerPageButtons");
      for (int32_t index = 0;; ++index) {
        const std::string name = std::string(m_prefix.c_str()) + "SelectPageButton" + std::to_string(index);
        auto* button = dynamic_cast<libvint::CButton*>(Find(*stage, name.c_str()));
        if (!button) break;
        view.pageButtons.push_back(button);
      }
    }
    found = m_views.emplace(stage, std::move(view)).first;
  }
  m_view = &found->second;
}

void CTndPokerMttBreakAdvancedPopup::CreateClockControl() {
  if (!m_stage) return;
  auto clock = CTndClockTextControl::MakeShared();
  const auto object = m_stage->FindObjectByNameShared(m_prefix + "ClockControl");
  if (clock && object && clock->Create(object, m_definitions)) m_clock = clock;
}

void CTndPokerMttBreakAdvancedPopup::BuildPageDescriptors() {
  if (!m_descriptors.empty()) return;
  const TndVariantVector& entries = m_supportedPages.GetVector();
  for (size_t index = 0; index < entries.size(); ++index) {
    const CTndVariant& entry = *entries[index];
    const CTndVariant* filter = MemberPointer(entry, "availabilityFilter");
    if (filter && m_sources.passesFilter && !m_sources.passesFilter(*filter)) continue;
    const CTndVariant* look = MemberPointer(entry, "pageUniqueLook");
    if (!look) continue;
    CPageDescriptor descriptor;
    descriptor.lookId = look->ToInt32();
    descriptor.index = static_cast<int32_t>(index);
    if (const CTndVariant* text = MemberPointer(entry, "infoTextLangid")) descriptor.infoTextId = text->ToString();
    if (const CTndVariant* data = MemberPointer(entry, "pageCreationData")) descriptor.creationData = *data;
    if (const CTndVariant* data = MemberPointer(entry, "pageShowData")) descriptor.showData = *data;
    if (const CTndVariant* button = MemberPointer(entry, "selectPageButtonProperties"))
      descriptor.buttonProperties = *button;
    m_descriptors.push_back(std::move(descriptor));
  }
}

void CTndPokerMttBreakAdvancedPopup::SetupPageButtons() {
  if (!m_view) return;
  m_view->visibleButtons.clear();
  for (size_t index = 0; index < m_view->pageButtons.size(); ++index) {
    libvint::CButton* button = m_view->pageButtons[index];
    const CTndVariant* normal =
        index < m_descriptors.size() ? MemberPointer(m_descriptors[index].buttonProperties, "textureNormal") : nullptr;
    if (!normal) {
      button->SetVisible(false);
      continue;
    }
    button->SetTextureByName(normal->ToString());
    if (const CTndVariant* highlight = MemberPointer(m_descriptors[index].buttonProperties, "textureHighlight")) {
      button->SetSelectedTextureByName(highlight->ToString());
    }
    button->SetVisible(true);
    button->SetSelected(false);
    m_view->visibleButtons.push_back(button);
  }
  if (m_view->buttonContainer) m_view->buttonContainer->SetVisible(m_view->visibleButtons.size() >= 2);
}

void CTndPokerMttBreakAdvancedPopup::SetPageButtonSelected(int32_t index, bool selected) {
  if (!m_view || index < 0 || index >= static_cast<int32_t>(m_view->visibleButtons.size())) return;
  m_view->visibleButtons[static_cast<size_t>(index)]->SetSelected(selected);
}

void CTndPokerMttBreakAdvancedPopup::SelectPageButton(int32_t index) {
  if (index == m_currentPage) return;
  SetPageButtonSelected(m_currentPage, false);
  SetPageButtonSelected(index, true);
}

void CTndPokerMttBreakAdvancedPopup::SelectPage(int32_t index) {
  if (!m_view || !m_view->pageSwitch || index < 0 || index >= GetPageCount()) return;
  m_view->pageSwitch->SetCurrentPage(index);
}

void CTndPokerMttBreakAdvancedPopup::AmendPageShowData(const CPageDescriptor&, CTndVariant&) {}

ITndPokerMttBreakAdvancedPopupPage* CTndPokerMttBreakAdvancedPopup::PageAt(int32_t index, bool make) {
  for (const auto& [pageIndex, page] : m_pages) {
    if (pageIndex == index) return page.get();
  }
  if (!make) return nullptr;
  std::unique_ptr<ITndPokerMttBreakAdvancedPopupPage> page = CreatePage(m_descriptors[static_cast<size_t>(index)]);
  if (!page) return nullptr;
  m_pages.emplace_back(index, std::move(page));
  return m_pages.back().second.get();
}

int32_t CTndPokerMttBreakAdvancedPopup::IndexOfLook(int32_t lookId) const {
  for (size_t index = 0; index < m_descriptors.size(); ++index) {
    if (m_descriptors[index].lookId == lookId) return static_cast<int32_t>(index);
  }
  return 0;
}

void CTndPokerMttBreakAdvancedPopup::ReadBreakEnd() {
  CTndVariant record;
  if (!m_sources.tournament || !m_sources.tournament(m_tournamentId, record)) return;
  if (const CTndVariant* end = MemberPointer(record, "breakEnds")) SetBreakEnd(end->ToUInt64());
}

void CTndPokerMttBreakAdvancedPopup::UpdateTexts() {
  if (m_gameTypeText.empty()) {
    CTndVariant record;
    if (m_sources.tournament && m_sources.tournament(m_tournamentId, record)) {
      const CTndVariant* game = MemberPointer(record, "game");
      const bool omaha = game && game->GetType() == CTndVariant::TYPE_STRING && game->GetStringRef() == "Omaha";
      const char* id = omaha ? "common.gameType.omaha" : "common.gameType.texas";
      if (m_sources.localizedText) m_gameTypeText = m_sources.localizedText(id);
    }
  }
  if (!m_view) return;
  if (m_view->gameType) m_view->gameType->SetText(m_gameTypeText);
  if (m_view->stake) m_view->stake->SetText(m_stakeText);
}

void CTndPokerMttBreakAdvancedPopup::SetStakeText(const TTndString<char>& text) {
  m_stakeText = text;
  if (!m_stage) return;
  const CTndStageLock lock(m_stage);
  UpdateTexts();
}

bool CTndPokerMttBreakAdvancedPopup::Show(bool show) {
  if (!m_stage || show == m_shown) return false;
  if (show && !IsBreakAhead()) {
    m_closeAtBreakEnd = false;
    return false;
  }
  if (!show) {
    m_closeAtBreakEnd = false;
    Post(VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED);
    const CTndStageLock lock(m_stage);
    if (m_view && m_view->pageSwitch) m_view->pageSwitch->SetAdapter(nullptr);
    if (m_view && m_view->root) {
      m_view->root->SetTimer(0, false);
      m_view->root->SetVisible(false);
    }
    m_shown = false;
    m_awaitingPictures = false;
    if (m_pictures) m_pictures->Release();
    return true;
  }
  {
    const CTndStageLock lock(m_stage);
    BindView(m_stage);
    ReadBreakEnd();
    BuildPageDescriptors();
    SetupPageButtons();
    if (m_adapter && m_view && m_view->pageSwitch) m_view->pageSwitch->SetAdapter(m_adapter);
    const int64_t open = m_sources.openTables ? m_sources.openTables() : 0;
    CTndVariant seen;
    const bool firstBreakSeen =
        !m_sources.localSetting || !m_sources.localSetting(kFirstBreakSetting, seen) || seen.ToBool();
    int32_t targetLook = m_defaultPageId;
    bool reopen = false;
    if (!firstBreakSeen) {
      targetLook = open < m_maxTables ? m_firstBreakPageId : m_defaultPageId;
      if (m_sources.storeLocalSetting) m_sources.storeLocalSetting(kFirstBreakSetting, CTndVariant(true));
    } else if (open < m_maxTables && m_currentPage != -1) {
      reopen = true;
    }
    if (reopen) {
      SelectPage(m_currentPage);
      SetPageButtonSelected(m_currentPage, true);
    } else {
      const int32_t index = IndexOfLook(targetLook);
      SelectPage(index);
      SetPageButtonSelected(m_currentPage, false);
      SetPageButtonSelected(index, true);
      m_currentPage = index;
    }
    UpdateTexts();
    Post(VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN);
    m_awaitingPictures = m_pictures && !m_pictures->Hold(m_stage);
    if (m_view && m_view->root && !m_awaitingPictures) m_view->root->SetVisible(true);
  }
  m_shown = true;
  return true;
}

void CTndPokerMttBreakAdvancedPopup::SetBreakEnd(uint64_t serverSeconds) {
  if (!m_view || !m_view->root) return;
  if (serverSeconds != 0 && static_cast<int64_t>(serverSeconds) > Now()) {
    m_breakEnd = serverSeconds;
    const CTndStageLock lock(m_stage);
    m_view->root->SetTimer(kCounterTickMs, true);
    UpdateCounter();
    return;
  }
  Show(false);
}

void CTndPokerMttBreakAdvancedPopup::UpdateCounter() {
  const int64_t now = Now();
  const auto end = static_cast<int64_t>(m_breakEnd);
  const int64_t remaining = end - now;
  const bool open = now < end - static_cast<int64_t>(m_autoCloseBeforeEndSeconds) || (m_closeAtBreakEnd && now < end);
  if (!open) {
    SetBreakEnd(0);
    return;
  }
  if (!m_view || !m_view->counter) return;
  m_view->counter->SetText(TndFormatDuration(static_cast<uint64_t>(remaining), false, true));
  m_view->counterObject->SetVisible(true);
  const bool closeToEnd = remaining <= static_cast<int64_t>(m_colorChangeSeconds);
  m_view->counterObject->SetColor(closeToEnd ? m_counterEndColor : m_counterColor);
}

void CTndPokerMttBreakAdvancedPopup::ShowInfoText(int32_t index) {
  if (!m_view || !m_view->infoText) return;
  const bool valid =
      index >= 0 && index < GetPageCount() && !m_descriptors[static_cast<size_t>(index)].infoTextId.empty();
  if (valid) m_view->infoText->SetLangIdText(m_descriptors[static_cast<size_t>(index)].infoTextId);
  m_view->infoTextObject->SetVisible(valid);
}

int32_t CTndPokerMttBreakAdvancedPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (m_clock) m_clock->OnMessage(sender, id, data);
  if (m_pictures && m_pictures->IsLoadEnd(id, data)) {
    if (!m_awaitingPictures) return 0;
    m_awaitingPictures = false;
    const CTndStageLock lock(m_stage);
    if (m_shown && m_view && m_view->root) m_view->root->SetVisible(true);
    return 0;
  }
  if (m_stage && m_view && m_shown && sender) {
    if (id == kTimerMessage && Is(sender, m_view->root)) {
      const CTndStageLock lock(m_stage);
      UpdateCounter();
      return 0;
    }
    if (id == kButtonUpMessage && Is(sender, m_view->exitButton)) {
      Show(false);
      return 0;
    }
    if (id == kButtonUpMessage) {
      for (size_t index = 0; index < m_view->visibleButtons.size(); ++index) {
        if (!Is(sender, m_view->visibleButtons[index])) continue;
        const CTndStageLock lock(m_stage);
        SelectPageButton(static_cast<int32_t>(index));
        SelectPage(static_cast<int32_t>(index));
        m_currentPage = static_cast<int32_t>(index);
        return 0;
      }
    }
    if (id == libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED && Is(sender, m_view->pageSwitch)) {
      const CTndStageLock lock(m_stage);
      const int32_t index = data.ToInt32();
      SelectPageButton(index);
      m_currentPage = index;
      ShowInfoText(index);
      return 0;
    }
  }
  for (const auto& [index, page] : m_pages) {
    if (page->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}

void CTndPokerMttBreakAdvancedPopup::SetOrientation(int32_t orientation, int32_t extra) {
  m_relayout = true;
  if (m_clock) m_clock->SetOrientation(orientation, extra);
  for (const auto& [index, page] : m_pages) page->SetOrientation(orientation, extra);
  if (!m_shown || !m_view || !m_view->root) return;
  m_view->root->SetVisible(false);
  if (m_view->pageSwitch) m_view->pageSwitch->SetAdapter(nullptr);
  SetPageButtonSelected(m_currentPage, false);
  m_view->root->SetTimer(0, false);
}

void CTndPokerMttBreakAdvancedPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  if (m_clock) m_clock->Resize(orientation, stage);
  if (stage) {
    m_stage = stage;
    for (const auto& [index, page] : m_pages) page->Resize(orientation, stage);
    if (m_shown) {
      const CTndStageLock lock(m_stage);
      BindView(stage);
      if (m_adapter && m_view->pageSwitch) {
        m_view->pageSwitch->SetAdapter(m_adapter);
        SelectPage(m_currentPage);
      }
      SetupPageButtons();
      SetPageButtonSelected(m_currentPage, true);
      ReadBreakEnd();
      UpdateTexts();
      if (m_view->root && !m_awaitingPictures) m_view->root->SetVisible(true);
    }
  }
  m_relayout = false;
}

}  // namespace tndpokerlib
