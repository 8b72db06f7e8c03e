#include "tndpokerlib/table/formats/tridora_lottery.h"

#include <algorithm>
#include <set>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "libvint/display/query_kind.h"
#include "platform/clock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/table/formats/jackpot_sng_prize.h"
#include "tndpokerlib/table/formats/view_random_seed.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

// Display-object timers of 15 ms or less arm nothing, so every lottery timer
// is armed with at least this, never left to a timer that would not fire.
constexpr int32_t kShortestTimerMs = 16;

libvint::IAnimation* Anim(const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held ? static_cast<libvint::IAnimation*>(held->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

void SetVisible(const std::weak_ptr<libvint::CDisplayObject>& object, bool visible) {
  if (auto held = object.lock()) held->SetVisible(visible);
}

using TndRecord::MemberPointer;

bool IsList(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }

int32_t WholeNumber(const CTndVariant* value) {
  if (value == nullptr || value->GetType() == CTndVariant::TYPE_VECTOR || value->GetType() == CTndVariant::TYPE_MAP) {
    return 0;
  }
  return value->ToInt32();
}

// Every string of the entry's "tags" is one of the record's tags; no tags
// match every record.
bool TagsMatch(const CTndVariant& entry, const std::set<std::string>& tags) {
  const CTndVariant* wanted = MemberPointer(&entry, "tags");
  if (!IsList(wanted)) return true;
  for (const TndVariantPtr& tag : wanted->GetVector()) {
    if (tag && tag->GetType() == CTndVariant::TYPE_STRING && tags.count(tag->GetStringRef().c_str()) == 0) return false;
  }
  return true;
}

}  // namespace

CTridoraLottery::CTridoraLottery(ITndPokerTable& table) : m_table(table), m_random(TndNextViewRandomSeed()) {}

CTridoraLottery::~CTridoraLottery() {
  // Only the sounds and the background's request outlive the view. Its
  // objects go with their stage, which another thread may be tearing down at
  // this moment: they are left alone.
  StopAmbients();
  CTndPokerTextureServices* textures = nullptr;
  if (m_backgroundRequest > 0 && TndQueryPokerService(kTndPokerTextureServicesGuid, &textures)) {
    textures->CancelRequests(m_backgroundRequest, false);
  }
}

CTndPokerSoundsManager* CTridoraLottery::Sounds() const {
  CTndPokerSoundsManager* sounds = nullptr;
  return TndQueryPokerService(kTndPokerSoundsManagerGuid, &sounds) ? sounds : nullptr;
}

int32_t CTridoraLottery::MsSince(int64_t startNs) const {
  const int64_t ms = (platform::clock::MonotonicNs() - startNs) / 1000000;
  return static_cast<int32_t>(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
}

int32_t CTridoraLottery::Rand(int32_t range) {
  if (range <= 1) return 0;
  return std::uniform_int_distribution<int32_t>(0, range - 1)(m_random);
}

int32_t CTridoraLottery::SlotOf(int32_t mode) const {
  if (IsLandscape()) return mode;
  return mode >= 0 && mode < static_cast<int32_t>(m_slotOfMode.size()) ? m_slotOfMode[static_cast<size_t>(mode)] : mode;
}

int64_t CTridoraLottery::ModeValue(int32_t mode) const {
  if (mode < 0 || static_cast<size_t>(mode) >= m_modeList.Count()) return 0;
  const CTndVariant* value = MemberPointer(m_modeList.GetVector()[static_cast<size_t>(mode)].get(), "value");
  return value ? value->ToInt64() : 0;
}

bool CTridoraLottery::Create(const std::shared_ptr<libvint::IDisplayObject>& group, const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewObject(group);
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  // No mutex: the table's build calls Create with the game stage locked,
  // before it calls anything else of the lottery, and the mutex goes before
  // the stage lock everywhere else.
  m_rootName = root->GetName();
  m_stage = root->GetStage();
  m_orientation = TndViewDeviceOrientation();
  const CTndStageLock stageLock(m_stage);
  root->SetVisible(false);
  const CTndVariant* variables = MemberPointer(&definitions, "jpsng_variables");
  ReadConfiguration(variables ? *variables : CTndVariant());
  return true;
}

void CTridoraLottery::ReadConfiguration(const CTndVariant& variables) {
  m_variables = variables;
  m_level0PickTime = TndViewReadInt(MemberPointer(&m_variables, "lottery_level0ItemPickTime"), 100);
  m_level1PickTime = TndViewReadInt(MemberPointer(&m_variables, "lottery_level1ItemPickTime"), 100);
  const CTndVariant* oneScreen = MemberPointer(&m_variables, "playOneScreenLottery");
  m_playOneScreen = oneScreen != nullptr && oneScreen->ToBool();
  // The client configuration, when it says, decides instead of the definition.
  CTndVariant* configured = nullptr;
  ITndCommonDBAppConfigTable* configuration = TndGetAppConfigTable();
  if (configuration != nullptr && configuration->GetValuePtr("tridoraPlayOneScreenLottery", &configured) &&
      configured != nullptr) {
    m_playOneScreen = configured->ToBool();
  }
  m_winItemScale = TndViewReadFloat(MemberPointer(&m_variables, "oneScreenLotteryWinItemScaleFactor"), 1.4f);
  const CTndVariant* layoutId = MemberPointer(&m_variables, "defaultWaitingScreenLayoutId");
  m_waitingLayoutId = layoutId && layoutId->GetType() == CTndVariant::TYPE_STRING
                          ? layoutId->GetStringRef()
                          : TTndString<char>("tndpokerJPSNGLotteryWaitingScreenGameTypeTradLayout");
  // A plain list of colours needs no queue record.
  for (const auto& [key, out] : {std::pair<const char*, std::vector<uint32_t>*>{"lottery_items_colors", &m_itemColors},
                                 {"winshow_highlight_colors", &m_winshowColors}}) {
    const CTndVariant* colours = MemberPointer(&m_variables, key);
    if (!IsList(colours)) continue;
    out->clear();
    for (const TndVariantPtr& colour : colours->GetVector()) out->push_back(colour ? TndJackpotSngColor(*colour) : 0);
  }
}

const CTndVariant* CTridoraLottery::ByOrientation(const CTndVariant* pair) const {
  if (!IsList(pair) || pair->Count() == 0) return nullptr;
  const size_t index = IsLandscape() && pair->Count() > 1 ? 1 : 0;
  return pair->GetVector()[index].get();
}

const CTndVariant* CTridoraLottery::ItemPattern(const char* key) const {
  return ByOrientation(MemberPointer(MemberPointer(&m_variables, "childrenPatterns"), key));
}

CTridoraLottery::SItem CTridoraLottery::FindItem(libvint::IStage* stage, const TTndString<char>& name,
                                                 const CTndVariant* pattern, bool level0) {
  SItem item;
  item.object = TndViewFindOnStageShared(stage, name);
  auto object = item.object.lock();
  if (!object || pattern == nullptr) return item;
  const auto child = [&](const char* key) -> std::weak_ptr<libvint::CDisplayObject> {
    const CTndVariant* childName = MemberPointer(pattern, key);
    if (childName == nullptr || childName->GetType() != CTndVariant::TYPE_STRING) return {};
    return TndViewObject(stage->FindObjectByNameUnderShared(childName->GetStringRef(), object.get()));
  };
  item.colored = child("imageColored");
  item.text = child("textValue");
  item.highlight = child("aniHighlight");
  if (level0) item.disappear = child("aniDisappear");
  item.ticket = child("imageTicket");
  item.countIndicator = child("indicatorCount");
  item.countText = child("textCountValue");
  return item;
}

void CTridoraLottery::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SLayout& layout = m_layouts[stage];
  m_layout = &layout;
  if (!layout.root.expired()) return;
  const auto find = [stage](const char* name) { return TndViewFindOnStageShared(stage, name); };
  layout.root = TndViewFindOnStageShared(stage, m_rootName);
  layout.waitingScreen = find("tndpokerJPSNGLotteryWaitingScreen");
  layout.timer = find("tndpokerJPSNGLotteryJustATimer");
  layout.waitingLayout = TndViewFindOnStageShared(stage, m_waitingLayoutId);
  if (auto waiting = layout.waitingLayout.lock()) {
    waiting->SetVisible(true);
    layout.idleLogos[0] =
        TndViewObject(stage->FindObjectByNameUnderShared("jpsngLotteryWaitingScreenIdleLogo1", waiting.get()));
    layout.idleLogos[1] =
        TndViewObject(stage->FindObjectByNameUnderShared("jpsngLotteryWaitingScreenIdleLogo2", waiting.get()));
  }
  layout.heroAvatar = find("tndpokerJPSNGLotteryWaitingScreenHeroAvatar");
  layout.placeholders[0] = find("tndpokerJPSNGLotteryWaitingScreenSitInPlayer0");
  layout.placeholders[1] = find("tndpokerJPSNGLotteryWaitingScreenSitInPlayer1");
  layout.level0 = find("tndpokerJPSNGLotteryLevel0");
  layout.level0Intro = find("tndpokerJPSNGLotteryTransitionLevel0");
  layout.level0Background = find("tndpokerJPSNGLotteryBackgroundLevel0");
  const CTndVariant* pattern0 = ItemPattern("itemLevel0");
  for (int32_t i = 0;; ++i) {
    SItem item = FindItem(stage, TTndString<char>::Format("jpsng_lottery_level0_item%d", i), pattern0, true);
    if (item.object.expired()) break;
    layout.level0Items.push_back(item);
  }
  layout.level1 = find("tndpokerJPSNGLotteryLevel1");
  layout.level1Intro = find("tndpokerJPSNGLotteryTransitionLevel1");
  const CTndVariant* pattern1 = ItemPattern("itemLevel1");
  for (int32_t i = 0;; ++i) {
    SItem item = FindItem(stage, TTndString<char>::Format("jpsng_lottery_level1_item%d", i), pattern1, false);
    if (item.object.expired()) break;
    layout.level1Items.push_back(item);
  }
  layout.winshow = find("tndpokerJPSNGLotteryWinshow");
  layout.winshowIntro = find("tndpokerJPSNGLotteryTransitionWinshow");
  layout.bigWinItem = find("tndpokerJPSNGLotteryBigWinItemAni");
  layout.winshowItem = find("image_lottery_item_winshow");
  layout.winshowValue = find("text_lottery_value_winshow_item");
  layout.winshowTicket = find("jpsng_lottery_ticket_prize_image_winshow_item");
  layout.winshowCount = find("jpsng_lottery_count_indicator_winshow_item");
  layout.winshowCountText = find("jpsng_text_lottery_prizescount_winshow_item");
  for (int32_t i = 0;; ++i) {
    auto highlight =
        TndViewFindOnStageShared(stage, TTndString<char>::Format("tndpokerJPSNGLotteryBigWinHighlightAni%d", i));
    if (!highlight) break;
    layout.bigWinHighlights.push_back(highlight);
  }
  layout.tableTransition = find("tndpokerJPSNGLotteryTransitionTable");
}

std::shared_ptr<libvint::IDisplayObject> CTridoraLottery::GetRootObject() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_layout ? m_layout->root.lock() : nullptr;
}

