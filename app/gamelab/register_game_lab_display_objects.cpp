#include "app/gamelab/register_game_lab_display_objects.h"

#include <map>
#include <mutex>

#include "app/gamelab/game_lab_achievements_level1_page.h"
#include "app/gamelab/game_lab_achievements_level2_page.h"
#include "app/gamelab/game_lab_achievements_level3_page.h"
#include "app/gamelab/game_lab_achievements_level4_page.h"
#include "app/gamelab/game_lab_achievements_level5_page.h"
#include "app/gamelab/game_lab_achievements_level6_page.h"
#include "app/gamelab/game_lab_achievements_level7_page.h"
#include "app/gamelab/game_lab_hof_level1_page.h"
#include "app/gamelab/game_lab_hof_level2_page.h"
#include "app/gamelab/game_lab_hof_level3_page.h"
#include "app/gamelab/game_lab_hof_level4_page.h"
#include "app/gamelab/game_lab_hof_level5_page.h"
#include "app/gamelab/game_lab_hof_level6_page.h"
#include "app/gamelab/game_lab_hof_level7_page.h"
#include "app/gamelab/game_lab_lumora20_level1_page.h"
#include "app/gamelab/game_lab_lumora20_level2_page.h"
#include "app/gamelab/game_lab_median_graph_ctrl.h"
#include "app/gamelab/game_lab_school_section_texas_level2_page.h"
#include "app/gamelab/game_lab_school_section_texas_level4_page.h"
#include "app/gamelab/game_lab_section_page_base.h"
#include "app/gamelab/game_lab_section_mtt_page.h"
#include "app/gamelab/game_lab_section_tridora_page.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

constexpr int32_t kAchievementsSection = 2;
constexpr int32_t kJackpotFormatSection = 4;
constexpr int32_t kFastFormatSection = 6;
constexpr int32_t kHallOfFameSection = 3;
constexpr int32_t kSchoolSection = 1;

struct SFactories {
  std::mutex mutex;
  std::map<int32_t, TGameLabSectionPageFactory> byType;
};

SFactories& Factories() {
  static SFactories factories;
  return factories;
}

std::unique_ptr<CGameLabSectionPageBase> MakeAchievementsPage(int32_t, int32_t pageIndex,
                                                              const SGameLabPageServices& services) {
  switch (pageIndex) {
    case 0:
      return std::make_unique<CGameLabAchievementsLevel1Page>(services);
    case 1:
      return std::make_unique<CGameLabAchievementsLevel2Page>(services);
    case 2:
      return std::make_unique<CGameLabAchievementsLevel3Page>(services);
    case 3:
      return std::make_unique<CGameLabAchievementsLevel4Page>(services);
    case 4:
      return std::make_unique<CGameLabAchievementsLevel5Page>(services);
    case 5:
      return std::make_unique<CGameLabAchievementsLevel6Page>(services);
    case 6:
      return std::make_unique<CGameLabAchievementsLevel7Page>(services);
    default:
      return std::make_unique<CGameLabSectionPageBase>(services);
  }
}

std::unique_ptr<CGameLabSectionPageBase> MakeFastFormatPage(int32_t, int32_t pageIndex,
                                                            const SGameLabPageServices& services) {
  if (pageIndex == 0) {
    tndpokerlib::ITndPokerTextureServices* textures = nullptr;
    tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerTextureServicesGuid, &textures);
    return std::make_unique<CGameLabLumora20Level1Page>(services, textures);
  }
  if (pageIndex == 1) return std::make_unique<CGameLabLumora20Level2Page>(services);
  return std::make_unique<CGameLabSectionPageBase>(services);
}

std::unique_ptr<CGameLabSectionPageBase> MakeJackpotFormatPage(int32_t, int32_t pageIndex,
                                                               const SGameLabPageServices& services) {
  if (pageIndex == 0) return std::make_unique<CGameLabSectionTridoraPage>(services);
  return std::make_unique<CGameLabSectionPageBase>(services);
}

