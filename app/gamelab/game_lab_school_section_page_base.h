#pragma once

#include <cstdint>
#include <memory>

#include "app/gamelab/game_lab_achievements_page_base.h"
#include "app/gamelab/game_lab_school_data.h"
#include "app/gamelab/game_lab_suggestion_widget.h"
#include "foundation/string.h"

namespace libvint {
class CImage;
class CQuadMultiColor;
class CTextField;
}  // namespace libvint

// A game-lab school page: two parts side by side, each with its title and
// units image, the player's value on a bar of coloured ranges between the
// scale's minimum and maximum, indicators of the value and of last month's,
// last month's value, and a suggestion balloon in the colour and text of the
// range the value falls in; a locked part shows how many are still needed
// instead. The ranges and texts come from the page configuration, copied at
// create; the values from the game-lab table ([current], [last month],
// [lock] pairs). The level-2 and level-4 pages add their own objects through
// BindExtraObjects, ReadExtraData and FillExtraValues. Threads as the
// section page base.
class CGameLabSchoolSectionPageBase : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;
  ~CGameLabSchoolSectionPageBase() override;

  // Hides the balloons, which the next refresh shows again.
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  // The base's, then the balloons under the orientation's containers.
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  const SGameLabSchoolValues& GetValues() const { return m_values; }
  CGameLabSuggestionWidget* GetSuggestionWidget(size_t part) const { return m_widgets[part].get(); }

 protected:
  struct SPartObjects {
    libvint::CDisplayObject* generic = nullptr;
    libvint::CDisplayObject* locked = nullptr;
    libvint::CDisplayObject* unlocked = nullptr;
    libvint::CTextField* value = nullptr;
    libvint::CTextField* lastMonth = nullptr;
    libvint::CTextField* unlockInfo = nullptr;
    libvint::CTextField* barMin = nullptr;
    libvint::CTextField* barMax = nullptr;
    libvint::CDisplayObject* currentIndicator = nullptr;
    libvint::CDisplayObject* lastMonthIndicator = nullptr;
    libvint::CDisplayObject* suggestionContainer = nullptr;
    libvint::CImage* units = nullptr;
    libvint::CTextField* title = nullptr;
    libvint::CQuadMultiColor* bar = nullptr;
  };

  bool ReadConfiguration(const CTndVariant& configuration) override;
  void UpdateTexts() override;
  void OnLanguageChanged() override;
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;
  libvint::CDisplayObject* LockablePart() const override;
  bool RefreshesOnUnlock() const override { return true; }

  virtual void BindExtraObjects(int32_t, libvint::CDisplayObject&, const CTndVariant&) {}
  virtual void ReadExtraData(const CTndVariant&) {}
  virtual void FillExtraValues(int32_t) {}

  SGameLabSchoolValues& Values() { return m_values; }

 private:
  struct SSet {
    libvint::CDisplayObject* content = nullptr;
    SPartObjects parts[2];
  };

  void CreateWidget(size_t part, libvint::CDisplayObject& container);
  void FillPart(size_t part, const SPartObjects& objects);
  void FillUnlockedPart(size_t part, const SPartObjects& objects);

  SSet m_sets[2];
  std::unique_ptr<CGameLabSuggestionWidget> m_widgets[2];
  CTndVariant m_ranges[2];
  TTndString<char> m_widgetDefinition;
  TTndString<char> m_unitsTextureIds[2];
  TTndString<char> m_titleLangIds[2];
  TTndString<char> m_lockedInfoIds[2] = {"gameLab.schoolPage.texas.genericUnlockInfo",
                                         "gameLab.schoolPage.texas.genericUnlockInfo"};
  SGameLabSchoolValues m_values;
};
