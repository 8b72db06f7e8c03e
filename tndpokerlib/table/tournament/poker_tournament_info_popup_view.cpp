#include "tndpokerlib/table/tournament/poker_tournament_info_popup_view.h"

#include <algorithm>
#include <climits>

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "platform/platform_id.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/escape_key.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kClick = 514;
constexpr int32_t kTickMs = 500;
constexpr int32_t kLastKind = 7;
constexpr int32_t kBlindsKind = 7;
constexpr int32_t kStackKind = 0;
constexpr int32_t kStackBigBlindMode = 2;

int32_t ClampToInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

using TndRecord::IsConvertible;
using TndRecord::MemberPointer;
using TndRecord::TextOf;

// A prize element with every field the popup reads; anything else counts as
// absent.
bool ReadPrize(const CTndVariant* element, int32_t& first, int32_t& last, TTndString<char>& description) {
  if (element == nullptr || element->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* from = MemberPointer(*element, "first");
  const CTndVariant* to = MemberPointer(*element, "last");
  const CTndVariant* prize = MemberPointer(*element, "prize");
  const CTndVariant* text = prize != nullptr ? MemberPointer(*prize, "description") : nullptr;
  if (from == nullptr || to == nullptr || text == nullptr) return false;
  first = from->ToInt32();
  last = to->ToInt32();
  description = TextOf(text);
  return true;
}

libvint::CTextField* TextFieldOf(const std::shared_ptr<libvint::CDisplayObject>& object) {
  return object && object->QueryKind(libvint::kQueryKindTextField) != nullptr
             ? dynamic_cast<libvint::CTextField*>(object.get())
             : nullptr;
}

}  // namespace

CTndPokerTournamentInfoPopup::CInfoListViewDataProvider::CInfoListViewDataProvider(CTndPokerTournamentInfoPopup& owner)
    : m_owner(&owner) {}

CTndPokerTournamentInfoPopup::CInfoListViewDataProvider::~CInfoListViewDataProvider() = default;

bool CTndPokerTournamentInfoPopup::CInfoListViewDataProvider::Initialize(const CTndVariant& definitions,
                                                                         const TTndString<char>& prefix) {
  if (definitions.GetType() != CTndVariant::TYPE_MAP || prefix.empty()) return false;
  const CTndVariant* rows = TndRecord::MemberPointer(definitions, (prefix + "ItemsList").c_str());
  const CTndVariant* landscape = TndRecord::MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  const CTndVariant* portrait = TndRecord::MemberPointer(definitions, (prefix + "ItemPortrait").c_str());
  if (rows == nullptr || rows->GetType() != CTndVariant::TYPE_VECTOR) return false;
  if (landscape == nullptr || landscape->GetType() != CTndVariant::TYPE_MAP || landscape->Count() == 0) return false;
  const bool hasPortrait = portrait != nullptr && portrait->GetType() == CTndVariant::TYPE_MAP && portrait->Count() > 0;
  if (!hasPortrait && platform::GetPlatformId() != platform::kDesktopPlatformId) return false;
  const std::lock_guard lock(m_mutex);
  m_rows.clear();
  for (const TndVariantPtr& row : rows->GetVector()) {
    auto copy = std::make_shared<CTndVariant>();
    if (row) copy->DeepCopyFrom(*row);
    m_rows.push_back(copy);
  }
  m_landscapePattern.DeepCopyFrom(*landscape);
  if (hasPortrait) m_portraitPattern.DeepCopyFrom(*portrait);
  m_orientation = TndViewDeviceOrientation();
  return true;
}

bool CTndPokerTournamentInfoPopup::CInfoListViewDataProvider::SetOrientation(int32_t orientation) {
  {
    const std::lock_guard lock(m_mutex);
    if (orientation == m_orientation) return false;
    m_orientation = orientation;
  }
  NotifyDataSetChanged();
  return true;
}

