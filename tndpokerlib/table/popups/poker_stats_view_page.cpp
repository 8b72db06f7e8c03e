#include "tndpokerlib/table/popups/poker_stats_view_page.h"

#include <algorithm>
#include <cstdio>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kTimerMessage = 275;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr int32_t kRefreshDelayMs = 500;
constexpr int32_t kLandscape = 2;
constexpr const char* kConfigurationName = "defMttBreakAdvancedPopupStatsViewConfiguration";
constexpr const char* kTextKeys[] = {"chips",     "topPercentOfField",    "yourStackComparedToAverage",
                                     "yourStack", "yourStackOnNextLevel", "playersUntilMoney",
                                     "nextPrize"};

using TndRecord::MemberPointer;

const CTndVariant* Element(const CTndVariant& array, size_t index) {
  const TndVariantVector& elements = array.GetVector();
  return index < elements.size() ? elements[index].get() : nullptr;
}

void SetShown(libvint::CDisplayObject* part, bool visible) {
  if (part) part->SetVisible(visible);
}

void SetText(libvint::CDisplayObject* part, const TTndString<char>& text) {
  auto* field = part ? static_cast<libvint::ITextField*>(part->QueryKind(libvint::kQueryKindTextField)) : nullptr;
  if (!field) return;
  field->SetText(text);
  part->SetVisible(true);
}

TTndString<char> Number(int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return text;
}

}  // namespace

CTndPokerStatsViewPage::CTndPokerStatsViewPage(STndMttBreakPopupSources sources) : m_sources(std::move(sources)) {}

CTndPokerStatsViewPage::~CTndPokerStatsViewPage() = default;

libvint::IDisplayObject* CTndPokerStatsViewPage::GetPageObject() {
  return m_view && m_view->root ? m_view->root.get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerStatsViewPage::GetRootObject() {
  return m_view ? m_view->root : nullptr;
}

void CTndPokerStatsViewPage::LoadConfiguration(const CTndVariant& configuration) {
  if (const CTndVariant* prefix = MemberPointer(configuration, "langIdAbbreviation")) m_textPrefix = prefix->ToString();
  if (const CTndVariant* lead = MemberPointer(configuration, "updateStackInBBBeforeNextLevelTime")) {
    m_nextLevelLeadSeconds = lead->ToUInt64();
  }
}

bool CTndPokerStatsViewPage::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                    const CTndVariant& definitions) {
  if (!parent || definitions.GetType() != CTndVariant::TYPE_MAP || m_stage) return false;
  m_pageName = parent->GetName();
  if (m_pageName.empty()) return false;
  if (const CTndVariant* prefix = MemberPointer(m_pageData, "pageContainerDefPrefix"))
    m_containerPrefix = prefix->ToString();
  const CTndVariant* configuration = MemberPointer(definitions, kConfigurationName);
  if (!configuration) return false;
  LoadConfiguration(*configuration);
  m_shown = false;
  m_definitions = definitions;
  m_stage = parent->GetStage();
  return true;
}

void CTndPokerStatsViewPage::LoadTexts() {
  for (int32_t i = 0; i < kTextCount; ++i) {
    m_texts[i] = m_sources.localizedText ? m_sources.localizedText(m_textPrefix + kTextKeys[i]) : TTndString<char>();
  }
}

void CTndPokerStatsViewPage::BindView(libvint::IStage* stage, int32_t orientation) {
  if (!stage) return;
  const auto found = m_views.find(stage);
  if (found != m_views.end()) {
    m_view = &found->second;
    return;
  }
  m_view = nullptr;
  const TTndString<char> name = m_containerPrefix + (orientation == kLandscape ? "Landscape" : "Portrait");
  const CTndVariant* record = MemberPointer(m_definitions, name.c_str());
  auto* holder = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_pageName));
  if (!record || record->GetType() != CTndVariant::TYPE_MAP || record->Count() == 0 || !holder) return;
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  std::shared_ptr<libvint::CDisplayObject> content = creator ? creator->CreateFromDefinition(*record) : nullptr;
  if (!content) return;
  if (m_partPrefix.empty()) m_partPrefix = content->GetName();
  content->SetVisible(false);
  holder->AddChild(content);
  SView view;
  view.root = content;
  const auto part = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_partPrefix + suffix, content.get()));
  };
  view.leaderIcon = part("CurrentLeaderIcon");
  view.payJumpIcon = part("PayJumpIcon");
  view.leaderAlias = part("CurrentLeaderAlias");
  view.leaderChips = part("CurrentLeaderChips");
  view.untilMoneyValue = part("PlayersUntilMoneyValue");
  view.untilMoneyText = part("PlayersUntilMoneyOrPrizeText");
  view.playersLeftValue = part("NumOfPlayersLeftValue");
  view.averageValue = part("YourStackComparedToAverageValue");
  view.averageText = part("YourStackComparedToAverageText");
  view.topPercentValue = part("TopPercentOfFieldValue");
  view.topPercentText = part("TopPercentOfFieldText");
  view.stackValue = part("YourStackInBBValue");
  view.stackText = part("YourStackInBBText");
  m_view = &m_views.emplace(stage, std::move(view)).first->second;
}

