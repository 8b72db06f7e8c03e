#include "app/history/lobby_history_view_page_hand_history_tab_view.h"

#include <ctime>
#include <utility>

#include "app/common/app_message_ids.h"
#include "app/history/history_hands_reply.h"
#include "app/history/history_view_filter_games_popup.h"
#include "app/history/lobby_history_page_hands_list_data_provider.h"
#include "app/history/lobby_history_view_page_base.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "libvint/display/image.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/edit_box_stub.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/user_day_start.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/guarded_work.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr const char* kLogScope = "CLobbyHistoryViewPageHandHistoryTabView";
constexpr const char* kJsonHeader = "Content-Type: application/json";

// An integer from a number, a truth value or a decimal text; 0 otherwise.
int32_t IntOf(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::atoi(value.GetStringRef().c_str());
  int32_t out = 0;
  TndRecord::ReadNumber(&value, out);
  return out;
}

TTndString<char> TimeText(const char* format, uint64_t localSeconds) {
  const time_t seconds = static_cast<time_t>(localSeconds);
  tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32] = {};
  strftime(text, sizeof(text), format, &parts);
  return text;
}

libvint::ITextField* TextFieldOf(libvint::CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField))
                           : nullptr;
}

void SetText(const std::shared_ptr<libvint::CDisplayObject>& object, const TTndString<char>& text) {
  if (libvint::ITextField* field = TextFieldOf(object.get())) field->SetText(text);
}

void SetVisible(const std::shared_ptr<libvint::CDisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

bool IsVisible(const std::shared_ptr<libvint::CDisplayObject>& object) { return object && object->IsVisible(); }

}  // namespace

// The named objects of one stage's layout, found once when it is built.
struct CLobbyHistoryViewPageHandHistoryTabView::SHistoryTabDisplayObjects {
  std::shared_ptr<libvint::CDisplayObject> root;
  std::shared_ptr<libvint::CDisplayObject> filterDay;
  std::shared_ptr<libvint::CDisplayObject> filterDayText;
  std::shared_ptr<libvint::CDisplayObject> filterBuyIn;
  std::shared_ptr<libvint::CDisplayObject> filterBuyInText;
  std::shared_ptr<libvint::CDisplayObject> layoutHandIdSearch;
  std::shared_ptr<libvint::CDisplayObject> backgroundHandIdSearch;
  std::shared_ptr<libvint::CEditBoxStub> handIdInput;
  std::shared_ptr<libvint::CDisplayObject> buttonHandIdSearch;
  std::shared_ptr<libvint::CDisplayObject> buttonTableType;
  std::shared_ptr<libvint::CDisplayObject> textTableType;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> headers;
  std::vector<std::shared_ptr<libvint::CImage>> indicators;
  std::shared_ptr<libvint::CListView> list;
  std::shared_ptr<libvint::CDisplayObject> listScrollBar;
  bool separatedDetails = false;
  std::shared_ptr<libvint::CDisplayObject> detailsView;
  std::shared_ptr<libvint::CDisplayObject> handItem;
  std::shared_ptr<libvint::CDisplayObject> buttonClose;
  std::shared_ptr<libvint::CDisplayObject> buttonReplayer;
  std::shared_ptr<libvint::CDisplayObject> buttonCopy;
  std::shared_ptr<libvint::CDisplayObject> detailsText;
  std::shared_ptr<libvint::CDisplayObject> buttonPrevious;
  std::shared_ptr<libvint::CDisplayObject> buttonNext;
  std::shared_ptr<libvint::CDisplayObject> waiting;
  libvint::IAnimation* waitingAnimation = nullptr;
  std::shared_ptr<libvint::CDisplayObject> waitingAnimationObject;
  std::shared_ptr<libvint::CDisplayObject> waitingText;
  std::shared_ptr<libvint::CDisplayObject> tabControlPadding;
};

CLobbyHistoryViewPageHandHistoryTabView::CLobbyHistoryViewPageHandHistoryTabView(CLobbyHistoryViewPageBase* page,
                                                                                 const SLobbyHistoryServices& services)
    : m_page(page), m_services(services) {
  auto* config = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_services.selector.store,
                                                                                 tndpokerlib::kAppConfigTableGuid);
  CTndVariant value;
  if (config != nullptr && config->GetValue("pokercapi", value) && value.GetType() == CTndVariant::TYPE_STRING)
    m_baseUrl = value.GetStringRef();
  if (config != nullptr && config->GetValue("enableReplayerHandHistorySerializedData", value))
    m_serializedReplayer = value.ToBool();
}

CLobbyHistoryViewPageHandHistoryTabView::~CLobbyHistoryViewPageHandHistoryTabView() {
  if (m_detailsListener) m_detailsListener->Abort();
  m_detailsListener.reset();
  if (m_hands) m_hands->DetachOwner();
}

void CLobbyHistoryViewPageHandHistoryTabView::SetCreationData(const CTndVariant& creationData) {
  m_creationData = creationData;
}

void CLobbyHistoryViewPageHandHistoryTabView::SetShowData(const CTndVariant& showData) { m_showData = showData; }

