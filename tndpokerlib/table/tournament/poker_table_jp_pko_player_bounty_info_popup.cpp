#include "tndpokerlib/table/tournament/poker_table_jp_pko_player_bounty_info_popup.h"

#include <cmath>

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/gravity.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/lobby/helpers/lobby_text_format.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/jp_pko_bounty_record.h"
#include "tndpokerlib/table/tournament/jp_pko_values.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLanguageLoaded = 4108;
constexpr int32_t kLandscape = 2;

TTndString<char> LanguageCode() {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  const TTndString<char> language = texts ? texts->GetLanguage() : TTndString<char>();
  return language.substr(0, 2);
}

libvint::CDisplayObject* StageDispatcher(libvint::IStage* stage) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
}

// A stage point in the window's pixels and back: each stage spans its own
// size over its viewport (the game stage its designed size, the UI-layout
// stage the window's).
double StageToWindow(double at, int32_t viewportStart, int32_t viewportLength, int32_t stageLength) {
  return viewportStart + at * viewportLength / stageLength;
}
double WindowToStage(double at, int32_t viewportStart, int32_t viewportLength, int32_t stageLength) {
  return (at - viewportStart) * stageLength / viewportLength;
}

// The object's box in the space of `target`, through the window's pixels
// when the two lie on different stages.
bool BoundsIn(const libvint::CDisplayObject& object, const libvint::CDisplayObject& target, libvint::SRect& bounds) {
  libvint::IStage* from = object.GetStage();
  libvint::IStage* to = target.GetStage();
  if (from == nullptr || to == nullptr) return false;
  if (from == to) {
    object.GetBounds(&target, bounds);
    return true;
  }
  const libvint::CDisplayObject* fromRoot = StageDispatcher(from);
  const libvint::CDisplayObject* toRoot = StageDispatcher(to);
  const libvint::SRect fromView = from->GetViewportRect();
  const libvint::SRect toView = to->GetViewportRect();
  if (fromRoot == nullptr || toRoot == nullptr || fromRoot->GetWidth() <= 0 || fromRoot->GetHeight() <= 0 ||
      toView.right <= toView.left || toView.bottom <= toView.top) {
    return false;
  }
  libvint::SRect inStage{};
  object.GetBounds(nullptr, inStage);
  const auto mapX = [&](int32_t x) {
    const double pixel = StageToWindow(x, fromView.left, fromView.right - fromView.left, fromRoot->GetWidth());
    return WindowToStage(pixel, toView.left, toView.right - toView.left, toRoot->GetWidth());
  };
  const auto mapY = [&](int32_t y) {
    const double pixel = StageToWindow(y, fromView.top, fromView.bottom - fromView.top, fromRoot->GetHeight());
    return WindowToStage(pixel, toView.top, toView.bottom - toView.top, toRoot->GetHeight());
  };
  const libvint::SPoint topLeft = target.GlobalToLocal(
      {static_cast<int32_t>(std::lround(mapX(inStage.left))), static_cast<int32_t>(std::lround(mapY(inStage.top)))});
  const libvint::SPoint bottomRight = target.GlobalToLocal({static_cast<int32_t>(std::lround(mapX(inStage.right))),
                                                            static_cast<int32_t>(std::lround(mapY(inStage.bottom)))});
  bounds = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  return true;
}

}  // namespace

CTndPokerTableJpPkoPlayerBountyInfoPopup::CTndPokerTableJpPkoPlayerBountyInfoPopup(ITndPokerTable* table)
    : m_table(table), m_formatter(TndGetCurrencyFormatter()) {}

CTndPokerTableJpPkoPlayerBountyInfoPopup::~CTndPokerTableJpPkoPlayerBountyInfoPopup() { ReleaseResizeListener(); }

