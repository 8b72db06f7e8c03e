#include "tndpokerlib/table/formats/lumora20_table_big_all_in_pre_flop_scene.h"

#include <algorithm>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/poker_table_hand_strength_ctrl.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/seats/poker_table_cards_container.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_base.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kAnimationComplete = 4096;
constexpr int32_t kLandscape = 2;

const char* const kNamedSuffixes[] = {"AnimationDimIn", "AnimationDimHalfOut", "AnimationDimFullOut", "AnimationLogoIn",
                                      "AnimationLogoOut"};
const char* const kGlowPatterns[] = {"%sPlayerGlowContainer%d", "%sPlayerGlowStoppingContainer%d",
                                     "%sPlayerWinnerGlowStoppingContainer%d"};

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object != nullptr ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation))
                           : nullptr;
}

using TndRecord::TextOf;

// Stopped (its own completion message follows), back at frame 0.
void Rewind(libvint::IAnimation* animation) {
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
}

void Restart(libvint::CDisplayObject* object, libvint::IAnimation* animation) {
  if (object == nullptr || animation == nullptr) return;
  Rewind(animation);
  animation->SetPlaying(true);
  object->SetVisible(true);
}

// A seat copy or a real seat hidden without its animations.
void HideSeat(const std::shared_ptr<ITndPokerTablePlayerContainer>& seat) {
  if (!seat) return;
  auto* view = dynamic_cast<CTndPokerTablePlayerContainer*>(seat.get());
  const bool immediate = view != nullptr && view->IsImmediateUpdate();
  if (view != nullptr) view->SetImmediateUpdate(true);
  seat->Show(false);
  if (view != nullptr) view->SetImmediateUpdate(immediate);
  if (auto hand = std::dynamic_pointer_cast<ITndPokerTableSeatView>(seat)) hand->ClearHand();
}

void UpdateSeatAtOnce(const std::shared_ptr<ITndPokerTablePlayerContainer>& seat,
                      const CTndPokerTableDataPlayerState& state) {
  auto* view = dynamic_cast<CTndPokerTablePlayerContainer*>(seat.get());
  const bool immediate = view != nullptr && view->IsImmediateUpdate();
  if (view != nullptr) view->SetImmediateUpdate(true);
  seat->Show(true);
  seat->Update(state);
  if (view != nullptr) view->SetImmediateUpdate(immediate);
}

void ShowPotAtOnce(const std::shared_ptr<ITndPokerTableChipStackPot>& pot, bool show) {
  if (!pot) return;
  auto* stack = dynamic_cast<CTndPokerTableChipStackBase*>(pot.get());
  if (stack != nullptr) stack->SetImmediate(true);
  pot->Show(show);
  if (stack != nullptr) stack->SetImmediate(false);
}

}  // namespace

CLumora20TableBigAllInPreFlopScene::CLumora20TableBigAllInPreFlopScene(CLumora20CashGameTableLibBase& table)
    : m_table(table) {}

CLumora20TableBigAllInPreFlopScene::~CLumora20TableBigAllInPreFlopScene() = default;

bool CLumora20TableBigAllInPreFlopScene::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewObject(parent);
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  const TTndString<char> id = TextOf(TndRecord::MemberPointer(root->GetTag(), "configurationId"));
  if (id.empty()) return false;
  m_definitions = definitions;
  m_config = TndRecord::MemberPointer(m_definitions, id.c_str());
  if (m_config == nullptr) return false;
  m_viewName = root->GetName();
  const CTndVariant& config = *m_config;
  if (const CTndVariant* frames = TndRecord::MemberPointer(config, "playerGlowAnimationFadeInStopFrames");
      frames != nullptr && frames->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& frame : frames->GetVector()) m_glowStopFrames.push_back(TndViewReadInt(frame.get(), -1));
  }
  m_soundFeature = TextOf(TndRecord::MemberPointer(config, "soundFeatureId"));
  m_soundSignDown = TextOf(TndRecord::MemberPointer(config, "soundVSSignDown"));
  m_soundHighlight1 = TextOf(TndRecord::MemberPointer(config, "soundPlayerHighlight1"));
  m_soundHighlight2 = TextOf(TndRecord::MemberPointer(config, "soundPlayerHighlight2"));
  m_soundSignUp = TextOf(TndRecord::MemberPointer(config, "soundVSSignUp"));
  m_soundRoundBegins = TextOf(TndRecord::MemberPointer(config, "soundRoundBegins"));
  m_soundRoundFinished = TextOf(TndRecord::MemberPointer(config, "soundRoundFinished"));
  TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
  m_stage = root->GetStage();
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CLumora20TableBigAllInPreFlopScene::GetRootObject() {
  return m_current != nullptr ? m_current->root : nullptr;
}

