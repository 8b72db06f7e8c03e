#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_animation_scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/record_members.h"
#include "foundation/client_log.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/formats/view_random_seed.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/jp_pko_bounty_record.h"
#include "tndpokerlib/table/tournament/jp_pko_elimination_text.h"
#include "tndpokerlib/table/tournament/jp_pko_values.h"
#include "tndpokerlib/table/tournament/jp_pko_view_root.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWindowButtonUp = 514;
// Reshuffles of one pass before its last value is swapped away from the
// previous pass's: the rule then holds without an open-ended loop.
constexpr int kMaxReshuffles = 8;

CTndVariant FloatValue(float value) {
  CTndVariant variant;
  variant.SetDouble(static_cast<double>(value));
  return variant;
}

CTndVariant AlphaKey(float time, float alpha) {
  CTndVariant key;
  key.SetType(CTndVariant::TYPE_MAP);
  key.SetKey("time", FloatValue(time));
  key.SetKey("alpha", FloatValue(alpha));
  key.SetKey("alpha_continuous", false);
  return key;
}

CTndVariant TextKey(float time, const TTndString<char>& text) {
  CTndVariant key;
  key.SetType(CTndVariant::TYPE_MAP);
  key.SetKey("time", FloatValue(time));
  key.SetKey("text", text);
  key.SetKey("text_continuous", false);
  return key;
}

float FloatOf(const CTndVariant* value, float fallback) {
  if (value == nullptr) return fallback;
  if (value->GetType() == CTndVariant::TYPE_STRING) return TndViewReadFloat(value, fallback);
  if (value->GetType() == CTndVariant::TYPE_BOOL) return value->ToBool() ? 1.0f : 0.0f;
  if (!value->IsNumber()) return fallback;
  const float read = value->ToFloat();
  return std::isfinite(read) ? read : fallback;
}

std::vector<int64_t> DrawsOf(const CTndVariant& record) {
  std::vector<int64_t> draws;
  const CTndVariant* list = TndRecord::MemberPointer(record, "draw");
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return draws;
  for (const TndVariantPtr& value : list->GetVector()) draws.push_back(TndJpPkoReadInt64(value.get()));
  return draws;
}

bool HasTwoValues(const std::vector<int64_t>& values) {
  return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) != values.end();
}

void Shuffle(std::vector<int64_t>& values, std::mt19937& random) {
  for (size_t i = values.size(); i > 1; --i) {
    std::uniform_int_distribution<size_t> pick(0, i - 1);
    std::swap(values[i - 1], values[pick(random)]);
  }
}

}  // namespace

CTndVariant CMttJpPkoEliminationAnimationScene::BuildWinAmountKeys(const SWinAmountPlan& plan, std::mt19937& random,
                                                                   const TAmountText& text) {
  CTndVariant keys;
  keys.SetType(CTndVariant::TYPE_VECTOR);
  keys.PushBack(AlphaKey(0.0f, 0.0f));
  keys.PushBack(AlphaKey(plan.textShowTime - 1.0f, 1.0f));
  // Room for the value and the closing alpha keys.
  const size_t drawnLimit = kMaxGeneratedKeys - 5;
  const bool endRule = HasTwoValues(plan.draws);
  float x = plan.textShowTime;
  bool hasPrevious = false;
  int64_t previous = 0;
  size_t drawn = 0;
  const size_t entries = plan.draws.empty() ? 0 : plan.frameDurations.size();
  for (size_t i = 0; i < entries && x < plan.winShowTime && drawn < drawnLimit; ++i) {
    float step = plan.frameDurations[i];
    if (!(step > 0.0f)) step = kDefaultFrameDurationMs;
    step = std::max(step, kMinFrameDurationMs);
    const bool last = i + 1 == entries;
    do {
      std::vector<int64_t> pass = plan.draws;
      Shuffle(pass, random);
      for (int tries = 0; endRule && hasPrevious && pass.back() == previous && tries < kMaxReshuffles; ++tries) {
        Shuffle(pass, random);
      }
      if (endRule && hasPrevious && pass.back() == previous) {
        const auto other = std::find_if(pass.begin(), pass.end(), [&](int64_t v) { return v != previous; });
        std::iter_swap(other, pass.end() - 1);
      }
      previous = pass.back();
      hasPrevious = true;
      for (const int64_t amount : pass) {
        if (x >= plan.winShowTime || drawn >= drawnLimit) break;
        keys.PushBack(TextKey(x, text(amount)));
        ++drawn;
        x += step;
      }
    } while (last && x < plan.winShowTime && drawn < drawnLimit);
  }
  keys.PushBack(TextKey(plan.winShowTime, text(plan.value)));
  keys.PushBack(AlphaKey(plan.fadeOutTime, 0.0f));
  if (plan.eliminatedTextDuration >= 0) keys.PushBack(AlphaKey(static_cast<float>(plan.eliminatedTextDuration), 0.0f));
  return keys;
}

