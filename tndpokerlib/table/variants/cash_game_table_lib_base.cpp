#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace tndpokerlib {

CCashGameTableLibBase::CCashGameTableLibBase() {
  SetTableDefinitionPath(IsDesktop() ? kDesktopDefinitionPath : kDefinitionPath);
}

CCashGameTableLibBase::~CCashGameTableLibBase() = default;

bool CCashGameTableLibBase::IsExcludedByJurisdiction(const CTndVariant&, const TTndString<char>&) { return false; }
bool CCashGameTableLibBase::ReadQueueCounts(const CTndVariant&, int32_t&, int32_t&) { return false; }
TTndString<char> CCashGameTableLibBase::JoinErrorText(const CTndVariant&, const TTndString<char>& code) { return code; }
int32_t CCashGameTableLibBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  return CTndPokerTableBase::OnMessage(sender, id, data);
}
bool CCashGameTableLibBase::IsBelowMaxBuyIn() { return false; }
void CCashGameTableLibBase::OnConfirmedGameExitRequest(bool loggedOut) {
  CTndPokerTableBase::OnConfirmedGameExitRequest(loggedOut);
}
void CCashGameTableLibBase::LoadTableAssets() { CTndPokerTableBase::LoadTableAssets(); }
void CCashGameTableLibBase::CreateStages() { CTndPokerTableBase::CreateStages(); }
void CCashGameTableLibBase::OnTableLoaded() { CTndPokerTableBase::OnTableLoaded(); }
void CCashGameTableLibBase::BuildModalStage(libvint::IStage* stage) { CTndPokerTableBase::BuildModalStage(stage); }
void CCashGameTableLibBase::ConfigurePlayerContainers(int32_t seatCount) {
  CTndPokerTableBase::ConfigurePlayerContainers(seatCount);
}
void CCashGameTableLibBase::RefreshTableView() { CTndPokerTableBase::RefreshTableView(); }
int32_t CCashGameTableLibBase::OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag,
                                               const TTndString<char>& status, const TTndString<char>& from) {
  return CTndPokerTableBase::OnServerMessage(payload, tag, status, from);
}
void CCashGameTableLibBase::UpdateDailySpecialLeader() {}
void CCashGameTableLibBase::CreateBuyInPopup() {}
bool CCashGameTableLibBase::TryAutoTopUp() { return false; }
void CCashGameTableLibBase::OnFirstBuyInAccepted(const CTndVariant&) { RememberLastPlayed(); }
void CCashGameTableLibBase::RememberLastPlayed() {}
bool CCashGameTableLibBase::InstallBuyInPopup(const std::shared_ptr<CTndPokerCashGameBuyInPopup>&, libvint::IStage*) {
  return false;
}
bool CCashGameTableLibBase::OnOneStep(const CTndVariant&, const TTndString<char>&) { return false; }
bool CCashGameTableLibBase::OnBuyInReply(const CTndVariant&, const TTndString<char>&) { return false; }
bool CCashGameTableLibBase::OnLowStack(const CTndVariant&) { return false; }
bool CCashGameTableLibBase::OnJoinTablesReply(const CTndVariant&, const TTndString<char>&) { return false; }
bool CCashGameTableLibBase::OnQueueNotice(const CTndVariant&) { return false; }
bool CCashGameTableLibBase::OnPostEarly(const CTndVariant&) { return false; }
int32_t CCashGameTableLibBase::BeforeCore(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return -1; }
int32_t CCashGameTableLibBase::AfterCore(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return -1; }
uint64_t CCashGameTableLibBase::OpenTicketId() const { return 0; }
int64_t CCashGameTableLibBase::HeroStack() { return 0; }

}  // namespace tndpokerlib
