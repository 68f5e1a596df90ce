#!/usr/bin/env python3
"""Local HTTP server and HTTP proxy for the HTTP client tests, on 127.0.0.1 only.

Usage: http_test_server.py PORT_FILE
Writes "<server port> <proxy port>" into PORT_FILE once both listen, serves until GET /quit, until
PORT_FILE is removed (the test's stop removes it even when its /quit did not get through) or for at most
five minutes. The proxy forwards absolute-form requests to 127.0.0.1 only and counts them
(GET /proxied on the server gives the count); GET /count?path=P gives how many requests for path P
the server has had.
"""
import http.client
import http.server
import os
import sys
import threading
import time
import urllib.parse

RATES = (b"[Init]\r\nDownload=http://127.0.0.1/rates.ini\r\n\r\n[Conversions]\r\n"
         b"EUR=1.25\r\nGBP=1.875\r\nJPY=0.0085\r\n")
GARBLED = bytes(range(256)) * 4
HTML = b"<html><head><title>Service unavailable</title></head><body><h1>Error</h1></body></html>\n"
BIG = bytes((i * 7) % 251 for i in range(2500))
HUGE = 50 * 1024 * 1024

proxied = 0
hits = {}
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="text/plain", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        # One answer per connection: a pooled connection to this server must never carry a request
        # meant for the proxy.
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def send_unframed(self, body, chunks=1):
        """A 200 answer without a length: the end of the connection ends the body."""
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        size = (len(body) + chunks - 1) // chunks
        try:
            for start in range(0, len(body), size):
                self.wfile.write(body[start:start + size])
        except (BrokenPipeError, ConnectionResetError):
            pass

    def send_chunked(self, form):
        """The rates file in chunks, whatever the request's version, whole or broken off as form says: whole,
        nobreak (whole, without the last line break), cut (after "EUR=1.25" and its line break, no last chunk,
        hung up), nolast (every chunk but the last, then silence for 30 s), lying (a chunk stated longer than
        what follows, so the terminator is read as data), short (a chunk stated shorter than what follows)."""
        body = RATES[:-2] if form == "nobreak" else RATES
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        cut = RATES.find(b"EUR=1.25\r\n") + 10
        parts = [body[:cut], body[cut:]]
        try:
            if form == "cut":
                self.wfile.write(b"%x\r\n%s\r\n" % (len(parts[0]), parts[0]))
            elif form == "lying":
                self.wfile.write(b"%x\r\n%s\r\n0\r\n\r\n" % (len(body) + 7, body))
            elif form == "short":
                self.wfile.write(b"%x\r\n%s\r\n0\r\n\r\n" % (len(body) - 20, body))
            else:
                for part in parts:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
                self.wfile.flush()
                if form == "nolast":
                    time.sleep(30)
                else:
                    self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()
            self.connection.shutdown(2)
        except (BrokenPipeError, ConnectionResetError, OSError):
            pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        path, query = url.path, urllib.parse.parse_qs(url.query)
        with lock:
            hits[path] = hits.get(path, 0) + 1
        if path == "/rates.ini":
            self.send_body(200, RATES)
        elif path == "/garbled.ini":
            self.send_body(200, GARBLED, "application/octet-stream")
        elif path == "/page.html":
            self.send_body(200, HTML, "text/html")
        elif path == "/big.bin":
            self.send_body(200, BIG, "application/octet-stream")
        elif path == "/bad":
            self.send_body(400, HTML, "text/html")
        elif path == "/missing":
            self.send_body(404, HTML, "text/html")
        elif path == "/broken":
            self.send_body(500, HTML, "text/html")
        elif path == "/moved":
            self.send_body(302, b"", headers=[("Location", "/rates.ini")])
        elif path == "/cut.ini":
            # Announces the whole file, sends half of it and hangs up.
            self.send_response(200)
            self.send_header("Content-Length", str(len(RATES) * 20))
            self.end_headers()
            self.wfile.write((RATES * 20)[: len(RATES) * 10])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
        elif path == "/raw.ini":
            # The rates file after a status line the client may not know: none at all ("nostatus", as an
            # HTTP/0.9 server answers), a lower-case one ("lower") or a proper one ("proper").
            form = query.get("form", ["proper"])[0]
            head = {"nostatus": b"", "lower": b"http/1.1 200 OK\r\n", "proper": b"HTTP/1.1 200 OK\r\n"}[form]
            if head:
                head += b"Content-Type: text/plain\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(RATES)
            self.close_connection = True
            try:
                self.wfile.write(head + RATES)
                self.wfile.flush()
                self.connection.shutdown(2)
            except (BrokenPipeError, ConnectionResetError, OSError):
                pass
        elif path == "/norates.ini":
            # A rates file that gives no currency a usable rate: its "[Conversions]" empty, or every rate no
            # number, 0 or negative.
            rates = b"" if query.get("form", ["empty"])[0] == "empty" else b"EUR=nan\r\nGBP=0\r\nJPY=-1\r\nCAD=1,25\r\n"
            self.send_body(200, RATES[: RATES.find(b"EUR=")] + rates)
        elif path == "/chunked.ini":
            self.send_chunked(query.get("form", ["whole"])[0])
        elif path == "/version":
            # The HTTP version of this request's line.
            self.send_body(200, self.request_version.encode())
        elif path == "/unframed.ini":
            # The whole rates file without a length, or its first "at" bytes.
            self.send_unframed(RATES[: int(query.get("at", [len(RATES)])[0])])
        elif path == "/loop":
            # Redirects to itself for ever, after "delay" seconds each time.
            time.sleep(float(query.get("delay", ["0"])[0]))
            self.send_body(302, b"", headers=[("Location", self.path)])
        elif path == "/huge.ini":
            # 50 MB of rates lines, with its length unless "unframed=1" is asked.
            line = b"EUR=1.25\r\n"
            body = b"[Conversions]\r\n" + line * ((HUGE - 15) // len(line))
            if "unframed" in query:
                self.send_unframed(body, 800)
            else:
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Connection", "close")
                self.close_connection = True
                self.end_headers()
                try:
                    self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass
        elif path == "/count":
            with lock:
                count = hits.get(query.get("path", [""])[0], 0)
            self.send_body(200, str(count).encode())
        elif path == "/slow.ini":
            time.sleep(float(query.get("delay", ["3"])[0]))
            self.send_body(200, RATES)
        elif path == "/proxied":
            with lock:
                count = proxied
            self.send_body(200, str(count).encode())
        elif path == "/quit":
            self.send_body(200, b"bye")
            threading.Thread(target=self.server.shutdown).start()
        else:
            self.send_body(404, HTML, "text/html")


class ProxyHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        global proxied
        url = urllib.parse.urlsplit(self.path)
        if url.hostname != "127.0.0.1":
            self.send_response(403)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with lock:
            proxied += 1
        upstream = http.client.HTTPConnection("127.0.0.1", url.port or 80, timeout=30)
        upstream.request("GET", url.path + ("?" + url.query if url.query else ""))
        answer = upstream.getresponse()
        body = answer.read()
        self.send_response(answer.status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def watch_port_file(path, server):
    while os.path.exists(path):
        time.sleep(0.2)
    server.shutdown()


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    proxy = http.server.ThreadingHTTPServer(("127.0.0.1", 0), ProxyHandler)
    server.daemon_threads = proxy.daemon_threads = True
    threading.Thread(target=proxy.serve_forever, daemon=True).start()
    threading.Timer(300, server.shutdown).start()
    part = sys.argv[1] + ".tmp"
    with open(part, "w") as f:
        f.write("%d %d\n" % (server.server_address[1], proxy.server_address[1]))
    os.replace(part, sys.argv[1])
    threading.Thread(target=watch_port_file, args=(sys.argv[1], server), daemon=True).start()
    server.serve_forever()
    proxy.shutdown()
    os._exit(0)


if __name__ == "__main__":
    main()