CMttJpPkoEliminationAnimationScene::CMttJpPkoEliminationAnimationScene(ITndPokerTable* table)
    : m_table(table), m_formatter(TndGetCurrencyFormatter()), m_random(TndNextViewRandomSeed()) {}

CMttJpPkoEliminationAnimationScene::~CMttJpPkoEliminationAnimationScene() = default;

bool CMttJpPkoEliminationAnimationScene::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                                const CTndVariant& definitions) {
  if (m_stage != nullptr) return false;
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewObject(container);
  if (!root || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  libvint::IStage* stage = root->GetStage();
  if (stage == nullptr) return false;
  m_container = root;
  m_shown = false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, kConfigurationId);
  if (config == nullptr) return false;
  if (const CTndVariant* prefix = TndRecord::MemberPointer(*config, "defPrefixAnimation")) {
    if (prefix->GetType() == CTndVariant::TYPE_STRING && !prefix->GetStringRef().empty()) m_prefix = prefix->ToString();
  }
  if (const CTndVariant* ids = TndRecord::MemberPointer(*config, "spineAnimationIdsByLevel");
      ids != nullptr && ids->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& id : ids->GetVector()) m_animationIds.push_back(id ? id->ToString() : "");
  }
  if (const CTndVariant* colors = TndRecord::MemberPointer(*config, "colorAnimatedWinAmountByLevel");
      colors != nullptr && colors->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& color : colors->GetVector())
      m_winAmountColors.push_back(color ? TndJpPkoColorOf(*color) : 0);
  }
  if (const CTndVariant* skip = TndRecord::MemberPointer(*config, "nextActivityFrameNo"))
    m_skipPosition = TndJpPkoReadInt32(skip);
  if (const CTndVariant* enabled = TndRecord::MemberPointer(*config, "enableSkipActivity"))
    m_skipEnabled = enabled->ToBool();
  m_textShowTime = FloatOf(TndRecord::MemberPointer(*config, "animationWinAmountTextAppearsTime"), m_textShowTime);
  m_winShowTime = FloatOf(TndRecord::MemberPointer(*config, "animationWinAmountWinAppearsTime"), m_winShowTime);
  m_fadeOutTime = FloatOf(TndRecord::MemberPointer(*config, "animationWinAmountWinDisappearsTime"), m_fadeOutTime);
  const CTndVariant* durations = TndRecord::MemberPointer(*config, "animationWinAmountFrameDurations");
  if (durations == nullptr || durations->GetType() != CTndVariant::TYPE_VECTOR || durations->Count() == 0) {
    return false;
  }
  for (const TndVariantPtr& duration : durations->GetVector()) {
    m_frameDurations.push_back(FloatOf(duration.get(), 0.0f));
  }
  m_definitions = definitions;
  m_stage = stage;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CMttJpPkoEliminationAnimationScene::GetRootObject() {
  return m_layout ? m_layout->root : nullptr;
}

void CMttJpPkoEliminationAnimationScene::SetContainer(const std::shared_ptr<libvint::CDisplayObject>& container) {
  if (container) m_container = container;
}

libvint::IAnimation* CMttJpPkoEliminationAnimationScene::AnimationOf(libvint::CDisplayObject* object) {
  return object == nullptr ? nullptr
                           : static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation));
}

void CMttJpPkoEliminationAnimationScene::Restart(libvint::IAnimation* animation, int32_t position) {
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(position);
  animation->SetPlaying(true);
}

