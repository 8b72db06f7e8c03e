#include "app/lobby/talmir_lobby_new_feature_info_balloon.h"

#include <cstdlib>
#include <utility>

#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/lobby/helpers/lobby_text_format.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using Text = TTndString<char>;

constexpr const char* kDefaultActivationKey = "showLobbyNewFeatureInfoBalloon";
constexpr const char* kDefaultUsedKeyFormat = "offeredNewFeatureViewedByPlayer%d";

using TndRecord::MemberPointer;
using TndRecord::TextMember;
using TndRecord::TextOf;

// Numbers truncated, strings from their leading digits, bools as 0 or 1;
// records, lists and empty values are no integer.
bool IntegerOf(const CTndVariant* value, int32_t& out) {
  if (value == nullptr) return false;
  const int32_t type = value->GetType();
  if (type == CTndVariant::TYPE_EMPTY || type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP)
    return false;
  out = value->ToInt32();
  return true;
}

libvint::SRect BoundsIn(const libvint::CDisplayObject* object, const libvint::IDisplayObject* space) {
  libvint::SRect bounds;
  object->GetBounds(space, bounds);
  return bounds;
}

}  // namespace

STalmirNewFeatureInfoBalloonContext TalmirMakeNewFeatureInfoBalloonContext() {
  STalmirNewFeatureInfoBalloonContext context;
  context.appConfigValue = [](const Text& key, CTndVariant& out) {
    tndpokerlib::ITndCommonDBAppConfigTable* config = tndpokerlib::TndGetAppConfigTable();
    return config != nullptr && config->GetValue(key, out);
  };
  context.userSettings = [] { return tndpokerlib::TndGetUserSettingsTable(); };
  context.serverNow = [] { return platform::clock::WallUnixSeconds() + TndServerClockOffset.load(); };
  context.broadcast = [](uint32_t id, const CTndVariant& data) {
    if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->PostMessage(id, data);
  };
  return context;
}

CTalmirLobbyNewFeatureInfoBalloon::CTalmirLobbyNewFeatureInfoBalloon()
    : CTalmirLobbyNewFeatureInfoBalloon(TalmirMakeNewFeatureInfoBalloonContext()) {}

CTalmirLobbyNewFeatureInfoBalloon::CTalmirLobbyNewFeatureInfoBalloon(STalmirNewFeatureInfoBalloonContext context)
    : m_context(std::move(context)) {}

CTalmirLobbyNewFeatureInfoBalloon::~CTalmirLobbyNewFeatureInfoBalloon() { DetachFromLinkedObject(); }

bool CTalmirLobbyNewFeatureInfoBalloon::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                               const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (object == nullptr || object->GetStage() == nullptr || definitions.GetType() != CTndVariant::TYPE_MAP)
    return false;
  if (object->GetName().empty()) return false;
  const CTndVariant* configId = MemberPointer(object->GetTag(), "configDefId");
  const CTndVariant* config = configId != nullptr ? MemberPointer(definitions, TextOf(configId).c_str()) : nullptr;
  if (config == nullptr || config->GetType() != CTndVariant::TYPE_MAP) return false;
  int32_t featureId = 0;
  if (!IntegerOf(MemberPointer(*config, "currentFeatureId"), featureId) || featureId < 1) return false;
  m_userSettings = m_context.userSettings ? m_context.userSettings() : nullptr;
  if (!m_context.appConfigValue || m_userSettings == nullptr) return false;
  CTndVariant activation;
  if (!m_context.appConfigValue(TextMember(*config, "appConfigGlobalActivationKey", kDefaultActivationKey),
                                activation) ||
      !activation.ToBool()) {
    return false;
  }
  m_name = object->GetName();
  m_featureId = featureId;
  // The formats come from data: only their integer conversions are filled.
  m_usedSettingKey = tndpokerlib::TndFormatDataText(
      TextMember(*config, "settingKeyFormatToSaveUse", kDefaultUsedKeyFormat), {featureId});
  m_textLangId = tndpokerlib::TndFormatDataText(TextMember(*config, "langIdMsgFormat"), {featureId});
  IntegerOf(MemberPointer(*config, "broadcastMsgIdForClick"), m_clickMessage);
  IntegerOf(MemberPointer(*config, "disableShowNotifyMsgId"), m_usedMessage);
  if (const CTndVariant* start = MemberPointer(*config, "startDate")) m_startDate = start->ToUInt64();
  if (const CTndVariant* finish = MemberPointer(*config, "finishDate")) m_finishDate = finish->ToUInt64();
  if (const CTndVariant* filter = MemberPointer(*config, "availabilityFilter")) m_filter.DeepCopyFrom(*filter);
  if (const CTndVariant* container = MemberPointer(*config, "mainContainer"))
    m_containerProperties.DeepCopyFrom(*container);
  if (const CTndVariant* arrow = MemberPointer(*config, "arrowPointer")) m_arrowSettings.DeepCopyFrom(*arrow);
  if (const CTndVariant* linked = MemberPointer(*config, "linkedDisplayObject"))
    m_linkedName = TextMember(*linked, "objectId");
  m_stage = object->GetStage();
  Setup(m_stage);
  return true;
}

