// One "data" record, as a "labgetdata" reply carries it, stored by the real
// game-lab table for every level of the achievements, the hall of fame, the
// jackpot format and the fast format, then every page of those sections reads and refreshes
// from it: the asset set's pages, made as the game-lab view makes them. No
// crash, leak or undefined behaviour, whatever the keys hold (lists of any
// shape, numbers out of range, NaN, text where numbers go).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/gamelab/game_lab_section_page_base.h"
#include "app/gamelab/register_game_lab_display_objects.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/poker_db_game_lab_data_table.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace {

class CNoPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

// The sections and their data categories.
struct SSection {
  int32_t type;
  const char* category;
};
constexpr SSection kSections[] = {{2, "achievements"}, {3, "hallOfFame"}, {4, "triDoraStats"}, {6, "lumora20"}};

struct SPages {
  CTndVariant definitions;
  libvint::CDisplayObjectsCreator creator;
  std::shared_ptr<libvint::CStage> stage = std::make_shared<libvint::CStage>(nullptr);
  std::shared_ptr<libvint::CDisplayObject> parent;
  CNoPoster poster;
  std::unique_ptr<tndpokerlib::CTndPokerDBGameLabDataTable> table;
  std::vector<std::pair<SSection, std::unique_ptr<CGameLabSectionPageBase>>> pages;

  bool Load() {
    std::ifstream in(platform::folders::ExecutableDirectory() + "/assets/gamelab/gameLab.rdf.bin", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    CTndObject definition;
    if (!definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
    definitions = CTndVariant(definition.GetEntries());
    creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(creator);
    libvint::RegisterWidgetCreators(creator);
    libvint::RegisterListViewCreators(creator);
    tndpokerlib::TndRegisterLobbyControlTypes(creator);
    tndpokerlib::TndRegisterPokerControlTypes(creator);
    RegisterGameLabDisplayObjects(creator);
    stage->SetSize(960, 600);
    parent = creator.CreateFromDefinition(CTndVariant(CTndObject(R"({"type": "framelayout"})").GetEntries()));
    if (!parent) return false;
    stage->AddChild(parent);
    tndpokerlib::STndDataStoreContext context;
    context.poster = &poster;
    table = std::make_unique<tndpokerlib::CTndPokerDBGameLabDataTable>(
        nullptr, context, [] { return true; }, [](const TTndString<char>&, int32_t) { return true; },
        [] { return int64_t{1790000000}; });
    table->ApplyLabData(CTndVariant(CTndObject(R"({"loyaltyLevel": 9})").GetEntries()), "labgetavailabledata");
    SGameLabPageServices services;
    services.table = table.get();
    services.creator = &creator;
    services.poster = &poster;
    services.replayerSerializedData = true;
    const CTndVariant& view = TndRecord::Member(definitions, "gameLabViewConfiguration");
    for (const SSection& section : kSections) {
      for (const TndVariantPtr& sectionRecord : TndRecord::ListMember(view, "sections")) {
        if (!sectionRecord || TndRecord::Member(*sectionRecord, "type").ToInt32() != section.type) continue;
        const TndVariantVector& records = TndRecord::ListMember(*sectionRecord, "pages");
        for (size_t index = 0; index < records.size(); ++index) {
          std::unique_ptr<CGameLabSectionPageBase> page =
              TndCreateGameLabSectionPage(section.type, 0, static_cast<int32_t>(index), services);
          if (!page || !records[index]) return false;
          CTndVariant creation;
          creation.DeepCopyFrom(*records[index]);
          for (const char* key : {"prefixPageBaseDefId", "prefixPageBookmarkDefId"})
            creation.SetKey(key, TndRecord::TextMember(view, key).c_str());
          creation.SetKey("sectionType", section.type);
          creation.SetKey("sectionSubType", 0);
          page->SetCreationData(creation);
          tndpokerlib::CTndStageLock lock(stage.get());
          if (!page->Create(parent, definitions)) return false;
          page->Show(true);
          pages.emplace_back(section, std::move(page));
        }
      }
    }
    return !pages.empty();
  }
};

SPages& Pages() {
  static SPages* pages = [] {
    auto* made = new SPages();
    if (!made->Load()) std::abort();
    return made;
  }();
  return *pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SPages& pages = Pages();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CTndVariant record(CTndObject(text.c_str()).GetEntries());
  for (const auto& [section, page] : pages.pages) {
    CTndVariant payload;
    payload.SetKey("dataCategory", section.category);
    payload.SetKey("level", page->GetLevel());
    payload.SetKey("data", record);
    pages.table->ApplyLabData(payload, "labgetdata");
    tndpokerlib::CTndStageLock lock(pages.stage.get());
    page->RefreshValues();
    pages.stage->UpdateLayout();
  }
  return 0;
}
