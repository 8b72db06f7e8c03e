#!/usr/bin/env python3
"""A small HTTP(S) server for the tests of the HTTP client.

It listens on 127.0.0.1 only, prints the port it got on the first line of
standard output and serves the endpoints described in README.md until it is
terminated (or, with --exit-on-eof, until its standard input closes).
"""

import argparse
import gzip
import html
import http.server
import json
import os
import re
import socket
import ssl
import sys
import threading
import time
import urllib.parse


class Marks:
    """Keys recorded by /mark/<key>, waited for by /marked/<key>."""

    def __init__(self):
        self._keys = set()
        self._changed = threading.Condition()

    def add(self, key):
        with self._changed:
            self._keys.add(key)
            self._changed.notify_all()

    def wait(self, key, timeout_seconds):
        with self._changed:
            return self._changed.wait_for(lambda: key in self._keys, timeout_seconds)


class Canned:
    """Replies a test sets for /canned/<path>, and the requests that path received."""

    def __init__(self):
        self._replies = {}
        self._requests = {}
        self._changed = threading.Condition()

    def set_reply(self, path, status, body, hold, when="", equals=""):
        with self._changed:
            self._replies.setdefault(path, {})[(when, equals)] = (status, body, hold)

    def take(self, path, record):
        with self._changed:
            self._requests.setdefault(path, []).append(record)
            self._changed.notify_all()
            replies = self._replies.get(path, {})
            for (when, equals), reply in replies.items():
                if when and self._member_text(record["body"], when) == equals:
                    return reply
            return replies.get(("", ""))

    @staticmethod
    def _member_text(body, name):
        try:
            value = json.loads(body).get(name, "")
        except (ValueError, AttributeError):
            return ""
        return value if isinstance(value, str) else json.dumps(value)

    def wait(self, path, count, timeout_seconds):
        with self._changed:
            self._changed.wait_for(lambda: len(self._requests.get(path, [])) >= count, timeout_seconds)
            return list(self._requests.get(path, []))


class EtagFiles:
    """Files set by /etag-file-set/<name>, served by /etag-file/<name> with their
    ETag, and the number of requests and of full bodies each one answered."""

    def __init__(self):
        self._files = {}
        self._counts = {}
        self._lock = threading.Lock()

    def set(self, name, tag, max_age, body, hold):
        with self._lock:
            self._files[name] = (tag, max_age, body, hold)

    def get(self, name):
        with self._lock:
            return self._files.get(name)

    def count(self, name, body):
        with self._lock:
            requests, bodies = self._counts.get(name, (0, 0))
            self._counts[name] = (requests + 1, bodies + (1 if body else 0))

    def counts(self, name):
        with self._lock:
            return self._counts.get(name, (0, 0))


