#include "minigames/pokerflips/poker_flips_prize_win_confirmation_popup.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "minigames/minigames_message_ids.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tandu_pokerflips {

namespace {

using tndpokerlib::CTndStageLock;

libvint::ITextField* TextOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField)) : nullptr;
}

void ShowText(libvint::CDisplayObject* object, libvint::ITextField* field, const TTndString<char>& text, bool visible) {
  if (field) field->SetText(text);
  if (object) object->SetVisible(visible);
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object) object->SetVisible(visible);
}

}  // namespace

bool CTndPokerFlipsPrizeWinConfirmationPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                                     const CTndVariant&) {
  auto* placed = dynamic_cast<libvint::CDisplayObject*>(object.get());
  if (!placed || m_stage || !placed->GetStage() || placed->GetName().empty()) return false;
  m_name = placed->GetName();
  m_stage = placed->GetStage();
  BuildForStage(m_stage);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerFlipsPrizeWinConfirmationPopup::GetRootObject() {
  return m_currentSet && m_currentSet->root ? m_currentSet->root->GetSharedPtr() : nullptr;
}

void CTndPokerFlipsPrizeWinConfirmationPopup::BuildForStage(libvint::IStage* stage) {
  if (!stage) return;
  std::unique_ptr<SDisplayObjects>& slot = m_displaySets[stage];
  if (!slot) slot = std::make_unique<SDisplayObjects>();
  SDisplayObjects& set = *slot;
  if (!set.root) {
    const auto named = [&](const char* suffix) {
      return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name + suffix));
    };
    set.root = named("");
    if (set.root) {
      set.closeButton = named("ButtonClose");
      set.topPrizeImage = named("TopPrizeImage");
      set.topPrizeDelimiter = named("TopPrizeAuxDelimiter");
      set.normalPrizeDelimiter = named("NormalPrizeAuxDelimiter");
      set.singleValueObject = named("TextTicketSingleValue");
      set.singleValue = TextOf(set.singleValueObject);
      set.mainPrizeObject = named("TextTicketMainPrize");
      set.mainPrize = TextOf(set.mainPrizeObject);
      set.secondRowObject = named("TextTicketPrizeSecondRow");
      set.secondRow = TextOf(set.secondRowObject);
    }
  }
  m_currentSet = &set;
}

void CTndPokerFlipsPrizeWinConfirmationPopup::UpdateTexts() {
  SDisplayObjects& set = *m_currentSet;
  SetVisible(set.topPrizeImage, m_isTopPrize);
  SetVisible(set.topPrizeDelimiter, m_isTopPrize);
  SetVisible(set.normalPrizeDelimiter, !m_isTopPrize);
  const bool oneRow = m_secondRow.empty();
  ShowText(set.singleValueObject, set.singleValue, oneRow ? m_prize : TTndString<char>(), oneRow);
  ShowText(set.mainPrizeObject, set.mainPrize, oneRow ? TTndString<char>() : m_prize, !oneRow);
  ShowText(set.secondRowObject, set.secondRow, m_secondRow, !oneRow);
}

void CTndPokerFlipsPrizeWinConfirmationPopup::PostThroughStage(uint32_t id) {
  if (auto* stage = m_stage ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr) {
    stage->PostMessage(id, CTndVariant());
  }
}

void CTndPokerFlipsPrizeWinConfirmationPopup::ShowPrize(const TTndString<char>& prize,
                                                        const TTndString<char>& secondRow, bool isTopPrize) {
  if (!m_stage || !m_currentSet || m_shown) return;
  CTndStageLock lock(m_stage);
  BuildForStage(m_stage);
  m_prize = prize;
  m_secondRow = secondRow;
  m_isTopPrize = isTopPrize;
  UpdateTexts();
  SetVisible(m_currentSet->root, true);
  PostThroughStage(VRM_TNDPOKERLIB_POKERFLIPS_PRIZE_WIN_POPUP_SHOWN);
  m_shown = true;
}

bool CTndPokerFlipsPrizeWinConfirmationPopup::Show(bool show) {
  if (!m_stage || !m_currentSet || show == m_shown || show) return false;
  CTndStageLock lock(m_stage);
  SetVisible(m_currentSet->root, false);
  PostThroughStage(VRM_TNDPOKERLIB_POKERFLIPS_PRIZE_WIN_POPUP_CLOSED);
  m_shown = false;
  return true;
}

void CTndPokerFlipsPrizeWinConfirmationPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || !m_currentSet) return;
  CTndStageLock lock(m_stage);
  SetVisible(m_currentSet->root, false);
}

void CTndPokerFlipsPrizeWinConfirmationPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || !m_stage) return;
  CTndStageLock lock(m_stage);
  BuildForStage(m_stage);
  UpdateTexts();
  SetVisible(m_currentSet->root, true);
}

int32_t CTndPokerFlipsPrizeWinConfirmationPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                           const CTndVariant&) {
  if (!m_shown || !m_currentSet || id != platform::kMsgLeftButtonUp) return -1;
  if (!sender || sender != m_currentSet->closeButton) return -1;
  Show(false);
  return 0;
}

}  // namespace tandu_pokerflips
