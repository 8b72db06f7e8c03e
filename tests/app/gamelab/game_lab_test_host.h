#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "app/gamelab/game_lab_accordion_pages_adapter.h"
#include "app/gamelab/game_lab_section_page_base.h"
#include "app/gamelab/game_lab_section_widget_ctrl.h"
#include "app/gamelab/igame_lab_section_pages_owner.h"
#include "app/gamelab/igame_lab_sub_sections_owner.h"
#include "app/gamelab/register_game_lab_display_objects.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"

namespace gamelabtest {

// What the game-lab view does for its pages and tiles, as test support until
// the view exists: the page factory by (section type, sub-type, page index)
// with the creation data completed from the view's configuration, Create
// under the stage lock with the accordion's parent, the open section and
// sub-section, messages offered to every made page until one answers 0, the
// accordion's adapter set empty and again around a section change, and the
// tiles made on "<root>SectionWidget<n>" and given the configured sections.
// Used on the test's thread, which stands for the window's threads.
class CGameLabTestHost : public IGameLabSectionPagesOwner, public IGameLabSubSectionsOwner {
 public:
  CGameLabTestHost(const CTndVariant& definitions, libvint::IStage* stage, const SGameLabPageServices& services,
                   const char* configurationKey = "gameLabViewConfiguration")
      : m_definitions(definitions), m_stage(stage), m_services(services) {
    if (const CTndVariant* configuration = TndRecord::MemberPointer(definitions, configurationKey))
      m_configuration.DeepCopyFrom(*configuration);
  }

  // The accordion lets the pages go first: its adapter points into the host.
  ~CGameLabTestHost() override {
    if (m_accordion == nullptr) return;
    tndpokerlib::CTndStageLock lock(m_stage);
    m_accordion->SetAdapter(nullptr);
  }
  CGameLabTestHost(const CGameLabTestHost&) = delete;
  CGameLabTestHost& operator=(const CGameLabTestHost&) = delete;

  void SetAccordion(tndpokerlib::CGameLabSectionPagesAccordion* accordion) { m_accordion = accordion; }
  const std::shared_ptr<CGameLabAccordionPagesAdapter>& Adapter() const { return m_adapter; }
  CTndVariant& Configuration() { return m_configuration; }

  // Opens the section of the type on its sub-section at `subSection`, its
  // page `page` current, as the view does.
  void OpenSection(int32_t type, int32_t subSection = 0, int32_t page = 0) {
    tndpokerlib::CTndStageLock lock(m_stage);
    if (m_accordion != nullptr) m_accordion->SetAdapter(nullptr);
    m_openType = type;
    m_openSubSection = subSection;
    if (m_accordion == nullptr) return;
    m_accordion->SetAdapter(m_adapter);
    m_accordion->SetCurrentPage(page);
  }

  int32_t GetOpenSectionType() override { return m_openType; }
  int32_t GetOpenSubSectionIndex() override { return m_openSubSection; }
  int32_t GetOpenSectionPageCount() override {
    return static_cast<int32_t>(TndRecord::ListMember(PageHolder(m_openType, m_openSubSection), "pages").size());
  }

  CGameLabSectionPageBase* GetSectionPage(int32_t type, int32_t subSection, int32_t index) override {
    const auto key = std::make_tuple(type, subSection, index);
    const auto found = m_pages.find(key);
    if (found != m_pages.end()) return found->second.get();
    tndpokerlib::CTndStageLock lock(m_stage);
    std::unique_ptr<CGameLabSectionPageBase> page = MakePage(type, subSection, index);
    CGameLabSectionPageBase* made = page.get();
    m_pages[key] = std::move(page);
    return made;
  }

  int32_t GetSubSectionsCount() override {
    return static_cast<int32_t>(TndRecord::ListMember(Section(m_openType), "subSections").size());
  }
  const CTndVariant& GetOpenSectionRecord() override { return Section(m_openType); }
  int32_t GetCurrentSubSectionType() override { return SubType(m_openType, m_openSubSection); }
  TTndString<char> GetSubSectionNameLangId(int32_t position) override {
    const CTndVariant& subSections = TndRecord::Member(Section(m_openType), "subSections");
    if (m_openType < 0 || subSections.Count() < 2) return TTndString<char>();
    return TndRecord::TextMember(TndRecord::Element(subSections, static_cast<size_t>(position)), "nameLangId");
  }

  // The page made for (type, sub-section, index) by the factory and created,
  // or null when either failed.
  std::unique_ptr<CGameLabSectionPageBase> MakePage(int32_t type, int32_t subSection, int32_t index) {
    const CTndVariant& holder = PageHolder(type, subSection);
    const CTndVariant& record = TndRecord::Element(TndRecord::Member(holder, "pages"), static_cast<size_t>(index));
    if (record.GetType() != CTndVariant::TYPE_MAP) return nullptr;
    const int32_t subType = SubType(type, subSection);
    std::unique_ptr<CGameLabSectionPageBase> page = TndCreateGameLabSectionPage(type, subType, index, m_services);
    if (!page) return nullptr;
    page->SetCreationData(CreationData(type, subType, record));
    if (!page->Create(Parent(), m_definitions)) return nullptr;
    return page;
  }

