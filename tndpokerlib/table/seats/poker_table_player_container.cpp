#include "tndpokerlib/table/seats/poker_table_player_container.h"

#include <algorithm>
#include <mutex>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_player_turn_timer.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/table/seats/internal/player_container_shared.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_player.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"
#include "tndpokerlib/table/seats/poker_table_player_equity_box.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace seatshared {

SSeatTables& Tables() {
  static SSeatTables tables;
  return tables;
}

const char* const kPathKeys[CTndPokerTablePlayerContainer::kPathCount] = {"fadeableGroup",
                                                                          "avatar",
                                                                          "seatContainer",
                                                                          "playerPlateImage",
                                                                          "lowBBWarningIndicator",
                                                                          "lowBBWarningImage",
                                                                          "playerDataContainer",
                                                                          "rebuyImage",
                                                                          "actionText",
                                                                          "aliasText",
                                                                          "balanceText",
                                                                          "handStrengthText",
                                                                          "touchBBToggleQuad",
                                                                          "touchRebuyQuad",
                                                                          "turnTimer",
                                                                          "statusIndicatorsContainer",
                                                                          "sitoutIndicatorImage",
                                                                          "timebankIndicatorGroup",
                                                                          "timebankIndicatorText",
                                                                          "timebankIndicatorTextBackground",
                                                                          "disconnectedIndicatorAnimation",
                                                                          "bountyContainer",
                                                                          "emotionsContainer",
                                                                          "eliminatedGroup",
                                                                          "imageDailySpecialsLeaderIndicator"};

int32_t ReadDefinitionInt(const CTndVariant* value) {
  if (value == nullptr) return 0;
  if (value->GetType() == CTndVariant::TYPE_FLOAT || value->GetType() == CTndVariant::TYPE_DOUBLE) {
    return TndClampToInteger<int32_t>(value->ToDouble());
  }
  return TndViewReadInt(value, 0);
}

bool ReadPoint(const CTndVariant* value, libvint::SPoint& point) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR || value->Count() != 2) return false;
  const TndVariantVector& parts = value->GetVector();
  if (!parts[0] || !parts[1]) return false;
  point = {ReadDefinitionInt(parts[0].get()), ReadDefinitionInt(parts[1].get())};
  return true;
}

}  // namespace seatshared

namespace {

using seatshared::kPathKeys;
using seatshared::ReadDefinitionInt;
using seatshared::ReadPoint;
using seatshared::Tables;

enum EPath : size_t {
  kFadeable,
  kAvatar,
  kSeatContainer,
  kPlate,
  kLowBB,
  kLowBBImage,
  kPlayerData,
  kRebuyImage,
  kActionText,
  kAliasText,
  kBalanceText,
  kHandStrength,
  kBBToggle,
  kRebuyArea,
  kTurnTimer,
  kStatus,
  kSitOut,
  kTimeBankGroup,
  kTimeBankText,
  kTimeBankBackground,
  kDisconnected,
  kBounty,
  kEmotions,
  kEliminated,
  kLeader
};

template <class T>
std::shared_ptr<T> As(const std::shared_ptr<libvint::IDisplayObject>& object) {
  return std::dynamic_pointer_cast<T>(object);
}

libvint::SRect RectOf(const libvint::CDisplayObject* object) {
  if (object == nullptr) return {};
  return {object->GetX(), object->GetY(), object->GetX() + object->GetWidth(), object->GetY() + object->GetHeight()};
}

void PlaceRect(libvint::CDisplayObject* object, const libvint::SRect& rect) {
  if (object == nullptr) return;
  TndViewMoveTo(*object, rect.left, rect.top);
  object->SetSize(rect.right - rect.left, rect.bottom - rect.top);
}

// The text fields' horizontal alignment flags: 2 left, 8 centred, 16 right.
constexpr int32_t kAlignMask = 0x1A;
constexpr int32_t kAlignLeft = 0x2;
constexpr int32_t kAlignRight = 0x10;

// Design left becomes right and right left; any other horizontal alignment
// is cleared, the other bits stay.
int32_t MirroredAlign(int32_t align) {
  const int32_t horizontal = align & kAlignMask;
  const int32_t others = align & ~kAlignMask;
  if (horizontal == kAlignLeft) return others | kAlignRight;
  if (horizontal == kAlignRight) return others | kAlignLeft;
  return others;
}

const CTndVariant* Present(const CTndVariant* value) {
  if (value == nullptr || value->GetType() == CTndVariant::TYPE_EMPTY) return nullptr;
  if ((value->GetType() == CTndVariant::TYPE_VECTOR || value->GetType() == CTndVariant::TYPE_MAP) &&
      value->Count() == 0) {
    return nullptr;
  }
  if (value->GetType() == CTndVariant::TYPE_STRING && value->GetStringRef().empty()) return nullptr;
  return value;
}

const CTndVariant* EmptyValue() { return &TndEmptyVariant(); }

}  // namespace

CTndPokerTablePlayerContainer::CTndPokerTablePlayerContainer(ITndPokerTable* table)
    : m_table(table),
      m_stateSittingIn(libvint::CBoss::GetInstance() ? libvint::CBoss::GetInstance()->GetLocalizer(nullptr) : nullptr),
      m_stateWaitingForBB(libvint::CBoss::GetInstance() ? libvint::CBoss::GetInstance()->GetLocalizer(nullptr)
                                                        : nullptr),
      m_orientation(TndViewDeviceOrientation()),
      m_jitter(std::random_device{}()) {
  m_localizer = libvint::CBoss::GetInstance() ? libvint::CBoss::GetInstance()->GetLocalizer(nullptr) : nullptr;
  TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
  TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
  TndQueryPokerService(kTableHUDServiceGuid, &m_hudService);
}

CTndPokerTablePlayerContainer::~CTndPokerTablePlayerContainer() {
  // Kept alive for the scope, so that its window's juggler stays while the seat leaves it.
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  libvint::IJuggler* juggler = Juggler();
  if (juggler == nullptr) return;
  for (auto* call : {&m_turnAlertCall, &m_autoRevealCall}) {
    if (*call) juggler->Remove(*call);
  }
  for (auto* tween : {&m_rootTween, &m_plateTween, &m_avatarTween, &m_dealerTween}) {
    if (*tween) juggler->Remove(*tween);
  }
}

void CTndPokerTablePlayerContainer::ResetSharedTablesForTests() {
  seatshared::SSeatTables& tables = Tables();
  const std::lock_guard lock(tables.mutex);
  tables.Clear();
  CTndPokerTablePlayerEquityBox::ResetColorsForTests();
  CTndPokerTableChipStackPlayer::ResetActionColorsForTests();
}