bool CTridoraLottery::Setup(const TTndString<char>& instanceId, CTndPokerSNGQueueRecord* queueRecord) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_state > 0 || m_stage == nullptr) return false;
  m_instanceId = instanceId;
  std::set<std::string> tags;
  if (queueRecord != nullptr) {
    for (const TndVariantPtr& tag : queueRecord->GetTournamentTags()) {
      if (tag && tag->GetType() == CTndVariant::TYPE_STRING) tags.insert(tag->GetStringRef().c_str());
    }
    m_variantTag = queueRecord->GetVariantTag();
    // The active theme's "tridoraData" wins over the definition's tables.
    CTndVariant* themed = nullptr;
    ITndAppGlobalThemeService* theme = nullptr;
    if (!TndQueryPokerService(kAppGlobalThemeServiceGuid, &theme) || !theme->GetThemeProperty("tridoraData", &themed)) {
      themed = nullptr;
    }
    for (const auto& [key, out] :
         {std::pair<const char*, std::vector<uint32_t>*>{"lottery_items_colors", &m_itemColors},
          {"winshow_highlight_colors", &m_winshowColors}}) {
      const CTndVariant* table = MemberPointer(themed, key);
      TndGetJackpotSngColorList(table ? table : MemberPointer(&m_variables, key), queueRecord, *out);
    }
  }
  const CTndStageLock stageLock(m_stage);
  // The extra objects of level 0: the first entry for the record's tags.
  for (const TTndString<char>& name : m_level0ExtraObjects) {
    if (libvint::CDisplayObject* object = TndViewFindOnStage(m_stage, name)) object->SetVisible(false);
  }
  m_level0ExtraObjects.clear();
  if (const CTndVariant* extras = MemberPointer(&m_variables, "additionalVisibleObjectsLotteryLevel0");
      IsList(extras)) {
    for (const TndVariantPtr& entry : extras->GetVector()) {
      if (!entry || !TagsMatch(*entry, tags)) continue;
      if (const CTndVariant* objects = MemberPointer(entry.get(), "objects"); IsList(objects)) {
        for (const TndVariantPtr& name : objects->GetVector()) {
          if (name) m_level0ExtraObjects.push_back(name->ToString());
        }
      }
      break;
    }
  }
  // The money and ticket property sets: the first record tag that is a key, else "default".
  const CTndVariant* properties = MemberPointer(&m_variables, "lotteryItemPrizeTypeProperties");
  const auto pick = [&](const char* kind) -> const CTndVariant* {
    const CTndVariant* byTag = MemberPointer(properties, kind);
    if (queueRecord != nullptr) {
      for (const TndVariantPtr& tag : queueRecord->GetTournamentTags()) {
        if (!tag || tag->GetType() != CTndVariant::TYPE_STRING) continue;
        if (const CTndVariant* set = MemberPointer(byTag, tag->GetStringRef().c_str())) return set;
      }
    }
    return MemberPointer(byTag, "default");
  };
  m_moneyProperties = pick("monetary");
  m_ticketProperties = pick("ticket");
  // The waiting-screen layout and the sub-variants: the first entry that matches.
  m_subVariants = nullptr;
  TTndString<char> layoutId = m_waitingLayoutId;
  if (const CTndVariant* layouts = MemberPointer(&m_variables, "gameTypeLayouts"); IsList(layouts)) {
    const TTndString<char> game = queueRecord ? queueRecord->GetGame() : TTndString<char>();
    for (const TndVariantPtr& entry : layouts->GetVector()) {
      if (!entry || !TagsMatch(*entry, tags)) continue;
      const CTndVariant* entryGame = MemberPointer(entry.get(), "game");
      if (entryGame != nullptr && entryGame->ToString() != game) continue;
      if (const CTndVariant* id = MemberPointer(entry.get(), "waitingScreenLayoutId")) layoutId = id->ToString();
      m_subVariants = MemberPointer(entry.get(), "subVariants");
      break;
    }
  }
  // The creator shows every object: only the chosen waiting layout stays.
  if (const CTndVariant* layouts = MemberPointer(&m_variables, "gameTypeLayouts"); IsList(layouts)) {
    for (const TndVariantPtr& entry : layouts->GetVector()) {
      const CTndVariant* id = MemberPointer(entry.get(), "waitingScreenLayoutId");
      libvint::CDisplayObject* object = id ? TndViewFindOnStage(m_stage, id->ToString()) : nullptr;
      if (object != nullptr && id->ToString() != layoutId) object->SetVisible(false);
    }
  }
  if (layoutId != m_waitingLayoutId) {
    if (m_layout != nullptr) SetVisible(m_layout->waitingLayout, false);
    m_waitingLayoutId = layoutId;
    m_layouts.clear();
    m_layout = nullptr;
  }
  BuildLayout(m_stage);
  ApplySubVariants();
  m_state = -1;
  GoToState(0);
  CentreOnStage();
  return true;
}

