#include "tndpokerlib/promogames/promo_game_reply.h"

#include "foundation/record_members.h"

namespace tndpokerlib {

STndPromoGameReply TndReadPromoGameReply(const CTndVariant& message, const std::vector<const char*>& actions) {
  STndPromoGameReply reply;
  const CTndVariant* tags = TndRecord::MemberPointer(message, "tags");
  const CTndVariant* payLoad = TndRecord::MemberPointer(message, "payLoad");
  if (!tags || !payLoad || !TndRecord::IsArray(*tags) || TndRecord::Elements(*tags).size() != 2) return reply;
  if (!TndRecord::IsMap(*payLoad) || payLoad->GetMap().empty()) return reply;
  reply.action = TndRecord::Text(TndRecord::Element(*tags, 0));
  reply.code = -2;
  for (const char* action : actions) {
    if (reply.action == action) reply.code = 0;
  }
  reply.ok = TndRecord::Text(TndRecord::Element(*tags, 1)) == "ok";
  reply.payLoad = payLoad;
  return reply;
}

void TndSplitPrizeText(const TTndString<char>& text, TTndString<char>& first, TTndString<char>& second) {
  first.clear();
  second.clear();
  const size_t lineFeed = text.find('\n');
  if (lineFeed == TTndString<char>::npos) {
    first = text;
    return;
  }
  first = text.substr(0, lineFeed);
  second = text.substr(lineFeed + 1);
}

}  // namespace tndpokerlib
