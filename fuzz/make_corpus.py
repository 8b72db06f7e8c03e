#!/usr/bin/python3
"""Makes the seed corpus of every fuzz target, fuzz/corpus/<target>/, from the
project's own test files: data files copied or cut, and the inputs the unit
tests write in their sources (string literals) put in the target's input
form. Each seed is named by the SHA-1 of its bytes, as libFuzzer names its
own. Run it again after a test gains inputs worth fuzzing from:
    fuzz/make_corpus.py [--rdfc build/bin/rdfc] [target...]
The definition-binary seeds need rdfc (the compiler of .rdf text); without it
that target's corpus is left as it is. Font seeds need python3-fonttools, the bridge's python3-gi.
"""

import argparse
import glob
import hashlib
import io
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "data")
# A corpus stays small: the fuzzer finds the rest.
MAX_SEEDS = 40
MAX_SEED_BYTES = 64 * 1024


def read(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def files(pattern):
    return sorted(glob.glob(os.path.join(ROOT, pattern), recursive=True))


def c_literals(path):
    """The string literals of a C++ source, raw ones included, with adjacent
    pieces joined, as bytes."""
    text = read(path).decode("utf-8")
    literals = []
    pattern = re.compile(r'R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"', re.S)
    last_end = -1
    for match in pattern.finditer(text):
        if match.group(2) is not None:
            value = match.group(2).encode("utf-8")
        else:
            value = unescape(match.group(3))
        # Pieces split only by white space are one literal.
        if literals and text[last_end:match.start()].strip() == "":
            literals[-1] += value
        else:
            literals.append(value)
        last_end = match.end()
    return literals


def unescape(body):
    out = bytearray()
    index = 0
    simple = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, '"': 34, "'": 39, "a": 7, "b": 8, "f": 12, "v": 11}
    while index < len(body):
        c = body[index]
        if c != "\\":
            out += c.encode("utf-8")
            index += 1
            continue
        escape = body[index + 1]
        if escape == "x":
            digits = re.match(r"[0-9a-fA-F]+", body[index + 2:]).group(0)
            out.append(int(digits, 16) & 0xFF)
            index += 2 + len(digits)
        elif escape in "01234567" and re.match(r"[0-7]{1,3}", body[index + 1:]):
            digits = re.match(r"[0-7]{1,3}", body[index + 1:]).group(0)
            out.append(int(digits, 8) & 0xFF)
            index += 1 + len(digits)
        elif escape == "u":
            out += chr(int(body[index + 2:index + 6], 16)).encode("utf-8", "surrogatepass")
            index += 6
        else:
            out.append(simple.get(escape, ord(escape)))
            index += 2
    return bytes(out)


def literals_of(patterns):
    found = []
    for pattern in patterns:
        for path in files(pattern):
            found += c_literals(os.path.relpath(path, ROOT))
    return found


def json_one_line(text):
    """The JSON text on one line, or None when it is not JSON."""
    try:
        return json.dumps(json.loads(text), ensure_ascii=False).encode("utf-8")
    except (ValueError, UnicodeDecodeError):
        return None