libvint::CDisplayObject* CLumora20TableBigAllInPreFlopScene::FindSceneObject(const char* suffix) const {
  return TndViewFindOnStage(m_stage, m_viewName + suffix);
}

libvint::CDisplayObject* CLumora20TableBigAllInPreFlopScene::GetGlowChild(int32_t list, int32_t seat,
                                                                          int32_t child) const {
  if (m_current == nullptr || list < 0 || list >= kGlowListCount || seat < 0) return nullptr;
  const std::vector<SGlowRecord>& records = m_current->glows[list];
  if (static_cast<size_t>(seat) >= records.size() || child < 0) return nullptr;
  const SGlowRecord& record = records[static_cast<size_t>(seat)];
  return static_cast<size_t>(child) < record.children.size() ? record.children[static_cast<size_t>(child)].get()
                                                             : nullptr;
}

void CLumora20TableBigAllInPreFlopScene::BindSceneObjects(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  std::unique_ptr<SAllInSceneObjects>& slot = m_objects[stage];
  const bool bound = slot != nullptr;
  if (!bound) {
    slot = std::make_unique<SAllInSceneObjects>();
    SAllInSceneObjects& objects = *slot;
    objects.root = TndViewFindOnStageShared(stage, m_viewName);
    for (int32_t i = 0; i < kNamedCount; ++i) {
      objects.named[i].object = TndViewFindOnStageShared(stage, m_viewName + kNamedSuffixes[i]);
      objects.named[i].animation = AnimationOf(objects.named[i].object.get());
    }
    for (int32_t i = 0;; ++i) {
      SAnimated highlight;
      highlight.object = TndViewFindOnStageShared(
          stage, TTndString<char>::Format("%sPlayerQuickHighlightContainer%d", m_viewName.c_str(), i));
      highlight.animation = AnimationOf(highlight.object.get());
      if (highlight.animation == nullptr) break;
      objects.quickHighlights.push_back(highlight);
    }
    for (int32_t list = 0; list < kGlowListCount; ++list) {
      for (int32_t i = 0;; ++i) {
        SGlowRecord record;
        record.container =
            TndViewFindOnStageShared(stage, TTndString<char>::Format(kGlowPatterns[list], m_viewName.c_str(), i));
        if (!record.container) break;
        for (int32_t c = 0; c < record.container->GetNumChildren(); ++c) {
          auto child = std::dynamic_pointer_cast<libvint::CDisplayObject>(record.container->GetChildAt(c));
          libvint::IAnimation* animation = AnimationOf(child.get());
          if (animation == nullptr) continue;
          record.children.push_back(child);
          record.animations.push_back(animation);
        }
        if (record.children.empty()) break;
        objects.glows[list].push_back(std::move(record));
      }
    }
  }
  SAllInSceneObjects& objects = *slot;
  if (!bound) HideAll(objects);
  objects.centred.clear();
  const CTndVariant* patterns =
      m_config ? TndRecord::MemberPointer(*m_config, "objectsPatternsCenterOnStageResize") : nullptr;
  const CTndVariant* entries =
      patterns != nullptr ? TndRecord::MemberPointer(*patterns, orientation == kLandscape ? "landscape" : "portrait")
                          : nullptr;
  if (entries != nullptr && entries->GetType() == CTndVariant::TYPE_VECTOR && objects.root) {
    for (const TndVariantPtr& entry : entries->GetVector()) {
      if (!entry || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() == 0) continue;
      const TndVariantVector& parts = entry->GetVector();
      const TTndString<char> path = TextOf(parts[0].get());
      std::shared_ptr<libvint::CDisplayObject> object = path.empty() ? nullptr : TndViewChildAt(objects.root, path);
      if (!object) continue;
      SCentred centred{object, 0, 0};
      const CTndVariant* offset = parts.size() > 1 ? parts[1].get() : nullptr;
      if (offset != nullptr && offset->GetType() == CTndVariant::TYPE_VECTOR && offset->Count() == 2) {
        centred.x = TndViewReadInt(offset->GetVector()[0].get(), 0);
        centred.y = TndViewReadInt(offset->GetVector()[1].get(), 0);
      }
      objects.centred.push_back(centred);
    }
  }
  m_current = &objects;
}