int32_t CTndPokerTournamentInfoPopup::CInfoListViewDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return static_cast<int32_t>(m_rows.size());
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTournamentInfoPopup::CInfoListViewDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) {
  const std::lock_guard lock(m_mutex);
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (creator == nullptr || position < 0 || static_cast<size_t>(position) >= m_rows.size()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> view = convertView;
  if (!view) {
    const CTndVariant& pattern =
        m_orientation == 2 || m_portraitPattern.Count() == 0 ? m_landscapePattern : m_portraitPattern;
    view = creator->CreateFromDefinition(pattern);
  }
  if (!view) return nullptr;
  const CTndVariant& row = *m_rows[static_cast<size_t>(position)];
  const std::shared_ptr<libvint::CDisplayObject> icon = TndViewChildAt(view, "0");
  if (icon && icon->QueryKind(libvint::kQueryKindImage) != nullptr) {
    if (const CTndVariant* texture = MemberPointer(row, "texture")) {
      if (auto* image = dynamic_cast<libvint::CImage*>(icon.get())) image->SetTextureByName(TextOf(texture));
    }
  }
  const std::shared_ptr<libvint::CDisplayObject> value = TndViewChildAt(view, "1");
  libvint::CTextField* field = TextFieldOf(value);
  if (field == nullptr) return view;
  if (m_owner->IsInfoMode()) {
    if (const CTndVariant* infoText = MemberPointer(row, "infoTextId")) {
      libvint::CLangLocalizer* texts = m_owner->m_localizer;
      field->SetText(texts != nullptr ? texts->GetText(TextOf(infoText), false) : TTndString<char>());
      // The explanation stays while the countdown would tick.
      field->SetTimer(0, false);
    }
    return view;
  }
  const CTndVariant* kind = MemberPointer(row, "fieldId");
  if (kind == nullptr) return view;
  const int32_t k = kind->ToInt32();
  TTndString<char> text;
  m_owner->GetItemText(k, text);
  field->SetText(text);
  if (k == 1 && m_owner->GetBlindsCountdown() >= 0) {
    m_owner->StartCountdown(*field);
  } else {
    field->SetTimer(0, false);
  }
  return view;
}

CTndPokerTournamentInfoPopup::CTndPokerTournamentInfoPopup(ITndPokerTable& table) : m_table(&table) {
  ITndPokerAppDB* store = TndGetPokerDataStore();
  m_tournaments = FindTable<ITndPokerDBTournamentsDataTable>(store, kTournamentsDataTableGuid);
  m_profile = FindTable<ITndPokerDBPlayerProfileTable>(store, kPlayerProfileTableGuid);
  m_localizer = libvint::TndFindLocalizer();
}

CTndPokerTournamentInfoPopup::~CTndPokerTournamentInfoPopup() {
  m_stage = nullptr;
  // The table may have destroyed its stages first: only a live one is locked.
  const std::shared_ptr<libvint::CDisplayObject> alive = m_stageRef.lock();
  if (auto* stage = dynamic_cast<libvint::IStage*>(alive.get())) {
    const CTndStageLock lock(stage);
    if (m_layout != nullptr && m_layout->list) m_layout->list->SetDataProvider(nullptr);
  }
  m_layout = nullptr;
  m_layouts.clear();
}

void CTndPokerTournamentInfoPopup::SetStage(libvint::IStage* stage) {
  m_stage = stage;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage);
  m_stageRef = object != nullptr ? object->weak_from_this() : std::weak_ptr<libvint::CDisplayObject>();
}

bool CTndPokerTournamentInfoPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                          const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  libvint::IStage* stage = object->GetStage();
  const CTndStageLock lock(stage);
  m_name = object->GetName();
  object->SetVisible(false);
  m_shown = false;
  const CTndVariant& tag = object->GetTag();
  BindLayout(stage);
  if (m_layout != nullptr && m_layout->list) {
    const CTndVariant* prefix = MemberPointer(tag, "listDataProviderPrefix");
    if (prefix == nullptr) return false;
    m_provider = std::make_shared<CInfoListViewDataProvider>(*this);
    if (!m_provider->Initialize(definitions, TextOf(prefix))) {
      m_provider.reset();
      return false;
    }
  }
  m_normalIcon = TextOf(MemberPointer(tag, "infoButtonTextureNormal"));
  m_selectedIcon = TextOf(MemberPointer(tag, "infoButtonTextureSelected"));
  SetStage(stage);
  m_timerListener = libvint::CEventListener::Create("timer", [this](libvint::IEvent* event) { OnTimer(event); });
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTournamentInfoPopup::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