void CTndPokerTablePlayerContainer::Build(const CTndVariant& commonConfig) {
  seatshared::SSeatTables& tables = Tables();
  // Two tables in two windows may build at once: the first fills, the others
  // find the flag set and only read afterwards.
  const std::lock_guard lock(tables.mutex);
  if (tables.pathsFilled) return;
  if (commonConfig.GetType() != CTndVariant::TYPE_VECTOR || commonConfig.Count() < 2) return;
  tables.pathsFilled = true;
  for (size_t i = 0; i < 2; ++i) {
    const CTndVariant* entry = commonConfig.GetVector()[i].get();
    if (entry == nullptr) continue;
    if (const CTndVariant* patterns = TndRecord::MemberPointer(*entry, "childrenPatterns")) {
      for (size_t key = 0; key < kPathCount; ++key) {
        const CTndVariant* path = TndRecord::MemberPointer(*patterns, kPathKeys[key]);
        if (path == nullptr || path->GetType() != CTndVariant::TYPE_STRING || path->GetStringRef().empty()) continue;
        TndParseSlashSeparatedIntegers(path->GetStringRef(), tables.paths[i][key]);
      }
    }
    if (const CTndVariant* normal = TndRecord::MemberPointer(*entry, "playerPlateHeightNormal")) {
      tables.plateNormal[i] = ReadDefinitionInt(normal);
    }
    if (const CTndVariant* extended = TndRecord::MemberPointer(*entry, "playerPlateHeightExtended")) {
      tables.plateExtended[i] = ReadDefinitionInt(extended);
    }
  }
}

