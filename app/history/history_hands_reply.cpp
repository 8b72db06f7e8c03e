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

bool ParseBody(const TTndString<char>& body, CTndObject& parsed) {
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    return parser.Parse(parsed);
  } catch (const std::exception&) {
    return false;
  }
}

template <class TNumber>
bool ReadMember(const CTndObject& record, const char* key, TNumber& out) {
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr) return false;
  out = 0;
  TndRecord::ReadNumber(value, out);
  return true;
}

}  // namespace

void SHistoryHandDetailsReply::ApplyTo(SHistoryHandRecord& target) const {
  if (hasEndStack) target.endStack = hand.endStack;
  if (hasStartStack) target.startStack = hand.startStack;
  if (hasPot) target.pot = hand.pot;
  if (hasHandId) target.handId = hand.handId;
  if (hasTime) target.time = hand.time;
  if (hasInstance) target.instance = hand.instance;
  if (hasCards) target.cards = hand.cards;
  target.winnings = TndHandWinnings(target.endStack, target.startStack);
}

bool TndParseHistoryHandDetailsReply(const TTndString<char>& body, SHistoryHandDetailsReply& reply) {
  reply = SHistoryHandDetailsReply();
  CTndObject parsed;
  if (!ParseBody(body, parsed)) return false;
  reply.status = TndRecord::TextOf(MemberPointer(parsed, "status"));
  reply.errorCode = TndRecord::TextOf(MemberPointer(parsed, "errorcode"));
  reply.hasEndStack = ReadMember(parsed, "endstack", reply.hand.endStack);
  reply.hasStartStack = ReadMember(parsed, "startstack", reply.hand.startStack);
  reply.hasPot = ReadMember(parsed, "totalpot", reply.hand.pot);
  reply.hasHandId = ReadMember(parsed, "hid", reply.hand.handId);
  reply.hasTime = ReadMember(parsed, "stime", reply.hand.time);
  const CTndVariant* instance = MemberPointer(parsed, "instance");
  reply.hasInstance = instance != nullptr;
  reply.hand.instance = TndRecord::TextOf(instance);
  const CTndVariant* cards = MemberPointer(parsed, "hcards");
  reply.hasCards = cards != nullptr;
  // In the order of the text, as the list shows them.
  reply.hand.cards = TndSplitHandCards(TndRecord::TextOf(cards));
  const CTndVariant* text = MemberPointer(parsed, "hh");
  reply.hasText = text != nullptr;
  reply.text = TndRecord::TextOf(text);
  return true;
}

std::vector<TTndString<char>> TndSplitHandCards(const TTndString<char>& text) {
  std::vector<TTndString<char>> cards;
  for (size_t at = 0; at < text.size(); at += 2) cards.push_back(text.substr(at, 2));
  return cards;
}

int64_t TndHandWinnings(int64_t endStack, int64_t startStack) {
  return static_cast<int64_t>(static_cast<uint64_t>(endStack) - static_cast<uint64_t>(startStack));
}

bool TndParseHistoryHandsReply(const TTndString<char>& body, SHistoryHandsReply& reply) {
  reply = SHistoryHandsReply();
  CTndObject parsed;
  if (!ParseBody(body, parsed)) return false;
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
