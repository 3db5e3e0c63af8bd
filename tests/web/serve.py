"""A folder served on a local port, as the page's tests and benchmarks serve
the site: from a thread, quietly, with the types the site's files need."""
import functools
import http.server
import threading

# Every answer to be revalidated, as a site is served for its changes to show.
REVALIDATE = {"Cache-Control": "no-cache"}
# Isolated from other origins, so that the page's clock counts microseconds.
ISOLATED = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """A folder's files. `sent_headers` go with every answer; when `requested` is
    a list, every path asked for (without its query) is noted in it."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}
    sent_headers = {}
    requested = None

    def translate_path(self, path):
        if self.requested is not None:
            self.requested.append(path.split("?", 1)[0].split("#", 1)[0])
        return super().translate_path(path)

    def end_headers(self):
        for name, value in self.sent_headers.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, *_):
        pass


def serve(directory, handler=SiteHandler, port=0):
    """Serves `directory` on 127.0.0.1 (any free port, or `port`) from a
    thread; the server and its address, http://127.0.0.1:PORT/."""
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=str(directory)))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd, f"http://127.0.0.1:{httpd.server_address[1]}/"