const CTndVariant* CTalmirLobbyNewFeatureInfoBalloon::OrientationRecord(const CTndVariant* record) const {
  if (record == nullptr || record->GetType() != CTndVariant::TYPE_MAP) return nullptr;
  const char* platform = libvint::CDevice::GetInstance()->GetDeviceClass() == 1 ? "desktop" : "mobile";
  if (const CTndVariant* perPlatform = MemberPointer(*record, platform)) record = perPlatform;
  const bool portrait = libvint::CDevice::GetInstance()->GetOrientation() == 1;
  return MemberPointer(*record, portrait ? "portrait" : "landscape");
}

bool CTalmirLobbyNewFeatureInfoBalloon::ReadOffset(const CTndVariant& value, bool horizontal,
                                                   libvint::CLayoutParams& offset) {
  int32_t unit = libvint::kMarginUnitPixels;
  int32_t pixels = 0;
  float fraction = 0.0f;
  if (value.IsNumber()) {
    pixels = value.ToInt32();
    fraction = value.ToFloat();
  } else if (value.GetType() == CTndVariant::TYPE_STRING) {
    const Text& text = value.GetStringRef();
    if (text == "match_parent" || text == "wrap_content") return false;
    const bool percent = text.find('%') != Text::npos;
    const bool width = !percent && text.find("vw") != Text::npos;
    const bool height = !percent && !width && text.find("vh") != Text::npos;
    if (percent || width || height) {
      unit = percent ? libvint::kMarginUnitPercentOfParent
             : width ? libvint::kMarginUnitViewportWidth
                     : libvint::kMarginUnitViewportHeight;
      float number = std::strtof(text.c_str(), nullptr);
      if (number < -100.0f) number = -100.0f;
      fraction = number / 100.0f;
    } else {
      pixels = libvint::TndParseDimension(text);
      fraction = static_cast<float>(pixels);
    }
  } else {
    return false;
  }
  if (horizontal) {
    offset.m_leftMarginUnit = unit;
    offset.m_leftMargin = pixels;
    offset.m_leftMarginValue = fraction;
  } else {
    offset.m_topMarginUnit = unit;
    offset.m_topMargin = pixels;
    offset.m_topMarginValue = fraction;
  }
  return true;
}

