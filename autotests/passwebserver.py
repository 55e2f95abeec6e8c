#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A pass web service (version 1 of the pass format's protocol) for the tests.

    passwebserver.py FOLDER

FOLDER is the server's own. The test puts there, each file replaced by a rename:
  server.pem, server.key    the TLS certificate (chain) and its private key
  passes/KEY.json           a pass: {"passTypeIdentifier", "serialNumber", "token",
                            "lastModified", "tag"}, KEY being the lower-case hex SHA-256 of
                            the UTF-8 of passTypeIdentifier + "\\n" + serialNumber
  passes/KEY.pkpass         its package
  behaviours.json           misbehaviours: [{"id", "path", "origin"?, "times"?, ...}], see
                            Behaviour below
The server writes there:
  requests.jsonl            every request, one JSON object a line, written before it is
                            answered: port, origin, method, target, path, headers, body
  registrations.json        the registrations now: [{"device", "passTypeIdentifier",
                            "serialNumber", "pushToken"}]

It listens on 127.0.0.1: an HTTPS port ("primary", or "localhost" when asked by that
name), a second HTTPS port ("secondary") and a plain HTTP port ("http"), prints
{"https": P, "https2": P, "http": P} as its first stdout line and serves until stdin closes.
The service is at /ws on every port: /ws/v1/passes/..., /ws/v1/devices/..., /ws/v1/log.
"""

import hashlib
import http.server
import json
import os
import re
import select
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from email.utils import formatdate, parsedate_to_datetime

PREFIX = "/ws"
MAX_BODY = 1 << 20  # a request body the server reads; larger ones are refused
LOGGED_BODY = 64 * 1024  # of a body, what the request log keeps
HOLD_SECONDS = 120  # the longest a stalled or endless answer holds its connection


def pass_key(pass_type, serial):
    return hashlib.sha256((pass_type + "\n" + serial).encode("utf-8")).hexdigest()


def read_json(path, default):
    try:
        with open(path, "rb") as f:
            return json.loads(f.read().decode("utf-8"))
    except (OSError, ValueError):
        return default


def write_json(path, value):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(value, f)
    os.replace(temporary, path)


def http_date_seconds(text):
    try:
        return parsedate_to_datetime(text).timestamp()
    except (TypeError, ValueError, IndexError):
        return None


class Service:
    """The state of one server: its folder, the registrations and the behaviour counters."""

    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.registrations = {}  # (device, type, serial) -> push token
        self.used = {}  # behaviour id -> requests it answered
        self.log = os.open(os.path.join(folder, "requests.jsonl"),
                           os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o600)
        self.ports = {}  # port -> role

    def record(self, entry):
        line = (json.dumps(entry) + "\n").encode("utf-8")
        with self.lock:
            os.write(self.log, line)

    def load_pass(self, pass_type, serial):
        base = os.path.join(self.folder, "passes", pass_key(pass_type, serial))
        meta = read_json(base + ".json", None)
        if not isinstance(meta, dict):
            return None, None
        try:
            with open(base + ".pkpass", "rb") as f:
                package = f.read()
        except OSError:
            return None, None
        return meta, package

    def behaviour(self, origin, path):
        """The first behaviour for path at origin that has requests left, counted as used."""
        rules = read_json(os.path.join(self.folder, "behaviours.json"), [])
        with self.lock:
            for rule in rules:
                if not isinstance(rule, dict) or rule.get("path") != path:
                    continue
                if rule.get("origin") and rule["origin"] != origin:
                    continue
                times = rule.get("times", -1)
                used = self.used.get(rule.get("id"), 0)
                if 0 <= times <= used:
                    continue
                self.used[rule.get("id")] = used + 1
                return rule
        return None

    def save_registrations(self):
        entries = [{"device": d, "passTypeIdentifier": t, "serialNumber": s, "pushToken": p}
                   for (d, t, s), p in sorted(self.registrations.items())]
        write_json(os.path.join(self.folder, "registrations.json"), entries)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TesseraTestService/1"
    timeout = 60  # an idle kept-alive connection is closed after this
    wbufsize = 1 << 16  # an answer's headers and body leave in one write, flushed after each answer

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass  # the request log is requests.jsonl

    @property
    def service(self):
        return self.server.service

    def origin(self):
        role = self.server.role
        host = self.headers.get("Host", "")
        if role == "primary" and host.lower().startswith("localhost"):
            return "localhost"
        return role

    def read_body(self):
        length = self.headers.get("Content-Length")
        if length is None:
            return b""
        try:
            length = int(length)
        except ValueError:
            length = -1
        if length < 0 or length > MAX_BODY:
            self.close_connection = True
            return None
        return self.rfile.read(length)

    # --- answers -------------------------------------------------------------------------

    def send(self, status, body=b"", content_type=None, headers=()):
        self.send_response(status)
        if content_type and body:
            self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        if status not in (204, 304):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body and status not in (204, 304) and self.command != "HEAD":
            self.wfile.write(body)

    def send_json(self, status, value, headers=()):
        self.send(status, json.dumps(value).encode("utf-8"), "application/json", headers)

    def hold(self):
        """Waits until the client closes the connection (or HOLD_SECONDS pass)."""
        self.wfile.flush()
        deadline = time.monotonic() + HOLD_SECONDS
        while time.monotonic() < deadline:
            readable, _, _ = select.select([self.connection], [], [], 0.2)
            if readable:
                try:
                    if not self.connection.recv(4096):
                        break
                except (OSError, ssl.SSLError):
                    break
        self.close_connection = True

    def misbehave(self, rule, status, body, content_type, headers):
        """Answers status/body as rule says; True when it did, False for a normal answer."""
        delay = rule.get("delayMs", 0)
        if delay:
            time.sleep(delay / 1000.0)
        extra = list(headers)
        if rule.get("retryAfter"):
            extra.append(("Retry-After", str(rule["retryAfter"])))

        redirect = rule.get("redirect")
        if redirect:
            hops = max(1, int(redirect.get("hops", 1)))
            location = redirect.get("location", "")
            if hops > 1:
                location = "%s/_hop/%d?%s" % (PREFIX, hops - 1, urllib.parse.urlencode(
                    {"status": redirect.get("status", 302), "to": location}))
            self.send(int(redirect.get("status", 302)), b"", None,
                      extra + [("Location", location)])
            return True
        if rule.get("status"):
            text = ("status %d\n" % rule["status"]).encode("utf-8")
            self.send(int(rule["status"]), text, "text/plain", extra)
            return True
        if rule.get("malformedJson"):
            self.send(200, b'{"serialNumbers": ["1", ', "application/json", extra)
            return True
        if "body" in rule:
            body = rule["body"].encode("utf-8")
            content_type = rule.get("contentType", content_type)
        if rule.get("cut"):
            body = body[:max(0, len(body) - int(rule["cut"]))]
        if rule.get("oversize") is not None:
            size = int(rule["oversize"])
            body = (body * (size // max(1, len(body)) + 1))[:size] if body else b"x" * size
            if not rule.get("declareLength", True):
                self.send_unbounded(status, content_type, extra, [body], 0)
                return True
        if rule.get("endless"):
            chunk = b"x" * int(rule.get("chunk", 1024))
            self.send_unbounded(status, content_type, extra, None, rule.get("intervalMs", 50), chunk)
            return True
        if rule.get("stallAfter") is not None:
            self.send_response(status)
            if content_type:
                self.send_header("Content-Type", content_type)
            for name, value in extra:
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:int(rule["stallAfter"])])
            self.hold()
            return True
        self.send(status, body, content_type, extra)
        return True

    def send_unbounded(self, status, content_type, headers, parts, interval_ms, chunk=b""):
        """An answer without Content-Length, ended by closing: parts, or chunk forever."""
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        try:
            if parts is not None:
                for part in parts:
                    self.wfile.write(part)
                return
            deadline = time.monotonic() + HOLD_SECONDS
            while time.monotonic() < deadline:
                self.wfile.write(chunk)
                self.wfile.flush()
                if interval_ms:
                    time.sleep(interval_ms / 1000.0)
        except (OSError, ssl.SSLError):
            pass

    # --- the protocol --------------------------------------------------------------------

    def handle_any(self):
        target = self.path
        split = urllib.parse.urlsplit(target)
        path = urllib.parse.unquote(split.path)
        query = urllib.parse.parse_qs(split.query)
        body = self.read_body()
        self.service.record({
            "port": self.server.server_address[1],
            "origin": self.origin(),
            "method": self.command,
            "target": target,
            "path": path,
            "headers": {name: value for name, value in self.headers.items()},
            "body": (body or b"")[:LOGGED_BODY].decode("utf-8", "replace"),
        })
        if body is None:
            self.send(413)
            return

        hop = re.fullmatch(re.escape(PREFIX) + r"/_hop/(\d+)", path)
        if hop:
            hops = int(hop.group(1))
            status = int(query.get("status", ["302"])[0])
            to = query.get("to", [""])[0]
            if hops > 1:
                to = "%s/_hop/%d?%s" % (PREFIX, hops - 1,
                                        urllib.parse.urlencode({"status": status, "to": to}))
            self.send(status, b"", None, [("Location", to)])
            return

        status, answer, content_type, headers = self.answer(path, query, body)
        rule = self.service.behaviour(self.origin(), path)
        if rule and self.misbehave(rule, status, answer, content_type, headers):
            return
        self.send(status, answer, content_type, headers)

    def authorized(self, meta):
        return self.headers.get("Authorization", "") == "ApplePass " + str(meta.get("token", ""))

    def answer(self, path, query, body):
        """The protocol's answer: (status, body, content type, headers)."""
        # Split before decoding: a serial number may hold a "/" (sent as %2F).
        raw = urllib.parse.urlsplit(self.path).path
        if not raw.startswith(PREFIX + "/"):
            return 404, b"", None, []
        parts = [urllib.parse.unquote(part) for part in raw[len(PREFIX) + 1:].split("/")]
        method = self.command

        # GET v1/passes/{type}/{serial}
        if len(parts) == 4 and parts[:2] == ["v1", "passes"] and method == "GET":
            meta, package = self.service.load_pass(parts[2], parts[3])
            if meta is None:
                return 404, b"", None, []
            if not self.authorized(meta):
                return 401, b"", None, []
            last_modified = str(meta.get("lastModified", ""))
            since = self.headers.get("If-Modified-Since")
            headers = [("Last-Modified", last_modified)] if last_modified else []
            if since is not None and last_modified:
                held, now = http_date_seconds(since), http_date_seconds(last_modified)
                if (held is not None and now is not None and now <= held) or since == last_modified:
                    return 304, b"", None, headers
            return 200, package, "application/vnd.apple.pkpass", headers

        # POST/DELETE v1/devices/{device}/registrations/{type}/{serial}
        if len(parts) == 6 and parts[0:2] == ["v1", "devices"] and parts[3] == "registrations":
            device, pass_type, serial = parts[2], parts[4], parts[5]
            if method not in ("POST", "DELETE"):
                return 405, b"", None, []
            meta, _ = self.service.load_pass(pass_type, serial)
            if meta is None or not self.authorized(meta):
                return 401, b"", None, []
            key = (device, pass_type, serial)
            with self.service.lock:
                if method == "DELETE":
                    self.service.registrations.pop(key, None)
                    status = 200
                else:
                    try:
                        push_token = json.loads(body.decode("utf-8")).get("pushToken")
                    except (ValueError, AttributeError, UnicodeDecodeError):
                        push_token = None
                    if not isinstance(push_token, str):
                        return 400, b"", None, []
                    status = 200 if key in self.service.registrations else 201
                    self.service.registrations[key] = push_token
                self.service.save_registrations()
            return status, b"", None, []

        # GET v1/devices/{device}/registrations/{type}?passesUpdatedSince={tag}
        if len(parts) == 5 and parts[0:2] == ["v1", "devices"] and parts[3] == "registrations":
            if method != "GET":
                return 405, b"", None, []
            device, pass_type = parts[2], parts[4]
            since = query.get("passesUpdatedSince", [None])[0]
            with self.service.lock:
                serials = [s for (d, t, s) in self.service.registrations if d == device and t == pass_type]
            found, latest = [], None
            for serial in sorted(serials):
                meta, _ = self.service.load_pass(pass_type, serial)
                if meta is None:
                    continue
                tag = int(meta.get("tag", 0))
                if since is None or since == "" or (since.isdigit() and tag > int(since)):
                    found.append(serial)
                    latest = tag if latest is None else max(latest, tag)
            if not found:
                return 204, b"", None, []
            return (200, json.dumps({"serialNumbers": found, "lastUpdated": str(latest)}).encode("utf-8"),
                    "application/json", [])

        # POST v1/log
        if parts == ["v1", "log"]:
            if method != "POST":
                return 405, b"", None, []
            try:
                logs = json.loads(body.decode("utf-8")).get("logs")
            except (ValueError, AttributeError, UnicodeDecodeError):
                logs = None
            if not isinstance(logs, list):
                return 400, b"", None, []
            return 200, b"", None, []

        return 404, b"", None, []

    do_GET = handle_any
    do_POST = handle_any
    do_DELETE = handle_any
    do_PUT = handle_any
    do_HEAD = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False

    def __init__(self, service, role, context):
        self.service = service
        self.role = role
        self.context = context
        super().__init__(("127.0.0.1", 0), Handler)

    def finish_request(self, request, client_address):
        # An answer's headers and body go in separate writes: without this, the body waits
        # for the client's delayed acknowledgement of the headers (40 ms on Linux).
        request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        # The TLS handshake happens here, in the connection's thread, so that a client that
        # never finishes it holds up nobody else.
        if self.context is not None:
            request.settimeout(30)
            try:
                request = self.context.wrap_socket(request, server_side=True)
            except (OSError, ssl.SSLError):
                return
            request.settimeout(None)
            try:
                super().finish_request(request, client_address)
            finally:
                try:
                    request.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                request.close()
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, ssl.SSLError, socket.timeout, BrokenPipeError)):
            return  # a client that went away
        super().handle_error(request, client_address)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: passwebserver.py FOLDER\n")
        return 2
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "passes"), exist_ok=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    service = Service(folder)
    servers = {"https": Server(service, "primary", context),
               "https2": Server(service, "secondary", context),
               "http": Server(service, "http", None)}
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write(json.dumps({name: s.server_address[1] for name, s in servers.items()}) + "\n")
    sys.stdout.flush()
    while sys.stdin.buffer.read(4096):
        pass
    os._exit(0)  # stalled answers' threads are not waited for


if __name__ == "__main__":
    sys.exit(main())
