#!/usr/bin/env python3
"""Loopback origin server for the network tests (standard library only).

Prints its port on the first line of stdout, then serves until killed. Every request is
appended as one JSON line to the log file given as the first argument: path, the Via
header (set by the proxy) and any credentials that reached it.
"""
import json
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlsplit

LOG_LOCK = threading.Lock()
LOG_PATH = sys.argv[1]


def lang_file(doc, version):
    return ('\r\n  <?xml version="1.0" encoding="UTF-8"?>\n<XML_DIZ_INFO>\n<LOCALIZATION_FILE_INFO>\n'
            '<LOCALIZATION_FILE_VERSION>%s</LOCALIZATION_FILE_VERSION>\n</LOCALIZATION_FILE_INFO>\n'
            '</XML_DIZ_INFO>\n<LANGUAGE_GROUP xml:lang="de">\n<LANGUAGE_NAME>German - Deutsch</LANGUAGE_NAME>\n'
            '<TRANSLATION_ITEMS>\n<APP_HELP_HTML>Hilfe %s</APP_HELP_HTML>\n<DOC>%s</DOC>\n'
            '</TRANSLATION_ITEMS>\n</LANGUAGE_GROUP>\n\n' % (version, doc, doc)).encode()


def padded_lang_file(doc, version, lines=0, headings=0, item=0):
    """A language file of exactly `lines` lines once trimmed (when given), or whose help
    item holds `headings` sections, or with one more item of `item` characters."""
    body = lang_file(doc, version)
    if item:
        body = body.replace(b'</TRANSLATION_ITEMS>', b'<LONG>' + b'x' * item + b'</LONG>\n</TRANSLATION_ITEMS>')
    if headings:
        body = body.replace(b'<APP_HELP_HTML>Hilfe', b'<APP_HELP_HTML>Hilfe' + b'<h1>s</h1>' * headings)
    if lines:
        have = body.strip().count(b'\n') + 1
        items = b''.join(b'<K%d>x</K%d>\n' % (i, i) for i in range(lines - have))
        body = body.replace(b'</TRANSLATION_ITEMS>', items + b'</TRANSLATION_ITEMS>')
    return body


def png(width, height, rgb=(255, 0, 0)):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    row = b'\x00' + bytes(rgb) * width
    raw = zlib.compress(row * height)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', raw) + chunk(b'IEND', b''))


def png_header_only(width, height):
    """A PNG that claims a size and holds almost nothing: refused before decoding."""
    full = png(1, 1)
    ihdr = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    chunk = struct.pack('>I', len(ihdr)) + b'IHDR' + ihdr + struct.pack('>I', zlib.crc32(b'IHDR' + ihdr) & 0xffffffff)
    return full[:8] + chunk + full[8 + 25:]


def bmp(width, height):
    row = b'\x00\x00\xff' * width
    pad = (4 - len(row) % 4) % 4
    pixels = (row + b'\x00' * pad) * height
    header = b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


