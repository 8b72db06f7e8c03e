#include "tndpokerlib/popups/compliance/compliance_view_support.h"

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

namespace tndpokerlib {

std::optional<int64_t> TndReadRemoteCount(const CTndVariant* value) {
  if (value == nullptr) return std::nullopt;
  int64_t number = 0;
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    const char* text = value->GetStringRef().c_str();
    if (*text == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') return std::nullopt;
    number = parsed;
  } else if (value->IsNumber()) {
    number = value->ToInt64();
  } else {
    return std::nullopt;
  }
  if (number < 0) return std::nullopt;
  return number;
}

int64_t TndDefinitionInteger(const CTndVariant& value, int64_t fallback) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    const char* text = value.GetStringRef().c_str();
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    return end == text ? fallback : parsed;
  }
  if (value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL) return value.ToInt64();
  return fallback;
}

uint32_t TndDefinitionColor(const CTndVariant& value, uint32_t fallback) {
  if (!value.IsNumber() && value.GetType() != CTndVariant::TYPE_STRING) return fallback;
  try {
    return value.ToUInt32();
  } catch (const std::exception&) {
    return fallback;
  }
}

std::vector<std::pair<int64_t, uint32_t>> TndReadThresholdColors(const CTndVariant& tag, const char* key) {
  std::vector<std::pair<int64_t, uint32_t>> colors;
  const CTndVariant* list = TndRecord::MemberPointer(tag, key);
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return colors;
  for (const TndVariantPtr& entry : list->GetVector()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() < 2) continue;
    colors.emplace_back(TndDefinitionInteger(*entry->GetVector()[0]),
                        TndDefinitionColor(*entry->GetVector()[1], 0xFFCCCCCC));
  }
  return colors;
}

uint32_t TndThresholdColor(const std::vector<std::pair<int64_t, uint32_t>>& colors, int64_t value, uint32_t fallback) {
  for (const auto& [threshold, color] : colors) {
    if (threshold >= value) return color;
  }
  return fallback;
}

bool TndIsStageRoot(const libvint::IDisplayObject* object) {
  libvint::IStage* stage = object != nullptr ? object->GetStage() : nullptr;
  return stage != nullptr && &stage->GetStageObject() == object;
}

libvint::CTextField* TndTextFieldOf(libvint::IDisplayObject* object) {
  auto* display = dynamic_cast<libvint::CDisplayObject*>(object);
  if (display == nullptr) return nullptr;
  return dynamic_cast<libvint::CTextField*>(display);
}

TTndString<char> TndLocalizedText(const char* langId) {
  libvint::CLangLocalizer* localizer = libvint::TndFindLocalizer();
  return localizer != nullptr ? localizer->GetText(langId, false) : TTndString<char>();
}

TTndString<char> TndFillPlaceholders(const TTndString<char>& pattern, const std::vector<TTndString<char>>& values) {
  std::vector<const char*> texts;
  texts.reserve(values.size());
  for (const TTndString<char>& value : values) texts.push_back(value.c_str());
  return TTndString<char>::FormatIndexedTexts(pattern.c_str(), texts);
}

void TndPostThroughStage(libvint::IStage* stage, uint32_t id, const CTndVariant& data) {
  auto* stageObject = stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
  if (stageObject != nullptr) stageObject->PostMessage(id, data);
}

void TndPostToEveryWindow(uint32_t id, const CTndVariant& data) {
  if (libvint::CBoss* boss = libvint::CBoss::GetInstance()) boss->PostMessage(id, data);
}

int64_t TndComplianceServerNow() { return platform::clock::WallUnixSeconds() + TndGetServerClockOffset(); }

uint32_t TndPeriodicRealityCheckMessage() {
  ITndPokerJurisdictionService* service = nullptr;
  TndQueryPokerService(kJurisdictionServiceGuid, &service);
  return service != nullptr ? service->GetPeriodicRealityCheckMessage()
                            : VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC;
}

}  // namespace tndpokerlib

#include "libvint/core/device.h"
#include "libvint/display/display_objects_creator.h"

namespace tndpokerlib {

void TndReplaceRootFromLayoutDefinition(libvint::IStage* stage, const TTndString<char>& name,
                                        const TTndString<char>& prefix, const CTndVariant& definitions) {
  if (stage == nullptr || prefix.empty() || definitions.GetType() != CTndVariant::TYPE_MAP) return;
  auto* root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
  if (root == nullptr || root->GetParent() == nullptr) return;
  const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == 2;
  const CTndVariant* layout = TndRecord::MemberPointer(
      definitions, TTndString<char>::Format("%s%s", prefix.c_str(), landscape ? "Landscape" : "Portrait").c_str());
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  libvint::CDisplayObjectsCreator* creator = boss != nullptr ? boss->GetDisplayObjectsCreator() : nullptr;
  if (layout == nullptr || creator == nullptr) return;
  const std::shared_ptr<libvint::CDisplayObject> tree = creator->CreateFromDefinition(*layout);
  if (tree) root->GetParent()->ReplaceChild(root, tree, true);
}

}  // namespace tndpokerlib