bool CTndPokerTableJpPkoPlayerBountyInfoPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                      const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || definitions.GetType() != CTndVariant::TYPE_MAP || m_stage != nullptr) return false;
  libvint::IStage* stage = object->GetStage();
  if (stage == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  object->SetVisible(false);
  // Presses on the popup itself keep it open.
  object->SetTouchable(true);
  m_shown = false;
  const CTndVariant* id = TndRecord::MemberPointer(object->GetTag(), "configurationId");
  const CTndVariant* config = id != nullptr && id->GetType() == CTndVariant::TYPE_STRING
                                  ? TndRecord::MemberPointer(definitions, id->GetStringRef().c_str())
                                  : nullptr;
  if (config != nullptr) {
    const CTndVariant* levels = TndRecord::MemberPointer(*config, "colorLevels");
    const CTndVariant* colors = levels ? TndRecord::MemberPointer(*levels, "default") : nullptr;
    if (colors != nullptr && colors->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& color : colors->GetVector())
        m_levelColors.push_back(color ? TndJpPkoColorOf(*color) : 0);
    }
    const CTndVariant* formats = TndRecord::MemberPointer(*config, "prefixFormatLevelTextureId");
    if (const CTndVariant* format = formats ? TndRecord::MemberPointer(*formats, "default") : nullptr) {
      m_levelLabelFormat = format->GetType() == CTndVariant::TYPE_STRING ? format->ToString() : TTndString<char>();
    }
    if (m_levelLabelFormat.empty()) return false;
  }
  m_stage = stage;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableJpPkoPlayerBountyInfoPopup::GetRootObject() {
  return m_layout ? m_layout->root : nullptr;
}

bool CTndPokerTableJpPkoPlayerBountyInfoPopup::ContainsObject(libvint::IDisplayObject* object) {
  return object != nullptr && m_layout != nullptr && m_layout->root.get() == object;
}

void CTndPokerTableJpPkoPlayerBountyInfoPopup::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SBountyInfoPopupLayout>& layout = m_layouts[stage];
  if (!layout) {
    layout = std::make_unique<SBountyInfoPopupLayout>();
    auto find = [&](const char* suffix) { return TndViewFindOnStageShared(stage, m_name + suffix); };
    layout->root = find("");
    layout->background = find("ImageBackground");
    layout->separator = find("ImageSeparator");
    layout->level = std::dynamic_pointer_cast<libvint::CImage>(find("ImageLevel"));
    layout->minimum = std::dynamic_pointer_cast<libvint::CTextField>(find("TextMinBountyValue"));
    layout->average = std::dynamic_pointer_cast<libvint::CTextField>(find("TextAvgBountyValue"));
    layout->maximum = std::dynamic_pointer_cast<libvint::CTextField>(find("TextMaxBountyValue"));
    if (layout->root) layout->root->SetTouchable(true);
  }
  m_layout = layout.get();
}

std::vector<TTndString<char>> CTndPokerTableJpPkoPlayerBountyInfoPopup::LevelLabelIds(
    int32_t level, const TTndString<char>& language) const {
  // The format comes from the definitions: filled by the data formatter,
  // never by printf, and the language joined by concatenation.
  const TTndString<char> plain = TndFormatDataText(m_levelLabelFormat, {level});
  return {plain + "_" + language, plain};
}

void CTndPokerTableJpPkoPlayerBountyInfoPopup::Refresh() {
  if (m_layout == nullptr) return;
  const CTndVariant* bounty = TndRecord::MemberPointer(m_payload, "bountyData");
  const CTndVariant empty{};
  const CTndVariant& data = bounty ? *bounty : empty;
  const int32_t level = TndJpPkoReadInt32(TndRecord::MemberPointer(data, "level"));
  if (level >= 1) {
    if (m_levelColors.size() >= static_cast<size_t>(level)) {
      const uint32_t color = m_levelColors[static_cast<size_t>(level - 1)];
      if (m_layout->background) m_layout->background->SetColor(color);
      if (m_layout->separator) m_layout->separator->SetColor(color);
    }
    if (m_layout->level) {
      std::shared_ptr<libvint::ITexture> texture;
      if (libvint::CAssetsManager* assets = libvint::TndFindAssetsManager()) {
        for (const TTndString<char>& id : LevelLabelIds(level, LanguageCode())) {
          if (assets->GetTexture(texture, id)) break;
        }
      }
      if (texture) m_layout->level->SetTexture(texture);
    }
  }
  const std::pair<const char*, libvint::CTextField*> amounts[] = {
      {"min", m_layout->minimum.get()}, {"avg", m_layout->average.get()}, {"max", m_layout->maximum.get()}};
  for (const auto& [key, field] : amounts) {
    if (field == nullptr) continue;
    const CTndVariant* amount = TndRecord::MemberPointer(data, key);
    field->SetText(amount != nullptr && m_formatter ? m_formatter->FormatAmount(TndJpPkoReadInt64(amount), 1)
                                                    : TTndString<char>());
  }
}