TTndString<char> CTndPokerStatsViewPage::Template(EText text, const TTndString<char>& value) const {
  return TTndString<char>::FormatIndexedArgs(m_texts[text].c_str(), value.c_str());
}

void CTndPokerStatsViewPage::ShowLeader(const CTndVariant& players) {
  const CTndVariant* leader = nullptr;
  bool ownFound = false;
  for (const TndVariantPtr& player : players.GetVector()) {
    const CTndVariant* place = Element(*player, 6);
    const CTndVariant* alias = Element(*player, 4);
    if (!leader && place && place->ToInt64() == 1) leader = player.get();
    if (!ownFound && alias && m_sources.isOwnAlias && m_sources.isOwnAlias(alias->ToString())) {
      ownFound = true;
      const CTndVariant* chips = Element(*player, 0);
      m_ownChips = chips ? chips->ToInt64() : -1;
      m_ownPlace = place ? place->ToInt64() : -1;
    }
  }
  const CTndVariant* alias = leader ? Element(*leader, 4) : nullptr;
  if (!alias || alias->ToString().empty()) {
    SetShown(m_view->leaderAlias, false);
  } else {
    SetText(m_view->leaderAlias, alias->ToString());
  }
  if (!leader) {
    SetShown(m_view->leaderChips, false);
    return;
  }
  const CTndVariant* chips = Element(*leader, 0);
  const int64_t rounded = TndRoundUpToHundreds(chips ? chips->ToInt64() : 0);
  const TTndString<char> amount =
      m_sources.formatSecondAmount ? m_sources.formatSecondAmount(rounded) : Number(rounded);
  SetText(m_view->leaderChips, Template(kChips, amount));
}

void CTndPokerStatsViewPage::ShowMoneyOrPrize(int32_t playersLeft, int32_t placesPaid) {
  if (!m_view->untilMoneyValue || !m_view->untilMoneyText) return;
  if (playersLeft < 0 || placesPaid < 0) {
    SetShown(m_view->untilMoneyValue, false);
    SetShown(m_view->untilMoneyText, false);
    SetShown(m_view->payJumpIcon, false);
    return;
  }
  const int64_t outside = static_cast<int64_t>(playersLeft) - placesPaid;
  if (outside >= 1) {
    SetText(m_view->untilMoneyValue, Number(outside));
    SetText(m_view->untilMoneyText, m_texts[kPlayersUntilMoney]);
    SetShown(m_view->payJumpIcon, false);
    return;
  }
  SetShown(m_view->untilMoneyValue, false);
  const CTndVariant* description = nullptr;
  if (const CTndVariant* prizes = MemberPointer(m_record, "prizes")) {
    for (const TndVariantPtr& prize : prizes->GetVector()) {
      const CTndVariant* first = MemberPointer(*prize, "first");
      const CTndVariant* last = MemberPointer(*prize, "last");
      const int64_t low = first ? first->ToInt64() : 0;
      const int64_t high = last ? last->ToInt64() : 0;
      if (low > playersLeft || playersLeft > high) continue;
      const CTndVariant* record = MemberPointer(*prize, "prize");
      if (record) description = MemberPointer(*record, "description");
    }
  }
  const TTndString<char> prize =
      description
          ? description->ToString()
          : (m_sources.localizedText ? m_sources.localizedText("common.text.notAvailableAbbrev") : TTndString<char>());
  SetText(m_view->untilMoneyText, Template(kNextPrize, prize));
  SetShown(m_view->payJumpIcon, true);
}

void CTndPokerStatsViewPage::ShowNextLevelStack() {
  const TTndString<char> value =
      m_sources.formatInBigBlinds ? m_sources.formatInBigBlinds(m_ownChips, m_nextBigBlind) : TTndString<char>();
  SetText(m_view->stackValue, value);
  SetText(m_view->stackText, Template(kStackOnNextLevel, value + " BB"));
}

void CTndPokerStatsViewPage::ShowStackInBigBlinds() {
  if (!m_view->stackValue || !m_view->stackText) return;
  if (const CTndVariant* next = MemberPointer(m_record, "nextLevel")) {
    if (const CTndVariant* time = MemberPointer(*next, "time")) m_nextLevelTime = time->ToUInt64();
    if (const CTndVariant* bb = MemberPointer(*next, "bb")) m_nextBigBlind = bb->ToInt64() / 100;
  }
  const CTndVariant* bb = MemberPointer(m_record, "bb");
  const int64_t bigBlind = bb ? bb->ToInt64() / 100 : -1;
  if (m_nextLevelTime == 0 || m_ownChips < 0) return;
  const int64_t now = m_sources.serverTimeSeconds ? m_sources.serverTimeSeconds() : 0;
  // A next level already past counts as far away.
  const uint64_t remaining = m_nextLevelTime - static_cast<uint64_t>(now);
  if (remaining < m_nextLevelLeadSeconds) {
    if (m_nextBigBlind > 0) {
      ShowNextLevelStack();
    } else {
      SetShown(m_view->stackValue, false);
      SetShown(m_view->stackText, false);
    }
    return;
  }
  if (bigBlind <= 0) {
    SetShown(m_view->stackValue, false);
    SetShown(m_view->stackText, false);
    return;
  }
  const TTndString<char> value =
      m_sources.formatInBigBlinds ? m_sources.formatInBigBlinds(m_ownChips, bigBlind) : TTndString<char>();
  SetText(m_view->stackValue, value);
  SetText(m_view->stackText, Template(kStack, value + " BB"));
  // No timer beyond a day: a level that far away is refreshed by later updates.
  const uint64_t wait = remaining - m_nextLevelLeadSeconds;
  if (m_nextLevelLeadSeconds != 0 && wait <= kMaxTimerSeconds) {
    m_view->stackValue->SetTimer(static_cast<int32_t>(wait * 1000), false);
  }
}

