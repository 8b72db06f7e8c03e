-- Stream compression (XEP-0138, zlib) for the test server, which prosody
-- 0.12 no longer ships: offered before and after authentication, as a
-- client may negotiate it at either point.
local st = require "util.stanza";
local filters = require "util.filters";
local zlib = require "zlib";

local xmlns_feature = "http://jabber.org/features/compress";
local xmlns_protocol = "http://jabber.org/protocol/compress";

local feature = st.stanza("compression", { xmlns = xmlns_feature }):tag("method"):text("zlib"):up();

module:hook("stream-features", function(event)
	if not event.origin.compressed then
		event.features:add_child(feature);
	end
end, 50);

local function fail(session, condition)
	session.send(st.stanza("failure", { xmlns = xmlns_protocol }):tag(condition));
end

local function compress(event)
	local session, stanza = event.origin, event.stanza;
	if session.compressed then
		fail(session, "setup-failed");
		return true;
	end
	if stanza:get_child_text("method") ~= "zlib" then
		fail(session, "unsupported-method");
		return true;
	end
	session.send(st.stanza("compressed", { xmlns = xmlns_protocol }));
	local deflate = zlib.deflate(6);
	local inflate = zlib.inflate();
	filters.add_filter(session, "bytes/out", function(data)
		local ok, packed = pcall(deflate, tostring(data), "sync");
		if ok then return packed; end
		session:close();
	end, 100);
	filters.add_filter(session, "bytes/in", function(data)
		local ok, unpacked = pcall(inflate, data);
		if ok then return unpacked; end
		session:close();
	end, 100);
	session.compressed = true;
	session:reset_stream();
	module:log("info", "Compression enabled for %s", session.username or session.id or "a session");
	return true;
end

module:hook("stanza/" .. xmlns_protocol .. ":compress", compress);
