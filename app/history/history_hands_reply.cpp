#include "app/history/history_hands_reply.h"

#include <cstdlib>
#include <exception>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"

namespace {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::MemberPointer;

template <class TNumber>
TNumber NumberAt(const CTndVariant& hand, size_t index) {
  TNumber value = 0;
  TndRecord::ReadNumber(&Element(hand, index), value);
  return value;
}

void ReadHand(const CTndVariant& hand, SHistoryHandRecord& record) {
  record.handId = NumberAt<uint64_t>(hand, 0);
  record.endStack = NumberAt<int64_t>(hand, 1);
  record.time = NumberAt<uint64_t>(hand, 2);
  record.pot = NumberAt<int64_t>(hand, 3);
  record.gameId = NumberAt<uint64_t>(hand, 5);
  const CTndVariant& instance = Element(hand, 6);
  if (instance.GetType() == CTndVariant::TYPE_STRING) record.instance = instance.GetStringRef();
  const CTndVariant& cards = Element(hand, 7);
  if (cards.GetType() == CTndVariant::TYPE_STRING) record.cards = TndSplitHandCards(cards.GetStringRef());
  record.startStack = NumberAt<int64_t>(hand, 8);
  // Wraps like the hundredths it is made of would not: both are signed 64-bit.
  record.winnings =
      static_cast<int64_t>(static_cast<uint64_t>(record.endStack) - static_cast<uint64_t>(record.startStack));
}

void ReadHands(const CTndVariant& hands, SHistoryHandsReply& reply) {
  const TndVariantVector& entries = Elements(hands);
  reply.handEntries = entries.size();
  for (const TndVariantPtr& entry : entries) {
    if (reply.hands.size() >= SHistoryHandsReply::kMaxHands) return;
    if (!entry || !IsArray(*entry) || Elements(*entry).size() < 9) continue;
    reply.hands.emplace_back();
    ReadHand(*entry, reply.hands.back());
  }
}

void ReadRefs(const CTndVariant& refs, SHistoryHandsReply& reply) {
  reply.refsIsObject = true;
  for (const auto& [name, label] : refs.GetMap()) {
    if (reply.refs.size() >= SHistoryHandsReply::kMaxRefs) return;
    const TTndString<char> text =
        label && label->GetType() == CTndVariant::TYPE_STRING ? label->GetStringRef() : TTndString<char>();
    reply.refs.emplace_back(std::strtoull(name.c_str(), nullptr, 10), text);
  }
}

}  // namespace

std::vector<TTndString<char>> TndSplitHandCards(const TTndString<char>& text) {
  std::vector<TTndString<char>> cards;
  for (size_t at = 0; at < text.size(); at += 2) cards.push_back(text.substr(at, 2));
  return cards;
}

bool TndParseHistoryHandsReply(const TTndString<char>& body, SHistoryHandsReply& reply) {
  reply = SHistoryHandsReply();
  CTndObject parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    if (!parser.Parse(parsed)) return false;
  } catch (const std::exception&) {
    return false;
  }
  const CTndVariant* status = MemberPointer(parsed, "status");
  if (status == nullptr) return true;
  reply.hasStatus = true;
  reply.ok = status->GetType() == CTndVariant::TYPE_STRING && status->GetStringRef() == "ok";
  if (!reply.ok) return true;
  if (const CTndVariant* hands = MemberPointer(parsed, "hands"); hands != nullptr && IsArray(*hands))
    ReadHands(*hands, reply);
  if (const CTndVariant* refs = MemberPointer(parsed, "refs"); refs != nullptr && IsMap(*refs) && reply.handEntries > 0)
    ReadRefs(*refs, reply);
  const CTndVariant* next = MemberPointer(parsed, "nexthid");
  if (next != nullptr && next->IsNumber() &&
      TndRecord::ReadNumber(next, reply.nextHandId) == TndRecord::ENumberRead::FOUND)
    reply.hasNextHandId = true;
  return true;
}