void CTridoraLottery::ApplySubVariants() {
  if (m_subVariants == nullptr || m_stage == nullptr) return;
  // No fallback to "default" for a variant tag the entry lacks.
  const CTndVariant* records = MemberPointer(m_subVariants, m_variantTag.empty() ? "default" : m_variantTag.c_str());
  if (!IsList(records)) return;
  const CTndStageLock stageLock(m_stage);
  for (const TndVariantPtr& record : records->GetVector()) {
    const CTndVariant* id = MemberPointer(record.get(), "id");
    if (id == nullptr) continue;
    if (libvint::CDisplayObject* object = TndViewFindOnStage(m_stage, id->ToString())) {
      TndViewApplyRecord(*object, *record);
    }
  }
}

bool CTridoraLottery::ReadEliminationOrder(const CTndVariant& details, std::vector<int32_t>& order) {
  order.clear();
  const CTndVariant* modes = MemberPointer(&details, "modeList");
  const CTndVariant* entries = MemberPointer(&details, "eliminationOrder");
  if (!IsList(modes) || !IsList(entries)) return false;
  const size_t n = entries->Count();
  if (n < 2 || n != modes->Count()) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTridoraLottery::ReadEliminationOrder] refused: %zu entries for %zu modes", n, modes->Count()));
    return false;
  }
  std::vector<bool> seen(n, false);
  for (const TndVariantPtr& entry : entries->GetVector()) {
    const int64_t index = entry && entry->IsNumber() ? entry->ToInt64() : -1;
    if (index < 0 || index >= static_cast<int64_t>(n) || seen[static_cast<size_t>(index)]) {
      libvint::TndEngineLog("[CTridoraLottery::ReadEliminationOrder] refused: the order is not a permutation");
      order.clear();
      return false;
    }
    seen[static_cast<size_t>(index)] = true;
    order.push_back(static_cast<int32_t>(index));
  }
  return true;
}