void CMttJpPkoEliminationAnimationScene::Halt(libvint::IAnimation* animation, int32_t position) {
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(position);
}

void CMttJpPkoEliminationAnimationScene::FillLayout(SEliminationSceneLayout& layout, libvint::IStage* stage,
                                                    const TTndString<char>& name) {
  auto find = [&](const char* suffix) { return TndViewFindOnStageShared(stage, name + suffix); };
  auto animated = [&](const char* suffix) {
    SAnimated part;
    part.object = find(suffix);
    part.animation = AnimationOf(part.object.get());
    return part;
  };
  layout.spine = std::dynamic_pointer_cast<CSpineAnimation>(find("Spine"));
  layout.eliminatedText = animated("AnimationEliminatedText");
  layout.eliminationText = std::dynamic_pointer_cast<libvint::CTextField>(find("TextElimination"));
  layout.winAmount = animated("AnimationWinAmount");
  if (layout.winAmount.animation != nullptr) {
    layout.winAmountKeys =
        static_cast<libvint::ITweenAnimation*>(layout.winAmount.object->QueryKind(libvint::kQueryKindTweenAnimation));
  }
  layout.winAmountText = std::dynamic_pointer_cast<libvint::CTextField>(find("TextWinAmount"));
  layout.scanLines = std::dynamic_pointer_cast<CSpineAnimation>(find("SpineScanLines"));
  layout.delayCall = animated("AniLevelUpDelayCall");
}

bool CMttJpPkoEliminationAnimationScene::BindLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return false;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_layout = found->second.get();
    return true;
  }
  const std::shared_ptr<libvint::CDisplayObject> root =
      TndJpPkoCreateViewRoot(m_definitions, m_prefix, orientation, m_container.lock());
  if (!root) return false;
  if (m_name.empty()) m_name = root->GetName();
  auto layout = std::make_unique<SEliminationSceneLayout>();
  layout->root = root;
  FillLayout(*layout, stage, m_name);
  m_layout = layout.get();
  m_layouts[stage] = std::move(layout);
  return true;
}

TTndString<char> CMttJpPkoEliminationAnimationScene::AmountText(int64_t amount) const {
  return m_formatter ? m_formatter->FormatAmount(amount, 1) : TTndString<char>();
}

void CMttJpPkoEliminationAnimationScene::PostStep(uint32_t id) {
  const std::shared_ptr<libvint::CDisplayObject> container = m_container.lock();
  libvint::CDisplayObject* poster = m_layout && m_layout->root ? m_layout->root.get() : container.get();
  if (poster != nullptr) poster->PostMessage(id, CTndVariant());
}

bool CMttJpPkoEliminationAnimationScene::Start(const CTndVariant& record) {
  if (!TndJpPkoIsFilled(record)) return false;
  const CTndStageLock lock(m_stage);
  if (!BindLayout(m_stage, TndViewDeviceOrientation())) {
    PostStep(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED);
    return false;
  }
  m_record = record;
  m_value = TndJpPkoReadInt64(TndRecord::MemberPointer(m_record, "value"));
  BuildWinAmountTween();
  Play(true);
  m_shown = true;
  m_layout->root->SetVisible(true);
  PostStep(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_STARTED);
  return true;
}

void CMttJpPkoEliminationAnimationScene::BuildWinAmountTween() {
  if (!TndJpPkoIsFilled(m_record) || m_layout == nullptr || m_layout->winAmountKeys == nullptr) return;
  SWinAmountPlan plan;
  plan.draws = DrawsOf(m_record);
  plan.frameDurations = m_frameDurations;
  plan.textShowTime = m_textShowTime;
  plan.winShowTime = m_winShowTime;
  plan.fadeOutTime = m_fadeOutTime;
  plan.value = m_value;
  if (m_layout->eliminatedText.animation != nullptr) {
    plan.eliminatedTextDuration = m_layout->eliminatedText.animation->GetDuration();
  }
  m_builtKeys = BuildWinAmountKeys(plan, m_random, [this](int64_t amount) { return AmountText(amount); });
  m_layout->winAmount.animation->SetPlaying(false);
  m_layout->winAmountKeys->SetTweensVariant(m_builtKeys);
}