void CTndPokerTableJpPkoPlayerBountyInfoPopup::ClearContent() {
  if (m_layout == nullptr) return;
  if (m_layout->level) m_layout->level->SetTexture(nullptr);
  for (libvint::CTextField* field : {m_layout->minimum.get(), m_layout->average.get(), m_layout->maximum.get()}) {
    if (field != nullptr) field->SetText("");
  }
}

void CTndPokerTableJpPkoPlayerBountyInfoPopup::Place(int32_t orientation) {
  libvint::IStage* gameStage = m_table ? m_table->GetCurrentStage() : nullptr;
  std::shared_ptr<ITndPokerTablePlayerContainer> seat;
  if (gameStage == nullptr || m_layout == nullptr || !m_layout->root) return;
  if (!m_table->GetPlayerContainer(m_playerIndex, seat)) return;
  const auto* tournament = dynamic_cast<const CMttTablePlayerContainer*>(seat.get());
  const std::shared_ptr<libvint::CDisplayObject> badge = tournament ? tournament->GetJpPkoBountyContainer() : nullptr;
  libvint::CLayoutParams* params = m_layout->root->GetLayoutParams();
  if (!badge || params == nullptr) return;
  // The margins place the popup inside its parent: the badge is measured
  // in that parent's space and against its size, which need not be the
  // game stage's (the badge lies on the game stage, the popup on the
  // UI-layout stage, each drawn at its own scale).
  libvint::SRect bounds;
  const libvint::CDisplayObject* parent = m_layout->root->GetParent();
  if (parent == nullptr || !BoundsIn(*badge, *parent, bounds)) return;
  const libvint::SSize size = parent->GetSize();
  const bool landscape = orientation == kLandscape;
  const int32_t unit = landscape ? libvint::kMarginUnitViewportWidth : libvint::kMarginUnitViewportHeight;
  // Margins in "vw" or "vh" come back as fractions of this very length, so
  // the popup lands on the badge whatever the stage's proportions.
  const libvint::SSize viewport = m_layout->root->GetViewportSize();
  const int32_t reference = landscape ? viewport.width : viewport.height;
  if (size.width <= 0 || size.height <= 0 || reference <= 0) return;
  const float length = static_cast<float>(reference);
  params->m_leftMarginUnit = unit;
  params->m_rightMarginUnit = unit;
  int32_t gravity = 0;
  if (tournament->IsOnNormalSide()) {
    gravity = libvint::kGravityLeft;
    params->m_leftMarginValue = static_cast<float>(bounds.left) / length;
    params->m_rightMarginValue = 0.0f;
  } else {
    gravity = libvint::kGravityRight;
    params->m_leftMarginValue = 0.0f;
    params->m_rightMarginValue = static_cast<float>(size.width - bounds.right) / length;
  }
  if (bounds.bottom > size.height / 2) {
    gravity |= libvint::kGravityBottom;
    params->m_bottomMarginUnit = unit;
    params->m_topMarginValue = 0.0f;
    params->m_bottomMarginValue = static_cast<float>(size.height - bounds.bottom) / length;
  } else {
    gravity |= libvint::kGravityTop;
    params->m_topMarginUnit = unit;
    params->m_topMarginValue = static_cast<float>(bounds.top) / length;
    params->m_bottomMarginValue = 0.0f;
  }
  params->m_gravity = gravity;
  params->m_changed = true;
  m_layout->root->RequestLayout();
}