bool CTridoraLottery::SetLotteryDetails(const CTndVariant& details) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_state != 0) return false;
  std::vector<int32_t> entries;
  if (!ReadEliminationOrder(details, entries)) return false;
  const size_t n = entries.size();
  m_modeList = *MemberPointer(&details, "modeList");
  m_firstScreenTime = WholeNumber(MemberPointer(&details, "firstScreenTime"));
  m_secondScreenTime = WholeNumber(MemberPointer(&details, "secondScreenTime"));
  m_thirdScreenTime = WholeNumber(MemberPointer(&details, "thirdScreenTime"));
  m_totalIntroTime = WholeNumber(MemberPointer(&details, "totalIntroTime"));
  m_twoLevels = m_secondScreenTime >= 1 && !m_playOneScreen;
  m_winnerMode = entries[n - 1];
  m_runnerUpMode = entries[n - 2];
  m_eliminations.assign(entries.begin(), entries.end() - (m_twoLevels ? 2 : 1));
  m_eliminated.clear();
  const CTndVariant* extra = MemberPointer(&details, "extraAvailable");
  m_extraAvailable = extra != nullptr && extra->ToBool();
  m_detailsCopy = m_extraAvailable ? details : CTndVariant();
  m_slotOfMode.resize(n);
  for (size_t i = 0; i < n; ++i) m_slotOfMode[i] = static_cast<int32_t>(i);
  const CTndVariant* layouts = MemberPointer(&m_variables, "lotteryItemsLayouts");
  const CTndVariant* layout = MemberPointer(layouts, TTndString<char>::Format("%zu", n).c_str());
  if (layout == nullptr && n != 7) layout = MemberPointer(layouts, "7");
  const CTndVariant* random = MemberPointer(layout, "randomAllocation");
  if (layout != nullptr && (random == nullptr || random->ToBool())) {
    // Fisher-Yates over all but the last entry: the last mode never moves.
    for (size_t i = 1; i + 1 < n; ++i) {
      const size_t j = static_cast<size_t>(Rand(static_cast<int32_t>(i + 1)));
      std::swap(m_slotOfMode[i], m_slotOfMode[j]);
    }
  }
  if (!EnterLoadingBackground(layout)) StartDraw();
  return true;
}

