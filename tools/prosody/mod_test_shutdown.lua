-- The "system-shutdown" stream error for the tests: a message with that body
-- sent to the host itself ends every client session of the host with it,
-- as a server going down does, while the server stays up long enough to
-- deliver the error and close each stream properly.
module:hook("message/host", function(event)
	if event.stanza:get_child_text("body") ~= "system-shutdown" then
		return;
	end
	for _, session in pairs(prosody.full_sessions) do
		if session.host == module.host then
			session:close({ condition = "system-shutdown", text = "Server is shutting down" });
		end
	end
	return true;
end);