void CTalmirLobbyNewFeatureInfoBalloon::Setup(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.root = tndpokerlib::TndFindStageChild(stage, m_name, "");
    if (layout.root == nullptr) return false;
    if (const CTndVariant* container = OrientationRecord(&m_containerProperties)) {
      if (const CTndVariant* properties = MemberPointer(*container, "properties"))
        layout.root->LoadDefinition(*properties);
    }
    if (const CTndVariant* arrow = OrientationRecord(&m_arrowSettings)) {
      layout.arrow = dynamic_cast<libvint::CDisplayObject*>(
          libvint::TndGetChildByIndexPath(layout.root, TextMember(*arrow, "childPattern")).get());
      if (layout.arrow != nullptr) {
        if (const CTndVariant* properties = MemberPointer(*arrow, "properties"))
          layout.arrow->LoadDefinition(*properties);
        const CTndVariant* offsets = MemberPointer(*arrow, "offsetToLinkedObject");
        if (offsets != nullptr && offsets->GetType() == CTndVariant::TYPE_VECTOR && offsets->Count() == 2) {
          ReadOffset(*offsets->GetVector()[0], true, layout.offset);
          ReadOffset(*offsets->GetVector()[1], false, layout.offset);
        }
      }
    }
    if (!m_linkedName.empty()) layout.linked = tndpokerlib::TndFindStageChild(stage, m_linkedName, "");
    layout.text = dynamic_cast<libvint::CTextField*>(stage->FindObjectByNameUnder(m_name + "TextInfo", layout.root));
    if (layout.text != nullptr && layout.text->GetLangIdText().empty() && !m_textLangId.empty()) {
      layout.text->SetLangIdText(m_textLangId);
    }
    return true;
  });
}

void CTalmirLobbyNewFeatureInfoBalloon::AttachToLinkedObject() {
  SLayout* layout = Current();
  if (layout == nullptr || layout->arrow == nullptr || layout->linked == nullptr || m_layoutListener) return;
  auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
  if (stageObject == nullptr) return;
  layout->root->SetAlpha(0.0f);
  const std::weak_ptr<CTalmirLobbyNewFeatureInfoBalloon> self = weak_from_this();
  m_layoutListener = libvint::CEventListener::Create("stagelayoutrecalculated", [self](libvint::IEvent*) {
    if (const auto balloon = self.lock()) balloon->OnLayoutPass();
  });
  stageObject->AddEventListener(m_layoutListener);
}

void CTalmirLobbyNewFeatureInfoBalloon::DetachFromLinkedObject() {
  if (!m_layoutListener) return;
  if (m_stage != nullptr) {
    if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
      stageObject->RemoveEventListener(m_layoutListener);
    }
  }
  m_layoutListener.reset();
}

libvint::SPoint CTalmirLobbyNewFeatureInfoBalloon::Place(const SPlacementInput& input,
                                                         const libvint::CLayoutParams& offset) {
  const libvint::SRect& l = input.linked;
  const libvint::SRect& a = input.arrow;
  const int32_t width = input.root.right - input.root.left;
  const int32_t height = input.root.bottom - input.root.top;
  auto pixelsOf = [&](int32_t unit, int32_t pixels, float value) {
    if (unit == libvint::kMarginUnitViewportWidth) return static_cast<int32_t>(input.viewportWidth * value);
    if (unit == libvint::kMarginUnitViewportHeight) return static_cast<int32_t>(input.viewportHeight * value);
    return unit == libvint::kMarginUnitPixels ? pixels : 0;
  };
  libvint::SPoint at;
  if (a.left == 0 || a.right >= width) {
    at.x = a.left >= (width >> 1) ? l.left - width : l.right;
    at.y = l.top + ((l.bottom - l.top) >> 1) - ((a.bottom - a.top) >> 1) - a.top;
  } else {
    at.x = l.left + ((l.right - l.left) >> 1) - ((a.right - a.left) >> 1) - a.left;
    at.y = a.top >= (height >> 1) ? l.top - height : l.bottom;
  }
  at.x += pixelsOf(offset.m_leftMarginUnit, offset.m_leftMargin, offset.m_leftMarginValue);
  at.y += pixelsOf(offset.m_topMarginUnit, offset.m_topMargin, offset.m_topMarginValue);
  return at;
}