void CLumora20TableBigAllInPreFlopScene::HideAll(SAllInSceneObjects& objects) {
  // Definitions cannot hide objects: each shows only while it plays.
  for (const SAnimated& named : objects.named) {
    if (named.object) named.object->SetVisible(false);
  }
  for (const SAnimated& highlight : objects.quickHighlights) highlight.object->SetVisible(false);
  for (const auto& list : objects.glows) {
    for (const SGlowRecord& record : list) {
      record.container->SetVisible(false);
      for (const auto& child : record.children) child->SetVisible(false);
    }
  }
}

void CLumora20TableBigAllInPreFlopScene::CenterObjectsOnStage() {
  if (m_current == nullptr || m_stage == nullptr) return;
  const libvint::SSize size = m_stage->GetStageObjectSize();
  for (const SCentred& entry : m_current->centred) {
    libvint::CDisplayObject* parent = entry.object->GetParent();
    libvint::SRect bounds{};
    if (parent != nullptr) parent->GetBounds(&m_stage->GetStageObject(), bounds);
    // Before its first layout an object has no size yet: its designed one counts.
    const libvint::CLayoutParams* params = entry.object->GetLayoutParams();
    const bool measured = entry.object->GetWidth() > 0 || params == nullptr;
    const int32_t width = measured ? entry.object->GetWidth() : std::max(0, params->m_layoutWidth);
    const int32_t height = measured ? entry.object->GetHeight() : std::max(0, params->m_layoutHeight);
    const int32_t x = (size.width - width) / 2 - bounds.left + entry.x;
    const int32_t y = (size.height - height) / 2 - bounds.top + entry.y;
    TndViewMoveTo(*entry.object, x, y);
  }
}

void CLumora20TableBigAllInPreFlopScene::PlaySound(const TTndString<char>& sound) {
  if (m_sounds == nullptr || sound.empty()) return;
  m_sounds->PlayFeatureSound(m_soundFeature, sound, nullptr, false, 0, 1.0f, false);
}

void CLumora20TableBigAllInPreFlopScene::PostOnStage(uint32_t id) {
  if (m_current != nullptr && m_current->root) m_current->root->PostMessage(id, CTndVariant());
}

void CLumora20TableBigAllInPreFlopScene::StartScene(bool restore) {
  if (m_current == nullptr) return;
  SAllInSceneObjects& objects = *m_current;
  for (int32_t i = 0; i < kNamedCount; ++i) {
    const SAnimated& named = objects.named[i];
    if (named.animation == nullptr) continue;
    const bool starts = i == kDimIn || i == kLogoIn;
    if (!restore && !starts) continue;
    const SAnimationState& saved = m_savedNamed[i];
    named.animation->SetPlaying(false);
    named.animation->SetCurrentFrame(restore ? saved.frame : 0);
    if (restore ? saved.playing : true) named.animation->SetPlaying(true);
    named.object->SetVisible(restore ? saved.visible : true);
  }
  if (objects.root) objects.root->SetVisible(true);
  CTndPokerDataTableState* state = m_table.GetDataTableState();
  for (int32_t i = 0;; ++i) {
    std::shared_ptr<ITndPokerTablePlayerContainer> copy;
    if (!m_table.GetSeatCopy(i, copy)) break;
    if (!restore) {
      const int32_t seat = copy ? copy->GetSeatIndex() : -1;
      CTndPokerTableDataPlayerState* player =
          state != nullptr && seat >= 0 ? state->GetPlayerState(static_cast<uint32_t>(seat)) : nullptr;
      // In play or all in at the all-in flop, whatever came after it.
      if (player == nullptr || !m_table.PlaysAllIn(seat)) continue;
      m_participants.push_back(i);
      UpdateSeatAtOnce(copy, *player);
    } else if (std::find(m_participants.begin(), m_participants.end(), i) == m_participants.end()) {
      continue;
    }
    PlaceSeatDecorations(i, restore);
  }
  if (restore) return;
  if (const std::shared_ptr<ITndPokerTableCardsContainer> cards = m_table.GetCardsCopy()) {
    auto* board = dynamic_cast<CTndPokerTableCardsContainer*>(cards.get());
    if (board != nullptr) board->SetAnimateOnRefresh(true);
    cards->Show(true);
    if (board != nullptr) board->SetAnimateOnRefresh(false);
  }
  if (const std::shared_ptr<ITndPokerTableHandStrengthCtrl> strength = m_table.GetHandStrengthCopy()) {
    strength->Show(true);
  }
  m_highlightStep = 0;
}

