"""Ways the test double ends the client's XMPP session, for the connection-loss
runs (POST /control/end-session {"how", "player"}):

- "conflict": a second login of the player with the client's resource; the
  server ends the first session with the stream error "conflict" (the
  client's reason 3). The second login leaves at once.
- "shutdown": the server stops gracefully and tells every session
  "system-shutdown" (reason 4); /control/restart-xmpp starts it again.

Both answer once the server did it.
"""
import asyncio
import signal
import threading

import slixmpp


def _second_login(jid, password, address):
    """Logs in as `jid` on a loop of its own and leaves once the session began."""
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    client = slixmpp.ClientXMPP(jid, password)
    started = asyncio.Event()
    client.add_event_handler("session_start", lambda _event: started.set())
    client.connect(address=address, use_ssl=False, force_starttls=False, disable_starttls=True)

    async def session():
        await asyncio.wait_for(started.wait(), 20)
        client.disconnect()
        await asyncio.sleep(0.2)

    try:
        loop.run_until_complete(session())
    finally:
        loop.close()


def end_session(double, how, player, domain, resource):
    """Ends the player's session (player@domain/resource) as `how` says; False
    for an unknown way."""
    if how == "conflict":
        jid = player + "@" + domain + "/" + resource
        worker = threading.Thread(target=_second_login, daemon=True,
                                  args=(jid, double.tokens[player], ("127.0.0.1", double.prosody.client_port)))
        worker.start()
        worker.join(30)
        return True
    if how == "shutdown":
        process = double.prosody.process
        if process is not None and process.poll() is None:
            process.send_signal(signal.SIGTERM)
            process.wait(30)
        return True
    return False