void CTndPokerStatsViewPage::UpdateStats() {
  if (m_tournamentId == 0 || !m_sources.tournament || !m_view || !m_shown) return;
  CTndVariant record;
  if (!m_sources.tournament(m_tournamentId, record) || record.Count() == 0) return;
  m_record = record;
  m_ownPlace = -1;
  const CTndVariant* players = MemberPointer(m_record, "players");
  if (players) {
    ShowLeader(*players);
  } else {
    SetShown(m_view->leaderAlias, false);
    SetShown(m_view->leaderChips, false);
  }
  const CTndVariant* left = MemberPointer(m_record, "playersleft");
  const CTndVariant* paid = MemberPointer(m_record, "placesPaid");
  const int32_t playersLeft = left ? left->ToInt32() : -1;
  const int32_t placesPaid = paid ? paid->ToInt32() : -1;
  if (playersLeft < 0) {
    SetShown(m_view->playersLeftValue, false);
  } else {
    SetText(m_view->playersLeftValue, Number(playersLeft));
  }
  ShowMoneyOrPrize(playersLeft, placesPaid);
  // A field of 0 has no share to show.
  const CTndVariant* count = MemberPointer(m_record, "count");
  const int64_t entrants = count ? count->ToInt64() : -1;
  if (entrants > 0 && m_ownPlace >= 0) {
    const auto percent = static_cast<int64_t>(static_cast<float>(m_ownPlace) / static_cast<float>(entrants) * 100.0f);
    SetText(m_view->topPercentValue, Number(percent));
    SetText(m_view->topPercentText, Template(kTopPercent, Number(percent)));
  } else {
    SetShown(m_view->topPercentValue, false);
    SetShown(m_view->topPercentText, false);
  }
  if (m_view->averageValue && m_view->averageText && m_ownChips >= 0) {
    const CTndVariant* average = MemberPointer(m_record, "avgstack");
    const int64_t averageStack = average ? average->ToInt64() : 0;
    if (averageStack > 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f",
                    static_cast<double>(static_cast<float>(m_ownChips) / static_cast<float>(averageStack)));
      SetText(m_view->averageValue, text);
      SetText(m_view->averageText, Template(kComparedToAverage, text));
    } else {
      SetShown(m_view->averageValue, false);
      SetShown(m_view->averageText, false);
    }
  }
  ShowStackInBigBlinds();
}

bool CTndPokerStatsViewPage::Show(bool show) {
  if (!m_stage || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  m_shown = show;
  if (show) {
    LoadTexts();
    BindView(m_stage, libvint::CDevice::GetInstance()->GetOrientation());
    UpdateStats();
  } else if (m_view && m_view->stackValue) {
    m_view->stackValue->SetTimer(0, false);
  }
  if (m_view && m_view->root) m_view->root->SetVisible(show);
  return true;
}

void CTndPokerStatsViewPage::SetOrientation(int32_t, int32_t) {
  if (m_shown && m_view && m_view->root) m_view->root->SetVisible(false);
}

void CTndPokerStatsViewPage::Resize(int32_t orientation, libvint::IStage* stage) {
  if (!stage) return;
  m_stage = stage;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  BindView(stage, orientation);
  UpdateStats();
  if (m_view && m_view->root) m_view->root->SetVisible(true);
}

int32_t CTndPokerStatsViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || !m_stage || !m_view) return -1;
  if (!sender && id == VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED) {
    if (data.ToUInt64() == m_tournamentId && m_view->root) m_view->root->SetTimer(kRefreshDelayMs, false);
    return -1;
  }
  if (!sender && id == kLanguageLoaded) {
    LoadTexts();
    const CTndStageLock lock(m_stage);
    UpdateStats();
    return -1;
  }
  if (id != kTimerMessage || !sender) return -1;
  if (m_view->root && sender == static_cast<libvint::IDisplayObject*>(m_view->root.get())) {
    const CTndStageLock lock(m_stage);
    UpdateStats();
    return 0;
  }
  if (m_view->stackValue && sender == static_cast<libvint::IDisplayObject*>(m_view->stackValue)) {
    const CTndStageLock lock(m_stage);
    ShowNextLevelStack();
    m_view->stackValue->SetTimer(0, false);
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
