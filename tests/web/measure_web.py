#!/usr/bin/python3
"""Figures of the browser build, measured in headless Chromium on 127.0.0.1 (not a test: it
prints what it measured and fails only when the page does not work):

  - page load to the first paint of the play area, for a first visit and for reloads; first
    visits in turn with the floor page (an Emscripten page that shows one picture on a canvas,
    built as the `floor` target), each with the browser's cache and the site's data cleared;
  - the game timer's period and lateness over 600 ticks of a game played by a reading player;
  - input to the end of the paint it causes (F and J pressed and released during that game);
  - the size of radozu.wasm, raw and compressed as a web server would send it;
  - which of the seven accelerators reach a page in Chromium, and which lock states a page can
    read (a real window under Xvfb, the keys sent as X events by xdotool), when Xvfb and
    xdotool are installed.

    measure_web.py <site folder> [--floor <folder>] [--runs N] [--ticks N] [--no-keys]
"""

import gzip
import http.server
import functools
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webpage  # noqa: E402
from e2e_web import Player, finish_game  # noqa: E402
from webpage import ID_FILE_NEW  # noqa: E402


def summary(values, unit="ms"):
    values = sorted(values)
    if not values:
        return "no values"
    p95 = values[min(len(values) - 1, int(round(0.95 * (len(values) - 1))))]
    return (f"n={len(values)} median {statistics.median(values):.2f} {unit}, mean "
            f"{statistics.fmean(values):.2f}, p95 {p95:.2f}, min {values[0]:.2f}, max {values[-1]:.2f}")


def first_paint(page):
    return page.js("return RadozuPage.marks.find(m => m.name === 'first-paint').t")


def forget_site(driver, url):
    """The browser as on a first visit to the site: no cached files, no stored data, no service
    worker."""
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                           {"origin": url.rstrip("/"), "storageTypes": "all"})


def marked_first_paint(driver, url):
    """Navigation start to the page's first-paint mark, in milliseconds."""
    driver.get(url)
    end = time.monotonic() + 20
    while time.monotonic() < end:
        t = driver.execute_script("const m = performance.getEntriesByName('radozu-first-paint');"
                                  " return m.length ? m[0].startTime : null;")
        if t is not None:
            return t
        time.sleep(0.01)
    raise AssertionError(f"no first paint at {url}")


def measure_first_visits(driver, url, floor_url, runs):
    """First visits to the site and to the floor page, in turn, each with a browser that has
    forgotten both."""
    site, floor = [], []
    for _ in range(runs):
        for target, values in ((url, site), (floor_url, floor)):
            forget_site(driver, url)
            forget_site(driver, floor_url)
            driver.get("about:blank")
            values.append(marked_first_paint(driver, target))
    print(f"first visit, load to first paint: site {summary(site)}")
    print(f"first visit, load to first paint: floor (an Emscripten page showing one picture) "
          f"{summary(floor)}")
    print(f"first visit: site minus floor, median {statistics.median(site) - statistics.median(floor):.2f} ms")


def measure_load(page):
    page.load()
    cold = first_paint(page)
    warm = []
    for _ in range(5):
        page.load()
        warm.append(first_paint(page))
    print(f"load to first paint: first visit {cold:.1f} ms; reloads {summary(warm)}")


def measure_game(page, ticks):
    page.load()
    page.choose(ID_FILE_NEW)
    page.close_box(page.wait_box())
    start = page.js("return RadozuPage.marks.length")
    player = Player(page)
    # Plays until enough ticks have been handled, then lets the game end.
    end = time.monotonic() + ticks * 0.1 * 3 + 30
    target = {"red": False, "white": False}
    seen = None
    while time.monotonic() < end:
        count = page.js("return RadozuPage.marks.slice(arguments[0]).filter(m => m.name === 'tick').length", start)
        if count >= ticks + 1:
            break
        if page.top_dialog() is not None:
            raise AssertionError(f"the game ended after {count} ticks")
        n = page.command()
        if n is None or n == seen:
            time.sleep(0.01)
            continue
        seen = n
        _, flag, up = webpage.COMMANDS[n]
        target[flag] = up
        player.hold("red", target["red"])
        player.hold("white", target["white"])
    marks = page.js("return RadozuPage.marks.slice(arguments[0])", start)
    player.hold("red", not target["red"])
    player.release_all()
    try:
        finish_game(page, None, lambda name: None)
    except AssertionError:
        pass
    tick_marks = [m for m in marks if m["name"] == "tick"][: ticks + 1]
    periods = [b["t"] - a["t"] for a, b in zip(tick_marks, tick_marks[1:])]
    lateness = [m["value"] for m in tick_marks[1:]]
    print(f"timer period over {len(periods)} ticks: {summary(periods)}")
    print(f"timer lateness (handled after due) over {len(lateness)} ticks: {summary(lateness)}")
    # Each key event to the end of the first paint after it.
    delays = []
    paints = [m["t"] for m in marks if m["name"] == "paint-end"]
    for m in marks:
        if m["name"] != "key-event":
            continue
        after = next((t for t in paints if t >= m["t"]), None)
        if after is not None:
            delays.append(after - m["t"])
    print(f"input (key event) to end of paint: {summary(delays)}")


