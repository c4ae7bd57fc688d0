#!/usr/bin/env bash
# Serves the browser build on this machine only (127.0.0.1) and prints the address to open.
#   scripts/serve-web.sh [PORT]     (default 8080; 0 picks a free one)
# Builds the page first (the `web` preset) when build/web/site has none. Any static web server
# can serve that folder instead; see the README.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
site=build/web/site
if [ ! -f "$site/radozu.wasm" ] || [ ! -f "$site/KELDOVAR.DIB" ]; then
  source scripts/setup.sh
  radozu_setup web
  export NODE_PATH=/usr/share/nodejs
  cmake --preset web
  cmake --build --preset web -j "$(nproc)" --target site
fi
exec /usr/bin/python3 - "$port" "$site" <<'PY'
import functools, http.server, sys
port, site = int(sys.argv[1]), sys.argv[2]
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
print(f"radozu: open http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops the server)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