libvint::CDisplayObject* CLobbyHistoryViewPageHandHistoryTabView::StageObject() const {
  return m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CLobbyHistoryViewPageHandHistoryTabView::GetRootObject() {
  return Layout() != nullptr ? Layout()->root : nullptr;
}

TTndString<char> CLobbyHistoryViewPageHandHistoryTabView::Localized(const char* id) const {
  return m_services.selector.LocalizedText(id);
}

bool CLobbyHistoryViewPageHandHistoryTabView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                     const CTndVariant& definitions) {
  if (!parent || !TndRecord::IsMap(definitions) || m_stage != nullptr) return false;
  m_containerPrefix = Text(Member(m_creationData, "handHistoryContainerDefPrefix"));
  if (m_containerPrefix.empty()) return false;
  m_tableTypes = Member(definitions, Text(Member(m_creationData, "tableTypesSelectorTypesListDefId")).c_str());
  const CTndVariant* listPrefix = MemberPointer(m_creationData, "handsListDataProviderPrefix");
  if (listPrefix == nullptr) return false;
  auto hands = std::make_shared<CLobbyHistoryPageHandsListDataProvider>(this, m_services);
  if (!hands->LoadDefinition(definitions, Text(*listPrefix))) return false;
  m_hands = std::move(hands);
  m_definitions = definitions;
  m_stage = parent->GetStage();
  if (libvint::CDisplayObject* stage = StageObject()) m_hands->SetStage(stage->shared_from_this());
  return m_stage != nullptr;
}

void CLobbyHistoryViewPageHandHistoryTabView::BuildLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr || m_layouts.Select(stage)) return;
  std::shared_ptr<libvint::CDisplayObject> container = m_page != nullptr ? m_page->GetTabContainer() : nullptr;
  SHistoryTabDisplayObjects* layout =
      m_layouts.Build(stage, m_definitions, m_containerPrefix, orientation, container, m_services.selector.creator);
  if (layout == nullptr) return;
  SHistoryTabDisplayObjects& o = *layout;
  const std::shared_ptr<libvint::CDisplayObject>& root = o.root;
  const TTndString<char>& prefix = m_layouts.Prefix();
  auto find = [&](const char* word) {
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(
        stage->FindObjectByNameUnderShared(prefix + word, root.get()));
  };
  auto findText = [&](const char* word) {
    auto object = find(word);
    return TextFieldOf(object.get()) != nullptr ? object : nullptr;
  };
  o.filterDay = find("FilterDay");
  o.filterDayText = findText("FilterDayText");
  o.filterBuyIn = find("FilterBuyIn");
  o.filterBuyInText = findText("FilterBuyInText");
  o.layoutHandIdSearch = find("LayoutHandIdSearch");
  o.backgroundHandIdSearch = find("BackgroundHandIdSearch");
  o.handIdInput = std::dynamic_pointer_cast<libvint::CEditBoxStub>(find("HandIdInput"));
  o.buttonHandIdSearch = find("FilterButtonHandIdSearch");
  o.buttonTableType = find("FilterButtonTableTypeSelector");
  o.textTableType = findText("FilterTextTableTypeSelector");
  for (int32_t i = 0;; ++i) {
    auto header = find(TTndString<char>::Format("HeaderSortableColumn%d", i).c_str());
    if (!header) break;
    o.headers.push_back(header);
  }
  for (int32_t i = 0;; ++i) {
    auto indicator = std::dynamic_pointer_cast<libvint::CImage>(
        find(TTndString<char>::Format("ColumnSortOrderIndicator%d", i).c_str()));
    if (!indicator) break;
    o.indicators.push_back(indicator);
  }
  o.list = std::dynamic_pointer_cast<libvint::CListView>(find("HandsList"));
  o.listScrollBar = find("HandsListScrollBar");
  if (o.list && o.listScrollBar) o.list->SetExternalScrollBar(o.listScrollBar);
  o.separatedDetails = Member(root->GetTag(), "separatedHandHistoryDetailsView").ToBool();
  o.detailsView = find("HandDetailsView");
  o.handItem = find("HandItemContainer");
  o.buttonClose = find("DetailsViewButtonClose");
  o.buttonReplayer = find("DetailsViewButtonOpenReplayer");
  o.buttonCopy = find("DetailsViewButtonCopy");
  SetVisible(o.buttonCopy, true);
  o.detailsText = findText("DetailsViewTextDetails");
  o.buttonPrevious = find("DetailsButtonPrevHand");
  o.buttonNext = find("DetailsButtonNextHand");
  o.waiting = find("WaitingContainer");
  o.waitingAnimationObject = find("WaitingAnimation");
  if (o.waitingAnimationObject)
    o.waitingAnimation =
        static_cast<libvint::IAnimation*>(o.waitingAnimationObject->QueryKind(libvint::kQueryKindAnimation));
  o.waitingText = findText("WaitingText");
  o.tabControlPadding = find("TabControlPadding");
  if (m_services.exports != nullptr && m_services.exports->AreDownloadRequestsEnabled())
    SetVisible(o.tabControlPadding, true);
}

void CLobbyHistoryViewPageHandHistoryTabView::AttachLayoutListener(libvint::IStage* stage) {
  if (m_layoutListener || stage == nullptr) return;
  auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  if (stageObject == nullptr) return;
  const std::weak_ptr<CLobbyHistoryViewPageHandHistoryTabView> self = weak_from_this();
  m_layoutListener = libvint::CEventListener::Create("stagelayoutrecalculated", [self](libvint::IEvent*) {
    if (const auto tab = self.lock()) tab->OnStageLayoutRecalculated();
  });
  stageObject->AddEventListener(m_layoutListener);
}