std::shared_ptr<CTndPokerAvatar> CLumora20TableBigAllInPreFlopScene::AvatarOf(int32_t index) const {
  std::shared_ptr<ITndPokerTablePlayerContainer> copy;
  auto* view = m_table.GetSeatCopy(index, copy) ? dynamic_cast<CTndPokerTablePlayerContainer*>(copy.get()) : nullptr;
  return view != nullptr ? view->GetAvatar() : nullptr;
}

void CLumora20TableBigAllInPreFlopScene::PlaceAtAvatar(int32_t index, libvint::CDisplayObject& object) const {
  const std::shared_ptr<CTndPokerAvatar> avatar = AvatarOf(index);
  if (!avatar) return;
  object.SetScale(avatar->GetScaleX());
  libvint::SRect bounds{};
  avatar->GetBounds(object.GetParent(), bounds);
  const int32_t x = (bounds.left + bounds.right) / 2;
  const int32_t y = (bounds.top + bounds.bottom) / 2;
  // The layout puts an object's pivot at its margins plus the pivot: the
  // margins are the centre less the pivot, the pivot itself on the centre.
  const libvint::CLayoutParams* params = object.GetLayoutParams();
  const int32_t width = object.GetWidth() > 0 || params == nullptr ? object.GetWidth() : params->m_layoutWidth;
  const int32_t height = object.GetHeight() > 0 || params == nullptr ? object.GetHeight() : params->m_layoutHeight;
  const auto pivotX = params != nullptr ? static_cast<int32_t>(static_cast<float>(width) * params->m_pivotX) : 0;
  const auto pivotY = params != nullptr ? static_cast<int32_t>(static_cast<float>(height) * params->m_pivotY) : 0;
  TndViewMoveTo(object, x - pivotX, y - pivotY);
  object.SetPosition(x, y);
}

void CLumora20TableBigAllInPreFlopScene::PlaceSeatDecorations(int32_t index, bool restore) {
  const std::shared_ptr<CTndPokerAvatar> avatar = AvatarOf(index);
  const auto place = [&](libvint::CDisplayObject& object) { PlaceAtAvatar(index, object); };
  const size_t at = static_cast<size_t>(index);
  // A seat without its decorations in the layout just has none.
  if (at < m_current->quickHighlights.size()) {
    const SAnimated& highlight = m_current->quickHighlights[at];
    place(*highlight.object);
    if (avatar && avatar->GetTexture()) highlight.object->SetMaskTexture(avatar->GetTexture());
    if (restore && at < m_savedHighlights.size()) {
      const SAnimationState& saved = m_savedHighlights[at];
      highlight.animation->SetCurrentFrame(saved.frame);
      if (saved.playing) highlight.animation->SetPlaying(true);
      highlight.object->SetVisible(saved.visible);
    }
  }
  for (int32_t list = 0; list < kGlowListCount; ++list) {
    if (at >= m_current->glows[list].size()) continue;
    SGlowRecord& record = m_current->glows[list][at];
    place(*record.container);
    const bool saved = restore && at < m_savedGlows[list].size();
    if (saved) record.container->SetVisible(at < m_savedGlowContainers[list].size() && m_savedGlowContainers[list][at]);
    for (size_t c = 0; c < record.animations.size(); ++c) {
      libvint::IAnimation* animation = record.animations[c];
      if (!saved) {
        Rewind(animation);
        if (list == kGlows) {
          animation->SetRepeatCount(0);
          animation->SetStopFrame(-1);
        }
        continue;
      }
      const std::vector<SAnimationState>& states = m_savedGlows[list][at];
      if (c >= states.size()) continue;
      const SAnimationState& state = states[c];
      animation->SetCurrentFrame(state.frame);
      if (list == kGlows) {
        animation->SetRepeatCount(state.repeatCount);
        animation->SetStopFrame(state.stopFrame);
      }
      if (state.playing) animation->SetPlaying(true);
      record.children[c]->SetVisible(state.visible);
    }
  }
}

void CLumora20TableBigAllInPreFlopScene::HideParticipantSeats() {
  for (int32_t index : m_participants) {
    std::shared_ptr<ITndPokerTablePlayerContainer> copy;
    std::shared_ptr<ITndPokerTablePlayerContainer> seat;
    if (!m_table.GetSeatCopy(index, copy) || !copy) continue;
    // The copy stands for the table's seat of the same index.
    if (m_table.GetPlayerContainer(index, seat)) HideSeat(seat);
  }
}