void CTridoraLottery::StartDraw() {
  m_lotteryStart = platform::clock::MonotonicNs();
  GoToState(2);
}

bool CTridoraLottery::EnterLoadingBackground(const CTndVariant* itemLayout) {
  const CTndVariant* entries = MemberPointer(itemLayout, "backgroundsLevel0");
  CTndPokerTextureServices* textures = nullptr;
  if (m_state != 0 || !IsList(entries) || entries->Count() != 2 ||
      !TndQueryPokerService(kTndPokerTextureServicesGuid, &textures)) {
    return false;
  }
  for (size_t i = 0; i < 2; ++i) {
    const CTndVariant* id = MemberPointer(entries->GetVector()[i].get(), "id");
    m_backgroundIds[i] = id ? id->ToString() : TTndString<char>();
  }
  const size_t current = IsLandscape() ? 1 : 0;
  if (m_backgroundIds[current].empty()) return false;
  m_previousState = m_state;
  m_state = 1;
  if (m_backgroundRequest <= 0) m_backgroundRequest = textures->NewRequestId();
  std::weak_ptr<libvint::CDisplayObject> root = m_layout ? m_layout->root : std::weak_ptr<libvint::CDisplayObject>();
  m_backgroundListener = std::make_shared<std::function<void(const TTndTextureList&)>>([root](const TTndTextureList&) {
    if (auto held = root.lock()) held->PostMessage(VRM_TNDPOKERLIB_TRIDORA_LOTTERY_BACKGROUND_LOADED, CTndVariant());
  });
  std::shared_ptr<libvint::ITexture> texture;
  uint64_t request = static_cast<uint64_t>(m_backgroundRequest);
  if (textures->RequestUserTexture(texture, m_backgroundIds[current], *entries->GetVector()[current],
                                   m_backgroundListener, request)) {
    SetBackground(texture);
    StartDraw();
  }
  return true;
}