int32_t CMttJpPkoEliminationAnimationScene::LevelIndex(const CTndVariant* loser) {
  int32_t level = 0;
  const CTndVariant* given = loser ? TndRecord::MemberPointer(*loser, "level") : nullptr;
  if (given != nullptr) {
    level = given->GetType() == CTndVariant::TYPE_BOOL ? 0 : TndJpPkoReadInt32(given);
  } else {
    const TTndString<char> alias = TndJpPkoAlias(loser);
    std::shared_ptr<ITndPokerTablePlayerContainer> seat;
    if (!alias.empty() && m_table != nullptr && m_table->FindPlayerContainerByAlias(alias, seat)) {
      if (const auto* tournament = dynamic_cast<const CMttTablePlayerContainer*>(seat.get())) {
        level = tournament->GetJpPkoLevel();
      }
    }
  }
  // A level below 1 reads as the first.
  return level > 1 ? level - 1 : 0;
}

void CMttJpPkoEliminationAnimationScene::Play(bool restart) {
  if (m_layout == nullptr) return;
  const CTndVariant* loser = TndRecord::MemberPointer(m_record, "loser");
  if (m_layout->eliminationText) {
    m_layout->eliminationText->SetText(TndJpPkoEliminationText(m_record, AmountText(m_value)));
    if (restart) {
      Restart(m_layout->eliminatedText.animation, 0);
      Restart(m_layout->delayCall.animation, 0);
    }
  }
  const int32_t index = LevelIndex(loser);
  if (m_layout->spine) {
    TTndString<char> name = kDefaultAnimation;
    if (static_cast<size_t>(index) < m_animationIds.size()) name = m_animationIds[static_cast<size_t>(index)];
    if (!name.empty() && m_layout->spine->HasAnimation(name)) {
      if (restart) m_layout->spine->SetPlaying(false);
      if (m_layout->spine->SetAnimation(name) && restart) Restart(m_layout->spine.get(), 0);
    }
  }
  if (m_layout->winAmountText && static_cast<size_t>(index) < m_winAmountColors.size()) {
    m_layout->winAmountText->SetColor(m_winAmountColors[static_cast<size_t>(index)]);
  }
  if (restart) {
    Restart(m_layout->scanLines.get(), 0);
    Restart(m_layout->winAmount.animation, 0);
  }
}

bool CMttJpPkoEliminationAnimationScene::IsFrom(libvint::IDisplayObject* sender, const SAnimated& part) const {
  return sender != nullptr && part.object.get() == sender;
}

bool CMttJpPkoEliminationAnimationScene::IsFrom(libvint::IDisplayObject* sender,
                                                const std::shared_ptr<CSpineAnimation>& part) const {
  return sender != nullptr && part && static_cast<libvint::IDisplayObject*>(part.get()) == sender;
}

int32_t CMttJpPkoEliminationAnimationScene::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                      const CTndVariant&) {
  if (m_layout == nullptr || !m_shown || sender == nullptr) return -1;
  if (id == kWindowButtonUp && sender == m_layout->root.get()) {
    Skip();
    return 0;
  }
  if (id != libvint::VRM_LIBVINT_ANIMATION_COMPLETE) return -1;
  if (IsFrom(sender, m_layout->spine)) {
    const CTndStageLock lock(m_stage);
    if (m_layout->spine->GetCurrentFrame() >= m_layout->spine->GetDuration() - 1) Show(false);
    return 0;
  }
  if (IsFrom(sender, m_layout->delayCall)) {
    const CTndStageLock lock(m_stage);
    libvint::IAnimation* delay = m_layout->delayCall.animation;
    if (delay != nullptr && delay->GetCurrentFrame() >= delay->GetDuration() - 1) {
      PostStep(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE);
    }
    return 0;
  }
  return -1;
}