def pattern_bytes(start, end):
    """The bytes of /bytes: byte i is i % 251, so that offsets show in the data."""
    return bytes(i % 251 for i in range(start, end))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "testhttpd/1"

    def do_GET(self):
        self.dispatch()

    def do_POST(self):
        self.dispatch()

    def do_PUT(self):
        self.dispatch()

    def do_DELETE(self):
        self.dispatch()

    def do_HEAD(self):
        self.dispatch()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def dispatch(self):
        url = urllib.parse.urlsplit(self.path)
        self.url_path = url.path
        self.query_text = url.query
        self.query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        self.request_body = self.read_body()
        routes = [
            (r"/status/(\d{3})", self.serve_status),
            (r"/echo", self.serve_echo),
            (r"/etag/([^/]+)", self.serve_etag),
            (r"/etag-file-set/([^/]+)", self.serve_etag_file_set),
            (r"/etag-file-count/([^/]+)", self.serve_etag_file_count),
            (r"/etag-file/([^/]+)", self.serve_etag_file),
            (r"/gzip", self.serve_gzip),
            (r"/bytes", self.serve_bytes),
            (r"/slow", self.serve_slow),
            (r"/cookies/set", self.serve_set_cookies),
            (r"/cookies/html", self.serve_cookies_html),
            (r"/cookies", self.serve_cookies),
            (r"/html", self.serve_html),
            (r"/redirect", self.serve_redirect),
            (r"/mark/([^/]+)", self.serve_mark),
            (r"/marked/([^/]+)", self.serve_marked),
            (r"/blackhole-port", self.serve_blackhole_port),
            (r"/canned-reply/(.+)", self.serve_canned_reply),
            (r"/canned-requests/(.+)", self.serve_canned_requests),
            (r"/canned/(.+)", self.serve_canned),
        ]
        for pattern, serve in routes:
            match = re.fullmatch(pattern, url.path)
            if match:
                try:
                    serve(*match.groups())
                except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                    self.close_connection = True
                return
        self.reply(404, b"no such endpoint\n")

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        return self.rfile.read(length) if length > 0 else b""

    def query_int(self, name, default):
        values = self.query.get(name)
        return int(values[0]) if values else default

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if status >= 200 and status not in (204, 304):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD" and status >= 200 and status not in (204, 304):
            self.wfile.write(body)

    def serve_status(self, code):
        status = int(code)
        extra = []
        for header in self.query.get("header", []):
            name, _, value = header.partition(":")
            extra.append((name.strip(), value.strip()))
        self.reply(status, ("status %d\n" % status).encode(), extra)

    def serve_echo(self):
        record = {
            "method": self.command,
            "path": self.url_path,
            "query": self.query_text,
            "headers": {name: value for name, value in self.headers.items()},
            "body": self.request_body.decode("utf-8", "replace"),
        }
        self.reply(200, json.dumps(record).encode(), [("Content-Type", "application/json")])

    def serve_etag(self, tag):
        quoted = '"%s"' % tag
        headers = [("ETag", quoted), ("Cache-Control", "max-age=30")]
        asked = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        if quoted in asked or "*" in asked:
            self.reply(304, b"", headers)
            return
        self.reply(200, ("etag %s body\n" % tag).encode(), headers)

    def serve_etag_file_set(self, name):
        tag = self.query.get("tag", ["1"])[0]
        hold = self.query.get("hold", [""])[0]
        self.server.etag_files.set(name, tag, self.query_int("max_age", 30), self.request_body, hold)
        self.reply(200, b"set\n")

    def serve_etag_file_count(self, name):
        requests, bodies = self.server.etag_files.counts(name)
        self.reply(200, json.dumps({"requests": requests, "bodies": bodies}).encode(),
                   [("Content-Type", "application/json")])

    def serve_etag_file(self, name):
        current = self.server.etag_files.get(name)
        if current is None:
            self.reply(404, b"no such file\n")
            return
        tag, max_age, body, hold = current
        if hold:
            self.server.marks.wait(hold, 30)
        quoted = '"%s"' % tag
        headers = [("ETag", quoted), ("Cache-Control", "max-age=%d" % max_age)]
        asked = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        if quoted in asked or "*" in asked:
            self.server.etag_files.count(name, False)
            self.reply(304, b"", headers)
            return
        self.server.etag_files.count(name, True)
        self.reply(200, body, headers + [("Content-Type", "application/octet-stream")])

    def serve_gzip(self):
        size = self.query_int("size", 4096)
        text = (b"abcdefghijklmnopqrstuvwxyz0123456789\n" * (size // 37 + 1))[:size]
        if "gzip" not in self.headers.get("Accept-Encoding", ""):
            self.reply(200, text, [("Vary", "Accept-Encoding")])
            return
        self.reply(200, gzip.compress(text), [("Content-Encoding", "gzip"), ("Vary", "Accept-Encoding")])

    def serve_bytes(self):
        size = self.query_int("size", 1024)
        headers = [("Content-Type", "application/octet-stream")]
        asked = re.fullmatch(r"bytes=(\d+)-(\d*)", self.headers.get("Range", ""))
        if self.query_int("norange", 0) or not asked:
            self.reply(200, pattern_bytes(0, size), headers + [("Accept-Ranges", "bytes")])
            return
        start = int(asked.group(1))
        end = min(int(asked.group(2)) + 1 if asked.group(2) else size, size)
        if start >= size:
            self.reply(416, b"", headers + [("Content-Range", "bytes */%d" % size)])
            return
        content_range = ("Content-Range", "bytes %d-%d/%d" % (start, end - 1, size))
        self.reply(206, pattern_bytes(start, end), headers + [content_range])

    def serve_slow(self):
        chunks = self.query_int("chunks", 10)
        chunk_size = self.query_int("chunk", 100)
        delay_seconds = self.query_int("delay_ms", 100) / 1000.0
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if self.query_int("nolength", 0):
            # The body ends with the connection, as a server that streams.
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(chunks * chunk_size))
        self.end_headers()
        self.wfile.flush()
        for _ in range(chunks):
            time.sleep(delay_seconds)
            self.wfile.write(b"s" * chunk_size)
            self.wfile.flush()

    def serve_set_cookies(self):
        headers = []
        for name, values in self.query.items():
            for value in values:
                headers.append(("Set-Cookie", "%s=%s; Path=/" % (name, value)))
        self.reply(200, b"ok\n", headers)

    def serve_cookies(self):
        self.reply(200, self.headers.get("Cookie", "").encode())

    def serve_cookies_html(self):
        cookies = html.escape(self.headers.get("Cookie", ""))
        page = "<html><head><title>%s</title></head><body></body></html>" % cookies
        self.reply(200, page.encode(), [("Content-Type", "text/html")])

    def serve_html(self):
        page = self.query.get("html", [""])[0]
        self.reply(200, page.encode(), [("Content-Type", "text/html")])

    def serve_redirect(self):
        code = self.query_int("code", 302)
        target = self.query.get("to", ["/html"])[0]
        self.reply(code, b"", [("Location", target)])

    def serve_mark(self, key):
        self.server.marks.add(key)
        self.reply(200, b"marked\n")

    def serve_marked(self, key):
        timeout_seconds = self.query_int("timeout_ms", 5000) / 1000.0
        if self.server.marks.wait(key, timeout_seconds):
            self.reply(200, b"yes\n")
            return
        self.reply(404, b"no\n")

    def serve_blackhole_port(self):
        self.reply(200, str(self.server.blackhole_port).encode())

    def serve_canned_reply(self, path):
        hold = self.query.get("hold", [""])[0]
        when = self.query.get("when", [""])[0]
        equals = self.query.get("equals", [""])[0]
        self.server.canned.set_reply(path, self.query_int("status", 200), self.request_body, hold, when, equals)
        self.reply(200, b"set\n")

    def serve_canned_requests(self, path):
        timeout_seconds = self.query_int("timeout_ms", 5000) / 1000.0
        records = self.server.canned.wait(path, self.query_int("count", 1), timeout_seconds)
        self.reply(200, json.dumps(records).encode(), [("Content-Type", "application/json")])

    def serve_canned(self, path):
        record = {
            "method": self.command,
            "query": self.query_text,
            "contentType": self.headers.get("Content-Type", ""),
            "body": self.request_body.decode("utf-8", "replace"),
        }
        canned = self.server.canned.take(path, record)
        if canned is None:
            self.reply(404, b"no canned reply\n")
            return
        if canned[2]:
            self.server.marks.wait(canned[2], 30)
        self.reply(canned[0], canned[1])


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, ssl.SSLError, TimeoutError)) and not self.verbose:
            return
        super().handle_error(request, client_address)


