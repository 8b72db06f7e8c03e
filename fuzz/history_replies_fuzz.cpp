// The hand-history list's "gethands" reply and the tab's "gethanddetails"
// reply as the HTTP workers read them (the first byte picks which). No
// crash, leak or undefined behaviour; a page never holds more hands or
// labels than a listing may, every hand's winnings are its stacks'
// difference and its cards the text cut in twos.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/history/history_hands_reply.h"

namespace {

void CheckHands(const TTndString<char>& body) {
  SHistoryHandsReply reply;
  TndParseHistoryHandsReply(body, reply);
  if (reply.hands.size() > SHistoryHandsReply::kMaxHands || reply.refs.size() > SHistoryHandsReply::kMaxRefs)
    std::abort();
  if (reply.hands.size() > reply.handEntries) std::abort();
  if (!reply.ok && (!reply.hands.empty() || reply.hasNextHandId)) std::abort();
  for (const SHistoryHandRecord& hand : reply.hands) {
    if (hand.winnings != TndHandWinnings(hand.endStack, hand.startStack)) std::abort();
    for (const TTndString<char>& card : hand.cards)
      if (card.empty() || card.size() > 2) std::abort();
  }
}

void CheckDetails(const TTndString<char>& body) {
  SHistoryHandDetailsReply reply;
  TndParseHistoryHandDetailsReply(body, reply);
  SHistoryHandRecord hand;
  hand.handId = 7;
  reply.ApplyTo(hand);
  if (!reply.hasHandId && hand.handId != 7) std::abort();
  if (hand.winnings != TndHandWinnings(hand.endStack, hand.startStack)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TTndString<char> body(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    CheckHands(body);
  } else {
    CheckDetails(body);
  }
  return 0;
}