bool CTndPokerTablePlayerContainer::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                           const CTndVariant& definitions) {
  auto object = As<libvint::CDisplayObject>(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_seatName = object->GetName();
  m_definitions = definitions;
  libvint::IStage* stage = object->GetStage();
  m_stage.Reset(stage);
  m_shown = object->IsVisible();
  ResolveParts(stage, object, m_orientation);
  if (m_parts == nullptr || !m_parts->root) return false;
  m_chipStack = std::make_shared<CTndPokerTableChipStackPlayer>(m_table);
  if (!m_chipStack->Create(stage->FindObjectByNameShared(m_seatName + "PotStack"), m_definitions)) {
    m_chipStack.reset();
  }
  CreateEquityBox();
  return true;
}

std::unique_ptr<SPlayerContainerParams> CTndPokerTablePlayerContainer::CreatePartsRecord() {
  return std::make_unique<SPlayerContainerParams>();
}

std::unique_ptr<SPlayerContainerAnimParams> CTndPokerTablePlayerContainer::CreateLayoutRecord() {
  return std::make_unique<SPlayerContainerAnimParams>();
}

int32_t CTndPokerTablePlayerContainer::ResolveParts(libvint::IStage* stage,
                                                    const std::shared_ptr<libvint::CDisplayObject>& root,
                                                    int32_t orientation) {
  if (stage == nullptr || !root) return -1;
  const size_t index = orientation == 1 ? 0 : 1;
  std::unique_ptr<SPlayerContainerParams>& record = m_partsRecords[index];
  if (!record) record = CreatePartsRecord();
  SPlayerContainerParams& parts = *record;
  const bool resolved = parts.root != nullptr;
  if (!resolved) {
    parts.stage = stage;
    parts.root = root;
    seatshared::SSeatTables& tables = Tables();
    std::array<std::vector<int64_t>, kPathCount> paths;
    {
      const std::lock_guard lock(tables.mutex);
      paths = tables.paths[index];
    }
    const auto find = [&](size_t key) -> std::shared_ptr<libvint::CDisplayObject> {
      if (paths[key].empty()) return nullptr;
      return As<libvint::CDisplayObject>(libvint::TndGetChildByIndices(root.get(), paths[key]));
    };
    parts.fadeableGroup = find(kFadeable);
    parts.avatar = As<CTndPokerAvatar>(find(kAvatar));
    parts.plateImage = As<libvint::CImage>(find(kPlate));
    parts.lowBBIndicator = find(kLowBB);
    if (parts.lowBBIndicator && !paths[kLowBBImage].empty()) {
      parts.lowBBImage =
          As<libvint::CDisplayObject>(libvint::TndGetChildByIndices(parts.lowBBIndicator.get(), paths[kLowBBImage]));
    }
    parts.playerDataContainer = find(kPlayerData);
    parts.rebuyImage = As<libvint::CImage>(find(kRebuyImage));
    parts.aliasText = As<libvint::CTextField>(find(kAliasText));
    parts.balanceText = As<libvint::CTextField>(find(kBalanceText));
    parts.actionText = As<libvint::CTextField>(find(kActionText));
    parts.turnTimer = As<::CTndPokerPlayerTurnTimer>(find(kTurnTimer));
    parts.statusIndicators = find(kStatus);
    parts.sitOutImage = As<libvint::CImage>(find(kSitOut));
    parts.timeBankGroup = find(kTimeBankGroup);
    if (parts.timeBankGroup) {
      const auto under = [&](size_t key) -> std::shared_ptr<libvint::CDisplayObject> {
        if (paths[key].empty()) return nullptr;
        return As<libvint::CDisplayObject>(libvint::TndGetChildByIndices(parts.timeBankGroup.get(), paths[key]));
      };
      parts.timeBankText = As<libvint::CTextField>(under(kTimeBankText));
      parts.timeBankTextBackground = under(kTimeBankBackground);
    }
    parts.disconnectedAnimation = find(kDisconnected);
    for (const auto& indicator : {std::static_pointer_cast<libvint::CDisplayObject>(parts.sitOutImage),
                                  parts.timeBankGroup, parts.disconnectedAnimation}) {
      if (indicator) parts.statusIndicatorList.push_back(indicator);
    }
    parts.handStrengthText = As<libvint::CTextField>(find(kHandStrength));
    parts.bountyContainer = find(kBounty);
    // Definitions cannot hide objects: the badge shows its container.
    if (parts.bountyContainer && !m_bountyBadge) parts.bountyContainer->SetVisible(false);
    parts.emotionsContainer = find(kEmotions);
    // Nor the emote bubble: its widget shows it with the first emote.
    if (parts.emotionsContainer && !m_emotionWidget) parts.emotionsContainer->SetVisible(false);
    parts.leaderImage = As<libvint::CImage>(find(kLeader));
    parts.bbToggleArea = find(kBBToggle);
    parts.rebuyArea = find(kRebuyArea);
    parts.eliminatedGroup = find(kEliminated);
    if (parts.rebuyImage) {
      TndViewReadColor(TndRecord::MemberPointer(parts.rebuyImage->GetTag(), "colorRebuy"), m_rebuyColor);
      TndViewReadColor(TndRecord::MemberPointer(parts.rebuyImage->GetTag(), "colorAddon"), m_addOnColor);
    }
    // What only a seat state or an update shows starts hidden.
    for (const auto& part :
         {parts.lowBBIndicator, std::static_pointer_cast<libvint::CDisplayObject>(parts.sitOutImage),
          parts.timeBankGroup, parts.disconnectedAnimation,
          std::static_pointer_cast<libvint::CDisplayObject>(parts.rebuyImage), parts.rebuyArea, parts.bbToggleArea,
          std::static_pointer_cast<libvint::CDisplayObject>(parts.handStrengthText),
          std::static_pointer_cast<libvint::CDisplayObject>(parts.leaderImage)}) {
      if (part) part->SetVisible(false);
    }
    if (parts.turnTimer) parts.turnTimer->SetVisible(false);
    // The parts the player clicks; the avatar answers while a HUD popup applies.
    for (const auto& part :
         {std::static_pointer_cast<libvint::CDisplayObject>(parts.plateImage), parts.rebuyArea, parts.bbToggleArea}) {
      if (part) part->SetTouchable(true);
    }
    if (parts.avatar) parts.avatar->SetTouchable(m_hudService != nullptr);
    m_parts = &parts;
    if (parts.rebuyImage) UpdateRebuyIndicator();
    SetSeatState(0);
    if (parts.handStrengthText) {
      TndViewReadColor(TndRecord::MemberPointer(parts.handStrengthText->GetTag(), "normalColor"), m_nameNormalColor);
      TndViewReadColor(TndRecord::MemberPointer(parts.handStrengthText->GetTag(), "winColor"), m_nameWinColor);
      // A hand's name longer than its box ends in an ellipsis rather than
      // running over the action line and the plate's rim.
      parts.handStrengthText->SetShowTextNotFitIndicator(true);
    }
    parts.revealHint = As<libvint::CImage>(stage->FindObjectByNameShared(m_seatName + "FaceDownHoleCardRevealImage"));
    // The designed place is the root's margins: the stage's layout pass may
    // not have run yet, and only then does the position follow them.
    const libvint::CLayoutParams* rootParams = root->GetLayoutParams();
    parts.rootPosition = rootParams != nullptr ? libvint::SPoint{rootParams->m_leftMargin, rootParams->m_topMargin}
                                               : root->GetPosition();
    if (parts.avatar) {
      parts.avatarPosition = parts.avatar->GetPosition();
      parts.avatarAlpha = parts.avatar->GetAlpha();
    }
    parts.plateFlipped = parts.plateImage && parts.plateImage->IsFlipTextureU();
    const libvint::CTextField* namesText = parts.aliasText     ? parts.aliasText.get()
                                           : parts.balanceText ? parts.balanceText.get()
                                                               : parts.actionText.get();
    parts.namesAlign = namesText ? namesText->GetAlign() : kAlignLeft;
    parts.timerRightAligned = parts.turnTimer && parts.turnTimer->GetAlign();
    if (parts.statusIndicators) parts.statusPosition = parts.statusIndicators->GetPosition();
    if (parts.timeBankText) {
      parts.timeBankAlign = parts.timeBankText->GetAlign();
      parts.timeBankAnchorX = parts.timeBankText->GetAnchor().x;
    }
    if (parts.timeBankTextBackground) parts.timeBankBackgroundAnchorX = parts.timeBankTextBackground->GetAnchor().x;
    if (parts.bountyContainer) {
      parts.bountyPosition = parts.bountyContainer->GetPosition();
      parts.bountyAnchorX = parts.bountyContainer->GetAnchor().x;
    }
    if (parts.emotionsContainer) parts.emotionsPosition = parts.emotionsContainer->GetPosition();
    parts.rebuyAreaRect = RectOf(parts.rebuyArea.get());
    if (parts.leaderImage) {
      parts.leaderPosition = parts.leaderImage->GetPosition();
      parts.leaderFlipped = parts.leaderImage->IsFlipTextureU();
    }
    parts.plateRect = RectOf(parts.plateImage.get());
    parts.actionRect = RectOf(parts.actionText.get());
    parts.aliasRect = RectOf(parts.aliasText.get());
    parts.balanceRect = RectOf(parts.balanceText.get());
    parts.handStrengthRect = RectOf(parts.handStrengthText.get());
    parts.timerRect = RectOf(parts.turnTimer.get());
    OnPartsResolved(stage, parts, orientation);
    ApplyOrientationLayout(orientation - 1);
  }
  if (!parts.dealerButton && !m_dealerButtonName.empty()) {
    parts.dealerButton = TndViewFindOnStageShared(stage, m_dealerButtonName);
  }
  m_parts = &parts;
  return resolved ? 1 : 0;
}

void CTndPokerTablePlayerContainer::ApplySeatConfig(const CTndVariant& seatConfigs, const CTndVariant& commonConfigs,
                                                    int32_t holeCards, int32_t seatCount) {
  if (seatConfigs.GetType() != CTndVariant::TYPE_VECTOR || seatConfigs.Count() != 2) return;
  if (commonConfigs.GetType() != CTndVariant::TYPE_VECTOR || commonConfigs.Count() != 2) return;
  // The table hands over records of a copy it drops after the call.
  m_seatConfigs = seatConfigs;
  m_commonConfigs = commonConfigs;
  m_holeCardCount = holeCards;
  m_seatCount = seatCount;
  const TTndString<char> handKey = TTndString<char>::Format("%d", holeCards);
  std::vector<const CTndVariant*> seatRecords;
  std::vector<const CTndVariant*> commonRecords;
  for (size_t i = 0; i < 2; ++i) {
    std::unique_ptr<SPlayerContainerAnimParams>& layout = m_layouts[i];
    if (!layout) layout = CreateLayoutRecord();
    layout->avatarOnLeft = true;
    const CTndVariant* seat = m_seatConfigs.GetVector()[i].get();
    const CTndVariant* common = m_commonConfigs.GetVector()[i].get();
    if (seat == nullptr) seat = EmptyValue();
    if (common == nullptr) common = EmptyValue();
    seatRecords.push_back(seat);
    commonRecords.push_back(common);
    const CTndVariant* hand = TndRecord::MemberPointer(*seat, handKey.c_str());
    const auto either = [&](const char* key) {
      const CTndVariant* value = TndRecord::MemberPointer(*seat, key);
      return value != nullptr || hand == nullptr ? value : TndRecord::MemberPointer(*hand, key);
    };
    if (const CTndVariant* align = TndRecord::MemberPointer(*seat, "avatar_align")) {
      layout->avatarOnLeft = !(align->GetType() == CTndVariant::TYPE_STRING && align->GetStringRef() == "right");
    }
    layout->avatarScale = TndViewReadFloat(TndRecord::MemberPointer(*seat, "avatar_scale"), layout->avatarScale);
    TndViewReadColor(TndRecord::MemberPointer(*common, "foldedCardColor"), layout->foldedCardColor);
    ReadPoint(TndRecord::MemberPointer(*common, "foldedCardPivotPoint"), layout->foldedCardPivot);
    if (const CTndVariant* start = TndRecord::MemberPointer(*common, "folderCardStartZPos")) {
      layout->foldedCardStartZ = ReadDefinitionInt(start);
    }
    if (const CTndVariant* step = TndRecord::MemberPointer(*common, "folderCardZPosStep")) {
      layout->foldedCardZStep = ReadDefinitionInt(step);
    }
    if (const CTndVariant* icons = TndRecord::MemberPointer(*common, "turn_mode_icons")) {
      if (const CTndVariant* spread = TndRecord::MemberPointer(*icons, "spread"))
        layout->statusSpread = ReadDefinitionInt(spread);
    }
    ReadPoint(either("cards_table_pos"), layout->cardsTablePosition);
    ReadPoint(either("pos"), layout->position);
    ReadPoint(either("dealer_button_pos"), layout->dealerButtonPosition);
    ReadPoint(either("deal_from_pos"), layout->dealFromPosition);
    const auto array = [](const CTndVariant* value) {
      return value && value->GetType() == CTndVariant::TYPE_VECTOR ? value : nullptr;
    };
    if (const CTndVariant* offset = array(either("bountyOffset"))) layout->bountyOffset = offset;
    if (const CTndVariant* offset = array(either("bountyNoAvatarOffset"))) layout->bountyNoAvatarOffset = offset;
    layout->hudModeProps = TndRecord::MemberPointer(*seat, "hudModeObjectsProps");
    if (const CTndVariant* hero = TndRecord::MemberPointer(*seat, "hero_cards")) {
      const CTndVariant* entries = TndRecord::MemberPointer(*hero, handKey.c_str());
      layout->heroCards = entries && entries->GetType() == CTndVariant::TYPE_VECTOR ? entries : nullptr;
    }
    const CTndVariant* cards = TndRecord::MemberPointer(*seat, "cards");
    if (cards == nullptr) cards = TndRecord::MemberPointer(*common, "cards");
    if (cards != nullptr) {
      const CTndVariant* entries = TndRecord::MemberPointer(*cards, handKey.c_str());
      layout->cards = entries && entries->GetType() == CTndVariant::TYPE_MAP ? entries : nullptr;
    }
    layout->heroDealAnimation = TndRecord::MemberPointer(*seat, "hero_card_deal_animation");
    layout->heroDealFaceDownAnimation = TndRecord::MemberPointer(*seat, "hero_card_deal_facedown_animation");
    layout->heroFoldAnimation = TndRecord::MemberPointer(*seat, "hero_card_fold_animation");
    layout->heroClearAnimation = TndRecord::MemberPointer(*seat, "hero_card_clear_animation");
    layout->heroRevealAnimation = TndRecord::MemberPointer(*seat, "hero_card_reveal_animation");
    const auto seatOrCommon = [&](const char* key) {
      const CTndVariant* value = TndRecord::MemberPointer(*seat, key);
      return value != nullptr ? value : TndRecord::MemberPointer(*common, key);
    };
    layout->dealAnimation = seatOrCommon("card_deal_animation");
    layout->foldAnimation = seatOrCommon("card_fold_animation");
    layout->clearAnimation = seatOrCommon("card_clear_animation");
    layout->revealAnimation = seatOrCommon("card_reveal_animation");
    if (const CTndVariant* owner = TndRecord::MemberPointer(*seat, "handCardsOwner"))
      layout->handCardsOwner = owner->ToBool();
    if (const CTndVariant* reveal = TndRecord::MemberPointer(*seat, "timeFaceDownCardAutoReveal")) {
      layout->faceDownAutoRevealMs = ReadDefinitionInt(reveal);
    }
    if (m_equityBox) m_equityBox->SetPositionFromConfig(static_cast<int32_t>(i), *seat, hand);
    {
      seatshared::SSeatTables& tables = Tables();
      const std::lock_guard lock(tables.mutex);
      if (!tables.actionColorsFilled) {
        if (const CTndVariant* colors = TndRecord::MemberPointer(*common, "action_colors")) {
          tables.actionColorsFilled = true;
          for (const auto& [key, value] : colors->GetMap()) {
            uint32_t color = 0;
            if (TndViewReadColor(value.get(), color)) tables.actionColors[key] = color;
          }
        }
      }
      if (!tables.cardSetupFilled) {
        if (const CTndVariant* setup = TndRecord::MemberPointer(*common, "card_setup_data")) {
          tables.cardSetupFilled = true;
          tables.cardSetup.DeepCopyFrom(*setup);
        }
      }
    }
    layout->plateWidthNoAvatar = TndViewReadInt(TndRecord::MemberPointer(*common, "playerPlateWidthNoAvatar"), 0);
    layout->plateWidthAvatar = TndViewReadInt(TndRecord::MemberPointer(*common, "playerPlateWidthAvatar"), 0);
    OnSeatConfigApplied(*seat, *common, *layout);
    ApplyOrientationLayout(static_cast<int32_t>(i));
  }
  if (m_chipStack) {
    m_chipStack->LoadSeatConfig(seatRecords, commonRecords, seatCount);
    m_chipStack->Show(true);
  }
  m_layout = m_layouts[m_orientation == 1 ? 0 : 1].get();
  if (m_hudService != nullptr && m_layout != nullptr && m_parts != nullptr) {
    const auto parameters = m_table ? m_table->GetTableParameters() : nullptr;
    if (m_hudStatsPending && parameters && m_hudService->IsTableSubscribed(parameters->tableId)) {
      m_hudStatsPending = false;
    }
    ApplyHudModeProps();
  }
  LayoutHoleCards();
  UpdateBountyBadgePosition();
  // The HUD stands at the seat's place, which this configuration may have moved.
  if (m_hud && m_stage.Get() != nullptr) m_hud->Resize(m_orientation, m_stage.Get());
}

void CTndPokerTablePlayerContainer::ApplyOrientationLayout(int32_t index) {
  if (index < 0 || index > 1 || !m_layouts[index] || !m_partsRecords[index]) return;
  SPlayerContainerParams& parts = *m_partsRecords[index];
  SPlayerContainerAnimParams& layout = *m_layouts[index];
  if (!parts.root) return;
  if (m_hudService != nullptr && m_layout != nullptr && m_parts != nullptr) ApplyHudModeProps();
  if (parts.avatar && layout.avatarScale > 0) parts.avatar->SetScale(layout.avatarScale);
  if (parts.rootPosition.x == -1000 && parts.rootPosition.y == -1000) {
    TndViewMoveTo(*parts.root, layout.position.x, layout.position.y);
  }
  const bool left = layout.avatarOnLeft;
  const int32_t plateWidth = parts.plateRect.right - parts.plateRect.left;
  const int32_t currentWidth = parts.plateImage ? parts.plateImage->GetWidth() : plateWidth;
  const auto mirrorX = [&](const libvint::SPoint& design, int32_t width) { return left ? design.x : width - design.x; };
  if (parts.avatar) TndViewMoveTo(*parts.avatar, mirrorX(parts.avatarPosition, plateWidth), parts.avatarPosition.y);
  if (parts.plateImage) parts.plateImage->SetFlipTextureU(left ? parts.plateFlipped : !parts.plateFlipped);
  if (parts.emotionsContainer) {
    TndViewMoveTo(*parts.emotionsContainer, mirrorX(parts.emotionsPosition, currentWidth), parts.emotionsPosition.y);
  }
  if (parts.leaderImage) {
    TndViewMoveTo(*parts.leaderImage, mirrorX(parts.leaderPosition, currentWidth), parts.leaderPosition.y);
    parts.leaderImage->SetFlipTextureU(left ? parts.leaderFlipped : !parts.leaderFlipped);
  }
  const int32_t namesAlign = left ? parts.namesAlign : MirroredAlign(parts.namesAlign);
  for (const auto& text : {parts.aliasText, parts.balanceText, parts.actionText}) {
    if (text) text->SetAlign(namesAlign);
  }
  if (parts.turnTimer) parts.turnTimer->SetAlign(left ? parts.timerRightAligned : !parts.timerRightAligned);
  if (parts.statusIndicators) {
    TndViewMoveTo(*parts.statusIndicators, mirrorX(parts.statusPosition, plateWidth), parts.statusPosition.y);
  }
  if (parts.timeBankText) {
    parts.timeBankText->SetAlign(left ? parts.timeBankAlign : MirroredAlign(parts.timeBankAlign));
    parts.timeBankText->SetAnchorX(left ? parts.timeBankAnchorX : 1.0f - parts.timeBankAnchorX);
  }
  if (parts.timeBankTextBackground) {
    parts.timeBankTextBackground->SetAnchorX(left ? parts.timeBankBackgroundAnchorX
                                                  : 1.0f - parts.timeBankBackgroundAnchorX);
  }
  if (parts.bountyContainer) {
    TndViewMoveTo(*parts.bountyContainer, mirrorX(parts.bountyPosition, currentWidth), parts.bountyPosition.y);
    parts.bountyContainer->SetAnchorX(left ? parts.bountyAnchorX : 1.0f - parts.bountyAnchorX);
  }
  // One definition carries per-seat-count variants of the seat's children.
  const TTndString<char> countKey = TTndString<char>::Format("%dpl", m_seatCount);
  for (int32_t i = 0; i < parts.root->GetNumChildren(); ++i) {
    auto* child = dynamic_cast<libvint::CDisplayObject*>(parts.root->GetChildAt(i).get());
    if (child == nullptr) continue;
    if (const CTndVariant* variant = TndRecord::MemberPointer(child->GetTag(), countKey.c_str())) {
      TndViewApplyRecord(*child, *variant);
    }
  }
  std::shared_ptr<libvint::CDisplayObject> group =
      layout.handCardsOwner ? parts.fadeableGroup : TndViewFindOnStageShared(parts.stage, "playersCardsGroup");
  if (group) {
    CTndVariant setup;
    {
      seatshared::SSeatTables& tables = Tables();
      const std::lock_guard lock(tables.mutex);
      setup = tables.cardSetup;
    }
    while (parts.holeCards.size() < static_cast<size_t>(m_holeCardCount)) {
      auto card = std::make_shared<CTndPokerTablePlayerCard>();
      CTndVariant definition;
      CTndVariant tag;
      tag.DeepCopyFrom(setup);
      definition.SetKey("tag", tag);
      card->LoadDefinition(definition);
      card->SetCursor(3);
      parts.holeCards.push_back(card);
      group->AddChild(card);
    }
    while (parts.holeCards.size() > static_cast<size_t>(std::max(m_holeCardCount, 0))) {
      group->RemoveChild(parts.holeCards.back().get());
      parts.holeCards.pop_back();
    }
    const auto pick = [&](const CTndVariant* hero, const CTndVariant* plain) {
      if (m_hero && Present(hero)) return hero;
      return plain;
    };
    const CTndVariant* faceDown = m_hero ? Present(layout.heroDealFaceDownAnimation) : nullptr;
    for (const auto& card : parts.holeCards) {
      card->SetTable(m_table);
      card->SetHeroCard(m_hero);
      card->SetAnimations(pick(layout.heroDealAnimation, layout.dealAnimation), faceDown,
                          pick(layout.heroFoldAnimation, layout.foldAnimation),
                          pick(layout.heroClearAnimation, layout.clearAnimation),
                          pick(layout.heroRevealAnimation, layout.revealAnimation));
    }
    if (m_hero) {
      while (parts.cardImages.size() < parts.holeCards.size()) {
        std::shared_ptr<libvint::CImage> image = CreateCardImage(layout);
        const int32_t i = static_cast<int32_t>(parts.cardImages.size());
        image->SetDepthTest(true);
        image->SetZ(i * layout.foldedCardZStep + layout.foldedCardStartZ);
        group->AddChildAt(image, 0);
        parts.cardImages.push_back(image);
      }
      if (parts.revealHint && layout.heroCards && layout.heroCards->Count() > 0) {
        const CTndVariant* last = layout.heroCards->GetVector().back().get();
        libvint::SPoint at;
        if (last && ReadPoint(TndRecord::MemberPointer(*last, "pos"), at)) {
          if (layout.handCardsOwner) at = {at.x + parts.root->GetX(), at.y + parts.root->GetY()};
          TndViewMoveTo(*parts.revealHint, at.x, at.y);
        }
      }
      CTndPokerDataTableState* model = m_table ? m_table->GetDataTableState() : nullptr;
      if (model != nullptr && model->GetTableType() != 0) {
        if (parts.bbToggleArea) parts.bbToggleArea->SetVisible(m_table->IsAmountInBigBlinds(true));
      } else {
        LayoutTouchAreas();
      }
    }
  }
  OnOrientationLayoutApplied(parts, layout);
  LayoutHoleCards();
  UpdateBountyBadgePosition();
  UpdateActionText();
  if (m_emotionWidget) m_emotionWidget->SetMirrored(!layout.avatarOnLeft);
}

void CTndPokerTablePlayerContainer::ApplyHudModeProps() {
  if (m_parts == nullptr || m_layout == nullptr || m_layout->hudModeProps == nullptr) return;
  int32_t mode = 0;
  if (m_hudService != nullptr && m_table != nullptr && !m_table->IsRailOrReplay()) mode = m_hudService->GetHUDMode();
  const TTndString<char> modeKey = TTndString<char>::Format("%d", mode);
  const CTndVariant* props = TndRecord::MemberPointer(*m_layout->hudModeProps, modeKey.c_str());
  if (props == nullptr) props = TndRecord::MemberPointer(*m_layout->hudModeProps, "default");
  SPlayerContainerParams& parts = *m_parts;
  const std::pair<const char*, libvint::CDisplayObject*> targets[] = {
      {"imagePlayerPlate", parts.plateImage.get()},
      {"textAction", parts.actionText.get()},
      {"textAlias", parts.aliasText.get()},
      {"textBalance", parts.balanceText.get()},
      {"textHandStrength", parts.handStrengthText.get()},
      {"playerTurnTimer", parts.turnTimer.get()}};
  if (props != nullptr) {
    for (const auto& [key, target] : targets) {
      const CTndVariant* record = TndRecord::MemberPointer(*props, key);
      if (record != nullptr && target != nullptr) TndViewApplyRecord(*target, *record);
    }
  } else if (m_hudProps != nullptr) {
    PlaceRect(parts.plateImage.get(), parts.plateRect);
    PlaceRect(parts.actionText.get(), parts.actionRect);
    PlaceRect(parts.aliasText.get(), parts.aliasRect);
    PlaceRect(parts.balanceText.get(), parts.balanceRect);
    PlaceRect(parts.handStrengthText.get(), parts.handStrengthRect);
    PlaceRect(parts.turnTimer.get(), parts.timerRect);
  }
  m_hudProps = props;
  UpdateAvatarVisibility();
  LayoutTouchAreas();
  UpdateBountyBadgePosition();
}

void CTndPokerTablePlayerContainer::UpdateAvatarVisibility() {
  if (m_parts == nullptr || !m_parts->avatar || m_table == nullptr) return;
  const bool shown = m_table->IsAvatarVisible();
  m_parts->avatar->SetVisible(shown);
  if (!m_hero || m_layout == nullptr) return;
  const int32_t width = shown ? m_layout->plateWidthAvatar : m_layout->plateWidthNoAvatar;
  if (width < 1) return;
  if (m_parts->plateImage) m_parts->plateImage->SetWidth(width);
  if (m_parts->lowBBImage) m_parts->lowBBImage->SetWidth(width);
}

void CTndPokerTablePlayerContainer::SetPlateExtended(bool extended) {
  if (m_parts == nullptr || !m_parts->plateImage) return;
  seatshared::SSeatTables& tables = Tables();
  const size_t index = m_orientation == 1 ? 0 : 1;
  int32_t height = 0;
  {
    const std::lock_guard lock(tables.mutex);
    height = extended ? tables.plateExtended[index] : tables.plateNormal[index];
  }
  if (height < 1) return;
  m_parts->plateImage->SetHeight(height);
  if (m_parts->lowBBIndicator && m_parts->lowBBIndicator->IsVisible() && m_parts->lowBBImage) {
    m_parts->lowBBImage->SetHeight(height);
  }
}

void CTndPokerTablePlayerContainer::LayoutTouchAreas() {
  if (!m_hero || m_parts == nullptr || m_table == nullptr) return;
  CTndPokerDataTableState* model = m_table->GetDataTableState();
  if (model != nullptr && model->GetTableType() != 0) return;
  SPlayerContainerParams& parts = *m_parts;
  libvint::SRect plate{};
  libvint::IDisplayObject* space =
      parts.fadeableGroup ? static_cast<libvint::IDisplayObject*>(parts.fadeableGroup.get()) : parts.root.get();
  if (parts.plateImage) parts.plateImage->GetBounds(space, plate);
  int32_t x = plate.left;
  if (m_table->IsAvatarVisible() && !m_hudStatsPending && parts.avatar) {
    libvint::SRect avatar{};
    parts.avatar->GetBounds(space, avatar);
    x = std::max(x, avatar.right);
  }
  if (parts.rebuyArea) {
    const int32_t toggle = parts.bbToggleArea ? parts.bbToggleArea->GetWidth() : 0;
    TndViewMoveTo(*parts.rebuyArea, x, parts.rebuyArea->GetY());
    parts.rebuyArea->SetWidth(std::max(plate.right - toggle - x, 0));
  }
  if (parts.bbToggleArea) {
    const CTndPokerTableSettingsCache& settings = m_table->GetSettingsCache();
    parts.bbToggleArea->SetVisible(settings.GetPlayInBBCashGames() && !settings.GetPlayInBBCashGamesTableToggleOff());
  }
}

libvint::SPoint CTndPokerTablePlayerContainer::GetBountyBadgeOffset() {
  libvint::SPoint offset{0, 0};
  if (m_layout == nullptr || m_table == nullptr) return offset;
  const bool avatars = m_table->IsAvatarVisible();
  libvint::SPoint add;
  if (ReadPoint(avatars ? m_layout->bountyOffset : m_layout->bountyNoAvatarOffset, add)) {
    offset = {offset.x + add.x, offset.y + add.y};
  }
  if (!m_table->IsRailOrReplay() && !m_hudStatsPending && m_hudProps != nullptr) {
    const CTndVariant* source = m_hudProps;
    if (!avatars) {
      if (const CTndVariant* noAvatar = TndRecord::MemberPointer(*m_hudProps, "noAvatarMode")) source = noAvatar;
    }
    if (ReadPoint(TndRecord::MemberPointer(*source, "bountyBadge"), add)) offset = {offset.x + add.x, offset.y + add.y};
  }
  return offset;
}

void CTndPokerTablePlayerContainer::UpdateBountyBadgePosition() {
  if (m_bountyBadge) m_bountyBadge->SetOffset(GetBountyBadgeOffset());
}

void CTndPokerTablePlayerContainer::SetSeatIndex(int32_t index) {
  m_seatIndex = index;
  if (m_hudService == nullptr || m_hud || m_table == nullptr || m_stage.Get() == nullptr) return;
  const STndSeatChildFactories factories = TndGetSeatChildFactories();
  if (!factories.hudElements) return;
  m_hud = factories.hudElements(*m_table, index);
  if (m_hud && !m_hud->Create(m_stage.Get()->FindObjectByNameShared(m_seatName + "HUDElements"), m_definitions)) {
    m_hud.reset();
  }
}

void CTndPokerTablePlayerContainer::CreateEquityBox() {
  if (m_equityBox || m_stage.Get() == nullptr) return;
  m_equityBox = std::make_shared<CTndPokerTablePlayerEquityBox>(m_table);
  if (!m_equityBox->Create(m_stage.Get()->FindObjectByNameShared(m_seatName + "EquityBox"), m_definitions)) {
    m_equityBox.reset();
  }
}

std::shared_ptr<libvint::CImage> CTndPokerTablePlayerContainer::CreateCardImage(
    const SPlayerContainerAnimParams& layout) {
  auto image = std::make_shared<libvint::CImage>();
  // As large as a hole card's face.
  {
    seatshared::SSeatTables& tables = Tables();
    const std::lock_guard lock(tables.mutex);
    if (const CTndVariant* face = TndRecord::MemberPointer(tables.cardSetup, "face")) image->LoadDefinition(*face);
  }
  image->SetVisible(false);
  image->SetColor(layout.foldedCardColor);
  image->SetPivot(layout.foldedCardPivot.x, layout.foldedCardPivot.y);
  return image;
}

void CTndPokerTablePlayerContainer::SetDealerButton(const std::shared_ptr<libvint::IDisplayObject>& button) {
  SetDealerButtonObject(As<libvint::CDisplayObject>(button));
}

void CTndPokerTablePlayerContainer::SetDealerButtonObject(const std::shared_ptr<libvint::CDisplayObject>& button) {
  if (m_parts != nullptr) m_parts->dealerButton = button;
  m_dealerButtonName = button ? button->GetName() : TTndString<char>();
}

bool CTndPokerTablePlayerContainer::Show(bool show) {
  if (show == m_shown) return false;
  if (!show) {
    SetSeatState(0);
    if (m_equityBox) m_equityBox->Show(false);
    if (m_emotionWidget) m_emotionWidget->Show(false);
    if (m_hud) m_hud->Show(false);
    m_hudProps = nullptr;
  }
  m_shown = show;
  if (m_chipStack) m_chipStack->Show(show);
  if (m_hud) m_hud->Show(show);
  return !show;
}

void CTndPokerTablePlayerContainer::SetOrientation(int32_t orientation, int32_t) {
  m_saved = {};
  if (orientation == m_orientation) SaveOrientationState();
  if (m_chipStack) m_chipStack->SetOrientation(orientation);
  if (m_bountyBadge) m_bountyBadge->SetOrientation(orientation);
  if (m_emotionWidget) m_emotionWidget->SetOrientation(orientation);
  if (m_equityBox) m_equityBox->SetOrientation(orientation);
  if (m_hud) m_hud->SetOrientation(orientation);
}

void CTndPokerTablePlayerContainer::SaveOrientationState() {
  libvint::IJuggler* juggler = Juggler();
  for (auto* tween : {&m_avatarTween, &m_plateTween, &m_rootTween}) {
    if (*tween && juggler != nullptr && juggler->Contains(*tween)) {
      (*tween)->Finish();
      juggler->Remove(*tween);
    }
  }
  if (m_parts == nullptr || !m_parts->root) return;
  SPlayerContainerParams& parts = *m_parts;
  if (parts.avatar) {
    m_saved.avatarBlur = parts.avatar->GetBlur();
    m_saved.avatarAlpha = parts.avatar->GetAlpha();
  }
  m_saved.rootAlpha = parts.root->GetAlpha();
  m_saved.rootVisible = parts.root->IsVisible();
  if (parts.fadeableGroup) m_saved.fadeableAlpha = parts.fadeableGroup->GetAlpha();
  if (parts.plateImage) m_saved.plateAlpha = parts.plateImage->GetAlpha();
  parts.root->SetVisible(false);
  if (m_state != &m_stateNoPlayer) {
    m_saved.lowBBPlaying = parts.lowBBIndicator && parts.lowBBIndicator->IsVisible();
    m_saved.disconnectedShown = parts.disconnectedAnimation && parts.disconnectedAnimation->IsVisible();
    ShowLowBBWarning(false);
    ShowDisconnectedIndicator(false);
    if (parts.turnTimer) {
      m_saved.timerElapsedMs = parts.turnTimer->GetElapsed();
      m_saved.timerTotalMs = parts.turnTimer->GetDuration();
      parts.turnTimer->Stop();
    }
    if (parts.timeBankText) parts.timeBankText->SetTimer(0, false);
    if (parts.aliasText) m_saved.alias = parts.aliasText->GetText();
    for (const auto& card : parts.holeCards) card->Reset();
    for (const auto& image : parts.cardImages) {
      m_saved.cardTextures.push_back(image->IsVisible() ? image->GetTextureName() : TTndString<char>());
      image->SetVisible(false);
    }
    if (parts.leaderImage) m_saved.leaderTexture = parts.leaderImage->GetTextureName();
    if (parts.revealHint) parts.revealHint->SetVisible(false);
  }
  m_hudProps = nullptr;
}

void CTndPokerTablePlayerContainer::Resize(int32_t orientation, libvint::IStage* stage) {
  if (m_chipStack) m_chipStack->Resize(orientation, stage);
  m_stage.Reset(stage);
  if (orientation == m_orientation || stage == nullptr) return;
  m_orientationSwitching = true;
  m_orientation = orientation;
  const int32_t resolved = ResolveParts(stage, TndViewFindOnStageShared(stage, m_seatName), orientation);
  m_layout = m_layouts[orientation == 1 ? 0 : 1].get();
  if (m_bountyBadge && m_parts != nullptr) {
    m_bountyBadge->SetContainer(m_parts->bountyContainer);
    m_bountyBadge->Resize(orientation, stage);
  }
  if (resolved != 0) ApplyOrientationLayout(orientation - 1);
  if (m_emotionWidget && m_parts != nullptr) {
    m_emotionWidget->SetContainer(m_parts->emotionsContainer);
    m_emotionWidget->Resize(orientation, stage);
  }
  if (m_equityBox) m_equityBox->Resize(orientation, stage);
  if (m_hud) m_hud->Resize(orientation, stage);
  RestoreOrientationState();
  m_orientationSwitching = false;
}

void CTndPokerTablePlayerContainer::RestoreOrientationState() {
  if (m_parts == nullptr || !m_parts->root) return;
  SPlayerContainerParams& parts = *m_parts;
  parts.root->SetAlpha(m_saved.rootAlpha);
  parts.root->SetVisible(m_saved.rootVisible);
  if (parts.fadeableGroup) parts.fadeableGroup->SetAlpha(m_saved.fadeableAlpha);
  if (parts.plateImage) parts.plateImage->SetAlpha(m_saved.plateAlpha);
  if (parts.avatar) {
    parts.avatar->SetBlurEnabled(m_saved.avatarBlur > 0);
    parts.avatar->SetBlur(m_saved.avatarBlur);
    parts.avatar->SetAlpha(m_saved.avatarAlpha);
  }
  for (size_t i = 0; i < parts.cardImages.size(); ++i) {
    if (i < m_saved.cardTextures.size() && !m_saved.cardTextures[i].empty()) {
      parts.cardImages[i]->SetTextureByName(m_saved.cardTextures[i]);
      parts.cardImages[i]->SetVisible(true);
    }
  }
  LayoutHoleCards();
  UpdateBountyBadgePosition();
  for (const auto& card : parts.holeCards) card->Reset();
  if (parts.aliasText && !m_saved.alias.empty()) parts.aliasText->SetText(m_saved.alias);
  if (parts.leaderImage && !m_saved.leaderTexture.empty()) parts.leaderImage->SetTextureByName(m_saved.leaderTexture);
  SetDailySpecialsLeader(m_leaderAlias);
  if (const CTndPokerTableDataPlayerState* state = StateFromTable()) UpdateFromPlayerState(*state);
  if (m_state != nullptr) m_state->Enter(this);
  if (m_saved.timerElapsedMs > 0 && parts.turnTimer) {
    if (!parts.turnTimer->IsRunning()) parts.turnTimer->SetDuration(m_saved.timerTotalMs);
    if (parts.turnTimer->IsRunning()) parts.turnTimer->SetElapsed(m_saved.timerElapsedMs);
  }
  if (parts.revealHint && m_table != nullptr && m_table->GetHeroFaceDownSetting() > 0 && m_autoRevealCall) {
    parts.revealHint->SetVisible(true);
  }
  UpdateAvatarVisibility();
  ShowLowBBWarning(m_saved.lowBBPlaying);
  ShowDisconnectedIndicator(m_saved.disconnectedShown);
  LayoutTouchAreas();
}

void CTndPokerTablePlayerContainer::ShowLowBBWarning(bool show) {
  if (m_parts == nullptr || !m_parts->lowBBIndicator || m_stage.Get() == nullptr) return;
  CTndStageLock lock(m_stage.Get());
  m_parts->lowBBIndicator->SetVisible(show);
  SetPlateExtended(m_parts->actionText && !m_parts->actionText->GetText().empty());
}

void CTndPokerTablePlayerContainer::ShowDisconnectedIndicator(bool show) {
  if (m_parts == nullptr || !m_parts->disconnectedAnimation) return;
  m_parts->disconnectedAnimation->SetVisible(show);
}

libvint::SPoint CTndPokerTablePlayerContainer::GetDealFromPosition() {
  return m_layout ? m_layout->dealFromPosition : libvint::SPoint{};
}

libvint::SPoint CTndPokerTablePlayerContainer::GetDealerButtonPosition() {
  return m_layout ? m_layout->dealerButtonPosition : libvint::SPoint{};
}

const CTndVariant& CTndPokerTablePlayerContainer::GetSeatExtraInfo() const { return *EmptyValue(); }

TTndString<char> CTndPokerTablePlayerContainer::GetPlayerName() const {
  const CTndPokerTableDataPlayerState* state = StateFromTable();
  return state ? state->GetAlias() : TTndString<char>();
}

const CTndPokerTableDataPlayerState* CTndPokerTablePlayerContainer::StateFromTable() const {
  if (m_table == nullptr || m_seatIndex < 0) return nullptr;
  CTndPokerDataTableState* model = m_table->GetDataTableState();
  return model ? model->GetPlayerState(static_cast<uint32_t>(m_seatIndex)) : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerContainer::GetRootObject() {
  return m_parts ? m_parts->root : nullptr;
}

std::shared_ptr<libvint::CImage> CTndPokerTablePlayerContainer::GetPlateImage() const {
  return m_parts ? m_parts->plateImage : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTablePlayerContainer::GetFadeableGroup() const {
  return m_parts ? m_parts->fadeableGroup : nullptr;
}

std::shared_ptr<CTndPokerAvatar> CTndPokerTablePlayerContainer::GetAvatar() const {
  return m_parts ? m_parts->avatar : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTablePlayerContainer::CardsGroup() const {
  if (m_parts == nullptr || m_stage.IsGone()) return nullptr;
  if (m_layout != nullptr && m_layout->handCardsOwner) return m_parts->fadeableGroup;
  return TndViewFindOnStageShared(m_parts->stage, "playersCardsGroup");
}

std::shared_ptr<libvint::CDisplayObject> CTndPokerTablePlayerContainer::GetCardsGroup() const { return CardsGroup(); }

bool CTndPokerTablePlayerContainer::GetHoleCardsBounds(libvint::SRect& bounds) const {
  if (m_parts == nullptr || m_parts->holeCards.empty() || m_stage.Get() == nullptr) return false;
  libvint::IDisplayObject* space = &m_stage.Get()->GetStageObject();
  for (const auto& card : m_parts->holeCards) {
    // The card itself has no size: its face image gives the card's rectangle.
    libvint::SRect rect{};
    card->GetFaceImage().GetBounds(space, rect);
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
      bounds = rect;
      continue;
    }
    bounds = {std::min(bounds.left, rect.left), std::min(bounds.top, rect.top), std::max(bounds.right, rect.right),
              std::max(bounds.bottom, rect.bottom)};
  }
  return true;
}

bool CTndPokerTablePlayerContainer::HasHoleCards() const {
  if (m_parts == nullptr || m_parts->holeCards.size() != 2) return false;
  const TTndString<char>& face = m_parts->holeCards[1]->GetFaceId();
  return face != "none" && !face.empty();
}

bool CTndPokerTablePlayerContainer::IsLastHoleCardFaceDown() const {
  if (m_parts == nullptr || m_parts->holeCards.size() != 2) return false;
  return m_parts->holeCards[1]->IsDealtFaceDown();
}

void CTndPokerTablePlayerContainer::SetScaleFactor(float scale) {
  m_scaleFactor = scale;
  if (m_chipStack) m_chipStack->SetScaleFactor(scale);
  if (m_equityBox) m_equityBox->SetScale(scale);
  UpdateBountyBadgePosition();
}

void CTndPokerTablePlayerContainer::SetPotPositions(
    const std::shared_ptr<const std::vector<libvint::SPoint>>& positions) {
  if (m_chipStack) m_chipStack->SetPotPositions(m_orientation, positions);
}

void CTndPokerTablePlayerContainer::SetPotPositionsForOrientation(
    int32_t layoutIndex, const std::shared_ptr<const std::vector<libvint::SPoint>>& positions) {
  if (m_chipStack) m_chipStack->SetPotPositions(layoutIndex + 1, positions);
}

void CTndPokerTablePlayerContainer::SetLeaderIndicatorTexture(const TTndString<char>& texture) {
  if (m_parts != nullptr && m_parts->leaderImage && !texture.empty()) m_parts->leaderImage->SetTextureByName(texture);
}

void CTndPokerTablePlayerContainer::SetDailySpecialsLeader(const TTndString<char>& alias) {
  if (m_parts == nullptr || !m_parts->leaderImage || !m_parts->aliasText) return;
  TTndString<char> shown = m_parts->aliasText->GetText();
  TTndString<char> wanted = TndViewEscapeMarkup(alias);
  shown.MakeLower();
  wanted.MakeLower();
  m_parts->leaderImage->SetVisible(shown == wanted);
  m_leaderAlias = alias;
}

libvint::IJuggler* CTndPokerTablePlayerContainer::Juggler() const {
  if (m_juggler != nullptr) return m_juggler;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  return TndViewJuggler(stage.get());
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerContainer::GetHistoryAnchor() { return GetPlateImage(); }

}  // namespace tndpokerlib
