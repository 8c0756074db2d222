#!/usr/bin/env python3
"""A small HTTPS file server on loopback for the update tests.

Serves the files under --root. A file ".behaviour" in the root, read on every
request, may give a path a behaviour, one "path behaviour" pair per line:
  drip           sends the body one byte every 0.2 s
  more N         announces the file and then sends N bytes more
  redirect URL   answers 302 with the location URL
  status N       answers with status N and a short body
Prints the port it listens on, then serves until killed.
"""
import argparse
import http.server
import os
import ssl
import sys
import time


def behaviours(root):
    table = {}
    try:
        with open(os.path.join(root, ".behaviour"), encoding="utf-8") as f:
            for line in f:
                parts = line.split(None, 1)
                if len(parts) == 2:
                    table[parts[0]] = parts[1].strip()
    except FileNotFoundError:
        pass
    return table


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        behaviour = behaviours(self.root).get(path, "")
        kind, _, argument = behaviour.partition(" ")
        if kind == "redirect":
            self.send_response(302)
            self.send_header("Location", argument)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if kind == "status":
            body = b"no such thing here"
            self.send_response(int(argument))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        local = os.path.join(self.root, path.lstrip("/"))
        if not os.path.isfile(local):
            self.send_error(404)
            return
        with open(local, "rb") as f:
            body = f.read()
        extra = int(argument) if kind == "more" else 0
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body) + extra))
        self.end_headers()
        try:
            if kind == "drip":
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    time.sleep(0.2)
            else:
                self.wfile.write(body + b"x" * extra)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    args = parser.parse_args()
    Handler.root = args.root
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