  // The page's record completed as the view completes it.
  CTndVariant CreationData(int32_t type, int32_t subType, const CTndVariant& record) const {
    CTndVariant data;
    data.DeepCopyFrom(record);
    const CTndVariant& section = Section(type);
    if (TndRecord::MemberPointer(data, "sectionNameLangId") == nullptr) {
      TTndString<char> name = TndRecord::TextMember(section, "sectionNamePageLangId");
      if (name.empty()) name = TndRecord::TextMember(section, "sectionNameLangId");
      data.SetKey("sectionNameLangId", name.c_str());
    }
    for (const char* key : {"prefixPageBaseDefId", "prefixPageBookmarkDefId"}) {
      if (TndRecord::MemberPointer(data, key) == nullptr)
        data.SetKey(key, TndRecord::TextMember(m_configuration, key).c_str());
    }
    data.SetKey("sectionType", type);
    data.SetKey("sectionSubType", subType);
    return data;
  }

  // Offers the message to every page made, until one answers 0.
  int32_t Forward(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data = CTndVariant()) {
    tndpokerlib::CTndStageLock lock(m_stage);
    for (auto& [key, page] : m_pages) {
      if (page && page->OnMessage(sender, id, data) == 0) return 0;
    }
    for (const std::unique_ptr<CGameLabSectionWidgetCtrl>& tile : m_tiles) {
      if (tile->OnMessage(sender, id, data) == 0) return 0;
    }
    return -1;
  }

  // The tiles on "<rootName>SectionWidget<n>", made, given the configured
  // sections in order and shown; the tiles left over are hidden and reset.
  std::vector<CGameLabSectionWidgetCtrl*> MakeTiles(const char* rootName) {
    CTndVariant creation;
    creation.SetKey("sectionItemCreateParams", TndRecord::Member(m_configuration, "sectionItemCreateParams"));
    for (int32_t n = 0;; ++n) {
      const std::shared_ptr<libvint::IDisplayObject> object =
          m_stage->FindObjectByNameShared(TTndString<char>::Format("%sSectionWidget%d", rootName, n));
      if (!object) break;
      auto tile = std::make_unique<CGameLabSectionWidgetCtrl>(m_services);
      tile->SetCreationData(creation);
      if (tile->Create(object, m_definitions)) m_tiles.push_back(std::move(tile));
    }
    const TndVariantVector& sections = TndRecord::ListMember(m_configuration, "sections");
    std::vector<CGameLabSectionWidgetCtrl*> tiles;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
      CGameLabSectionWidgetCtrl& tile = *m_tiles[i];
      tiles.push_back(&tile);
      if (i < sections.size() && sections[i]) {
        tile.SetShowData(*sections[i]);
        tile.Show(true);
      } else {
        tile.Show(false);
        tile.Reset();
      }
    }
    return tiles;
  }

 private:
  const CTndVariant& Section(int32_t type) const {
    for (const TndVariantPtr& section : TndRecord::ListMember(m_configuration, "sections")) {
      if (section && TndRecord::Member(*section, "type").ToInt32() == type) return *section;
    }
    static const CTndVariant none;
    return none;
  }
  // The record holding the "pages" of the section's sub-section.
  const CTndVariant& PageHolder(int32_t type, int32_t subSection) const {
    const CTndVariant& section = Section(type);
    if (TndRecord::MemberPointer(section, "pages") != nullptr) return section;
    return TndRecord::Element(TndRecord::Member(section, "subSections"), static_cast<size_t>(std::max(0, subSection)));
  }
  int32_t SubType(int32_t type, int32_t subSection) const {
    const CTndVariant& section = Section(type);
    if (TndRecord::MemberPointer(section, "pages") != nullptr) return 0;
    return TndRecord::Member(PageHolder(type, subSection), "type").ToInt32();
  }
  std::shared_ptr<libvint::IDisplayObject> Parent() const {
    if (m_accordion != nullptr && m_accordion->GetParent() != nullptr)
      return m_accordion->GetParent()->shared_from_this();
    return dynamic_cast<libvint::CDisplayObject&>(m_stage->GetStageObject()).shared_from_this();
  }

  const CTndVariant& m_definitions;
  libvint::IStage* m_stage;
  SGameLabPageServices m_services;
  CTndVariant m_configuration;
  tndpokerlib::CGameLabSectionPagesAccordion* m_accordion = nullptr;
  std::shared_ptr<CGameLabAccordionPagesAdapter> m_adapter = std::make_shared<CGameLabAccordionPagesAdapter>(this);
  int32_t m_openType = -1;
  int32_t m_openSubSection = -1;
  std::map<std::tuple<int32_t, int32_t, int32_t>, std::unique_ptr<CGameLabSectionPageBase>> m_pages;
  std::vector<std::unique_ptr<CGameLabSectionWidgetCtrl>> m_tiles;
};

}  // namespace gamelabtest
