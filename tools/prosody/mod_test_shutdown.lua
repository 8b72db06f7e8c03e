-- The "system-shutdown" stream error for the tests: a message with that body
-- sent to the host itself ends every client session of the host with it,
-- as a server going down does. The error is written first and the stream
-- then closed without a reason, so that the server waits for the client's
-- own close: closing the socket at once would reset it under anything the
-- client is still sending, and the client would lose the unread error.
local st = require "util.stanza";

local xmlns_streams = "urn:ietf:params:xml:ns:xmpp-streams";

module:hook("message/host", function(event)
	if event.stanza:get_child_text("body") ~= "system-shutdown" then
		return;
	end
	for _, session in pairs(prosody.full_sessions) do
		if session.host == module.host then
			session.send(st.stanza("stream:error")
				:tag("system-shutdown", { xmlns = xmlns_streams }):up()
				:tag("text", { xmlns = xmlns_streams }):text("Server is shutting down"));
			session:close();
		end
	end
	return true;
end);
