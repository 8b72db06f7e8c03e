#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_support.h"

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kLandscape = 2;

}  // namespace

bool TndPrizeDropWidgetCreate(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions,
                              const TTndString<char>& definitionName, TTndString<char>& containerName,
                              libvint::IStage*& stage) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(container.get());
  if (object == nullptr || definitionName.empty() || !TndRecord::IsMap(definitions)) return false;
  if (object->GetStage() == nullptr || object->GetName().empty()) return false;
  containerName = object->GetName();
  stage = object->GetStage();
  return true;
}

std::shared_ptr<libvint::CDisplayObject> TndBuildPrizeDropWidgetRoot(libvint::IStage* stage,
                                                                     const TTndString<char>& containerName,
                                                                     const CTndVariant& definitions,
                                                                     const TTndString<char>& definitionName,
                                                                     int32_t orientation) {
  if (stage == nullptr) return nullptr;
  const TTndString<char> key = definitionName + (orientation == kLandscape ? "Landscape" : "Portrait");
  const CTndVariant* definition = TndRecord::MemberPointer(definitions, key.c_str());
  if (definition == nullptr || !TndRecord::IsMap(*definition) || definition->Count() == 0) return nullptr;
  auto* container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(containerName));
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (container == nullptr || creator == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition);
  if (!root) return nullptr;
  root->SetVisible(false);
  container->AddChild(root, true);
  return root;
}

const CTndVariant* TndPrizeDropThemeProperty(const char* key) {
  ITndAppGlobalThemeService* theme = TndLobbyThemeService();
  CTndVariant* value = nullptr;
  if (theme == nullptr || !theme->GetThemeProperty(key, &value)) return nullptr;
  return value;
}

const CTndVariant* TndPrizeDropConfiguration(const CTndVariant& definitions, const char* key) {
  return TndRecord::MemberPointerAt(definitions, {"prizeDropPromoConfiguration", key});
}

}  // namespace tndpokerlib
