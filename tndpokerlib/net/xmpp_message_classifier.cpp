#include "tndpokerlib/net/xmpp_message_classifier.h"

#include <exception>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

constexpr const char* kHandTags[] = {"pturn", "act",   "finished",  "blinds",   "init",  "deal", "turn",
                                     "flop",  "river", "showcards", "manualtb", "antes", "lowbb"};

void LogDrop(const char* why, const TTndString<char>& fromJid) {
  libvint::TndEngineLog(
      TTndString<char>::Format("[TndClassifyXmppMessage] Dropped a message from %s: %s", fromJid.c_str(), why));
}

bool ParseBody(const TTndString<char>& body, CTndVariant& parsed, const TTndString<char>& fromJid) {
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    CTndObject record;
    parser.Parse(record);
    parsed = CTndVariant(record.GetEntries());
    return true;
  } catch (const std::exception& error) {
    // The parser's own exception among them.
    LogDrop(TTndString<char>::Format("unreadable body (%s)", error.what()).c_str(), fromJid);
  }
  return false;
}

TTndString<char> FirstTag(const CTndVariant& data) {
  CTndVariant* tags = nullptr;
  if (!data.TryGet("tags", &tags) || tags->GetType() != CTndVariant::TYPE_VECTOR || tags->Count() == 0) return {};
  const TndVariantPtr& first = tags->GetVector().front();
  return first ? first->GetStringRef() : TTndString<char>();
}

TTndString<char> BareAddress(const TTndString<char>& address) { return address.substr(0, address.find('/')); }

bool IsPromoGameSender(const TTndString<char>& fromJid, const ITndPokerTokenData& session) {
  const TTndString<char> key = "promogamejid";
  const TTndString<char> promoAddress = session.ResolveAddress(key);
  if (promoAddress == key || promoAddress.empty()) return false;
  // The whole bare address: a prefix would let "promo@games.example.evil" pass.
  return BareAddress(fromJid) == BareAddress(promoAddress);
}

void MarkFlashNotification(const TTndString<char>& tag, CTndVariant& data, const STndXmppClassifierContext& context) {
  if (tag != "notify" || !context.nextFlashNotificationId) return;
  CTndVariant* payLoad = nullptr;
  CTndVariant* popup = nullptr;
  CTndVariant* type = nullptr;
  if (!data.TryGet("payLoad", &payLoad) || !payLoad->TryGet("popup", &popup)) return;
  if (popup->GetType() != CTndVariant::TYPE_MAP || !popup->TryGet("type", &type) || type->GetStringRef() != "flash") {
    return;
  }
  CTndVariant id;
  id.SetInt64(context.nextFlashNotificationId());
  popup->SetKey("clientFlashNotificationId", id);
  payLoad->SetKey("clientFlashNotificationId", id);
}

}  // namespace

bool TndIsHandMessageTag(const TTndString<char>& tag) {
  for (const char* handTag : kHandTags) {
    if (tag == handTag) return true;
  }
  return false;
}

bool TndClassifyXmppMessage(const TTndString<char>& body, const TTndString<char>& fromJid,
                            const STndXmppClassifierContext& context) {
  if (context.poster == nullptr) return false;
  if (context.session == nullptr || !context.session->IsServerAddress(fromJid)) {
    LogDrop("unknown sender", fromJid);
    return false;
  }
  auto data = TndMakeVariant();
  if (!ParseBody(body, *data, fromJid)) return false;
  const TTndString<char> tag = FirstTag(*data);
  if (tag.empty()) {
    LogDrop("no first tag", fromJid);
    return false;
  }
  const bool handMessage = TndIsHandMessageTag(tag);
  data->SetKey("fromjid", fromJid);
  if (handMessage) data->SetKey("hjid", fromJid);
  MarkFlashNotification(tag, *data, context);

  auto record = TndMakeVariant();
  record->SetKeyShared("data", data);
  record->SetKey("tag", tag);
  record->SetKey("handMsg", handMessage);
  if (IsPromoGameSender(fromJid, *context.session)) record->SetKey("promogameMsg", true);
  if (tag == "emote") record->SetKey("tableChatMsg", true);
  CTndVariant message;
  message.SetShared(record);
  return context.poster->PostToMainWindow(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message);
}

}  // namespace tndpokerlib