def open_blackhole():
    """A port that never completes a connection: its accept queue (of one)
    is filled at once and nobody accepts, so further handshakes are dropped
    and a client's connect runs into its time-out."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    filler = socket.create_connection(listener.getsockname(), timeout=5)
    return listener, filler


def exit_on_eof():
    while sys.stdin.buffer.read(4096):
        pass
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=0, help="port to listen on (0: any free one)")
    parser.add_argument("--tls-cert", help="PEM certificate chain: serve HTTPS")
    parser.add_argument("--tls-key", help="PEM private key of the certificate")
    parser.add_argument("--exit-on-eof", action="store_true", help="exit when standard input closes")
    parser.add_argument("--verbose", action="store_true", help="log requests and errors to standard error")
    args = parser.parse_args()

    server = Server(("127.0.0.1", args.port), Handler)
    server.verbose = args.verbose
    server.marks = Marks()
    server.canned = Canned()
    server.etag_files = EtagFiles()
    blackhole, filler = open_blackhole()
    server.blackhole_port = blackhole.getsockname()[1]
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        # The handshake runs in the request's thread, so that a client that
        # refuses the certificate cannot hold up the others.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    if args.exit_on_eof:
        threading.Thread(target=exit_on_eof, daemon=True).start()
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    finally:
        filler.close()
        blackhole.close()


if __name__ == "__main__":
    main()