void CTalmirLobbyNewFeatureInfoBalloon::OnLayoutPass() {
  SLayout* layout = Current();
  if (m_stage == nullptr || layout == nullptr || layout->root == nullptr || layout->arrow == nullptr ||
      layout->linked == nullptr) {
    return;
  }
  const tndpokerlib::CTndStageLock lock(m_stage);
  SPlacementInput input;
  input.linked = BoundsIn(layout->linked, nullptr);
  input.arrow = BoundsIn(layout->arrow, layout->root);
  input.root = BoundsIn(layout->root, nullptr);
  libvint::SSize viewport = m_stage->GetStageObjectSize();
  if (m_stage->GetScaleFactor() > 0.0f) viewport = m_stage->GetStageSize();
  input.viewportWidth = viewport.width;
  input.viewportHeight = viewport.height;
  layout->root->SetPositionPoint(Place(input, layout->offset));
  layout->root->SetAlpha(1.0f);
}

void CTalmirLobbyNewFeatureInfoBalloon::Post(uint32_t id, const CTndVariant& data) {
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
    stageObject->PostMessage(id, data);
  }
}

bool CTalmirLobbyNewFeatureInfoBalloon::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    const int64_t now = m_context.serverNow ? m_context.serverNow() : platform::clock::WallUnixSeconds();
    const uint64_t today = now < 0 ? 0 : static_cast<uint64_t>(now);
    if (m_startDate != 0 && m_startDate > today) return false;
    if (m_finishDate != 0 && m_finishDate < today) return false;
    CTndVariant* used = nullptr;
    if (m_userSettings != nullptr && m_userSettings->GetValuePtr(m_usedSettingKey.c_str(), &used) && used != nullptr &&
        used->ToBool()) {
      return false;
    }
    if (m_filter.GetType() != CTndVariant::TYPE_EMPTY && !tndpokerlib::TndEvaluateLobbyFilters(m_filter, true)) {
      return false;
    }
    Setup(m_stage);
    AttachToLinkedObject();
    if (SLayout* layout = Current(); layout != nullptr && layout->root != nullptr) layout->root->SetVisible(true);
    m_shown = true;
    CTndVariant feature;
    feature.SetInt32(m_featureId);
    Post(GM_TNDPOKER_NEW_FEATURE_BALLOON_SHOWN, feature);
    return true;
  }
  DetachFromLinkedObject();
  if (SLayout* layout = Current(); layout != nullptr && layout->root != nullptr) layout->root->SetVisible(false);
  m_shown = false;
  Post(GM_TNDPOKER_NEW_FEATURE_BALLOON_HIDDEN, CTndVariant());
  return true;
}

void CTalmirLobbyNewFeatureInfoBalloon::SetOrientation(int32_t, int32_t) {
  SLayout* layout = Current();
  if (!m_shown || layout == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  DetachFromLinkedObject();
  if (layout->root != nullptr) layout->root->SetVisible(false);
}

void CTalmirLobbyNewFeatureInfoBalloon::Resize(int32_t, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  if (!m_shown) return;
  const tndpokerlib::CTndStageLock lock(stage);
  Setup(stage);
  AttachToLinkedObject();
  if (SLayout* layout = Current(); layout != nullptr && layout->root != nullptr) layout->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbyNewFeatureInfoBalloon::GetRootObject() {
  SLayout* layout = Current();
  return layout != nullptr && layout->root != nullptr ? layout->root->GetSharedPtr() : nullptr;
}

int32_t CTalmirLobbyNewFeatureInfoBalloon::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SLayout* layout = Current();
  if (m_shown && layout != nullptr && layout->root != nullptr && sender == layout->root && id == 514) {
    if (m_clickMessage > 0) {
      if (m_context.broadcast) m_context.broadcast(static_cast<uint32_t>(m_clickMessage), CTndVariant());
      Show(false);
    }
    return 0;
  }
  if (m_usedMessage > 0 && id == static_cast<uint32_t>(m_usedMessage) && !m_usedSettingKey.empty() &&
      m_userSettings != nullptr) {
    m_userSettings->SetValue(m_usedSettingKey.c_str(), CTndVariant(true));
    if (m_shown) Show(false);
  }
  return -1;
}