bool CLumora20TableBigAllInPreFlopScene::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  libvint::IStage* game = m_table.GetGameStage();
  if (show) {
    {
      const CTndStageLock lock(m_stage);
      m_participants.clear();
      m_versus = m_restHeld = m_closeHeld = m_resting = false;
      BindSceneObjects(m_stage, TndViewDeviceOrientation());
      CenterObjectsOnStage();
      StartScene(false);
      m_shown = true;
    }
    PlaySound(m_soundSignDown);
    const CTndStageLock lock(game);
    HideParticipantSeats();
  } else {
    {
      const CTndStageLock lock(game);
      RestoreTableViews();
    }
    const CTndStageLock lock(m_stage);
    if (m_current != nullptr && m_current->root) m_current->root->SetVisible(false);
    StopSceneAnimations(false);
    m_participants.clear();
    m_highlightStep = -1;
    m_versus = m_restHeld = m_closeHeld = m_resting = false;
    m_shown = false;
    PlaySound(m_soundRoundFinished);
  }
  PostOnStage(show ? VRM_TNDPOKERLIB_LUMORA_BIG_ALL_IN_PREFLOP_SCENE_SHOWN
                   : VRM_TNDPOKERLIB_LUMORA_BIG_ALL_IN_PREFLOP_SCENE_HIDDEN);
  return true;
}

void CLumora20TableBigAllInPreFlopScene::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  if (m_current != nullptr && m_current->root) m_current->root->SetVisible(false);
  StopSceneAnimations(true);
}

void CLumora20TableBigAllInPreFlopScene::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage != nullptr) m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  {
    const CTndStageLock lock(m_stage);
    BindSceneObjects(m_stage, orientation);
    CenterObjectsOnStage();
    StartScene(true);
    if (m_current != nullptr && m_current->root) m_current->root->SetVisible(true);
  }
  const CTndStageLock lock(m_table.GetGameStage());
  HideParticipantSeats();
}

void CLumora20TableBigAllInPreFlopScene::StopSceneAnimations(bool suspend) {
  if (m_current == nullptr) return;
  SAllInSceneObjects& objects = *m_current;
  const auto stop = [suspend](const SAnimated& named, SAnimationState* saved) {
    if (named.animation == nullptr) return;
    if (suspend && saved != nullptr) {
      *saved = {named.object->IsVisible(), named.animation->IsPlaying(), named.animation->GetCurrentFrame(), -1, 0};
    }
    Rewind(named.animation);
    named.object->SetVisible(false);
  };
  for (int32_t i = 0; i < kNamedCount; ++i) stop(objects.named[i], &m_savedNamed[i]);
  if (suspend) m_savedHighlights.assign(objects.quickHighlights.size(), {});
  for (size_t i = 0; i < objects.quickHighlights.size(); ++i) {
    stop(objects.quickHighlights[i], suspend ? &m_savedHighlights[i] : nullptr);
  }
  for (int32_t list = 0; list < kGlowListCount; ++list) {
    if (suspend) {
      m_savedGlows[list].assign(objects.glows[list].size(), {});
      m_savedGlowContainers[list].assign(objects.glows[list].size(), false);
    }
    for (size_t r = 0; r < objects.glows[list].size(); ++r) {
      SGlowRecord& record = objects.glows[list][r];
      if (suspend) {
        m_savedGlowContainers[list][r] = record.container->IsVisible();
        m_savedGlows[list][r].assign(record.animations.size(), {});
      }
      for (size_t c = 0; c < record.animations.size(); ++c) {
        libvint::IAnimation* animation = record.animations[c];
        if (suspend) {
          m_savedGlows[list][r][c] = {record.children[c]->IsVisible(), animation->IsPlaying(),
                                      animation->GetCurrentFrame(), animation->GetStopFrame(),
                                      animation->GetRepeatCount()};
        }
        Rewind(animation);
        animation->SetRepeatCount(0);
        animation->SetStopFrame(-1);
        record.children[c]->SetVisible(false);
      }
    }
  }
  for (int32_t index : m_participants) {
    std::shared_ptr<ITndPokerTablePlayerContainer> copy;
    if (m_table.GetSeatCopy(index, copy)) HideSeat(copy);
  }
  if (suspend) return;
  for (const auto& pot : m_table.GetPotCopies()) ShowPotAtOnce(pot, false);
  if (const std::shared_ptr<ITndPokerTableCardsContainer> cards = m_table.GetCardsCopy()) {
    cards->Clear();
    cards->Show(false);
  }
  if (const std::shared_ptr<ITndPokerTableHandStrengthCtrl> strength = m_table.GetHandStrengthCopy()) {
    strength->SetDescription(TTndString<char>());
  }
  if (auto* total = dynamic_cast<libvint::CDisplayObject*>(m_table.GetTotalPotLabelCopy())) total->SetVisible(false);
}