void CMttJpPkoEliminationAnimationScene::Skip() {
  if (!m_skipEnabled) return;
  if (m_skipPosition <= 0) {
    Show(false);
    return;
  }
  {
    const CTndStageLock lock(m_stage);
    if (m_layout != nullptr && m_layout->spine && m_layout->spine->IsPlaying()) {
      libvint::IAnimation* delay = m_layout->delayCall.animation;
      if (m_layout->spine->GetCurrentFrame() < m_skipPosition) {
        for (libvint::IAnimation* animation :
             {static_cast<libvint::IAnimation*>(m_layout->spine.get()), m_layout->eliminatedText.animation,
              m_layout->winAmount.animation, static_cast<libvint::IAnimation*>(m_layout->scanLines.get())}) {
          Restart(animation, m_skipPosition);
        }
        if (delay != nullptr && delay->IsPlaying()) {
          delay->SetPlaying(false);
          if (delay->GetCurrentFrame() < m_skipPosition && m_skipPosition < delay->GetDuration() - 1) {
            Restart(delay, m_skipPosition);
          } else {
            PostStep(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE);
          }
        }
        return;
      }
      if (delay != nullptr && delay->IsPlaying()) {
        delay->SetPlaying(false);
        PostStep(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_LEVELS_CHANGE);
      }
    }
  }
  Show(false);
}

void CMttJpPkoEliminationAnimationScene::ClearTexts() {
  if (m_layout == nullptr) return;
  if (m_layout->eliminationText) m_layout->eliminationText->SetText("");
  if (m_layout->winAmountText) m_layout->winAmountText->SetText("");
}

bool CMttJpPkoEliminationAnimationScene::Show(bool show) {
  if (show || show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  m_shown = false;
  ClearTexts();
  if (m_layout != nullptr) {
    for (libvint::IAnimation* animation :
         {static_cast<libvint::IAnimation*>(m_layout->spine.get()), m_layout->eliminatedText.animation,
          m_layout->winAmount.animation, m_layout->delayCall.animation,
          static_cast<libvint::IAnimation*>(m_layout->scanLines.get())}) {
      Halt(animation, 0);
    }
    m_layout->root->SetVisible(false);
  }
  PostStep(VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_SCENE_CLOSED);
  m_record = CTndVariant();
  return true;
}

void CMttJpPkoEliminationAnimationScene::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr) return;
  const CTndStageLock lock(m_stage);
  auto save = [](libvint::IAnimation* animation, int32_t& position) {
    if (animation == nullptr) return;
    animation->SetPlaying(false);
    position = animation->GetCurrentFrame();
  };
  save(m_layout->spine.get(), m_saved.main);
  save(m_layout->eliminatedText.animation, m_saved.eliminatedText);
  save(m_layout->winAmount.animation, m_saved.winAmount);
  save(m_layout->scanLines.get(), m_saved.scanLines);
  m_saved.winAmountKeys = CTndVariant();
  // An animation that keeps no copy of its keys is given the list it was built with.
  if (m_layout->winAmountKeys == nullptr || !m_layout->winAmountKeys->GetTweens(m_saved.winAmountKeys)) {
    m_saved.winAmountKeys = m_builtKeys;
  }
  libvint::IAnimation* delay = m_layout->delayCall.animation;
  m_saved.delayCallPlaying = delay != nullptr && delay->IsPlaying();
  if (m_saved.delayCallPlaying) save(delay, m_saved.delayCall);
  ClearTexts();
  m_layout->root->SetVisible(false);
}

void CMttJpPkoEliminationAnimationScene::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage != nullptr) m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  if (!BindLayout(m_stage, orientation)) return;
  Play(false);
  Restart(m_layout->spine.get(), m_saved.main);
  Restart(m_layout->eliminatedText.animation, m_saved.eliminatedText);
  Restart(m_layout->scanLines.get(), m_saved.scanLines);
  if (m_layout->winAmount.animation != nullptr) {
    m_layout->winAmount.animation->SetPlaying(false);
    if (m_layout->winAmountKeys != nullptr && m_saved.winAmountKeys.GetType() == CTndVariant::TYPE_VECTOR) {
      m_layout->winAmountKeys->SetTweensVariant(m_saved.winAmountKeys);
    }
    Restart(m_layout->winAmount.animation, m_saved.winAmount);
  }
  if (m_saved.delayCallPlaying) Restart(m_layout->delayCall.animation, m_saved.delayCall);
  m_layout->root->SetVisible(true);
}

}  // namespace tndpokerlib
