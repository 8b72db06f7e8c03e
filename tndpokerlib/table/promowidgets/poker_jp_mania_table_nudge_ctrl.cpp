#include "tndpokerlib/table/promowidgets/poker_jp_mania_table_nudge_ctrl.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/jackpot_prize_pool.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kButtonDown = 513;
constexpr uint32_t kTimerMessage = 275;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr int32_t kTickMs = 250;
constexpr int32_t kValueFormat = 2;
constexpr const char* kShowKey = "jpManiaShow";

}  // namespace

CTndPokerJPManiaTableNudgeCtrl::CTndPokerJPManiaTableNudgeCtrl(ITndPokerTable* table,
                                                               IPromotionProviderItemTridoraPromo* item,
                                                               ITndPokerDBSNGQueuesTable* queues)
    : m_table(table), m_item(item), m_queues(queues) {}

CTndPokerJPManiaTableNudgeCtrl::~CTndPokerJPManiaTableNudgeCtrl() = default;

IPromotionProviderItemTridoraPromo* CTndPokerJPManiaTableNudgeCtrl::Item() const {
  if (m_item != nullptr) return m_item;
  // Asked for each time: the hub drops its items at a disconnection.
  IPromotionsHelperService* hub = nullptr;
  void* found = nullptr;
  if (!TndQueryPokerService(kPromotionsHelperServiceGuid, &hub) ||
      !hub->QueryItemInterface(kTridoraPromoItemInterfaceId, false, &found)) {
    return nullptr;
  }
  return static_cast<IPromotionProviderItemTridoraPromo*>(found);
}

ITndPokerDBSNGQueuesTable* CTndPokerJPManiaTableNudgeCtrl::Queues() const {
  return m_queues != nullptr ? m_queues
                             : FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid);
}

bool CTndPokerJPManiaTableNudgeCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                            const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(container);
  if (m_table == nullptr || Item() == nullptr || !object || m_created) return false;
  if (object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_created = true;
  m_baseName = object->GetName();
  m_stage = object->GetStage();
  const CTndStageLock lock(m_stage);
  object->SetVisible(false);
  m_shown = false;
  return true;
}