void CTridoraLottery::OnBackgroundLoaded() {
  if (m_state != 1) return;
  CTndPokerTextureServices* textures = nullptr;
  std::shared_ptr<libvint::ITexture> texture;
  const TTndString<char>& id = m_backgroundIds[IsLandscape() ? 1 : 0];
  if (TndQueryPokerService(kTndPokerTextureServicesGuid, &textures)) {
    uint64_t request = static_cast<uint64_t>(m_backgroundRequest);
    textures->RequestUserTexture(texture, id, CTndVariant(), nullptr, request);
  }
  SetBackground(texture);
  StartDraw();
}

void CTridoraLottery::SetBackground(const std::shared_ptr<libvint::ITexture>& texture) {
  if (m_layout == nullptr) return;
  const CTndStageLock stageLock(m_stage);
  auto background = std::dynamic_pointer_cast<libvint::IImage>(m_layout->level0Background.lock());
  if (!background) return;
  // A load that failed leaves the name, which the assets manager may still
  // resolve later.
  if (texture) {
    background->SetTexture(texture);
  } else {
    background->SetTextureByName(m_backgroundIds[IsLandscape() ? 1 : 0]);
  }
}

bool CTridoraLottery::Resume(int32_t remainingMs) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_state != 0 || m_layout == nullptr) return false;
  if (m_finalTransitionLength < 0) {
    const CTndStageLock stageLock(m_stage);
    libvint::IAnimation* transition = Anim(m_layout->tableTransition);
    m_finalTransitionLength = transition ? static_cast<int32_t>(transition->GetDuration()) : 0;
  }
  m_resumeRemaining = remainingMs;
  if (remainingMs < m_finalTransitionLength) {
    GoToState(12);
    return true;
  }
  ArmTimer(remainingMs - m_finalTransitionLength);
  return true;
}

bool CTridoraLottery::Stop() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_state == -1) return false;
  m_previousState = m_state;
  m_state = -1;
  StopAmbients();
  ClearTimer();
  m_backgroundIds[0].clear();
  m_backgroundIds[1].clear();
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    SetVisible(m_layout->root, false);
  }
  m_twoLevels = true;
  return true;
}

void CTridoraLottery::SetInstanceId(const TTndString<char>& instanceId) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_instanceId = instanceId;
}

bool CTridoraLottery::IsRunning() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_state >= 1 && m_state <= 11;
}

bool CTridoraLottery::IsActive() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_state >= 0;
}

int32_t CTridoraLottery::GetPreviousState() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_previousState;
}

int32_t CTridoraLottery::GetState() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_state;
}

std::vector<int32_t> CTridoraLottery::GetSlotOfMode() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_slotOfMode;
}

std::vector<int32_t> CTridoraLottery::GetEliminatedModes() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_eliminated;
}

int32_t CTridoraLottery::GetDuelWinnerSlot() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_duelWinnerSlot;
}

int32_t CTridoraLottery::GetDuelLitSlot() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_duelLit;
}

