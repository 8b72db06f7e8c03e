#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"
#include "foundation/string.h"

class CGameLabMedianGraphCtrl;

namespace libvint {
class CTextField;
}

// The jackpot format's game-lab page: tournaments played and winnings, the
// prize multipliers drawn with their game counts (ascending), the latest
// games' multipliers in won and lost columns, and the running lottery result
// against the expected one on a median graph, locked until results exist.
// Threads as the section page base.
class CGameLabSectionTridoraPage : public CGameLabAchievementsPageBase {
 public:
  static constexpr int64_t kTournamentsRequired = 100;

  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  // Without a data record nothing changes.
  void RefreshValues() override;
  void OnLanguageChanged() override;
  void UpdateGraphUnlockText(int64_t required, int64_t played);

  // "%dx" for whole multiples of 100 hundredths, else "%.1fx" with the
  // hundredths dropped; a lost (negative) multiplier by its magnitude.
  static TTndString<char> MultiplierText(int64_t hundredths);
  // A template path with its one "%d" replaced by the index; empty for a
  // template with any other conversion.
  static TTndString<char> TemplatePath(const TTndString<char>& pattern, int32_t index);

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant&) override {}
  void FillValues(int32_t) override {}
  libvint::CDisplayObject* LockablePart() const override;

 private:
  struct SCells {
    std::vector<libvint::CDisplayObject*> containers;
    std::vector<libvint::CTextField*> texts;
  };
  struct SRecord {
    libvint::CDisplayObject* lockable = nullptr;
    libvint::CTextField* tournaments = nullptr;
    libvint::CTextField* winnings = nullptr;
    libvint::CDisplayObject* graphLocked = nullptr;
    libvint::CTextField* unlockText = nullptr;
    libvint::CDisplayObject* graphUnlocked = nullptr;
    CGameLabMedianGraphCtrl* graph = nullptr;
    libvint::CTextField* graphInfo = nullptr;
    std::vector<libvint::CDisplayObject*> playedRows;
    std::vector<libvint::CTextField*> playedMultipliers;
    std::vector<libvint::CTextField*> playedGames;
    SCells won;
    SCells lost;
  };

  void BindPlayedRows(SRecord& record, libvint::CDisplayObject& root, const CTndVariant& patterns) const;
  static SCells BindCells(libvint::CDisplayObject& root, const CTndVariant& patterns, const char* containerKey,
                          const char* textKey);
  void FillPlayed(const SRecord& record, const CTndVariant& data) const;
  static void FillLatest(const SCells& cells, const CTndVariant& games, bool won);
  void FillGraph(const SRecord& record, const CTndVariant& data);
  TTndString<char> Localized(const char* id) const;

  SRecord m_records[2];
  int64_t m_tournamentsPlayed = 0;
};