void CTndPokerJPManiaTableNudgeCtrl::Bind(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_records.Bind(stage, [&](SRecord& record) {
    record.container = TndViewFindOnStageShared(stage, m_baseName);
    if (!record.container) return false;
    record.animationObject = TndViewFindOnStageShared(stage, m_baseName + "ContainerAnimation");
    if (record.animationObject) {
      record.animation =
          static_cast<libvint::IAnimation*>(record.animationObject->QueryKind(libvint::kQueryKindAnimation));
    }
    record.content = TndViewFindOnStageShared(stage, m_baseName + "ContainerContent");
    record.closeButton = TndViewFindOnStageShared(stage, m_baseName + "ButtonClose");
    if (record.closeButton) record.closeButton->SetTouchable(true);
    record.valueText = TndViewFindOnStageShared(stage, m_baseName + "TextJPValue");
    record.gameText = TndViewFindOnStageShared(stage, m_baseName + "TextJPGameName");
    for (int32_t index = 0; record.content; ++index) {
      const TTndString<char> name = TTndString<char>::Format("%sCountdownDigit%d", m_baseName.c_str(), index);
      auto cell =
          std::dynamic_pointer_cast<CDigitalDigitCell>(stage->FindObjectByNameUnderShared(name, record.content.get()));
      if (!cell) break;
      cell->SetCharacter(0, true);
      record.digits.push_back(cell);
    }
    return true;
  });
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerJPManiaTableNudgeCtrl::GetRootObject() {
  return Record() != nullptr ? Record()->container : nullptr;
}

bool CTndPokerJPManiaTableNudgeCtrl::GameOfTable(int32_t& kind, uint64_t& id) const {
  CTndPokerDataTableState* state = m_table->GetDataTableState();
  std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table->GetTableParameters();
  if (state == nullptr || !parameters) return false;
  kind = state->GetTableType();
  switch (kind) {
    case 0:
      // The launch promotion's criteria name cash games by their game id.
      id = parameters->cashGameId > 0 ? static_cast<uint64_t>(parameters->cashGameId) : 0;
      break;
    case 1:
      id = parameters->mttTournamentId;
      break;
    case 2:
    case 3:
      id = parameters->sngId > 0 ? static_cast<uint64_t>(parameters->sngId) : 0;
      break;
    default:
      return false;
  }
  return id != 0;
}

bool CTndPokerJPManiaTableNudgeCtrl::ShouldShow() {
  IPromotionProviderItemTridoraPromo* item = Item();
  if (item == nullptr || !item->IsAvailable(nullptr) || !item->IsTimeBased()) return false;
  int32_t kind = 0;
  uint64_t id = 0;
  if (!GameOfTable(kind, id)) return false;
  const int64_t delay = item->GetNudgeDelay(kind, id);
  if (delay > 0) {
    ScheduleShow(delay);
    return false;
  }
  if (delay < 0) return false;
  if (!m_closedByPlayer) return true;
  // Closed: only a new round shows it again.
  const TndTridoraPhasePtr round = item->GetCurrentRound();
  return m_roundEnd != 0 && round != nullptr && static_cast<int64_t>(round->endingTime) != m_roundEnd;
}

void CTndPokerJPManiaTableNudgeCtrl::ScheduleShow(int64_t delaySeconds) {
  libvint::IJuggler* juggler = TndViewJuggler(m_stage);
  if (juggler == nullptr) return;
  const int64_t delayMs = delaySeconds >= kMaxDelayMs / 1000 ? kMaxDelayMs : delaySeconds * 1000;
  // The juggler runs on the render thread: the call only posts, from the
  // stage held weakly, and the show runs where the nudge's other calls do.
  const int32_t generation = ++m_showGeneration;
  std::weak_ptr<libvint::IDisplayObject> stage = TndStageLifetimeOf(m_stage);
  m_pendingShow = juggler->DelayCall(
      [stage, generation](const CTndVariant&) {
        const std::shared_ptr<libvint::IDisplayObject> alive = stage.lock();
        auto* object = dynamic_cast<libvint::CDisplayObject*>(alive.get());
        if (object == nullptr) return;
        CTndVariant data;
        data.SetKey(kShowKey, CTndVariant(generation));
        object->PostMessage(kTimerMessage, data);
      },
      delayMs, CTndVariant());
}

bool CTndPokerJPManiaTableNudgeCtrl::UpdateData() {
  SRecord* record = Record();
  IPromotionProviderItemTridoraPromo* item = Item();
  const TndTridoraPhasePtr round = item != nullptr ? item->GetCurrentRound() : nullptr;
  if (record == nullptr || round == nullptr) return false;
  m_roundEnd = static_cast<int64_t>(round->endingTime);
  ITndPokerDBSNGQueuesTable* queues = Queues();
  m_queue = queues != nullptr && round->sngId > 0 ? queues->GetQueue(static_cast<uint32_t>(round->sngId)) : nullptr;
  if (!m_queue) return false;
  double multiplier = round->guaranteedMultiplier;
  if (multiplier == 0) multiplier = m_queue->GetMaxMultiplier();
  if (multiplier == 0) multiplier = 1000;
  m_jackpotValue = TndJackpotPrizePool(static_cast<int64_t>(m_queue->GetBuyIn()), multiplier);
  if (auto* text = dynamic_cast<libvint::ITextField*>(record->valueText.get())) {
    text->SetText(m_table->FormatAmount(m_jackpotValue, kValueFormat));
  }
  UpdateText();
  record->container->SetTimer(kTickMs, true);
  return true;
}

TTndString<char> CTndPokerJPManiaTableNudgeCtrl::CountdownText(int64_t remaining) {
  int64_t hours = remaining / 3600;
  int64_t minutes = (remaining / 60) % 60;
  const int64_t seconds = remaining % 60;
  if (hours == 0) return TTndString<char>::Format("%02d%02d", static_cast<int>(minutes), static_cast<int>(seconds));
  // From an hour up the minutes round up.
  if (seconds > 0 && ++minutes == 60) {
    minutes = 0;
    ++hours;
  }
  return TTndString<char>::Format("%02d%02d", static_cast<int>(std::min<int64_t>(hours, 99)),
                                  static_cast<int>(minutes));
}

bool CTndPokerJPManiaTableNudgeCtrl::UpdateCountdown() {
  SRecord* record = Record();
  if (record == nullptr) return false;
  const int64_t remaining = m_roundEnd - (platform::clock::WallUnixSeconds() + TndGetServerClockOffset());
  if (remaining <= 0) return false;
  const bool hoursMode = remaining / 3600 > 0;
  if (hoursMode != m_hoursMode) {
    m_hoursMode = hoursMode;
    UpdateText();
  }
  const TTndString<char> text = CountdownText(remaining);
  TndSetDigitCells(record->digits, std::string_view(text.c_str(), text.size()), 0, false);
  return true;
}

void CTndPokerJPManiaTableNudgeCtrl::UpdateText() {
  SRecord* record = Record();
  auto* text = record != nullptr ? dynamic_cast<libvint::ITextField*>(record->gameText.get()) : nullptr;
  if (text == nullptr) return;
  if (!m_queue) {
    text->SetText(TTndString<char>());
    return;
  }
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CLangLocalizer* localizer = boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
  if (localizer == nullptr) return;
  const TTndString<char> pattern = localizer->GetText(
      m_hoursMode ? "jpManiaTableNudge.text.hitWithing2ndRowHours" : "jpManiaTableNudge.text.hitWithing2ndRow", true);
  CTndVariant tags;
  tags.SetVector(m_queue->GetTournamentTags());
  const TTndString<char> buyIn = m_table->FormatAmount(static_cast<int64_t>(m_queue->GetBuyIn()), kValueFormat);
  const TTndString<char> variant = TndGetJackpotSngVariantText(tags, localizer);
  text->SetText(TTndString<char>::FormatPositional(pattern.c_str(), buyIn.c_str(), variant.c_str()));
}

void CTndPokerJPManiaTableNudgeCtrl::PostToOwnWindow(uint32_t id) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
  if (object != nullptr) object->PostMessage(id, CTndVariant());
}