def cut(data, pieces=4):
    """The data and its first quarter, half and three quarters, as a download cut short."""
    return [data] + [data[:len(data) * part // pieces] for part in range(1, pieces)]


# --- Targets, each a function giving its seeds -------------------------------


def seeds_xmpp_classifier():
    senders = {"msg_act.json": "hand7@cgctrl.poker.test/h", "msg_lowbb.json": "t12@cgctrl.poker.test",
               "msg_promogame.json": "promo@games.poker.test/engine", "msg_notify_flash.json": "notify.poker.test",
               "msg_notify_modal.json": "notify.poker.test"}
    seeds = []
    for path in files("tests/data/net/msg_*.json"):
        name = os.path.basename(path)
        body = read(path)
        seeds.append(senders.get(name, "t12@cgctrl.poker.test").encode() + b"\n" + body)
        seeds.append(b"stranger@elsewhere.test\n" + body)
    for literal in literals_of(["tests/tndpokerlib/net/xmpp_message_classifier_test.cpp"]):
        if literal.startswith(b"{") and b"tags" in literal:
            seeds.append(b"t12@cgctrl.poker.test\n" + literal)
    return seeds


def seeds_login_reply():
    seeds = []
    for name in ["login_reply.json", "login_failed.json", "registration_needed.json", "alias_reserved.json"]:
        body = read("tests/data/net/" + name)
        seeds += [body, b"HTTP 403\n" + body]
    for literal in literals_of(["tests/tndpokerlib/net/platform_login_test.cpp",
                                "tests/tndpokerlib/net/poker_token_data_test.cpp"]):
        if literal.startswith(b"{"):
            seeds.append(literal)
    return seeds


def seeds_config_reply():
    seeds = [read("tests/data/json/client_config.json")]
    for literal in literals_of(["tests/tndpokerlib/data/app_config_table_test.cpp",
                                "tests/app/shell/*startup*_test.cpp",
                                "tests/app/shell/talmir_login_manager_test.cpp"]):
        if literal.lstrip().startswith(b"{") and len(literal) > 8:
            seeds.append(literal)
    return seeds


def seeds_http_cache_headers():
    seeds = []
    for literal in literals_of(["tests/tndpokerlib/net/http_cache_headers_test.cpp",
                                "tests/tndpokerlib/media/cached_files_service_test.cpp"]):
        if b"\r\n" in literal or b"ETag" in literal or b"Cache-Control" in literal or b"max-age" in literal:
            seeds.append(literal)
    return seeds


def seeds_dates():
    literals = literals_of(["tests/tndpokerlib/net/parse_date_test.cpp"])
    dates = [l for l in literals if re.match(rb"^\s*[-+0-9]", l) and b"-" in l]
    formats = [l for l in literals_of(["tests/tndpokerlib/net/format_local_date_time_test.cpp"]) if b"%" in l]
    durations = re.findall(rb"\{(\d+)(?:u|ull)?, (?:true|false)", read("tests/tndpokerlib/net/format_duration_test.cpp"))
    durations += [b"0", b"59", b"3600", b"86400", b"2592000", b"18446744073709551615"]
    seeds = []
    times = [b"0 0 0", b"23 59 59", b"24 0 0", b"-1 59 59"]
    for index, date in enumerate(dates):
        form = formats[index % len(formats)] if formats else b"%Y-%m-%d"
        duration = durations[index % len(durations)]
        seeds.append(b"\n".join([date, times[index % len(times)], form, duration]))
    return seeds


def seeds_url():
    urls = []
    for literal in literals_of(["tests/tndpokerlib/net/http_url_test.cpp", "tests/browser/resolve_web_view_url_test.cpp",
                                "tests/browser/browser_load_test.cpp", "tests/browser/browser_cookies_test.cpp"]):
        if re.match(rb"^[a-zA-Z][a-zA-Z0-9+.-]*:", literal) and b"\n" not in literal:
            urls.append(literal)
    seeds = []
    queries = [b"", b"\na=1", b"\nname=J\xc3\xb6rg Smith\nticket=a&b=c", b"\nempty=\n=novalue"]
    for index, url in enumerate(dict.fromkeys(urls)):
        seeds.append(url + queries[index % len(queries)])
    return seeds


def seeds_tzif_zone():
    # The zones the time-zone tests read from the system's zoneinfo.
    zones = set()
    for path in files("tests/tndpokerlib/net/*.cpp"):
        zones.update(re.findall(r'"(?:/usr/share/zoneinfo/)?([A-Z][A-Za-z_]+/[A-Z][A-Za-z_]+)"', read(os.path.relpath(path, ROOT)).decode()))
    zones.update(["UTC", "Etc/GMT-14"])
    seeds = []
    for zone in sorted(zones):
        path = os.path.join("/usr/share/zoneinfo", zone)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            seeds.append(data)
            seeds.append(data[:len(data) // 2])
    return seeds


def seeds_posix_tz_rule():
    seeds = []
    for literal in literals_of(["tests/tndpokerlib/net/posix_tz_rule_test.cpp", "tests/tndpokerlib/net/tzif_zone_test.cpp",
                                "tests/tndpokerlib/net/user_time_zone_test.cpp"]):
        if 3 <= len(literal) <= 64 and re.match(rb"^[<A-Za-z]", literal) and re.search(rb"[0-9]", literal):
            seeds.append(literal)
    return seeds


def seeds_cookies():
    values = []
    for literal in literals_of(["tests/browser/browser_cookies_test.cpp"]):
        if b"=" in literal and b"\n" not in literal and not literal.startswith(b"http"):
            values.append(literal)
    urls = [b"https://poker.test/lobby/page.html", b"http://127.0.0.1:8080/", b"https://a.b.poker.test/x/y"]
    seeds = []
    for index in range(0, len(values), 3):
        seeds.append(b"\n".join([urls[index % len(urls)]] + values[index:index + 3]))
    return seeds


def seeds_bridge_arguments():
    # A page call's user-message arguments, a GVariant "av", as GLib writes it.
    from gi.repository import GLib
    # The page function names the bridge tests bind.
    names = set(l.decode() for l in literals_of(["tests/browser/javascript_bridge_test.cpp",
                                                 "tests/browser/poker_web_view_bridge_test.cpp"])
                if re.fullmatch(rb"[a-zA-Z_]\w{2,40}", l))
    arguments = [[], ["https://poker.test/cashier"], ["</script><script>alert(1)</script>"],
                 ["Caf\u00e9 \u2014 \U0001f600 \"quoted\"\t\\"], [7, 2.5, True, None]]

    def boxed(value):
        if value is None:
            return GLib.Variant("()", ())
        if isinstance(value, bool):
            return GLib.Variant("b", value)
        if isinstance(value, int):
            return GLib.Variant("i", value)
        if isinstance(value, float):
            return GLib.Variant("d", value)
        return GLib.Variant("s", value)

    seeds = []
    for index, name in enumerate(sorted(names)):
        call = ["page.1", "page", name, index] + arguments[index % len(arguments)]
        seeds.append(GLib.Variant("av", [boxed(value) for value in call]).get_data_as_bytes().get_data())
    return seeds


def seeds_font_face():
    from fontTools import subset, ttLib
    source = os.path.join(DATA, "media", "DejaVuSansMono.ttf")
    seeds = []
    for text in ["A", "0123456789", "Hello, world!", "\u00e9\u00df\u20ac"]:
        options = subset.Options()
        options.drop_tables += ["DSIG", "GSUB", "GPOS", "FFTM"]
        options.name_IDs = [1, 2]
        font = ttLib.TTFont(source)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        out = io.BytesIO()
        font.save(out)
        seeds.append(out.getvalue())
    seeds.append(read("tests/data/media/DejaVuSansMono.ttf")[:64])
    seeds.append(read("tests/data/media/rgba_5x3.png"))
    return seeds


def seeds_language_file():
    seeds = []
    for path in files("tests/data/lang/*.txt") + files("assets/**/language/*.txt"):
        data = read(os.path.relpath(path, ROOT))
        seeds += cut(data)
        seeds.append(b"\xef\xbb\xbf" + data[:1024])
    return seeds


def table_routes():
    """Each table reader's routes, (tag, sub-tag or ""), as the tables declare them."""
    routes = {}
    pattern = re.compile(r'OnServerMessage\(\s*"([^"]+)"\s*,\s*(?:"([^"]*)"|nullptr)\s*,\s*\[this\]'
                         r'\(const STndServerMessage&(?: m)?\)\s*\{\s*(\w+)\(', re.S)
    for path in files("tndpokerlib/data/*.cpp"):
        for tag, sub_tag, reader in pattern.findall(read(os.path.relpath(path, ROOT)).decode("utf-8")):
            routes.setdefault(reader, []).append((tag, sub_tag))
    return routes


def seeds_data_store():
    messages = {}
    configurations = []
    for path in files("tests/tndpokerlib/data/*.cpp"):
        relative = os.path.relpath(path, ROOT)
        for literal in c_literals(relative):
            line = json_one_line(literal)
            if line is None:
                continue
            if b'"tablesConfiguration"' in line:
                configurations.append(line)
            elif line.startswith(b'{"tags"') and b"payLoad" in line:
                messages.setdefault(relative, []).append(line)
    # The payloads the table tests hand to a table's reader directly, sent
    # under the route the table declares for that reader.
    routes = table_routes()
    for path in files("tests/tndpokerlib/data/*.cpp"):
        relative = os.path.relpath(path, ROOT)
        text = read(relative).decode("utf-8")
        for reader, payload in re.findall(r'\.(Apply\w+)\(ParseJson\(R"\((.*?)\)"', text, re.S):
            line = json_one_line(payload)
            for tag, sub_tag in routes.get(reader, [])[:1]:
                if line is not None:
                    tags = json.dumps([tag, sub_tag] if sub_tag else [tag]).encode()
                    messages.setdefault(relative, []).append(b'{"tags": ' + tags + b', "payLoad": ' + line + b"}")
    seeds = []
    # The messages of each test source together, as the server sends a session's.
    for relative in sorted(messages):
        lines = messages[relative]
        for start in range(0, len(lines), 12):
            seeds.append(b"\n".join(lines[start:start + 12]))
    seeds += configurations[:6]
    return seeds


# The targets that were there before the seeds.


def seeds_cache_index():
    urls = [l for l in literals_of(["tests/tndpokerlib/media/cached_files_*_test.cpp"]) if l.startswith(b"http")]
    lines = []
    for index, url in enumerate(dict.fromkeys(urls)):
        name = hashlib.sha256(url).hexdigest().encode()
        etag = [b'"v1"', b"", b'W/"x"'][index % 3]
        md5 = hashlib.md5(url).hexdigest().encode()
        lines.append(b"\t".join([name, etag, str(1700000000 + index).encode(), md5, str(42 + index).encode(), url]))
    seeds = [b"tndwebcache 1\n"]
    for start in range(0, len(lines), 3):
        seeds.append(b"tndwebcache 1\n" + b"\n".join(lines[start:start + 3]) + b"\n")
    return seeds


def provider_string(text):
    """Text as FuzzedDataProvider::ConsumeRandomLengthString reads it back."""
    return text.replace(b"\\", b"\\\\") + b"\\x"


def seeds_currency_formatter():
    configurations = [l for l in literals_of(["tests/tndpokerlib/services/poker_currency_formatter_test.cpp"])
                      if l.lstrip().startswith(b"{")]
    languages = [b"en", b"fr_FR", b"de", b"es"]
    seeds = []
    for index, configuration in enumerate(configurations or [b"{}"]):
        amount = struct.pack("<q", [123456789, -50, 0, 2 ** 62][index % 4])
        # The amount is read from the end, the strings from the front.
        seeds.append(provider_string(languages[index % 4]) + provider_string(b"FR") + configuration + amount)
    return seeds


def seeds_format_amount():
    keys = ["currency", "currency_nd", "integer", "compact", "long", "long_cents", "long_thousands", "coinsize",
            "coinsize_cent", "credits"]
    templates = [l for l in literals_of(["tests/libvint/**/format_amount_test.cpp", "tests/foundation/format_amount_test.cpp"])
                 if b"%" in l and len(l) < 64]
    seeds = []
    for index in range(0, max(len(templates), 1), 3):
        chosen = templates[index:index + 3]
        front = b""
        flags = []
        for key_index, _ in enumerate(keys):
            on = key_index < len(chosen)
            flags.append(1 if on else 0)
            if on:
                front += provider_string(chosen[key_index])
        # The flags and the amount are read from the end, in that order.
        back = struct.pack("<q", 123456789) + bytes(reversed(flags))
        seeds.append(front + back)
    return seeds


def seeds_hand_history():
    return [read(os.path.relpath(p, ROOT)) for p in files("tests/data/table/stored_hand_*.json")]


def seeds_hhfeed():
    """The three forms of the hhfeed entry: a payLoad after a form byte and
    two time-zone bytes, an "hh" text, a zlib stream."""
    import base64
    import zlib
    texts = [b"Hand #1\r\nSeat 1: ann (\xe2\x82\xac10)\n", b"Hand #2", b"x" * 3000, b""]
    seeds = []
    for index, text in enumerate(texts):
        stream = zlib.compress(text, 9)
        hh = base64.b64encode(stream).decode()
        payloads = [{"timestamp": 1777674600 + index, "instance": "cg0a1b2c", "hh": hh},
                    {"filename": "My hands.txt", "hh": hh},
                    {"timestamp": str(3600 * index), "instance": "tt77", "hh": hh, "filename": "../x"}]
        for payload in payloads:
            seeds.append(b"\x00\x00\x78" + json.dumps(payload).encode())
        seeds.append(b"\x01" + hh.encode())
        seeds.append(b"\x02" + stream)
        seeds.append(b"\x02" + stream[: len(stream) // 2])
    seeds.append(b"\x01" + base64.b64encode(zlib.compress(b"\0" * 200000, 9)))
    return seeds


def seeds_tournament_list():
    sys.path.insert(0, os.path.join(ROOT, "tools", "operatord"))
    import tournament_lists
    seeds = [json.dumps(tournament_lists.tournament_list(count, 1767000000 + count)).encode() for count in (0, 1, 3, 12)]
    odd = tournament_lists.tournament_list(2, 1767000000)
    odd["updatetime"] = "1767000000.5"
    odd["updates"].append({"tags": "trnupdate", "payLoad": {"trid": 5}})
    odd["updates"].append({"tags": ["trnupdate", "removed"], "payLoad": {"trid": 1000}})
    odd["updates"].append({"tags": ["trnupdate", "rules"], "payLoad": {"trid": 1001, "rules": {"a": 1, "b": 2}}})
    odd["updates"].append({"tags": ["trnupdate", "players"],
                           "payLoad": {"trid": 1001, "tournamentType": "MTT", "players": [[1, 0, "ann"]]}})
    seeds.append(json.dumps(odd).encode())
    seeds.append(b'{"updatetime": 1767000000}')
    seeds.append(b'{"updates": {}}')
    return seeds


def seeds_json():
    seeds = [read(os.path.relpath(p, ROOT)) for p in files("tests/data/json/*.json") + files("tests/data/net/*.json")]
    seeds += [l for l in literals_of(["tests/foundation/json_test.cpp", "tests/foundation/object_test.cpp"])
              if l.lstrip().startswith((b"{", b"["))]
    return seeds


def seeds_keyframe_tweens():
    seeds = []
    for literal in literals_of(["tests/libvint/animation/tween_animation_test.cpp",
                                "tests/libvint/animation/tween_animation_limited_test.cpp"]):
        if literal.startswith(b"[") or literal.startswith(b"{"):
            text = b"[" + literal + b"]" if literal.startswith(b"{") else literal
            seeds.append(text + b"\x00" + bytes([0, 16, 0, 1, 100, 0, 2, 50, 0]))
    return seeds


def seeds_listview_ops():
    # No file holds scroll gestures; a few of each list kind and operation.
    seeds = []
    for kind in range(4):
        for rows in (3, 40):
            ops = bytearray([kind + 4 * rows])
            for op in range(16):
                ops += bytes([op, (op * 37) & 0xFF, 0])
            seeds.append(bytes(ops))
    return seeds


def seeds_lobby_filter():
    return [l for l in literals_of(["tests/tndpokerlib/lobby/helpers/lobby_filters_test.cpp"])
            if l.lstrip().startswith(b"[")]


def seeds_media(extension):
    return [read(os.path.relpath(p, ROOT)) for p in files("tests/data/**/*." + extension)
            if os.path.getsize(p) <= MAX_SEED_BYTES]


def seeds_media_atlas():
    return [read(os.path.relpath(p, ROOT)) for p in files("tests/data/**/*.xml") + files("assets/**/*.xml")]


def seeds_packed_frames():
    return [read(os.path.relpath(p, ROOT)) for p in files("tests/data/animation/*.kpaf")]


def seeds_spine_atlas():
    texts = [l for l in literals_of(["tests/platform/spine/atlas_test.cpp"]) if b".png" in l]
    return [piece for text in texts for piece in cut(text)]


def seeds_spine_clipper():
    # The target reads a float count, the polygon, vertex pairs, then
    # triangle indices: a square cutting a triangle, a concave notch, none.
    def floats(values):
        return struct.pack("<%df" % len(values), *values)
    square = floats([0, 0, 10, 0, 10, 10, 0, 10])
    notch = floats([0, 0, 10, 0, 10, 10, 5, 4, 0, 10])
    triangle = floats([-5, -5, 15, 5, 5, 15])
    return [bytes([8]) + square + triangle + bytes([0, 1, 2]),
            bytes([10]) + notch + triangle + bytes([0, 1, 2, 2, 1, 0]),
            bytes([0]) + triangle + bytes([0, 1, 2])]


def seeds_spine_skeleton_json():
    # The test skeleton (every timeline and attachment kind), the gallery's,
    # and the small skeletons the unit tests write, on one line each.
    seeds = cut(read("tests/data/spine/test_skeleton.json"))
    seeds.append(read("assets/controls/spine/figure.json"))
    for literal in literals_of(["tests/platform/spine/skeleton_*_test.cpp", "tests/platform/spine/animation_state_test.cpp"]):
        text = json_one_line(literal)
        if text and b"bones" in text:
            seeds.append(text)
    return seeds


def seeds_spine_skeleton_binary():
    # The encoder's forms of the test skeleton, whole and cut short.
    return cut(read("tests/data/spine/test_skeleton.skel")) + [read("tests/data/spine/test_skeleton_essential.skel")]


def seeds_table_message():
    seeds = [read("tests/data/json/table_message.json")]
    lines = read("tests/data/table/cash_hand.jsonl").split(b"\n")
    for start in range(0, len(lines), 8):
        seeds.append(b"\n".join(lines[start:start + 8]))
    return seeds


def seeds_table_variant_payloads():
    # The variants' server messages of their tests and of the scripted table.
    seeds = [json_one_line(l.decode("utf-8", "replace")) for l in literals_of(
        ["tests/tndpokerlib/table/variants/cash_game_table_test.cpp"])]
    seeds = [s for s in seeds if s and s.startswith(b"{")]
    for line in read("tests/data/table/cash_hand.jsonl").split(b"\n"):
        if b'"from":"table"' in line:
            seeds.append(line)
    # The queue notices the tests build, and an open request's ticket.
    seeds += [b'{"tags":["notify","queue"],"payLoad":{"instance":"cg000001","games":[[101,2.9,"1"],[102,true,false]]}}',
              b'{"payLoad":{"games":[[101,"7",5]]},"specific":{"ticket":77}}', b'{"games":[[]],"specific":{"ticket":"8"}}']
    # The fast cash table's settings and triggers.
    seeds += [b'{"stakesThemedData":{"100":{"backgroundId":4001},"x":{"backgroundId":"7"},"1000":{}},"minbuyin":1500}',
              b'{"bigPotPostFlopTotalPotValueBBScenarioActivaton":40,"street":1,"bigblind":100,"pot":4000}',
              b'{"configured":"9","street":2,"bigblind":-1,"pot":-9223372036854775807}',
              b'{"playerSeatConfig":{"10":[1],"2":[],"99999999999":[1,2],"6":[1,2,3]},"seats":3}']
    return seeds


def seeds_utf():
    seeds = [read("tests/data/lang/en_US.txt")[:4096], read("tests/data/files/hello.txt"), read("tests/data/files/binary.bin")]
    seeds += [l for l in literals_of(["tests/platform/text_test.cpp"]) if any(b >= 0x80 for b in l)]
    return seeds


def seeds_variant_binary():
    seeds = []
    for literal in literals_of(["tests/foundation/variant_binary_test.cpp"]):
        if re.fullmatch(rb"[0-9A-F]{2}( [0-9A-F]{2})+", literal):
            seeds.append(bytes.fromhex(literal.decode()))
    return seeds


def seeds_defparser():
    texts = [read(os.path.relpath(p, ROOT)) for p in files("tests/data/**/*.rdf") + files("assets/**/*.rdf")]
    texts += [read("tests/data/lang/en_US.txt"), read("tests/data/json/client_config.json")]
    seeds = []
    for index, text in enumerate(texts):
        # The first byte picks the entry point and the defines.
        seeds.append(bytes([index % 8]) + text[:16384])
    return seeds


def seeds_definition_binary(rdfc):
    seeds = []
    with tempfile.TemporaryDirectory() as scratch:
        for index, path in enumerate(files("tests/data/rdfc/*.rdf") + files("tests/data/widgets/*.rdf") + files("assets/**/*.rdf")):
            out = os.path.join(scratch, "%d.rdf.bin" % index)
            if subprocess.run([rdfc, path, out], capture_output=True).returncode == 0:
                with open(out, "rb") as f:
                    seeds.append(f.read())
    return seeds


# The parsers of outside input below: protected data, links, the hand-over,
# the settings file, user-dirs.dirs and the replies of the servers.


def seeds_data_protection():
    """Protected texts under the target's known key (the bytes 0 to 31), in
    the form the client writes, and texts that are no such form."""
    import base64
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
    key = AESGCM(bytes(range(32)))
    seeds = []
    for index, plain in enumerate([b"", b"secret", b'{"remember": true, "alias": "ann"}', "Caf\u00e9 \u2660".encode(),
                                   bytes(range(256)) * 4]):
        nonce = hashlib.sha256(b"nonce%d" % index).digest()[:12]
        version = b"\x01"
        seeds.append(base64.b64encode(version + nonce + key.encrypt(nonce, plain, version)))
    seeds += [b"", b"AAAA", b"AQ==", b"not base64!", base64.b64encode(b"\x02" + bytes(40)), b"QUJD\nREVG"]
    return seeds


def seeds_instance_gate():
    seeds = [l for l in literals_of(["tests/platform/instance_gate_test.cpp"]) if b" " in l or b"zuzoredeve" in l]
    seeds += [b'"/opt/Morvik Poker/MorvikPoker" zuzoredeve://promotions?x=1',
              b"/usr/bin/MorvikPoker \"zuzoredeve://a b\"\x00trailing",
              b"/usr/bin/MorvikPoker " + "\u00e9".encode() * 600,
              b"/usr/bin/MorvikPoker " + b"x" * 1001 + "\U0001F0A1".encode() * 3, b""]
    return seeds


def seeds_scheme_link():
    seeds = []
    for literal in literals_of(["tests/app/shell/talmir_uri_scheme_service_test.cpp",
                                "tests/app/lobby/login_page_url_test.cpp", "tests/app/e2e/deeplink_end_to_end_test.cpp"]):
        if b"zuzoredeve" in literal:
            seeds.append(literal if literal.startswith((b"/", b'"')) else b"/usr/bin/MorvikPoker " + literal)
    seeds += [b'"/opt/Morvik Poker/MorvikPoker" "zuzoredeve://bonus/shop?id=7&name=J\xc3\xb6rg Smith"',
              b"/usr/bin/MorvikPoker zuzoredeve://registration?ticket=T1"]
    return seeds


def seeds_settings_file():
    # The settings file is one binary variant, as the variant tests write them.
    values = seeds_variant_binary()
    return values + [value[:len(value) // 2] for value in values[:8]] + [b""]


def seeds_user_dirs():
    """user-dirs.dirs as xdg-user-dirs-update writes it, then with the
    documents folder set to other places, and lines of other forms."""
    seeds = []
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, ".config")
        os.makedirs(config)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, LC_ALL="C")
        made = os.path.join(config, "user-dirs.dirs")
        for folder in [None, os.path.join(home, "Papers"), "/srv/shared docs", os.path.join(home, 'My "quoted" $x')]:
            command = ["xdg-user-dirs-update", "--force"] if folder is None else ["xdg-user-dirs-update", "--set",
                                                                                   "DOCUMENTS", folder]
            if folder is not None:
                os.makedirs(folder, exist_ok=True) if folder.startswith(home) else None
            if subprocess.run(command, env=environment, capture_output=True).returncode == 0 and os.path.exists(made):
                seeds.append(read(made).replace(home.encode(), b"/home/ann"))
    seeds += [b'XDG_DOCUMENTS_DIR="$HOME/Docs"\nXDG_DOCUMENTS_DIR=relative\n',
              b'  XDG_DOCUMENTS_DIR = "/a\\"b/"\n# XDG_DOCUMENTS_DIR="/commented"\n',
              b'XDG_DOCUMENTS_DIR="$HOMEx/y"\nXDG_DOCUMENTS_DIR="/unterminated\n']
    return seeds


class _Double:
    """Enough of the operator double for its table services to answer."""

    def __init__(self):
        import threading
        self.lock = threading.Lock()
        self.bodies = []
        self.components = self

    def send_body(self, component, client, body):
        self.bodies.append(body)


def operatord_module(name):
    sys.path.insert(0, os.path.join(ROOT, "tools", "operatord"))
    return __import__(name)


def seeds_hud_reply():
    """The HUD component's answers as the operator double writes them."""
    services = operatord_module("table_services")
    double = _Double()
    commands = [("subscribeToTable", {"tid": 11, "aliases": ["ann", "bob", "caf\u00e9"]}),
                ("getLevel2Stats", {"tid": 11, "alias": "ann"}), ("getNotes", {"aliases": ["ann", ""]}),
                ("setNote", {"alias": "bob", "note": "calls light", "playerTag": 3}),
                ("subscribeToMttLobby", {"tournamentId": 5}), ("subscribeToTable", {"tid": 0, "aliases": []})]
    for action, params in commands:
        services.answer_command(double, services.HUD_COMPONENT, None, {"action": action, "params": params})
    lines = [json.dumps(body).encode() for body in double.bodies]
    seeds = [b"\n".join(lines)] + lines
    seeds.append(b'{"tags": ["leave"], "payLoad": {"tid": 11}}\n' + lines[0])
    seeds.append(b'{"tags": ["hudStatsUpdate"], "payLoad": {"tid": "11", "hudUpdates": [{"alias": "x", "vpip": "",'
                 b' "pfr": 1e999, "hands": -4, "profileTag": "2x"}, 7, {"alias": ""}]}}')
    return seeds


def seeds_hh_export_list():
    exports = [{"id": 1, "created": 1767000000, "periodstart": 1766000000, "periodend": 1767000000, "updated": 0,
                "gametype": "cash", "fileurl": "https://files.poker.test/hh/export_1.zip?sig=a", "status": "ready"},
               {"id": 2, "created": 0, "periodstart": 0, "periodend": 0, "updated": 0, "gametype": "",
                "fileurl": "", "status": "queued"},
               {"id": "3", "created": "12", "fileurl": "https://x.test/a/../..", "status": "expired"},
               {"id": 4, "fileurl": "https://x.test/" + "n" * 300 + ".txt", "status": "ready"}]
    seeds = [json.dumps({"status": "ok", "exports": exports[:count]}).encode() for count in range(len(exports) + 1)]
    seeds += [b'{"status": "error", "errorcode": 12}', b'{"status": "ok", "exports": {}}', b'{"status": 1}']
    seeds += [l for l in literals_of(["tests/tndpokerlib/services/hand_history_export_service_test.cpp"])
              if l.startswith(b'{"status"')]
    return seeds


def seeds_history_replies():
    """Byte 0 even: a "gethands" body; odd: a "gethanddetails" body."""
    hands = [b"\x00" + read(path) for path in files("tests/data/history/gethands_*.json")]
    hands += [b"\x00" + l for l in literals_of(["tests/app/history/*_test.cpp"]) if l.startswith(b'{"status"')]
    hands += [b"\x00{\"status\": \"ok\", \"hands\": [[1, 9223372036854775807, 2, 3, 4, 5, \"t\", \"ahkdq\", -9223372036854775808]],"
              b" \"refs\": {\"5\": \"x\"}, \"nexthid\": 1}"]
    details = [b"\x01" + l for l in literals_of(["tests/app/history/*_test.cpp"]) if l.startswith(b'{"status"')]
    details += [b'\x01{"status": "ok", "hid": 1009, "stime": 1784075400, "startstack": 1000, "endstack": 1250,'
                b' "totalpot": 300, "instance": "t11", "hcards": "ahkd", "hh": "Hand #1009"}',
                b'\x01{"status": "error", "errorcode": "HAND_NOT_FOUND"}', b"\x01{}", b"\x01not json"]
    return hands + details


def seeds_reality_check_reply():
    compliance = operatord_module("compliance")
    reply = compliance.default_rcinfo()
    seeds = [json.dumps(reply).encode()]
    odd = json.loads(json.dumps(reply))
    odd["limits"]["session"]["daily"] = {"limit": "7200", "remaining": "-5"}
    odd["limits"]["balance"] = {"amount": 1e300}
    seeds.append(json.dumps(odd).encode())
    seeds += [b'{"status": "error"}', b'{"status": "ok", "limits": [1, 2]}', json.dumps(reply).encode()[:60]]
    seeds += [l for l in literals_of(["tests/tndpokerlib/services/jurisdiction_service_test.cpp"])
              if l.lstrip().startswith(b"{")]
    return seeds


def seeds_startup_replies():
    """The first byte picks the reply: geo, versions, remote assets, manifest."""
    configuration = json.loads(read("tests/data/json/client_config.json"))
    versions = configuration.get("clientVersions", {"minimum": "1.0.0", "latest": "1.0.0"})
    seeds = [b"\x00" + text for text in [b'{"allowed": true}', b'{"allowed": false, "message": "Not from here"}',
                                          b'{"allowed": "no"}', b"{}", b"<html>"]]
    for version in [b"3.59.2", b"1.0", b"0.9.9.9", b"x", b""]:
        seeds.append(b"\x01" + version + b"\n" + json.dumps(versions).encode())
    seeds.append(b'\x013.59.2\n{"minimum": "3.60", "latest": "3.61.0"}')
    seeds.append(b'\x0199999999999999999999.1\n{"minimum": "099999999999999999999.1", "latest": "1..2"}')
    assets = [{"file": "logo.png", "md5": "0" * 32, "url": "https://cdn.poker.test/logo.png"},
              {"file": "shell/a/b.rdf.bin", "md5": "f" * 32, "url": "http://127.0.0.1:8080/b"}]
    seeds.append(b"\x02" + json.dumps({"remoteAssets": assets}).encode())
    for name in ["../x", "a/./b", "/etc/passwd", "a\\b"]:
        seeds.append(b"\x02" + json.dumps({"remoteAssets": [dict(assets[0], file=name)]}).encode())
    for literal in literals_of(["tests/tndpokerlib/data/*content_validation*_test.cpp"]):
        if literal.startswith(b"{") and b"files" in literal or b'"file"' in literal:
            seeds.append(b"\x03" + (literal if literal.startswith(b"{\"") and b"files" in literal
                                     else b'{"pkg": ' + literal + b"}"))
    seeds.append(b'\x03{"pkg": {"src": "cache:/", "files": [{"file": "checked.txt", "csum": "0"}]}}')
    return seeds


def seeds_x11_selection():
    """Answers to a paste: kind, format and piece-size bytes, then the data;
    texts the clipboard tests paste among them."""
    texts = [l for l in literals_of(["tests/platform/x11_clipboard_test.cpp", "tests/platform/clipboard_test.cpp"])
             if 0 < len(l) < 200 and b"\n" not in l]
    seeds = []
    for index, text in enumerate(texts[:20]):
        seeds.append(bytes([index % 5, 0, 7]) + text)
    seeds += [bytes([2, 0, 0]) + "\u2660 ace ".encode() * 40, bytes([0, 1, 0]) + b"ab\x00\xffcd",
              bytes([1, 2, 0]) + b"\x01\x02\x03\x04\x05\x06\x07\x08", bytes([3, 0, 0]) + read("tests/data/media/rgba_5x3.png"),
              bytes([1, 0, 0]) + bytes(range(256)), bytes([2, 0, 254]) + b""]
    return seeds


def targets(rdfc):
    made = {
        "bridge_arguments_fuzz": seeds_bridge_arguments,
        "cache_index_fuzz": seeds_cache_index,
        "config_reply_fuzz": seeds_config_reply,
        "cookies_fuzz": seeds_cookies,
        "currency_formatter_fuzz": seeds_currency_formatter,
        "data_protection_fuzz": seeds_data_protection,
        "data_store_fuzz": seeds_data_store,
        "dates_fuzz": seeds_dates,
        "defparser_fuzz": seeds_defparser,
        "font_face_fuzz": seeds_font_face,
        "format_amount_fuzz": seeds_format_amount,
        "hand_history_fuzz": seeds_hand_history,
        "hh_export_list_fuzz": seeds_hh_export_list,
        "hhfeed_fuzz": seeds_hhfeed,
        "history_replies_fuzz": seeds_history_replies,
        "http_cache_headers_fuzz": seeds_http_cache_headers,
        "hud_reply_fuzz": seeds_hud_reply,
        "instance_gate_fuzz": seeds_instance_gate,
        "json_fuzz": seeds_json,
        "keyframe_tweens_fuzz": seeds_keyframe_tweens,
        "language_file_fuzz": seeds_language_file,
        "listview_ops_fuzz": seeds_listview_ops,
        "lobby_filter_fuzz": seeds_lobby_filter,
        "login_reply_fuzz": seeds_login_reply,
        "media_atlas_fuzz": seeds_media_atlas,
        "media_bmp_fuzz": lambda: seeds_media("bmp"),
        "media_dds_fuzz": lambda: seeds_media("dds"),
        "media_jpeg_fuzz": lambda: seeds_media("jpg"),
        "media_ogg_fuzz": lambda: seeds_media("ogg") + seeds_media("mp3"),
        "media_png_fuzz": lambda: seeds_media("png"),
        "packed_frames_fuzz": seeds_packed_frames,
        "posix_tz_rule_fuzz": seeds_posix_tz_rule,
        "reality_check_reply_fuzz": seeds_reality_check_reply,
        "scheme_link_fuzz": seeds_scheme_link,
        "settings_file_fuzz": seeds_settings_file,
        "sports_leg_fuzz": seeds_sports_leg,
        "spine_atlas_fuzz": seeds_spine_atlas,
        "spine_clipper_fuzz": seeds_spine_clipper,
        "spine_skeleton_binary_fuzz": seeds_spine_skeleton_binary,
        "spine_skeleton_json_fuzz": seeds_spine_skeleton_json,
        "startup_replies_fuzz": seeds_startup_replies,
        "table_message_fuzz": seeds_table_message,
        "table_variant_payloads_fuzz": seeds_table_variant_payloads,
        "tournament_list_fuzz": seeds_tournament_list,
        "tzif_zone_fuzz": seeds_tzif_zone,
        "url_fuzz": seeds_url,
        "user_dirs_fuzz": seeds_user_dirs,
        "utf_fuzz": seeds_utf,
        "variant_binary_fuzz": seeds_variant_binary,
        "x11_selection_fuzz": seeds_x11_selection,
        "xmpp_classifier_fuzz": seeds_xmpp_classifier,
    }
    if rdfc:
        made["definition_binary_fuzz"] = lambda: seeds_definition_binary(rdfc)
    return made


def seeds_sports_leg():
    """FuzzedDataProvider input of any bytes: the target reads its legs, events
    and steps from the input's end, so bytes of a fixed pseudo-random source
    at a few lengths give legs short and long."""
    import random
    return [random.Random(n).randbytes(size) for n, size in enumerate((48, 160, 640, 2400, 6000, 12000))]


def write_data_store_dictionary():
    """The tags, sub-tags and payload keys the data store's tables read, as
    the data-store target's libFuzzer dictionary."""
    words = set()
    for path in files("tndpokerlib/data/*.cpp") + files("tndpokerlib/data/internal/*.cpp"):
        for literal in c_literals(os.path.relpath(path, ROOT)):
            if re.fullmatch(rb"[A-Za-z_][A-Za-z0-9_]{1,39}", literal):
                words.add(literal.decode())
    with open(os.path.join(ROOT, "fuzz", "data_store_fuzz.dict"), "w") as f:
        f.write("# Made by make_corpus.py from the data store's sources.\n")
        for word in sorted(words):
            f.write('"\\"%s\\""\n' % word)


def write(target, seeds):
    folder = os.path.join(ROOT, "fuzz", "corpus", target)
    unique = list(dict.fromkeys(s[:MAX_SEED_BYTES] for s in seeds))[:MAX_SEEDS]
    if not unique:
        sys.exit("make_corpus: no seeds for " + target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for seed in unique:
        with open(os.path.join(folder, hashlib.sha1(seed).hexdigest()), "wb") as f:
            f.write(seed)
    print("%-28s %3d seeds, %6d bytes" % (target, len(unique), sum(len(s) for s in unique)))


def main():
    parser = argparse.ArgumentParser(description="Makes the fuzz targets' seed corpora from the test files.")
    parser.add_argument("--rdfc", help="the built rdfc, for the definition-binary seeds")
    parser.add_argument("targets", nargs="*")
    arguments = parser.parse_args()
    made = targets(arguments.rdfc)
    for target in arguments.targets or sorted(made):
        if target not in made:
            sys.exit("make_corpus: no seeds are made for " + target)
        write(target, made[target]())
        if target == "data_store_fuzz":
            write_data_store_dictionary()


if __name__ == "__main__":
    main()