tndpokerlib::ITndPokerTextureServices* ContainerTextures() {
  tndpokerlib::ITndPokerTextureServices* textures = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerTextureServicesGuid, &textures);
  return textures;
}

// The hall of fame's level pages at positions 0 to 6; the card pages with the container's texture services.
std::unique_ptr<CGameLabSectionPageBase> MakeHallOfFamePage(int32_t, int32_t pageIndex,
                                                            const SGameLabPageServices& services) {
  switch (pageIndex) {
    case 0:
      return std::make_unique<CGameLabHoFLevel1Page>(services);
    case 1:
      return std::make_unique<CGameLabHoFLevel2Page>(services);
    case 2:
      return std::make_unique<CGameLabHoFLevel3Page>(services);
    case 3:
      return std::make_unique<CGameLabHoFLevel4Page>(services, ContainerTextures());
    case 4:
      return std::make_unique<CGameLabHoFLevel5Page>(services, ContainerTextures());
    case 5:
      return std::make_unique<CGameLabHoFLevel6Page>(services);
    case 6:
      return std::make_unique<CGameLabHoFLevel7Page>(services);
    default:
      return std::make_unique<CGameLabSectionPageBase>(services);
  }
}

// The school: the cash sub-section's pages 1 and 3 are its level-2 and
// level-4 pages, every other page the plain two-part page.
std::unique_ptr<CGameLabSectionPageBase> MakeSchoolPage(int32_t subType, int32_t pageIndex,
                                                        const SGameLabPageServices& services) {
  if (subType == 0 && pageIndex == 1) return std::make_unique<CGameLabSchoolSectionTexasLevel2Page>(services);
  if (subType == 0 && pageIndex == 3) return std::make_unique<CGameLabSchoolSectionTexasLevel4Page>(services);
  return std::make_unique<CGameLabSchoolSectionPageBase>(services);
}

}  // namespace

void TndRegisterGameLabSectionPageFactory(int32_t sectionType, TGameLabSectionPageFactory factory) {
  SFactories& factories = Factories();
  std::lock_guard<std::mutex> lock(factories.mutex);
  factories.byType[sectionType] = std::move(factory);
}

std::unique_ptr<CGameLabSectionPageBase> TndCreateGameLabSectionPage(int32_t sectionType, int32_t subType,
                                                                     int32_t pageIndex,
                                                                     const SGameLabPageServices& services) {
  TGameLabSectionPageFactory factory;
  {
    SFactories& factories = Factories();
    std::lock_guard<std::mutex> lock(factories.mutex);
    const auto found = factories.byType.find(sectionType);
    if (found == factories.byType.end()) return nullptr;
    factory = found->second;
  }
  return factory ? factory(subType, pageIndex, services) : nullptr;
}

void RegisterGameLabDisplayObjects(libvint::CDisplayObjectsCreator& creator) {
  creator.RegisterCreator("mediangraph", &CGameLabMedianGraphCtrl::Create);
  TndRegisterGameLabSectionPageFactory(kAchievementsSection, MakeAchievementsPage);
  TndRegisterGameLabSectionPageFactory(kFastFormatSection, MakeFastFormatPage);
  TndRegisterGameLabSectionPageFactory(kJackpotFormatSection, MakeJackpotFormatPage);
  TndRegisterGameLabSectionPageFactory(kHallOfFameSection, MakeHallOfFamePage);
  TndRegisterGameLabSectionPageFactory(kSchoolSection, MakeSchoolPage);
  // The tournaments section has one page class for every page.
  TndRegisterGameLabSectionPageFactory(5, [](int32_t, int32_t, const SGameLabPageServices& services) {
    return std::unique_ptr<CGameLabSectionPageBase>(std::make_unique<CGameLabSectionMttPage>(services));
  });
}