void CLobbyHistoryViewPageHandHistoryTabView::OnStageLayoutRecalculated() {
  SHistoryTabDisplayObjects* o = Layout();
  if (!m_shown || o == nullptr || !o->backgroundHandIdSearch || !o->layoutHandIdSearch || !o->handIdInput) return;
  o->backgroundHandIdSearch->SetX(o->handIdInput->GetX());
  o->backgroundHandIdSearch->SetWidth(o->handIdInput->GetWidth());
}

bool CLobbyHistoryViewPageHandHistoryTabView::Show(bool show) {
  libvint::CDisplayObject* stage = StageObject();
  if (show == m_shown || stage == nullptr) return false;
  const libvint::CTreeLock lock(*stage);
  if (show) {
    BuildLayout(m_stage, m_services.selector.Orientation());
    // Without a layout the tab stays hidden and keeps its state.
    if (Layout() == nullptr) return false;
    AttachLayoutListener(m_stage);
    if (m_selectedDay == 0) {
      const int64_t now = m_services.selector.ServerNow();
      m_selectedDay = tndpokerlib::TndUserDayStart(now < 0 ? 0 : static_cast<uint64_t>(now));
    }
    if (const CTndVariant* type = MemberPointer(m_showData, "tableType")) m_tableType = IntOf(*type);
    UpdateFilterTexts();
    SetSortColumn(FindSortColumn(m_sortKey));
    SHistoryTabDisplayObjects* o = Layout();
    if (o->list && m_hands) {
      m_hands->SetSortOrder(m_sortKey, m_ascending);
      RequestHands();
      if (!m_hands->SetOrientation(m_services.selector.Orientation() == 2 ? 2 : 1)) m_hands->NotifyDataSetChanged();
      o->list->SetDataProvider(m_hands);
      o->list->SetVisible(true);
    }
    SetText(o->detailsText, m_detailsText);
  }
  if (SHistoryTabDisplayObjects* o = Layout()) o->root->SetVisible(show);
  m_shown = show;
  if (show) return true;
  if (m_detailsListener) m_detailsListener->Abort();
  m_detailsListener.reset();
  m_busy = false;
  if (m_layoutListener) stage->RemoveEventListener(m_layoutListener);
  m_layoutListener.reset();
  HideDetails();
  if (SHistoryTabDisplayObjects* o = Layout(); o != nullptr && o->handIdInput) o->handIdInput->SetText("");
  if (m_hands) m_hands->CancelRequest();
  if (SHistoryTabDisplayObjects* o = Layout(); o != nullptr && o->list) o->list->SetDataProvider(nullptr);
  m_buyInFilter = 0;
  return true;
}

void CLobbyHistoryViewPageHandHistoryTabView::UpdateFilterTexts() {
  SHistoryTabDisplayObjects* o = Layout();
  if (o == nullptr) return;
  SetText(o->filterDayText, TimeText("%d.%m.%Y", tndpokerlib::TndUserLocalTime(m_selectedDay)));
  SetText(o->filterBuyInText, Localized("jpSNGMainSelectionView.pageSelectGame.label.buyIn"));
  SetText(o->textTableType, TableTypeText());
}

TTndString<char> CLobbyHistoryViewPageHandHistoryTabView::TableTypeText() const {
  for (const TndVariantPtr& entry : TndRecord::Elements(m_tableTypes)) {
    if (!entry || IntOf(Member(*entry, "tableType")) != m_tableType) continue;
    if (const CTndVariant* id = MemberPointer(*entry, "langId")) return m_services.selector.LocalizedText(Text(*id));
    return Text(Member(*entry, "text"));
  }
  return {};
}

void CLobbyHistoryViewPageHandHistoryTabView::RequestHands() {
  if (!m_hands) return;
  CTndVariant filters;
  filters.SetKey("tableType", CTndVariant(m_tableType.load()));
  filters.SetKey("selectedDate", TndRecord::UInt64Value(m_selectedDay));
  // A new day or table type lists every buy-in again.
  filters.SetKey("buyIn", CTndVariant(m_buyInFilter));
  if (m_gamesPopup && m_buyInFilter == 0) m_gamesPopup->ResetSelection();
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  if (m_hands->ApplyFilters(filters)) ShowWaiting(Localized("lobby.historyView.retrievingHandsData"), true);
}

void CLobbyHistoryViewPageHandHistoryTabView::PostFromStage(uint32_t id, const CTndVariant& data) {
  if (libvint::CDisplayObject* stage = StageObject()) stage->PostMessage(id, data);
}

void CLobbyHistoryViewPageHandHistoryTabView::OnHandsRequestFinished(bool failure) {
  if (m_stage == nullptr) return;
  if (!failure) {
    PostFromStage(GM_TNDPOKER_HH_HANDS_REQUEST_FINISHED, CTndVariant());
    return;
  }
  ShowError(false);
}