bool CTndPokerJPManiaTableNudgeCtrl::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      if (!ShouldShow()) return false;
      Bind(m_stage);
      if (!UpdateData()) return false;
      UpdateCountdown();
      SRecord* record = Record();
      if (record->animation != nullptr) {
        record->animation->SetPlaying(false);
        record->animation->SetCurrentFrame(0);
        record->animation->SetPlaying(true);
      }
      record->container->SetVisible(true);
    } else {
      if (SRecord* record = Record()) {
        record->container->SetTimer(0, false);
        record->container->SetVisible(false);
      }
      // A delayed show stays: it asks the promotion again when it comes,
      // so an update that only moved the due time still shows it then.
      m_queue.reset();
    }
  }
  PostToOwnWindow(show ? VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN
                       : VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_HIDDEN);
  m_shown = show;
  return true;
}

void CTndPokerJPManiaTableNudgeCtrl::SetOrientation(int32_t, int32_t) {
  SRecord* record = Record();
  if (!m_shown || record == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (record->animation != nullptr) {
    m_savedAnimationTime = record->animation->GetCurrentFrame();
    record->animation->SetPlaying(false);
    record->animation->SetCurrentFrame(0);
  }
  record->container->SetTimer(0, false);
  record->container->SetVisible(false);
}

void CTndPokerJPManiaTableNudgeCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  Bind(stage);
  if (!UpdateData()) return;
  UpdateCountdown();
  SRecord* record = Record();
  if (record->animation != nullptr) {
    record->animation->SetCurrentFrame(std::max(m_savedAnimationTime, 0));
    record->animation->SetPlaying(true);
  }
  record->container->SetVisible(true);
}

int32_t CTndPokerJPManiaTableNudgeCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  // The delayed show comes from the stage while the nudge is hidden.
  if (id == kTimerMessage && m_stage != nullptr && sender == &m_stage->GetStageObject() &&
      TndRecord::MemberPointer(data, kShowKey) != nullptr) {
    if (m_pendingShow && TndRecord::Int32Member(data, kShowKey, -1) == m_showGeneration) {
      m_pendingShow.reset();
      Show(true);
    }
    return 0;
  }
  SRecord* record = Record();
  if (!m_shown || record == nullptr) return -1;
  if (id == kButtonDown && sender != nullptr && sender == record->closeButton.get()) {
    m_closedByPlayer = true;
    Show(false);
    return 0;
  }
  if (id == kTimerMessage && sender != nullptr && sender == record->container.get()) {
    bool running = false;
    {
      const CTndStageLock lock(m_stage);
      running = UpdateCountdown();
    }
    if (!running) Show(false);
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED && sender == nullptr) {
    if (!ShouldShow()) Show(false);
    return -1;
  }
  if (id == kLanguageLoaded && sender == nullptr) {
    const CTndStageLock lock(m_stage);
    UpdateText();
  }
  return -1;
}

}  // namespace tndpokerlib