def measure_size(site):
    raw = open(os.path.join(site, "radozu.wasm"), "rb").read()
    js = open(os.path.join(site, "radozu.js"), "rb").read()
    print(f"radozu.wasm: {len(raw)} bytes raw, {len(gzip.compress(raw, 9))} gzip -9;"
          f" radozu.js: {len(js)} raw, {len(gzip.compress(js, 9))} gzip -9")
    # What a first visit downloads: every file of the site (the service worker asks for them all).
    raw_total = packed_total = 0
    for name in sorted(os.listdir(site)):
        data = open(os.path.join(site, name), "rb").read()
        packed = data if name.endswith(".png") else gzip.compress(data, 9)
        raw_total += len(data)
        packed_total += len(packed)
    print(f"the site: {raw_total} bytes raw, {packed_total} with gzip -9 on all but the PNG files"
          f" ({raw_total / packed_total:.1f} times)")
    try:
        out = subprocess.run(["brotli", "-c", "-q", "11", os.path.join(site, "radozu.wasm")],
                             capture_output=True, check=True).stdout
        print(f"radozu.wasm: {len(out)} bytes brotli -q 11")
    except (OSError, subprocess.CalledProcessError):
        print("radozu.wasm: brotli not installed, no brotli figure")


PROBE = b"""<!DOCTYPE html><html><head><title>probe</title></head><body>
<script>
document.addEventListener('keydown', (e) => {
  const locks = ['CapsLock', 'NumLock', 'ScrollLock', 'KanaMode']
    .filter((k) => e.getModifierState(k)).join('+') || 'none';
  if (e.ctrlKey && /^Key[A-Z]$/.test(e.code)) e.preventDefault();
  fetch('/log?' + e.code + (e.ctrlKey ? ':ctrl' : '') + ':' + locks);
});
</script></body></html>"""


class RealBrowser:
    """Chromium in a window of its own under Xvfb on the probe page, keys sent by xdotool as X
    events (so they pass through the browser as a player's keys do, unlike WebDriver's)."""

    def __init__(self, env, url):
        self.env = env
        self.profile = tempfile.mkdtemp(prefix="radozu-keys-")
        args = ["chromium", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", f"--user-data-dir={self.profile}", "--window-size=800,600",
                "--window-position=0,0"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        self.process = subprocess.Popen(args + [url], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = None
        for _ in range(150):
            if self.is_open():
                break
            time.sleep(0.1)
        if self.window is not None:
            time.sleep(0.5)
            subprocess.run(["xdotool", "windowactivate", "--sync", self.window], env=env,
                           capture_output=True)
            subprocess.run(["xdotool", "mousemove", "400", "300", "click", "1"], env=env)
            time.sleep(0.3)

    def is_open(self):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "probe"],
                           env=self.env, capture_output=True, text=True)
        self.window = r.stdout.split()[0] if r.stdout.strip() else None
        return self.window is not None

    def key(self, name, settle=0.3, clear=True):
        # --clearmodifiers also switches Caps Lock off while it types, so the locks' probe
        # types without it.
        subprocess.run(["xdotool", "key"] + (["--clearmodifiers"] if clear else []) + [name],
                       env=self.env)
        time.sleep(settle)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def measure_real_keys():
    """Which accelerators reach a page, and which lock states the page can read."""
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("accelerators and locks: Xvfb or xdotool missing, not measured")
        return
    got = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            if self.path.startswith("/log?"):
                got.append(self.path[5:])
                self.send_response(204)
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            self.wfile.write(PROBE)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    # scripts/measure-web.sh starts the X server (scripts/session.sh); run alone, this starts one.
    display = os.environ.get("RADOZU_XVFB_DISPLAY")
    xvfb = None
    if not display:
        display = ":%d" % (90 + os.getpid() % 100)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                stderr=subprocess.DEVNULL)
        time.sleep(1)
    env = dict(os.environ, DISPLAY=display)
    try:
        # One browser per accelerator: one that closes the tab ends its browser.
        for key in "AHQSVWX":
            browser = RealBrowser(env, url)
            try:
                if browser.window is None:
                    print(f"Ctrl+{key}: the browser window did not appear")
                    continue
                before = len(got)
                browser.key("ctrl+" + key.lower(), settle=1.0)
                reached = any(g.startswith(f"Key{key}:ctrl") for g in got[before:])
                print(f"Ctrl+{key}: {'reaches the page' if reached else 'kept by the browser'}"
                      f"{'' if browser.is_open() else ' (it closed the tab)'}")
            finally:
                browser.close()
        # Each lock switched on, a letter typed, switched off again.
        browser = RealBrowser(env, url)
        try:
            for lock in ("Caps_Lock", "Num_Lock", "Scroll_Lock"):
                browser.key(lock, clear=False)
                before = len(got)
                browser.key("f", clear=False)
                seen = [g.split(":")[-1] for g in got[before:] if g.startswith("KeyF")]
                browser.key(lock, clear=False)
                print(f"{lock} on: the page reads the locks as {seen[0] if seen else '(no event)'}")
        finally:
            browser.close()
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
        server.shutdown()


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    site = args[0]
    ticks = int(args[args.index("--ticks") + 1]) if "--ticks" in args else 600
    runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 10
    floor_site = args[args.index("--floor") + 1] if "--floor" in args else None
    print(f"browser: {subprocess.run(['chromium', '--version'], capture_output=True, text=True).stdout.strip()}")
    print("load average (1, 5, 15 min): %.1f %.1f %.1f on %d processors" % (*os.getloadavg(), os.cpu_count()))
    measure_size(site)
    profile = tempfile.mkdtemp(prefix="radozu-measure-")
    server, url = webpage.serve(site)
    driver = webpage.open_browser(profile)
    floor_server = None
    try:
        if floor_site:
            floor_server, floor_url = webpage.serve(floor_site)
            measure_first_visits(driver, url, floor_url, runs)
        page = webpage.Page(driver, url, site)
        measure_load(page)
        measure_game(page, ticks)
    finally:
        driver.quit()
        server.shutdown()
        if floor_server:
            floor_server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("load average (1, 5, 15 min): %.1f %.1f %.1f at the end" % os.getloadavg())
    if "--no-keys" not in args:
        measure_real_keys()
    return 0


if __name__ == "__main__":
    sys.exit(main())