void CLobbyHistoryViewPageHandHistoryTabView::ShowError(bool notFound) {
  TTndString<char> first = Localized("lobby.historyView.errorOccuried");
  if (notFound) {
    const TTndString<char> typed = Layout() != nullptr && Layout()->handIdInput ? Layout()->handIdInput->GetText() : "";
    // The typed text is placed as text, never read as a format.
    first = TTndString<char>::FormatIndexedArgs(Localized("lobby.historyView.handIdNotFound").c_str(), typed.c_str());
  }
  ShowWaiting(first + "\n" + Localized("lobby.historyView.tapMessageToContinue"), false);
}

bool CLobbyHistoryViewPageHandHistoryTabView::SetSortColumn(int32_t column) {
  SHistoryTabDisplayObjects* o = Layout();
  if (o == nullptr || o->headers.empty()) return false;
  bool result = true;
  if (column < 0 || column >= static_cast<int32_t>(o->headers.size())) {
    m_ascending = false;
    column = 0;
    result = false;
  }
  m_sortColumn = column;
  const CTndVariant* key = MemberPointer(o->headers[static_cast<size_t>(column)]->GetTag(), "sortByInternalValue");
  const bool number = key != nullptr && (key->IsNumber() || key->GetType() == CTndVariant::TYPE_BOOL ||
                                         key->GetType() == CTndVariant::TYPE_STRING);
  const int32_t value = number ? IntOf(*key) : -1;
  if (key == nullptr || (number && (value < 0 || value > 2))) {
    m_ascending = false;
    m_sortKey = 0;
    m_sortColumn = 0;
  } else {
    m_sortKey = number ? value : 0;
  }
  if (static_cast<size_t>(m_sortColumn) < o->indicators.size()) {
    o->indicators[static_cast<size_t>(m_sortColumn)]->SetFlipTextureV(m_ascending);
    o->indicators[static_cast<size_t>(m_sortColumn)]->SetVisible(true);
  }
  return result;
}

int32_t CLobbyHistoryViewPageHandHistoryTabView::FindSortColumn(int32_t sortKey) const {
  SHistoryTabDisplayObjects* o = Layout();
  if (o == nullptr) return 0;
  for (size_t i = 0; i < o->headers.size(); ++i) {
    const CTndVariant* key = MemberPointer(o->headers[i]->GetTag(), "sortByInternalValue");
    if (key != nullptr && IntOf(*key) == sortKey) return static_cast<int32_t>(i);
  }
  return 0;
}

bool CLobbyHistoryViewPageHandHistoryTabView::OnHeaderClick(libvint::IDisplayObject* sender) {
  SHistoryTabDisplayObjects* o = Layout();
  for (size_t i = 0; i < o->headers.size(); ++i) {
    if (o->headers[i].get() != sender) continue;
    libvint::CDisplayObject* stage = StageObject();
    const libvint::CTreeLock lock(*stage);
    if (static_cast<int32_t>(i) == m_sortColumn) {
      m_ascending = !m_ascending;
      if (i < o->indicators.size()) o->indicators[i]->SetFlipTextureV(m_ascending);
    } else {
      if (static_cast<size_t>(m_sortColumn) < o->indicators.size())
        o->indicators[static_cast<size_t>(m_sortColumn)]->SetVisible(false);
      SetSortColumn(static_cast<int32_t>(i));
    }
    if (m_hands) {
      m_hands->SetSortOrder(m_sortKey, m_ascending);
      m_hands->SetSelectedRow(-1);
      m_hands->NotifyDataSetChanged();
    }
    return true;
  }
  return false;
}