void CLumora20TableBigAllInPreFlopScene::RestoreTableViews() {
  for (const auto& pot : m_table.GetPots()) ShowPotAtOnce(pot, true);
  if (auto* total = dynamic_cast<libvint::CDisplayObject*>(m_table.GetTotalPotLabel())) total->SetVisible(true);
  if (const std::shared_ptr<ITndPokerTableCardsContainer> cards = m_table.GetCardsContainer()) cards->Show(true);
  CTndPokerDataTableState* state = m_table.GetDataTableState();
  for (int32_t index : m_participants) {
    std::shared_ptr<ITndPokerTablePlayerContainer> seat;
    if (!m_table.GetPlayerContainer(index, seat) || !seat || state == nullptr) continue;
    const int32_t seatIndex = seat->GetSeatIndex();
    CTndPokerTableDataPlayerState* player =
        seatIndex >= 0 ? state->GetPlayerState(static_cast<uint32_t>(seatIndex)) : nullptr;
    if (player != nullptr) UpdateSeatAtOnce(seat, *player);
  }
}

int32_t CLumora20TableBigAllInPreFlopScene::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                      const CTndVariant& data) {
  if (!m_shown || m_current == nullptr || sender == nullptr) return -1;
  // Before any look at the sender: an object of another stage (the table's
  // own chip movers end their animations too) changes under that stage's
  // lock, not the scene's.
  if (sender->GetStage() != m_stage) return -1;
  if (id == kAnimationComplete) return OnAnimationComplete(sender);
  if (id == VRM_TNDPOKERLIB_TABLE_HAND_STRENGTH_CHANGED) {
    const std::shared_ptr<ITndPokerTableHandStrengthCtrl> strength = m_table.GetHandStrengthCopy();
    CTndVariant* description = nullptr;
    const bool text = data.GetType() == CTndVariant::TYPE_MAP && data.TryGet("description", &description) &&
                      description->GetType() == CTndVariant::TYPE_STRING;
    const CTndStageLock lock(m_stage);
    if (strength) strength->SetDescription(text ? description->GetStringRef() : TTndString<char>());
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_TABLE_POT_CHIPS_ADDED && data.GetType() == CTndVariant::TYPE_MAP) {
    CTndVariant* index = nullptr;
    CTndVariant* added = nullptr;
    if (!data.TryGet("potIndex", &index) || !index->IsNumber() || !data.TryGet("addedValue", &added)) return -1;
    const std::vector<std::shared_ptr<ITndPokerTableChipStackPot>> pots = m_table.GetPotCopies();
    const int64_t at = index->ToInt64();
    // A pot the scene has no copy of is left out.
    if (at < 0 || at >= static_cast<int64_t>(pots.size()) || !pots[static_cast<size_t>(at)]) return -1;
    const CTndStageLock lock(m_stage);
    pots[static_cast<size_t>(at)]->AddAmount(added->ToInt64());
  }
  return -1;
}

int32_t CLumora20TableBigAllInPreFlopScene::OnAnimationComplete(libvint::IDisplayObject* sender) {
  EFollowUp followUp = kNothing;
  int32_t result = -1;
  {
    const CTndStageLock lock(m_stage);
    result = Advance(sender, followUp);
  }
  // The table's own views change under its game-stage lock, outside the scene's.
  if (followUp == kHideTableBoard) HideTableBoard();
  if (followUp == kFinish) Show(false);
  return result;
}