void CTndPokerTournamentInfoPopup::FindLayoutObjects(SInfoPopupLayout& record, libvint::IStage* stage) {
  record.root = TndViewFindOnStageShared(stage, m_name);
  const CTndVariant empty{};
  const CTndVariant& tag = record.root ? record.root->GetTag() : empty;
  const CTndVariant* layoutName = MemberPointer(tag, TTndString<char>::Format("layoutSeatsId%d", m_seatCount).c_str());
  if (layoutName == nullptr) layoutName = MemberPointer(tag, "layoutDefaultId");
  record.layout = TndViewFindOnStageShared(stage, TextOf(layoutName));
  if (record.layout) record.layout->SetVisible(true);
  if (m_countdownSpan <= 0) {
    if (const CTndVariant* span = MemberPointer(tag, "animateNextBlindsTimeSince")) m_countdownSpan = span->ToInt32();
  }
  const auto under = [&](const TTndString<char>& child) {
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(
        stage->FindObjectByNameUnderShared(m_name + child, record.layout.get()));
  };
  record.closeButton = under("ButtonClose");
  record.infoButton = under("ButtonInfo");
  record.infoIcon = std::dynamic_pointer_cast<libvint::CImage>(under("IconButtonInfo"));
  record.list = std::dynamic_pointer_cast<libvint::CListView>(under("List"));
  for (int32_t i = 0;; ++i) {
    auto item = std::dynamic_pointer_cast<libvint::CTextField>(under(TTndString<char>::Format("TextItem%d", i)));
    if (!item) break;
    record.textItems.push_back(item);
  }
}

void CTndPokerTournamentInfoPopup::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SInfoPopupLayout>& record = m_layouts[stage];
  if (!record) record = std::make_unique<SInfoPopupLayout>();
  if (!record->root) FindLayoutObjects(*record, stage);
  m_layout = record.get();
}

void CTndPokerTournamentInfoPopup::AttachProvider() {
  if (m_layout == nullptr || !m_layout->list || !m_provider) return;
  if (!m_provider->SetOrientation(TndViewDeviceOrientation())) m_provider->NotifyDataSetChanged();
  m_layout->list->SetDataProvider(m_provider);
}

void CTndPokerTournamentInfoPopup::DetachProvider() {
  if (m_layout != nullptr && m_layout->list) m_layout->list->SetDataProvider(nullptr);
}

bool CTndPokerTournamentInfoPopup::Show(bool show) {
  if (show == m_shown || m_stage == nullptr || m_table == nullptr) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      m_infoMode = false;
      LoadTournamentData();
      if (!UpdateSeatLayout()) {
        BindLayout(m_stage);
        UpdateInfoButtonIcon();
        UpdateItemTexts();
        AttachProvider();
      }
    }
    if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(show);
    if (!show) {
      DetachProvider();
      const std::lock_guard data(m_dataMutex);
      m_record = CTndVariant();
    }
    m_shown = show;
  }
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(m_stage)) {
    stage->PostMessage(
        show ? VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN : VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_HIDDEN,
        CTndVariant());
  }
  return true;
}

void CTndPokerTournamentInfoPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  DetachProvider();
  if (m_layout == nullptr) return;
  if (m_layout->root) m_layout->root->SetVisible(false);
  if (m_layout->textItems.size() >= 2) m_layout->textItems[1]->SetTimer(0, false);
}