void CLobbyHistoryViewPageHandHistoryTabView::ShowWaiting(const TTndString<char>& text, bool animate) {
  SHistoryTabDisplayObjects* o = Layout();
  libvint::CDisplayObject* stage = StageObject();
  if (o == nullptr || !o->waiting || stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  for (const auto& object : {o->filterBuyIn, o->filterDay, o->buttonHandIdSearch, o->buttonTableType})
    if (object) object->SetTouchable(false);
  if (o->handIdInput) o->handIdInput->SetEnabled(false);
  if (o->list) o->list->SetEnabled(false);
  SetText(o->waitingText, text);
  if (o->waitingAnimation != nullptr) {
    o->waitingAnimation->SetCurrentFrame(0);
    o->waitingAnimation->SetPlaying(animate);
  }
  o->waiting->SetVisible(true);
}

void CLobbyHistoryViewPageHandHistoryTabView::HideWaiting() {
  SHistoryTabDisplayObjects* o = Layout();
  libvint::CDisplayObject* stage = StageObject();
  if (o == nullptr || !o->waiting || stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  for (const auto& object : {o->filterBuyIn, o->filterDay, o->buttonHandIdSearch, o->buttonTableType})
    if (object) object->SetTouchable(true);
  if (o->handIdInput) o->handIdInput->SetEnabled(true);
  if (o->list) o->list->SetEnabled(true);
  o->waiting->SetVisible(false);
  if (o->waitingAnimation != nullptr) o->waitingAnimation->SetPlaying(false);
}

int32_t CLobbyHistoryViewPageHandHistoryTabView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                           const CTndVariant& data) {
  int32_t result = -1;
  // A press on the buy-in filter closes its open popup; its release then
  // must not open it again.
  if (id == platform::kMsgLeftButtonDown && sender != nullptr && Layout() != nullptr)
    m_buyInPressClosesPopup = sender == Layout()->filterBuyIn.get() && m_gamesPopup && m_gamesPopup->IsShown();
  // The buy-in popup sees every message first and never consumes one.
  if (m_gamesPopup) m_gamesPopup->OnMessage(sender, id, data);
  if (m_shown && Layout() != nullptr) {
    SHistoryTabDisplayObjects* o = Layout();
    if (id == platform::kMsgLeftButtonUp && sender != nullptr) {
      result = OnClick(sender);
    } else if (id == libvint::CEditBoxStub::kMessageReturn && sender != nullptr && sender == o->handIdInput.get()) {
      o->handIdInput->SetFocused(false);
      RequestHandDetails(-1);
      result = 0;
    } else if (id == libvint::CListView::kMessageSelectedItemClicked && sender != nullptr && sender == o->list.get()) {
      RequestHandDetails(IntOf(Member(data, "selection")));
      result = 0;
    } else if (id == GM_TNDPOKER_HH_HANDS_REQUEST_FINISHED) {
      if (IsVisible(o->waiting)) HideWaiting();
      result = 0;
    } else if (id == GM_TNDPOKER_HISTORY_DATE_SELECTED) {
      OnDaySelected(data);
      result = 0;
    } else if (id == GM_TNDPOKER_HISTORY_GAMES_FILTER_SELECTED && sender != nullptr) {
      OnBuyInSelected(data);
      result = 0;
    } else if (id == GM_TNDPOKER_HISTORY_TABLE_TYPE_SELECTED) {
      OnTableTypeSelected(data);
    } else if (id == tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED && sender == nullptr) {
      if (m_hands) m_hands->NotifyDataSetChanged();
      FillHandItem();
    } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
      if (libvint::CDisplayObject* stage = StageObject()) {
        const libvint::CTreeLock lock(*stage);
        UpdateFilterTexts();
      }
    }
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) ResetOnDisconnect();
  return result;
}

int32_t CLobbyHistoryViewPageHandHistoryTabView::OnClick(libvint::IDisplayObject* sender) {
  SHistoryTabDisplayObjects* o = Layout();
  if (sender == o->buttonClose.get()) {
    libvint::CDisplayObject* stage = StageObject();
    const libvint::CTreeLock lock(*stage);
    HideDetails();
    SetVisible(o->list, true);
    return -1;
  }
  if (sender == o->buttonPrevious.get()) return ShowPreviousOrNext(-1), 0;
  if (sender == o->buttonNext.get()) return ShowPreviousOrNext(1), 0;
  if (sender == o->buttonHandIdSearch.get()) return RequestHandDetails(-1), 0;
  if (sender == o->waiting.get()) {
    if (!m_busy) HideWaiting();
    return 0;
  }
  if (sender == o->filterBuyIn.get()) {
    if (!std::exchange(m_buyInPressClosesPopup, false)) ShowGamesPopup();
    return 0;
  }
  if (sender == o->buttonTableType.get()) {
    if (!TndRecord::IsArray(m_tableTypes)) return -1;
    CTndVariant data;
    data.SetKey("tableTypes", m_tableTypes);
    data.SetKey("preselectedIndex", CTndVariant(m_tableType.load()));
    PostFromStage(GM_TNDPOKER_SHOW_HISTORY_TABLE_TYPE_POPUP, data);
    return 0;
  }
  if (sender == o->filterDay.get()) {
    CTndVariant data;
    data.SetKey("preselectedDate", TndRecord::UInt64Value(m_selectedDay));
    PostFromStage(GM_TNDPOKER_SHOW_HISTORY_CALENDAR_POPUP, data);
    return 0;
  }
  if (sender == o->buttonReplayer.get()) return OpenReplayer(), 0;
  if (sender == o->buttonCopy.get()) return CopyDetails(), 0;
  return OnHeaderClick(sender) ? 0 : -1;
}

void CLobbyHistoryViewPageHandHistoryTabView::OnDaySelected(const CTndVariant& data) {
  libvint::CDisplayObject* stage = StageObject();
  const libvint::CTreeLock lock(*stage);
  SHistoryTabDisplayObjects* o = Layout();
  HideDetails();
  TndRecord::ReadNumber(&data, m_selectedDay);
  m_buyInFilter = 0;
  if (o->handIdInput) o->handIdInput->SetText("");
  if (static_cast<size_t>(m_sortColumn) < o->indicators.size())
    o->indicators[static_cast<size_t>(m_sortColumn)]->SetVisible(false);
  m_ascending = false;
  SetSortColumn(0);
  SetVisible(o->list, true);
  if (m_hands && o->list) {
    m_hands->SetSortOrder(m_sortKey, false);
    RequestHands();
  }
  UpdateFilterTexts();
}

void CLobbyHistoryViewPageHandHistoryTabView::OnTableTypeSelected(const CTndVariant& data) {
  libvint::CDisplayObject* stage = StageObject();
  const libvint::CTreeLock lock(*stage);
  SHistoryTabDisplayObjects* o = Layout();
  HideDetails();
  const int32_t type = IntOf(data);
  if (type != m_tableType) {
    m_buyInFilter = 0;
    m_tableType = type;
    if (m_gamesPopup) m_gamesPopup->ResetSelection();
  }
  if (o->handIdInput) o->handIdInput->SetText("");
  SetVisible(o->list, true);
  if (m_hands && o->list) RequestHands();
  UpdateFilterTexts();
}

