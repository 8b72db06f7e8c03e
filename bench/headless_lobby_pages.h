#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/headless_engine.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"

namespace headless {

// The headless engine with the lobby's control types and promotion pages
// registered, the asset set's compiled lobby records, and a 1280x800 stage
// without a window holding the parent the pages are made under. Made once
// per process on the main thread and kept for every input or run.
struct SLobbyPagesScene {
  CTndVariant definitions;
  std::shared_ptr<libvint::CStage> stage = std::make_shared<libvint::CStage>(nullptr);
  std::shared_ptr<libvint::CDisplayObject> parent;

  bool Load() {
    if (!StartEngine()) return false;
    libvint::CDisplayObjectsCreator& creator = *libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    libvint::RegisterWidgetCreators(creator);
    libvint::RegisterListViewCreators(creator);
    libvint::RegisterScrollAndPageCreators(creator);
    tndpokerlib::TndRegisterLobbyControlTypes(creator);
    tndpokerlib::TndRegisterPokerControlTypes(creator);
    tndpokerlib::RegisterPromotionDetailPages();
    if (!LoadDefinitions()) return false;
    stage->SetSize(1280, 800);
    CTndVariant host;
    const char kHost[] =
        R"({"type": "framelayout", "name": "pagesHost", "layout_width": "match_parent", "layout_height": "match_parent"})";
    tnddefparser::CTndDefinitionParser2 parser(kHost, static_cast<int>(sizeof(kHost) - 1));
    parser.ParseVariant(host);
    parent = creator.CreateFromDefinition(host);
    if (!parent) return false;
    stage->AddChild(parent);
    return true;
  }

 private:
  bool LoadDefinitions() {
    std::ifstream in(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin",
                     std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    CTndObject definition;
    if (!definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
    definitions = CTndVariant(definition.GetEntries());
    return true;
  }
};

}  // namespace headless