void CTndPokerTournamentInfoPopup::Resize(int32_t, libvint::IStage* stage) {
  SetStage(stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindLayout(stage);
  UpdateInfoButtonIcon();
  UpdateItemTexts();
  if (m_layout->list && m_provider) m_layout->list->SetDataProvider(m_provider);
  if (m_layout->root) m_layout->root->SetVisible(true);
}

void CTndPokerTournamentInfoPopup::Refresh() {
  std::shared_ptr<libvint::IDisplayObject> root = GetRootObject();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->PostMessage(kRefreshMessage, {});
}

void CTndPokerTournamentInfoPopup::RefreshContent() {
  if (!m_shown) return;
  LoadTournamentData();
  const CTndStageLock lock(m_stage);
  UpdateItemTexts();
}

void CTndPokerTournamentInfoPopup::UpdateInfoButtonIcon() {
  if (m_layout == nullptr || !m_layout->infoIcon) return;
  const TTndString<char>& name = m_infoMode ? m_selectedIcon : m_normalIcon;
  if (!name.empty()) m_layout->infoIcon->SetTextureByName(name);
}

int32_t CTndPokerTournamentInfoPopup::FindPlayerRank(const CTndVariant& record) {
  const CTndVariant* players = MemberPointer(record, "players");
  if (m_profile == nullptr || players == nullptr || players->GetType() != CTndVariant::TYPE_VECTOR) return -1;
  const TTndString<char> alias = m_profile->GetAlias();
  const std::vector<__SPlayerIdentityRecord__> identities = m_profile->GetIdentities();
  const std::vector<__SPreviousPlayerIdentityRecord__> expiring = m_profile->GetPreviousIdentities();
  const int64_t now = TndGetServerTime();
  int32_t rank = -1;
  for (const TndVariantPtr& entry : players->GetVector()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() < 3) continue;
    const TndVariantVector& fields = entry->GetVector();
    const TTndString<char> name = TextOf(fields[2].get());
    const int32_t value = fields.size() > 3 && fields[3] ? fields[3]->ToInt32() : 0;
    if (name.empty()) continue;
    if (name == alias) return value;
    const bool identity = std::any_of(identities.begin(), identities.end(),
                                      [&](const __SPlayerIdentityRecord__& own) { return own.alias == name; });
    if (identity) {
      rank = value;
      if (value >= 0) return value;
    }
    const bool stillOwn =
        std::any_of(expiring.begin(), expiring.end(), [&](const __SPreviousPlayerIdentityRecord__& old) {
          return old.alias == name && static_cast<int64_t>(std::min<uint64_t>(old.validUntil, INT64_MAX)) > now;
        });
    if (stillOwn) {
      rank = value;
      if (value >= 0) return value;
    }
  }
  return rank;
}

void CTndPokerTournamentInfoPopup::LoadTournamentData() {
  if (m_tournaments == nullptr || m_table == nullptr) return;
  const std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table->GetParameters();
  uint64_t id = parameters ? parameters->mttTournamentId : 0;
  if (id == 0 && parameters) id = parameters->extraTournamentId;
  // The copy and the rank search run before the data lock is taken: a
  // countdown tick only waits for the swap.
  CTndVariant record;
  if (!m_tournaments->GetTournament(id, record)) return;
  const int32_t rank = FindPlayerRank(record);
  int64_t nextLevel = 0;
  const CTndVariant* level = MemberPointer(record, "nextLevel");
  if (const CTndVariant* time = level != nullptr ? MemberPointer(*level, "time") : nullptr) nextLevel = time->ToInt64();
  const std::lock_guard lock(m_dataMutex);
  m_record = std::move(record);
  m_rank = rank;
  m_nextLevelTime = nextLevel;
}

int32_t CTndPokerTournamentInfoPopup::GetPlayerRank() {
  const std::lock_guard lock(m_dataMutex);
  return m_rank;
}

void CTndPokerTournamentInfoPopup::StartCountdown(libvint::CTextField& field) {
  if (m_timerListener) field.AddEventListener(m_timerListener);
  field.SetTimer(kTickMs, true);
}

void CTndPokerTournamentInfoPopup::UpdateItemTexts() {
  if (m_provider && !m_provider->SetOrientation(TndViewDeviceOrientation())) m_provider->NotifyDataSetChanged();
  if (m_layout == nullptr) return;
  for (size_t i = 0; i < m_layout->textItems.size(); ++i) {
    TTndString<char> text;
    GetItemText(static_cast<int32_t>(i), text);
    m_layout->textItems[i]->SetText(text);
    if (i == 1 && GetBlindsCountdown() > 0) StartCountdown(*m_layout->textItems[i]);
  }
}