void CLobbyHistoryViewPageHandHistoryTabView::ShowGamesPopup() {
  SHistoryTabDisplayObjects* o = Layout();
  if (!m_hands || m_hands->GetBuyInCount() <= 1 || m_stage == nullptr) return;
  if (!m_gamesPopup) {
    m_gamesPopup = std::make_shared<CHistoryViewFilterGamesPopup>();
    m_gamesPopup->SetParentObject(o->root);
    if (!m_gamesPopup->Create(m_stage->FindObjectByNameUnderShared("historyViewFilterGamesPopup", o->root.get()),
                              m_definitions)) {
      m_gamesPopup.reset();
      return;
    }
  }
  m_gamesPopup->SetBuyIns(m_hands->GetBuyIns());
  m_gamesPopup->Show(true);
}

void CLobbyHistoryViewPageHandHistoryTabView::OnBuyInSelected(const CTndVariant& data) {
  const int32_t index = IntOf(data);
  if (index == m_buyInFilter || !m_hands) return;
  m_buyInFilter = index;
  CTndVariant filters;
  filters.SetKey("tableType", CTndVariant(m_tableType.load()));
  filters.SetKey("selectedDate", TndRecord::UInt64Value(m_selectedDay));
  filters.SetKey("buyIn", CTndVariant(m_buyInFilter));
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  m_hands->ApplyFilters(filters);
}

void CLobbyHistoryViewPageHandHistoryTabView::ResetOnDisconnect() {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  m_detailsIndex = -1;
  m_detailsText.clear();
  m_currentHand.Reset();
  m_selectedDay = 0;
  if (m_hands) m_hands->Clear();
  HideDetails();
  m_ascending = false;
  m_sortColumn = 0;
  m_sortKey = 0;
}

void CLobbyHistoryViewPageHandHistoryTabView::SetOrientation(int32_t, int32_t) {
  SHistoryTabDisplayObjects* o = Layout();
  libvint::CDisplayObject* stage = StageObject();
  if (!m_shown || o == nullptr || stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  o->root->SetVisible(false);
  if (o->list) o->list->SetDataProvider(nullptr);
  m_saved = SSavedState();
  m_saved.listVisible = IsVisible(o->list);
  m_saved.detailsVisible = IsVisible(o->detailsView);
  m_saved.waitingVisible = IsVisible(o->waiting);
  if (m_saved.waitingVisible) {
    if (libvint::ITextField* text = TextFieldOf(o->waitingText.get())) m_saved.waitingText = text->GetText();
    m_saved.waitingAnimating = o->waitingAnimation != nullptr && o->waitingAnimation->IsPlaying();
  }
  HideDetails();
  HideWaiting();
  if (o->handIdInput) {
    m_saved.handIdText = o->handIdInput->GetText();
    m_saved.handIdFocused = o->handIdInput->IsFocused();
    o->handIdInput->SetFocused(false);
  }
}

void CLobbyHistoryViewPageHandHistoryTabView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (libvint::CDisplayObject* stageObject = StageObject(); stageObject != nullptr && m_hands)
    m_hands->SetStage(stageObject->shared_from_this());
  libvint::CDisplayObject* stageObject = StageObject();
  if (!m_shown || stageObject == nullptr) return;
  const libvint::CTreeLock lock(*stageObject);
  BuildLayout(stage, orientation);
  SHistoryTabDisplayObjects* o = Layout();
  if (o == nullptr) return;
  AttachLayoutListener(stage);
  UpdateFilterTexts();
  if (m_hands) m_hands->SetOrientation(orientation == 2 ? 2 : 1);
  SetVisible(o->list, m_saved.listVisible || o->separatedDetails);
  if (o->list && m_hands) o->list->SetDataProvider(m_hands);
  SetText(o->detailsText, m_detailsText);
  if (m_saved.detailsVisible) {
    ShowDetails();
  } else {
    HideDetails();
  }
  if (m_saved.waitingVisible) {
    ShowWaiting(m_saved.waitingText, m_saved.waitingAnimating);
  } else {
    HideWaiting();
  }
  if (o->handIdInput) {
    o->handIdInput->SetText(m_saved.handIdText);
    o->handIdInput->SetFocused(m_saved.handIdFocused);
  }
  o->root->SetVisible(true);
}

TTndString<char> CLobbyHistoryViewPageHandHistoryTabView::Locale() const {
  auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      m_services.selector.store, tndpokerlib::kUserSettingsTableGuid);
  CTndVariant language;
  if (settings != nullptr && settings->GetValue("language", language))
    return language.GetType() == CTndVariant::TYPE_STRING ? language.GetStringRef() : TTndString<char>();
  return m_services.LanguageCode();
}

