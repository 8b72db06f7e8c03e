#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/poker_mission_record.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class IPromotionProviderItem;
class ITndPokerAppDB;
class ITndPokerDBMissionsTable;

// What the missions view's phase page and its overview share: one layout
// per stage under the owner's container, rows made from an item definition
// whose roles come from index paths in the root's "itemChildrenPatterns",
// the read-more link and the expiry line. The pages derive from their
// owner's interface and from this. Owned by the missions view page;
// message thread, display changes under the stage lock.
class CGenericMissionsPromoViewSubPageBase {
 public:
  struct SRow {
    libvint::CDisplayObject* root = nullptr;
    // One entry per role name given to the constructor; null when missing.
    std::vector<libvint::CDisplayObject*> roles;
  };
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* itemsContainer = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CTextField* expiry = nullptr;
    libvint::CTextField* reward = nullptr;
    std::vector<SRow> rows;
  };

  // `roles` are the keys of "itemChildrenPatterns", in the rows' order.
  CGenericMissionsPromoViewSubPageBase(ITndPokerAppDB* store, std::vector<const char*> roles);
  virtual ~CGenericMissionsPromoViewSubPageBase();

  SLayout* GetLayout() const { return m_layout; }

 protected:
  // Binds the page to the container's stage once; `pageKey` names the
  // configuration's record holding "containerDefPrefix" and "variables".
  bool CreateFrame(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant* definitions,
                   const CTndVariant& configuration, const char* pageKey);
  // The "variables" entry of the definitions, when it is a record.
  virtual void ReadVariables(const CTndVariant&) {}
  virtual void EnsureItems(uint32_t orientation) = 0;
  virtual void FillItems() = 0;
  virtual void Refresh() = 0;

  // Stage locked by the caller.
  void BuildLayout(libvint::IStage* stage, uint32_t orientation);
  // Makes rows from the item definition until the container holds `count`;
  // false when rows were missing and the definition is.
  bool EnsureRows(uint32_t orientation, size_t count);
  void UpdateReadMoreLink();
  void HideRootFrame();
  void SetOrientationFrame(uint32_t orientation, libvint::IStage* stage);
  std::shared_ptr<libvint::CDisplayObject> RootObjectFrame();
  // The mission of the stored id from the missions table; false without.
  bool LoadMission();
  void ReleaseMission() { m_mission.reset(); }
  // The row whose root sent a message; -1 for none.
  int32_t RowOf(const libvint::IDisplayObject* sender) const;
  // The table's change refreshes and a language change refills; true when
  // `id` was one of them (the caller answers -1 either way).
  bool OnSharedMessage(const libvint::IDisplayObject* sender, uint32_t id);
  void SetRootVisible(bool visible);

  // The language text of `prefix` followed by the decimal `number`; empty
  // when the language has no such id.
  TTndString<char> NumberedText(const TTndString<char>& prefix, int64_t number) const;
  // A step's text: the id's text with the step's values 2 onward filled in
  // (only texts fill a placeholder).
  TTndString<char> StepText(const TTndString<char>& prefix, const CTndVariant& step) const;
  TTndString<char> Text(const TTndString<char>& id) const;
  static libvint::CTextField* TextRole(const SRow& row, size_t role);
  static void SetVisible(libvint::CDisplayObject* object, bool visible);
  static void SetColour(libvint::CDisplayObject* object, uint32_t colour);
  static void SetText(libvint::CTextField* text, const TTndString<char>& value);
  static uint32_t DeviceOrientation();

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  uint32_t m_missionId = 0;
  IPromotionProviderItem* m_item = nullptr;
  TndMissionRecordPtr m_mission;
  ITndPokerDBMissionsTable* m_missions = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;

 private:
  ITndPokerAppDB* m_store;
  std::vector<const char*> m_roles;
  TTndString<char> m_pageName;
  TTndString<char> m_rootName;
  TTndString<char> m_prefix;
  const CTndVariant* m_definitions = nullptr;
  // Index 0 portrait, 1 landscape: the role paths of each.
  std::vector<TTndString<char>> m_patterns[2];
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
};

// A step or progress integer: numbers, bools and numeric texts; 0 otherwise.
int64_t TndMissionStepValue(const CTndVariant& list, size_t index);
// The index of the first step whose done flag is 0, passing over steps
// without an id and flag; -1 when none is.
int32_t TndFirstOpenStep(const TndVariantVector& steps);

}  // namespace tndpokerlib
