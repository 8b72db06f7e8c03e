#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/record_members.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/promotions/views/banner_page_root.h"
#include "tndpokerlib/promotions/views/ipoker_lobby_promo_banner_page.h"

namespace tndpokerlib {

// What every banner page of the carousel keeps alike: its creation and show
// data, its parent, the layout prefix ("pageContainerDefPrefix") and one
// record of objects per stage, built from the orientation's layout the first
// time the stage is seen. `TStageObjects` is the page's record; it holds the
// page's root as `root`. A page reads the rest of its creation data in
// ReadCreationData and finds its parts in FindStageObjects; the rest (Show,
// Resize, OnMessage) stays its own. Owned by the carousel; on its window
// message thread.
template <typename TStageObjects>
class TTndBannerPageBase : public ITndPokerLobbyPromoBannerPage {
 public:
  libvint::IDisplayObject* GetPageObject() override { return m_current != nullptr ? m_current->root.get() : nullptr; }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override {
    return m_current != nullptr ? m_current->root : nullptr;
  }
  void SetPageData(const CTndVariant& creationData) override { m_creationData = creationData; }
  // Takes effect at the next Show(true).
  void SetPageShowData(const CTndVariant& bannerData) override { m_pageData = bannerData; }
  void SetParentObject(libvint::IDisplayObject* parent) override { m_parent = parent; }
  bool IsShown() override { return m_shown; }

  // Fails without a parent with a stage, definitions or a layout prefix, when
  // the page's ReadCreationData fails, or when created already.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override {
    if (!parent || parent->GetStage() == nullptr || m_stage != nullptr) return false;
    if (definitions.GetType() != CTndVariant::TYPE_MAP) return false;
    SetParentObject(parent.get());
    const CTndVariant* prefix = TndRecord::MemberPointer(m_creationData, "pageContainerDefPrefix");
    m_prefix = prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef()
                                                                                  : TTndString<char>();
    if (m_prefix.empty() || !ReadCreationData(definitions)) return false;
    m_definitions = definitions;
    m_stage = parent->GetStage();
    return true;
  }

  // Makes the stage's record current: the one built before, else a new one
  // under the parent; none when the orientation has no layout.
  void BindStageObjects(libvint::IStage* stage, int32_t orientation) {
    if (stage == nullptr) return;
    const auto known = m_stageObjects.find(stage);
    if (known != m_stageObjects.end()) {
      m_current = &known->second;
      return;
    }
    m_current = nullptr;
    std::shared_ptr<libvint::CDisplayObject> root =
        TndCreateBannerPageRoot(m_definitions, m_prefix, orientation, m_parent);
    if (!root) return;
    if (m_pageName.empty()) m_pageName = root->GetName();
    TStageObjects& objects = m_stageObjects[stage];
    objects.root = root;
    m_current = &objects;
    FindStageObjects(stage, objects);
  }

 protected:
  // The page's own creation data, read before the page counts as created;
  // `definitions` is the owner's record. False refuses the creation.
  virtual bool ReadCreationData(const CTndVariant& definitions) = 0;
  // Fills a new record, current already, whose root is in place.
  virtual void FindStageObjects(libvint::IStage* stage, TStageObjects& objects) = 0;
  // The part named the page's name + `suffix` under the record's root, as a `TPart`; null when absent.
  template <typename TPart = libvint::CDisplayObject>
  TPart* FindPart(libvint::IStage* stage, const TStageObjects& objects, const TTndString<char>& suffix) const {
    return dynamic_cast<TPart*>(stage->FindObjectByNameUnder(m_pageName + suffix, objects.root.get()));
  }

  libvint::IDisplayObject* m_parent = nullptr;
  TTndString<char> m_pageName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_definitions;
  CTndVariant m_pageData;
  CTndVariant m_creationData;
  TTndString<char> m_prefix;
  std::map<libvint::IStage*, TStageObjects> m_stageObjects;
  TStageObjects* m_current = nullptr;
};

}  // namespace tndpokerlib