void CLobbyHistoryViewPageHandHistoryTabView::RequestHandDetails(int32_t position) {
  SHistoryTabDisplayObjects* o = Layout();
  auto* session = tndpokerlib::FindTable<tndpokerlib::ITndPokerTokenData>(m_services.selector.store,
                                                                          tndpokerlib::kPokerTokenDataTableGuid);
  CTndObject body;
  body.SetString("playerid", session != nullptr ? session->GetPlayerId() : TTndString<char>());
  body.SetString("tandutoken", session != nullptr ? session->GetSessionToken() : TTndString<char>());
  if (position < 0) {
    const TTndString<char> typed = o != nullptr && o->handIdInput ? o->handIdInput->GetText() : TTndString<char>();
    if (typed.size() > 1) {
      m_currentHand.Reset();
      m_detailsIndex = -1;
      m_detailsText.clear();
      o->handIdInput->SetFocused(false);
      // The typed text goes as it is, a string: the server reads it.
      body.SetString("hid", typed);
      body.SetString("locale", Locale());
      ShowWaiting(Localized("lobby.historyView.searchingHandId"), true);
      m_busy = SendDetailsRequest(body);
    }
  } else if (o != nullptr && m_hands) {
    SHistoryHandRecord row;
    if (m_hands->GetRow(position, row)) {
      m_detailsIndex = position;
      if (row.handId == m_currentHand.handId) {
        ShowDetails();
      } else {
        m_currentHand = row;
        body.SetUInt64("hid", row.handId);
        body.SetUInt64("stime", row.time);
        body.SetString("locale", Locale());
        ShowWaiting(Localized("lobby.historyView.retrievingHandsDetailsData"), true);
        m_busy = SendDetailsRequest(body);
      }
    }
  }
  if (m_hands) m_hands->SetSelectedRow(position);
}

bool CLobbyHistoryViewPageHandHistoryTabView::SendDetailsRequest(const CTndObject& body) {
  if (m_detailsListener) m_detailsListener->Abort();
  m_detailsListener = m_services.pool != nullptr ? m_services.pool->GetListener() : nullptr;
  if (!m_detailsListener) return false;
  const std::weak_ptr<CLobbyHistoryViewPageHandHistoryTabView> self = weak_from_this();
  m_detailsListener->SetCompletionCallback([self](tndpokerlib::CTndHttpListener2* client, int32_t status) {
    if (auto tab = self.lock())
      tndpokerlib::TndRunGuarded(kLogScope, "OnHttpOperationCompleted",
                                 [&] { tab->OnHttpOperationCompleted(client, status); });
  });
  m_detailsListener->SetFailureCallback([self](tndpokerlib::CTndHttpListener2* client, int32_t code, int32_t status) {
    if (auto tab = self.lock())
      tndpokerlib::TndRunGuarded(kLogScope, "OnHttpOperationFailed",
                                 [&] { tab->OnHttpOperationFailed(client, code, status); });
  });
  if (m_detailsListener->Post(m_baseUrl + "/poker/handhistory/gethanddetails", TndObjectToJson(body), {kJsonHeader}))
    return true;
  m_detailsListener.reset();
  return false;
}

void CLobbyHistoryViewPageHandHistoryTabView::OnHttpOperationCompleted(tndpokerlib::CTndHttpListener2* client,
                                                                       int32_t httpStatus) {
  // Read on the worker; the hand and the objects change under the stage lock.
  SHistoryHandDetailsReply reply;
  if (httpStatus == 200) TndParseHistoryHandDetailsReply(client->GetResponseBody(), reply);
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  if (!m_detailsListener || m_detailsListener.get() != client) return;
  m_detailsListener.reset();
  m_busy = false;
  if (httpStatus != 200) {
    ShowError(false);
    return;
  }
  if (reply.status == "error") {
    ShowError(reply.errorCode == "HAND_NOT_FOUND");
    return;
  }
  // Without "status" nothing else would end the wait: it reads as an error.
  if (reply.status != "ok") {
    ShowError(false);
    return;
  }
  reply.ApplyTo(m_currentHand);
  if (reply.hasText) {
    m_detailsText = reply.text;
    ShowDetails();
  }
  HideWaiting();
}

void CLobbyHistoryViewPageHandHistoryTabView::OnHttpOperationFailed(tndpokerlib::CTndHttpListener2* client,
                                                                    int32_t transferCode, int32_t) {
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  if (!m_detailsListener || m_detailsListener.get() != client) return;
  m_detailsListener.reset();
  m_busy = false;
  if (transferCode != tndpokerlib::CTndHttpListener2::kTransferAborted) ShowError(false);
}

int32_t CLobbyHistoryViewPageHandHistoryTabView::NextLimit() const { return m_hands ? m_hands->GetShownRowCount() : 0; }

void CLobbyHistoryViewPageHandHistoryTabView::ShowPreviousOrNext(int32_t step) {
  const int32_t target = m_detailsIndex + step;
  // Every shown row is reachable: the limit is the rows, never the items.
  if (m_detailsIndex < 0 || target < 0 || target >= NextLimit()) return;
  RequestHandDetails(target);
}