GIF_1X1 = (b'GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00'
           b',\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;')


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def record(self):
        entry = {
            'path': self.path,
            'via': self.headers.get('Via', ''),
            'authorization': self.headers.get('Authorization', ''),
            'proxyAuthorization': self.headers.get('Proxy-Authorization', ''),
        }
        with LOG_LOCK, open(LOG_PATH, 'a') as log:
            log.write(json.dumps(entry) + '\n')

    def send(self, status, body=b'', headers=None, length=None):
        self.send_response(status)
        for key, value in (headers or {}).items():
            self.send_header(key, value)
        self.send_header('Content-Length', str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        self.record()
        url = urlsplit(self.path)
        parts = [unquote(p) for p in url.path.split('/') if p]
        query = parse_qs(url.query)
        base = 'http://%s' % self.headers.get('Host', '127.0.0.1')
        name = parts[0] if parts else ''
        try:
            self.route(name, parts, query, base)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def route(self, name, parts, query, base):
        if name == 'text':
            self.send(200, ' '.join(parts[1:]).encode())
        elif name == 'page':
            # A page that would make requests of its own if the viewer ran or loaded anything.
            self.send(200, ('<HTML><body><p>Hi there</p><img src="%s/text/img"><script src="%s/text/js"></script>'
                            '<link rel="stylesheet" href="%s/text/css"></body></HTML>'
                            % (base, base, base)).encode())
        elif name == 'chain':
            # /chain/n: n redirects, then a 200 reply.
            n = int(parts[1])
            if n == 0:
                self.send(200, b'end of chain')
            else:
                self.send(302 if n % 2 else 301, b'moved', {'Location': '%s/chain/%d' % (base, n - 1)})
        elif name == 'self':
            self.send(302, b'again', {'Location': base + '/self'})
        elif name == 'selfcase':
            self.send(301, b'again', {'Location': base.upper() + '/SELFCASE'})
        elif name == 'to':
            headers = {'Location': query['loc'][0]} if 'loc' in query else {}
            self.send(302, b'moved', headers)
        elif name == 'status':
            self.send(int(parts[1]), lang_file('status', '9.9'), {'Location': base + '/text/never'})
        elif name == 'askproxy':
            # An origin that answers as a proxy would: 401 or 407 asking for credentials.
            code = int(parts[1])
            self.send(code, b'origin says %d' % code,
                      {'Proxy-Authenticate': 'Basic realm="origin"', 'WWW-Authenticate': 'Basic realm="origin"'})
        elif name == 'silent':
            # Takes the request and never answers within the given seconds.
            time.sleep(float(parts[1]))
            self.close_connection = True
        elif name == 'slowheader':
            time.sleep(float(parts[1]))
            self.send(200, b'late')
        elif name == 'drip':
            # Headers at once, then a byte now and then for far longer than any time-out.
            self.send_response(200)
            self.send_header('Content-Length', '1000')
            self.end_headers()
            for _ in range(100):
                self.wfile.write(b'x')
                self.wfile.flush()
                time.sleep(0.3)
        elif name == 'huge':
            # More than any cap, streamed without a length.
            self.send_response(200)
            self.send_header('Connection', 'close')
            self.end_headers()
            block = b'y' * 65536
            for _ in range(int(parts[1]) * 16):
                self.wfile.write(block)
            self.close_connection = True
        elif name == 'biglength':
            self.send(200, b'small', length=100 * 1024 * 1024)
            self.close_connection = True
        elif name == 'truncated':
            self.send(200, b'only ten b', length=1000)
            self.close_connection = True
        elif name == 'svc':
            # /svc/<status per document, e.g. 100=200,101=404>/<page>
            statuses = dict(pair.split('=') for pair in parts[1].split(',') if '=' in pair)
            doc = query.get('doc_id', [''])[0]
            if parts[2] == 'checkvers.asp':
                self.send(200, (statuses.get('server', '') + '|rest').encode())
                return
            status = int(statuses.get(doc, '200'))
            version = statuses.get('v' + doc, query.get('version', [''])[0])
            body = padded_lang_file(doc, version, int(statuses.get('lines' + doc, '0')),
                                    int(statuses.get('h1' + doc, '0')), int(statuses.get('item' + doc, '0')))
            if statuses.get('body' + doc) == 'plain':
                body = b'no file'
            self.send(status, body)
        elif name == 'list':
            # /list/<file>: a banner list from the folder given as the second argument.
            with open(sys.argv[2] + '/' + parts[1], 'rb') as f:
                self.send(200, f.read().replace(b'$BASE', base.encode()))
        elif name == 'png':
            w, h = (int(v) for v in parts[1].split('x'))
            self.send(200, png(w, h), {'Content-Type': 'image/png'})
        elif name == 'pngstatus':
            self.send(int(parts[1]), png(5, 5))
        elif name == 'pngclaim':
            w, h = (int(v) for v in parts[1].split('x'))
            self.send(200, png_header_only(w, h))
        elif name == 'gif':
            self.send(200, GIF_1X1)
        elif name == 'bmp':
            self.send(200, bmp(4, 4))
        elif name == 'pngtruncated':
            body = png(40, 40)
            self.send(200, body[:len(body) // 2], length=len(body))
            self.close_connection = True
        else:
            self.send(404, b'not here')


def main():
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
