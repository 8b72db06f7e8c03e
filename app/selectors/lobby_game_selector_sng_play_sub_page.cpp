#include "app/selectors/lobby_game_selector_sng_play_sub_page.h"

#include <utility>

#include "app/selectors/lobby_games_selector_sng_list_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/wheel_view.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::TndSetFieldText;
using tndpokerlib::TndSetShown;
using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

int32_t ReadInt32(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

}  // namespace

CLobbyGameSelectorSngPlaySubPage::CLobbyGameSelectorSngPlaySubPage(STalmirSelectorServices services)
    : CLobbyGameSelectorGenericPlaySubPage(std::move(services)) {
  m_queues = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(Services().store,
                                                                            tndpokerlib::kSngQueuesTableGuid);
}

std::unique_ptr<CLobbyGameSelectorGenericPlaySubPage::__SDisplayObjectsSet__>
CLobbyGameSelectorSngPlaySubPage::CreateDisplayObjectsSet() {
  return std::make_unique<__SSngDisplayObjectsSet__>();
}

CLobbyGameSelectorSngPlaySubPage::__SSngDisplayObjectsSet__* CLobbyGameSelectorSngPlaySubPage::SngSet() const {
  return dynamic_cast<__SSngDisplayObjectsSet__*>(GetCurrentDisplayObjects());
}

void CLobbyGameSelectorSngPlaySubPage::OnStageLayoutCreated(libvint::IStage* stage, __SDisplayObjectsSet__& base) {
  auto* set = dynamic_cast<__SSngDisplayObjectsSet__*>(&base);
  if (set == nullptr || stage == nullptr || !set->root) return;
  auto object = [&](const char* name) { return FindInSet(stage, *set, name); };
  auto text = [&](const char* name) { return dynamic_cast<libvint::CTextField*>(object(name)); };
  set->logoText = text("TextGameTypeLogo");
  set->titleText = text("TextGameTypeTitle");
  set->blindLevelText = text("TextBlindLevelValue");
  set->stackText = text("TextChipsValue");
  set->firstPrizeText = text("TextPrize1");
  set->secondPrizeText = text("TextPrize2");
  set->secondPrizeContainer = object("ContainerPrize2");
  set->playersText = text("PlayingPlayersText");
  set->gameInfoLayout = object("GameInfoLayout");
  set->themedObjects = FindThemedObjects(stage, *set);
}

std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> CLobbyGameSelectorSngPlaySubPage::CreateListDataProvider(
    const CTndVariant& config, const TTndString<char>& name) {
  auto provider = std::make_shared<CLobbyGamesSelectorSngListDataProvider>(Services());
  if (!provider->Init(config, name)) return nullptr;
  return provider;
}

void CLobbyGameSelectorSngPlaySubPage::OnShowing() {
  const CTndVariant& showData = GetShowData();
  if (!IsMap(showData)) return;
  __SDisplayObjectsSet__* shown = GetCurrentDisplayObjects();
  m_theme.Read(showData, shown != nullptr ? shown->wheelView : nullptr);
  if (const CTndVariant* filter = MemberPointer(showData, "gameTypeFilter")) {
    if (auto* provider = dynamic_cast<CLobbyGamesSelectorSngListDataProvider*>(GetListDataProvider().get())) {
      provider->SetThemeColor(m_theme.GetColor());
      provider->SetGameTypeFilter(Text(Member(*filter, "gameType")), ReadInt32(Member(*filter, "seats")), false);
    }
  }
  UpdateSelectedGameInfo();
}

void CLobbyGameSelectorSngPlaySubPage::UpdateSelectedGameInfo() {
  __SSngDisplayObjectsSet__* set = SngSet();
  if (set == nullptr) return;
  m_theme.Paint(Services(), set->logoText, set->themedObjects);
  const CTndVariant row = GetSelectedRow();
  const CTndVariant* id = MemberPointer(row, "id");
  tndpokerlib::TndSngQueueRecordPtr queue;
  if (m_queues != nullptr && IsMap(row) && id != nullptr) queue = m_queues->GetQueue(TndRecord::UInt32(*id, 0));
  if (!queue) {
    TndSetShown(set->playButton, false);
    TndSetShown(set->gameInfoLayout, false);
    return;
  }
  TTndString<char> level;
  tndpokerlib::TndFormatLevelDuration(level, queue->GetLevelLength(), queue->IsLevelTimeInSeconds(),
                                      Services().localizer);
  TndSetFieldText(set->blindLevelText, level);
  if (Services().currencyFormatter != nullptr)
    TndSetFieldText(set->stackText, Services().currencyFormatter->FormatCredits(queue->GetStack(), 1));
  TndSetFieldText(set->titleText,
                  Services().LocalizedText(TTndString<char>::Format("handHistory.trad%s", queue->GetGame().c_str())));
  const TndVariantVector prizes = queue->GetPrizes();
  if (prizes.empty()) {
    TndSetShown(set->firstPrizeText, false);
    TndSetShown(set->secondPrizeContainer, false);
  } else {
    TTndString<char> first;
    TTndString<char> second;
    for (const TndVariantPtr& entry : prizes) {
      if (!entry || !IsMap(*entry) || !entry->HasKey("first") || !entry->HasKey("prize")) continue;
      const CTndVariant& description = Member(Member(*entry, "prize"), "description");
      const TTndString<char> text =
          description.GetType() == CTndVariant::TYPE_STRING ? description.GetStringRef() : TTndString<char>();
      (ReadInt32(Member(*entry, "first")) == 1 ? first : second) = text;
    }
    TndSetFieldText(set->firstPrizeText, first);
    TndSetShown(set->firstPrizeText, !first.empty());
    if (!second.empty()) TndSetFieldText(set->secondPrizeText, second);
    TndSetShown(set->secondPrizeContainer, !second.empty());
  }
  TndSetFieldText(set->playersText, TTndString<char>::Format("%d", static_cast<int>(queue->GetPlaying())));
  UpdatePlayButton();
  TndSetShown(set->playButton, true);
  TndSetShown(set->gameInfoLayout, true);
}