void CLobbyHistoryViewPageHandHistoryTabView::ShowDetails() {
  SHistoryTabDisplayObjects* o = Layout();
  libvint::CDisplayObject* stage = StageObject();
  if (o == nullptr || stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  if (!o->separatedDetails) SetVisible(o->list, false);
  FillHandItem();
  SetVisible(o->handItem, true);
  SetVisible(o->buttonClose, true);
  auto* history = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBHandHistoryTable>(m_services.selector.store,
                                                                                   tndpokerlib::kHandHistoryTableGuid);
  const bool local = history != nullptr && history->HasHand(m_currentHand.handId, false);
  SetVisible(o->buttonReplayer, m_serializedReplayer || local);
  SetText(o->detailsText, m_detailsText);
  SetVisible(o->detailsView, true);
  const bool navigable = m_detailsIndex >= 0;
  SetVisible(o->buttonPrevious, navigable);
  SetVisible(o->buttonNext, navigable);
  if (!navigable) return;
  if (o->buttonPrevious) o->buttonPrevious->SetEnabled(m_detailsIndex > 0);
  if (o->buttonNext) o->buttonNext->SetEnabled(m_detailsIndex + 1 < NextLimit());
}

void CLobbyHistoryViewPageHandHistoryTabView::HideDetails() {
  SHistoryTabDisplayObjects* o = Layout();
  libvint::CDisplayObject* stage = StageObject();
  if (o == nullptr || stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  for (const auto& object :
       {o->detailsView, o->handItem, o->buttonClose, o->buttonReplayer, o->buttonPrevious, o->buttonNext})
    SetVisible(object, false);
  if (m_hands) m_hands->SetSelectedRow(-1);
}

TTndString<char> CLobbyHistoryViewPageHandHistoryTabView::FormatDetailsAmount(int64_t amount) const {
  tndpokerlib::CTndPokerCurrencyFormatter* formatter = m_services.selector.currencyFormatter;
  if (formatter == nullptr) return TTndString<char>::Format("%lld", static_cast<long long>(amount));
  // The list's choice of money or credits, so a hand keeps its look when opened.
  return m_tableType == 0 ? formatter->FormatMoney(amount, 0) : formatter->FormatCredits(amount, 0);
}

void CLobbyHistoryViewPageHandHistoryTabView::FillHandItem() {
  SHistoryTabDisplayObjects* o = Layout();
  if (o == nullptr || !o->handItem || m_currentHand.handId == 0) return;
  const CTndVariant& patterns = Member(o->handItem->GetTag(), "childrenPatterns");
  if (!TndRecord::IsMap(patterns)) return;
  auto child = [&](const char* key) -> libvint::CDisplayObject* {
    const CTndVariant* path = MemberPointer(patterns, key);
    if (path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
    return dynamic_cast<libvint::CDisplayObject*>(
        libvint::TndGetChildByIndexPath(o->handItem.get(), path->GetStringRef()).get());
  };
  if (libvint::ITextField* time = TextFieldOf(child("timeText")))
    time->SetText(TimeText("%H:%M:%S", tndpokerlib::TndUserLocalTime(m_currentHand.time)));
  if (libvint::ITextField* pot = TextFieldOf(child("potText"))) pot->SetText(FormatDetailsAmount(m_currentHand.pot));
  if (libvint::ITextField* winnings = TextFieldOf(child("winningsText")))
    winnings->SetText(FormatDetailsAmount(m_currentHand.winnings));
  libvint::CDisplayObject* cards = child("cardsContainer");
  if (cards == nullptr) return;
  const TTndString<char> deck = m_services.textures != nullptr ? m_services.textures->GetCardDeckId() : "";
  for (int32_t i = 0; i < cards->GetNumChildren(); ++i) {
    auto* image = dynamic_cast<libvint::CDisplayObject*>(cards->GetChildAt(i).get());
    if (image == nullptr) continue;
    const bool shown = static_cast<size_t>(i) < m_currentHand.cards.size();
    auto* face = shown ? static_cast<libvint::IImage*>(image->QueryKind(libvint::kQueryKindImage)) : nullptr;
    if (face != nullptr)
      face->SetTextureByName(
          TTndString<char>::Format("%s/card-%s", deck.c_str(), m_currentHand.cards[static_cast<size_t>(i)].c_str()));
    image->SetVisible(face != nullptr);
  }
}

void CLobbyHistoryViewPageHandHistoryTabView::CopyDetails() {
  if (m_detailsText.empty()) return;
  libvint::CDevice::GetInstance()->SetClipboardTextW(TndUtf8ToWide(m_detailsText).c_str());
}

void CLobbyHistoryViewPageHandHistoryTabView::OpenReplayer() {
  if (m_currentHand.handId == 0) return;
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
    boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE, ReplayerRequest());
}

CTndVariant CLobbyHistoryViewPageHandHistoryTabView::ReplayerRequest() const {
  CTndVariant request;
  request.SetKey("handId", TndRecord::UInt64Value(m_currentHand.handId));
  auto* history = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBHandHistoryTable>(m_services.selector.store,
                                                                                   tndpokerlib::kHandHistoryTableGuid);
  if (history != nullptr && history->HasHand(m_currentHand.handId, false))
    request.SetKey("instanceId", CTndVariant(("rp" + m_currentHand.instance).c_str()));
  const char* gameKey = m_tableType == 0 ? "cashgameId" : m_tableType == 1 ? "mttTournamentId" : "sngTournamentId";
  request.SetKey(gameKey, TndRecord::UInt64Value(m_currentHand.gameId));
  CTndVariant specific;
  specific.SetKey("replayerOpenFrom", CTndVariant("history"));
  request.SetKey("specific", specific);
  return request;
}