int32_t CLumora20TableBigAllInPreFlopScene::Advance(libvint::IDisplayObject* sender, EFollowUp& followUp) {
  SAllInSceneObjects& objects = *m_current;
  const auto is = [&](const SAnimated& entry) {
    return entry.object && sender == static_cast<libvint::IDisplayObject*>(entry.object.get());
  };
  // A stop this scene made itself, or a completion from before a layout
  // change, comes from an object hidden or playing again since.
  auto* object = dynamic_cast<libvint::CDisplayObject*>(sender);
  libvint::IAnimation* ended = AnimationOf(object);
  if (object == nullptr || ended == nullptr || !object->IsVisible() || ended->IsPlaying()) return -1;
  if (is(objects.named[kLogoIn])) {
    StartHighlight(m_highlightStep, m_soundHighlight1);
    return 0;
  }
  for (const SAnimated& highlight : objects.quickHighlights) {
    if (!is(highlight)) continue;
    highlight.object->SetVisible(false);
    ++m_highlightStep;
    if (m_highlightStep >= 0 && static_cast<size_t>(m_highlightStep) < m_participants.size()) {
      StartHighlight(m_highlightStep, m_soundHighlight2);
    } else {
      StartVersus();
    }
    if (static_cast<size_t>(m_highlightStep) >= m_participants.size()) followUp = kHideTableBoard;
    return 0;
  }
  if (is(objects.named[kLogoOut])) {
    Rewind(objects.named[kLogoOut].animation);
    objects.named[kLogoOut].object->SetVisible(false);
    PlaySound(m_soundRoundBegins);
    return 0;
  }
  if (is(objects.named[kDimHalfOut])) {
    for (int32_t index : m_participants) {
      if (index < 0 || static_cast<size_t>(index) >= objects.glows[kGlows].size()) continue;
      SGlowRecord& record = objects.glows[kGlows][static_cast<size_t>(index)];
      PlaceAtAvatar(index, *record.container);
      record.container->SetVisible(true);
      for (size_t c = 0; c < record.animations.size(); ++c) Restart(record.children[c].get(), record.animations[c]);
    }
    if (auto* total = dynamic_cast<libvint::CDisplayObject*>(m_table.GetTotalPotLabelCopy())) total->SetVisible(true);
    for (const auto& pot : m_table.GetPotCopies()) ShowPotAtOnce(pot, true);
    m_versus = true;
    TakeHeldEnds();
    return 0;
  }
  if (is(objects.named[kDimFullOut])) {
    followUp = kFinish;
    return 0;
  }
  for (size_t r = 0; r < objects.glows[kGlows].size(); ++r) {
    SGlowRecord& record = objects.glows[kGlows][r];
    for (size_t c = 0; c < record.children.size(); ++c) {
      if (sender != static_cast<libvint::IDisplayObject*>(record.children[c].get())) continue;
      libvint::IAnimation* animation = record.animations[c];
      if (animation->GetCurrentFrame() < animation->GetFrameCount() - 1 && animation->GetRepeatCount() == 0) {
        record.children[c]->SetVisible(false);
        StartGlowStopping(static_cast<int32_t>(r), static_cast<int32_t>(c));
      }
      return 0;
    }
  }
  for (const SGlowRecord& record : objects.glows[kWinnerGlowsStopping]) {
    for (const auto& child : record.children) {
      if (sender != static_cast<libvint::IDisplayObject*>(child.get())) continue;
      child->SetVisible(false);
      CloseDim();
      return 0;
    }
  }
  for (const SGlowRecord& record : objects.glows[kGlowsStopping]) {
    for (const auto& child : record.children) {
      if (sender != static_cast<libvint::IDisplayObject*>(child.get())) continue;
      // The table update came early and no winner's glow ends the scene.
      if (m_closeHeld) CloseDim();
      return 0;
    }
  }
  return -1;
}

void CLumora20TableBigAllInPreFlopScene::StartHighlight(int32_t step, const TTndString<char>& sound) {
  if (step < 0 || static_cast<size_t>(step) >= m_participants.size()) return;
  const int32_t index = m_participants[static_cast<size_t>(step)];
  // A participant without a highlight in the layout is passed over silently.
  if (index < 0 || static_cast<size_t>(index) >= m_current->quickHighlights.size()) {
    m_highlightStep = step + 1;
    if (static_cast<size_t>(m_highlightStep) < m_participants.size()) {
      StartHighlight(m_highlightStep, m_soundHighlight2);
    } else {
      StartVersus();
    }
    return;
  }
  const SAnimated& highlight = m_current->quickHighlights[static_cast<size_t>(index)];
  PlaceAtAvatar(index, *highlight.object);
  const std::shared_ptr<CTndPokerAvatar> avatar = AvatarOf(index);
  if (avatar && avatar->GetTexture()) highlight.object->SetMaskTexture(avatar->GetTexture());
  Restart(highlight.object.get(), highlight.animation);
  PlaySound(sound);
}

void CLumora20TableBigAllInPreFlopScene::StartVersus() {
  SAllInSceneObjects& objects = *m_current;
  SAnimated& half = objects.named[kDimHalfOut];
  SAnimated& dimIn = objects.named[kDimIn];
  SAnimated& logoOut = objects.named[kLogoOut];
  SAnimated& logoIn = objects.named[kLogoIn];
  Restart(half.object.get(), half.animation);
  if (dimIn.animation != nullptr) {
    Rewind(dimIn.animation);
    dimIn.object->SetVisible(false);
  }
  Restart(logoOut.object.get(), logoOut.animation);
  if (logoIn.animation != nullptr) {
    Rewind(logoIn.animation);
    logoIn.object->SetVisible(false);
  }
  PlaySound(m_soundSignUp);
}