bool CTndPokerTableJpPkoPlayerBountyInfoPopup::ShowForPlayer(const CTndVariant& payload, int32_t orientation) {
  const CTndVariant* index = TndRecord::MemberPointer(payload, "idxPlayer");
  if (index == nullptr) return false;
  m_playerIndex = TndJpPkoReadInt32(index);
  m_payload = payload;
  const CTndStageLock lock(m_stage);
  if (!m_shown) BindLayout(m_stage);
  Refresh();
  Place(orientation);
  if (!m_shown && m_layout != nullptr && m_layout->root) {
    m_shown = true;
    m_layout->root->SetVisible(true);
    if (m_table != nullptr) m_table->GetOneTouchCloseLayer().SetActiveItem(shared_from_this());
    m_layout->root->PostMessage(VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_OPENED, CTndVariant(m_playerIndex));
  }
  if (!m_resizeListener && m_layout != nullptr && m_layout->root) {
    // Raised on the resizing thread: only post, the placing runs on the
    // message thread.
    std::weak_ptr<libvint::CDisplayObject> root = m_layout->root;
    m_resizeListener = libvint::CEventListener::Create("resize", [root](libvint::IEvent*) {
      if (const std::shared_ptr<libvint::CDisplayObject> held = root.lock()) {
        held->PostMessage(VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_REPLACE, CTndVariant());
      }
    });
    m_listenedStage = m_stage;
    if (libvint::CDisplayObject* dispatcher = StageDispatcher(m_stage)) dispatcher->AddEventListener(m_resizeListener);
  }
  return true;
}

void CTndPokerTableJpPkoPlayerBountyInfoPopup::ReleaseResizeListener() {
  if (!m_resizeListener) return;
  // Only a stage that still holds the popup is still alive to forget the listener.
  const bool live = m_layout != nullptr && m_layout->root && m_layout->root->GetStage() == m_listenedStage;
  if (libvint::CDisplayObject* dispatcher = live ? StageDispatcher(m_listenedStage) : nullptr) {
    dispatcher->RemoveEventListener(m_resizeListener);
  }
  m_resizeListener.reset();
  m_listenedStage = nullptr;
}

bool CTndPokerTableJpPkoPlayerBountyInfoPopup::Show(bool show) {
  if (show || show == m_shown || m_stage == nullptr) return false;
  ReleaseResizeListener();
  const CTndStageLock lock(m_stage);
  m_shown = false;
  ClearContent();
  if (m_layout != nullptr && m_layout->root) {
    m_layout->root->SetVisible(false);
    if (m_playerIndex >= 0) {
      m_layout->root->PostMessage(VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_CLOSED, CTndVariant(m_playerIndex));
    }
  }
  m_payload = CTndVariant();
  m_playerIndex = -1;
  return true;
}

int32_t CTndPokerTableJpPkoPlayerBountyInfoPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                            const CTndVariant& data) {
  if (sender == nullptr && id == VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_BOUNTY_INFO) {
    // The table hands the badge's click over without a sender.
    ShowForPlayer(data, TndViewDeviceOrientation());
    return -1;
  }
  if (sender == nullptr && id == kLanguageLoaded && m_shown && m_layout != nullptr) {
    const CTndStageLock lock(m_stage);
    Refresh();
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_REPLACE && sender != nullptr && m_shown && m_layout != nullptr &&
      sender == m_layout->root.get()) {
    const CTndVariant payload = m_payload;
    ShowForPlayer(payload, TndViewDeviceOrientation());
    return 0;
  }
  return -1;
}

void CTndPokerTableJpPkoPlayerBountyInfoPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr || !m_layout->root) return;
  ReleaseResizeListener();
  const CTndStageLock lock(m_stage);
  ClearContent();
  m_layout->root->SetVisible(false);
}

void CTndPokerTableJpPkoPlayerBountyInfoPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage != nullptr) m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  BindLayout(m_stage);
  const CTndVariant payload = m_payload;
  ShowForPlayer(payload, orientation);
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(true);
}

}  // namespace tndpokerlib