void CTridoraLottery::OnAppPause() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_state < 1 || m_state > 11) return;
  const CTndStageLock stageLock(m_stage);
  m_state = -1;
  StopAmbients();
  ClearTimer();
  GoToState(0);
}

void CTridoraLottery::SetMissingPlayers(int32_t count) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_missingPlayers = count;
  if (m_layout == nullptr) return;
  const CTndVariant* normal = MemberPointer(&m_variables, "waitingScreenOpponentPlayerNormalTextureId");
  const CTndVariant* active = MemberPointer(&m_variables, "waitingScreenOpponentPlayerActiveTextureId");
  const CTndStageLock stageLock(m_stage);
  for (int32_t i = 0; i < 2; ++i) {
    auto placeholder = std::dynamic_pointer_cast<libvint::IImage>(m_layout->placeholders[i].lock());
    const CTndVariant* texture = count < 2 - i ? active : normal;
    if (placeholder && texture) placeholder->SetTextureByName(texture->ToString());
  }
}

void CTridoraLottery::CentreOnStage() {
  if (m_stage == nullptr || m_layout == nullptr || m_state < 0) return;
  const CTndStageLock stageLock(m_stage);
  auto root = m_layout->root.lock();
  if (!root) return;
  const libvint::SSize size = m_stage->GetStageSize();
  const int32_t w = IsLandscape() ? 2560 : 1536;
  const int32_t h = IsLandscape() ? 1536 : 2560;
  TndViewMoveTo(*root, (size.width >> 1) - (w >> 1), (size.height >> 1) - (h >> 1));
}

void CTridoraLottery::SetSoundsAudible(bool audible) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  CTndPokerSoundsManager* sounds = Sounds();
  if (sounds == nullptr) return;
  for (int64_t handle : {m_ambient, m_fadingAmbient}) {
    if (handle > 0) sounds->SetSoundVolume(handle, audible ? 1.0f : 0.0f);
  }
}

void CTridoraLottery::Post(uint32_t id, const CTndVariant& data) {
  if (m_layout == nullptr) return;
  if (auto root = m_layout->root.lock()) root->PostMessage(id, data);
}

void CTridoraLottery::ArmTimer(int32_t durationMs) {
  m_timerPending = true;
  m_timerStart = platform::clock::MonotonicNs();
  m_timerDuration = durationMs;
  if (m_layout == nullptr) return;
  const CTndStageLock stageLock(m_stage);
  if (auto timer = m_layout->timer.lock()) timer->SetTimer(std::max(durationMs, kShortestTimerMs), false);
}

void CTridoraLottery::ClearTimer() {
  m_timerPending = false;
  m_timerDuration = 0;
  if (m_layout == nullptr) return;
  const CTndStageLock stageLock(m_stage);
  if (auto timer = m_layout->timer.lock()) timer->SetTimer(0, false);
}

void CTridoraLottery::PlayOnce(const TTndString<char>& name) {
  if (CTndPokerSoundsManager* sounds = Sounds()) sounds->Play(name, m_stage, false, 0, 1.0f, true);
}

void CTridoraLottery::PlayAmbient(const char* name, bool fallback, bool queued) {
  CTndPokerSoundsManager* sounds = Sounds();
  if (sounds == nullptr) return;
  const int64_t behind = queued && m_ambient > 0 ? m_ambient : 0;
  int64_t handle = sounds->Play(name, m_stage, true, behind, 1.0f, false);
  if (handle <= 0 && fallback) handle = sounds->Play("tndpokerJPSNGLotteryAmbient", m_stage, true, behind, 1.0f, false);
  if (handle <= 0) return;
  if (behind > 0) {
    // The waiting music ends its current loop, then the draw's music starts.
    sounds->SetSoundLooping(behind, false);
    m_fadingAmbient = behind;
  } else if (m_ambient > 0) {
    sounds->StopSound(m_ambient);
  }
  m_ambient = handle;
}

void CTridoraLottery::StopAmbients() {
  CTndPokerSoundsManager* sounds = Sounds();
  for (int64_t* handle : {&m_ambient, &m_fadingAmbient}) {
    if (sounds != nullptr && *handle > 0) sounds->StopSound(*handle);
    *handle = -1;
  }
}

}  // namespace tndpokerlib