void CLumora20TableBigAllInPreFlopScene::HideTableBoard() {
  const CTndStageLock lock(m_table.GetGameStage());
  if (auto* total = dynamic_cast<libvint::CDisplayObject*>(m_table.GetTotalPotLabel())) total->SetVisible(false);
  for (const auto& pot : m_table.GetPots()) ShowPotAtOnce(pot, false);
  if (const std::shared_ptr<ITndPokerTableCardsContainer> cards = m_table.GetCardsContainer()) cards->Show(false);
}

bool CLumora20TableBigAllInPreFlopScene::HasWinnings(int32_t seat) const {
  std::shared_ptr<ITndPokerTablePlayerContainer> copy;
  if (!m_table.GetSeatCopy(seat, copy) || !copy || copy->GetSeatIndex() < 0) return false;
  // What the finished hand gave the seat, kept by the table past the table update.
  return m_table.WonInHand(copy->GetSeatIndex());
}

void CLumora20TableBigAllInPreFlopScene::StartGlowStopping(int32_t seat, int32_t child) {
  const int32_t list = HasWinnings(seat) ? kWinnerGlowsStopping : kGlowsStopping;
  std::vector<SGlowRecord>& records = m_current->glows[list];
  if (seat < 0 || static_cast<size_t>(seat) >= records.size()) return;
  SGlowRecord& record = records[static_cast<size_t>(seat)];
  if (child < 0 || static_cast<size_t>(child) >= record.children.size()) return;
  PlaceAtAvatar(seat, *record.container);
  record.container->SetVisible(true);
  Restart(record.children[static_cast<size_t>(child)].get(), record.animations[static_cast<size_t>(child)]);
}

void CLumora20TableBigAllInPreFlopScene::StopGlows() {
  if (!m_shown || m_current == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (!m_versus) {
    m_restHeld = true;
    return;
  }
  RestGlows();
}

bool CLumora20TableBigAllInPreFlopScene::RestGlows() {
  bool resting = false;
  for (int32_t index : m_participants) {
    if (index < 0 || static_cast<size_t>(index) >= m_current->glows[kGlows].size()) continue;
    SGlowRecord& record = m_current->glows[kGlows][static_cast<size_t>(index)];
    for (size_t c = 0; c < record.animations.size(); ++c) {
      // A child without a rest frame has nothing to come to rest at.
      if (c >= m_glowStopFrames.size()) continue;
      libvint::IAnimation* animation = record.animations[c];
      const int32_t frame = animation->GetCurrentFrame();
      const int32_t rest = m_glowStopFrames[c];
      if (frame < rest) {
        animation->SetStopFrame(rest);
        resting = true;
      } else if (frame == rest) {
        animation->SetPlaying(false);
        resting = true;
      } else {
        animation->SetPlaying(false);
        animation->SetRepeatCount(1);
        animation->SetPlaying(true);
      }
    }
  }
  m_resting = m_resting || resting;
  if (resting) return true;
  SAnimated& full = m_current->named[kDimFullOut];
  SAnimated& half = m_current->named[kDimHalfOut];
  Restart(full.object.get(), full.animation);
  if (half.animation != nullptr) {
    Rewind(half.animation);
    half.object->SetVisible(false);
  }
  return false;
}

void CLumora20TableBigAllInPreFlopScene::TakeHeldEnds() {
  if (std::exchange(m_restHeld, false) && !RestGlows()) m_closeHeld = false;
  // Resting glows close the dim as they end.
  if (m_closeHeld && !m_resting) CloseDim();
}

void CLumora20TableBigAllInPreFlopScene::PlayDimFullOut() {
  if (m_current == nullptr) return;
  const CTndStageLock lock(m_stage);
  const bool versusComes = m_current->named[kLogoIn].animation != nullptr &&
                           m_current->named[kDimHalfOut].animation != nullptr && !m_participants.empty();
  if (m_shown && !m_versus && versusComes) {
    m_closeHeld = true;
    return;
  }
  CloseDim();
}

void CLumora20TableBigAllInPreFlopScene::CloseDim() {
  m_closeHeld = false;
  SAnimated& full = m_current->named[kDimFullOut];
  if (full.animation == nullptr || full.animation->IsPlaying()) return;
  Restart(full.object.get(), full.animation);
  SAnimated& half = m_current->named[kDimHalfOut];
  if (half.animation != nullptr) {
    Rewind(half.animation);
    half.object->SetVisible(false);
  }
}

}  // namespace tndpokerlib