bool CTndPokerTournamentInfoPopup::GetItemText(int32_t kind, TTndString<char>& text) {
  if (kind < 0 || kind > kLastKind) return false;
  const std::lock_guard lock(m_dataMutex);
  const CTndVariant& record = m_record;
  switch (kind) {
    case 0: {
      const CTndVariant* left = MemberPointer(record, "playersleft");
      if (left == nullptr) break;
      const TTndString<char> rank = m_rank >= 1 ? TTndString<char>::Format("%d", m_rank) : TTndString<char>("-");
      text += TTndString<char>::Format("%s/%d", rank.c_str(), left->ToInt32());
      if (const CTndVariant* count = MemberPointer(record, "count"))
        text += TTndString<char>::Format(" (%d)", count->ToInt32());
      break;
    }
    case 1: {
      const CTndVariant* level = MemberPointer(record, "nextLevel");
      if (level == nullptr || level->GetType() != CTndVariant::TYPE_MAP) break;
      text.clear();
      if (m_nextLevelTime != 0) {
        const int32_t countdown = GetBlindsCountdown();
        text = countdown >= 0 ? TndFormatDuration(static_cast<uint64_t>(countdown), false, true)
                              : FormatMinutesUntil(m_nextLevelTime);
        text += "\n";
      }
      if (const CTndVariant* small = MemberPointer(*level, "sb")) {
        text += TTndString<char>::Format("(%s/", m_table->FormatAmount(small->ToInt64(), kBlindsKind, 0).c_str());
      }
      if (const CTndVariant* big = MemberPointer(*level, "bb")) {
        text += TTndString<char>::Format("%s)", m_table->FormatAmount(big->ToInt64(), kBlindsKind, 0).c_str());
      }
      break;
    }
    case 2:
      if (const CTndVariant* next = MemberPointer(record, "nextBreak")) {
        text = FormatMinutesUntil(static_cast<int64_t>(std::min<uint64_t>(next->ToUInt64(), INT64_MAX)));
      }
      break;
    case 3:
    case 4:
    case 5: {
      static const char* const kStacks[] = {"maxstack", "avgstack", "minstack"};
      const CTndVariant* stack = MemberPointer(record, kStacks[kind - 3]);
      if (stack == nullptr || !IsConvertible(*stack)) break;
      const int64_t value = stack->ToInt64();
      if (value >= 1) text = m_table->FormatAmount(TndRoundUpToHundreds(value), kStackKind, kStackBigBlindMode);
      break;
    }
    case 6: {
      const CTndVariant* prizes = MemberPointer(record, "prizes");
      if (prizes == nullptr || prizes->GetType() != CTndVariant::TYPE_VECTOR || prizes->Count() == 0) break;
      int32_t first = 0;
      int32_t last = 0;
      TTndString<char> description;
      if (ReadPrize(prizes->GetVector()[0].get(), first, last, description)) {
        text = TTndString<char>::Format("#%d: %s", first, description.c_str());
      }
      break;
    }
    default: {
      const CTndVariant* paid = MemberPointer(record, "placesPaid");
      const CTndVariant* left = MemberPointer(record, "playersleft");
      if (paid == nullptr || left == nullptr) break;
      const int64_t players = left->ToInt32();
      const int64_t places = paid->ToInt32();
      if (players - places > 0) {
        text = TTndString<char>::Format("%s (%d)", GetPrizeForPlace(static_cast<int32_t>(places)).c_str(),
                                        ClampToInt32(players - places));
      } else if (players >= 0) {
        text = GetPrizeForPlace(static_cast<int32_t>(players));
      }
      break;
    }
  }
  return true;
}

TTndString<char> CTndPokerTournamentInfoPopup::FormatMinutesUntil(int64_t serverSeconds) {
  const int64_t now = TndGetServerTime();
  if (now >= serverSeconds) return "-";
  const int32_t minutes = ClampToInt32((serverSeconds - now) / 60 + 1);
  if (m_localizer == nullptr) return TTndString<char>::Format("<%d min", minutes);
  const TTndString<char> count = TTndString<char>::Format("%d", minutes);
  return TTndString<char>::FormatIndexedArgs(m_localizer->GetText("common.timer.lessThanMinutes", false).c_str(),
                                             count.c_str());
}

TTndString<char> CTndPokerTournamentInfoPopup::GetPrizeForPlace(int32_t place) {
  if (place < 0) return {};
  const std::lock_guard lock(m_dataMutex);
  const CTndVariant* prizes = MemberPointer(m_record, "prizes");
  if (prizes == nullptr || prizes->GetType() != CTndVariant::TYPE_VECTOR) return {};
  for (const TndVariantPtr& element : prizes->GetVector()) {
    int32_t first = 0;
    int32_t last = 0;
    TTndString<char> description;
    if (ReadPrize(element.get(), first, last, description) && first <= place && place <= last) return description;
  }
  return {};
}

void CTndPokerTournamentInfoPopup::ClearStageLayouts() {
  m_layout = nullptr;
  m_layouts.clear();
}

bool CTndPokerTournamentInfoPopup::UpdateSeatLayout() {
  const int32_t seats = m_table != nullptr ? static_cast<int32_t>(m_table->GetSeatCount()) : -1;
  if (seats == m_seatCount) return false;
  if (m_layout != nullptr) {
    DetachProvider();
    if (m_layout->layout) m_layout->layout->SetVisible(false);
    if (m_layout->root) m_layout->root->SetVisible(false);
  }
  ClearStageLayouts();
  m_seatCount = seats;
  BindLayout(m_stage);
  UpdateInfoButtonIcon();
  UpdateItemTexts();
  AttachProvider();
  return true;
}

int32_t CTndPokerTournamentInfoPopup::GetBlindsCountdown() {
  const int32_t span = m_countdownSpan;
  if (span <= 0) return -1;
  int64_t level = 0;
  {
    const std::lock_guard lock(m_dataMutex);
    level = m_nextLevelTime;
  }
  // Server times stay 64-bit until the difference is taken.
  const int64_t left = level - TndGetServerTime();
  if (left > span) return -1;
  return left < 0 ? 0 : static_cast<int32_t>(left);
}

void CTndPokerTournamentInfoPopup::OnTimer(libvint::IEvent* event) {
  auto* target = event != nullptr ? dynamic_cast<libvint::CTextField*>(event->GetCurrentTarget()) : nullptr;
  if (target == nullptr) return;
  if (!m_shown) {
    target->SetTimer(0, false);
    return;
  }
  if (GetBlindsCountdown() == -1) target->SetTimer(0, false);
  TTndString<char> text;
  GetItemText(1, text);
  if (m_layout == nullptr || !m_layout->list) {
    target->SetText(text);
    return;
  }
  // A row's text: measured and placed again where it is, without a layout
  // pass of the whole list.
  target->SetIgnoreLayoutRequests(true);
  target->SetText(text);
  target->Remeasure();
  const int32_t x = target->GetX();
  const int32_t y = target->GetY();
  target->Layout(x, y, x + target->GetMeasuredWidth(), y + target->GetMeasuredHeight());
  target->SetIgnoreLayoutRequests(false);
}

int32_t CTndPokerTournamentInfoPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_layout == nullptr) return -1;
  if (TndIsEscapeKeyDown(sender, id, data)) {
    Show(false);
    return 0;
  }
  if (id == kRefreshMessage) {
    if (sender == nullptr || sender != m_layout->root.get()) return -1;
    RefreshContent();
    return 0;
  }
  if (id == kClick) {
    if (sender == nullptr) return -1;
    if (sender == m_layout->closeButton.get()) {
      Show(false);
      return 0;
    }
    if (sender != m_layout->infoButton.get()) return -1;
    m_infoMode = !m_infoMode;
    const CTndStageLock lock(m_stage);
    if (m_provider) m_provider->NotifyDataSetChanged();
    UpdateInfoButtonIcon();
    return 0;
  }
  if ((id == VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED && sender != nullptr)) {
    const CTndStageLock lock(m_stage);
    if (UpdateSeatLayout() && m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(true);
    return -1;
  }
  const bool rows = (id == VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED && sender != nullptr) ||
                    (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr);
  if (rows && m_provider) {
    const CTndStageLock lock(m_stage);
    m_provider->NotifyDataSetChanged();
  }
  return -1;
}

}  // namespace tndpokerlib
