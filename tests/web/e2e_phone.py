#!/usr/bin/python3
"""End-to-end test of the browser build on a phone and as an installed web app: the page served
on 127.0.0.1, opened in headless Chromium with a fresh profile as a phone (390 x 844 CSS pixels,
3 device pixels each, a touch screen), played by touch alone: the frame scaled to fill the
screen in portrait and in landscape, the play view in the screen's pixels, no scrolling,
zooming, selection or menu from touches on the play view, the flags held by fingers (one on
each half, two at once, one sliding across the middle), a game started by a double tap; the page installable; then, with the network cut and the HTTP cache off, a reload
served by the service worker and a game played to a ranked score; a new version of the site
replacing the kept one at the next visit, with the table kept. Screenshots of the phone's
layout go to the output folder.

    e2e_phone.py <site folder> <output folder>
"""

import os
import shutil
import sys
import tempfile
import time
import traceback

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webpage  # noqa: E402
from e2e_web import AUDIO_WATCH, GET_READY, Player, check, finish_game  # noqa: E402
from webpage import ID_HIGHSCORE, ID_HOWTOPLAY  # noqa: E402

PORTRAIT = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary", "angle": 0}}
LANDSCAPE = {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True,
             "screenOrientation": {"type": "landscapePrimary", "angle": 90}}
FRAME_W, FRAME_H = 260, 400
NAME = "タッチ"


class TouchPlayer(Player):
    """Holds the flags with fingers: red on the left quarter of the play view, white on the
    right quarter."""

    IDS = {"red": 1, "white": 2}

    def __init__(self, page):
        super().__init__(page)
        self.fingers = {}

    def spot(self, flag):
        left, top, width, height = self.page.js(
            "const r = document.getElementById('view').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height];")
        return (left + width * (0.25 if flag == "red" else 0.75), top + height * 0.6)

    def hold(self, flag, up):
        if self.held[flag] == up:
            return
        finger = self.IDS[flag]
        if up:
            self.fingers[finger] = self.spot(flag)
            self.page.touches("touchStart", dict(self.fingers))
        else:
            self.page.touches("touchEnd", {finger: self.fingers.pop(finger)})
        self.held[flag] = up

    def slide(self, flag, to):
        """The finger holding `flag` moves to the middle of the other flag's quarter."""
        self.fingers[self.IDS[flag]] = self.spot(to)
        self.page.touches("touchMove", dict(self.fingers))


def emulate(driver, metrics):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)


def rect(page, selector):
    return page.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                   " return {left: r.left, top: r.top, width: r.width, height: r.height};", selector)


def check_layout(page, metrics):
    """The frame fills the screen where it binds, keeping its proportions; the play view is in
    the screen's pixels and the canvas shows the program's picture pixel for pixel."""
    width, height = metrics["width"], metrics["height"]
    scale = min(width / FRAME_W, height / FRAME_H)
    page.wait_for(lambda: abs(rect(page, "#frame")["width"] - FRAME_W * scale) < 1, 10,
                  f"the frame to fill the {width} x {height} screen")
    frame = rect(page, "#frame")
    check(abs(frame["height"] - FRAME_H * scale) < 1, f"the frame keeps its proportions: {frame}")
    check(frame["left"] >= -0.5 and frame["left"] + frame["width"] <= width + 0.5 and frame["top"] >= -0.5
          and frame["top"] + frame["height"] <= height + 0.5, f"the frame is on the screen: {frame}")
    menu = rect(page, "#menubar")
    check(menu["height"] >= 18, f"the menu bar is scaled with the frame: {menu}")
    ratio = metrics["deviceScaleFactor"]
    client = page.js("const c = document.getElementById('client'); return [c.clientWidth, c.clientHeight];")
    expected = [round(client[0] * scale * ratio), round(client[1] * scale * ratio)]
    page.wait_for(lambda: page.js("return [RadozuPage.viewWidth(), RadozuPage.viewHeight()]") == expected
                  and page.js("return RadozuPage.pendingEvents") == 0, 10,
                  f"the play view to be {expected} device pixels")
    check(page.canvas_size() == expected, f"the canvas holds the program's picture 1:1: {page.canvas_size()}")


def check_box_placement(page, box, metrics):
    """A box is centred over the frame as far as the screen allows, and wholly on it."""
    frame = rect(page, "#frame")
    r = page.js("const r = arguments[0].getBoundingClientRect();"
                " return {left: r.left, top: r.top, width: r.width, height: r.height};", box)
    check(r["left"] >= -0.5 and r["top"] >= -0.5 and r["left"] + r["width"] <= metrics["width"] + 0.5
          and r["top"] + r["height"] <= metrics["height"] + 0.5, f"the box {r} is inside the screen")
    for axis, size, room in (("left", "width", metrics["width"]), ("top", "height", metrics["height"])):
        centred = frame[axis] + (frame[size] - r[size]) / 2
        wanted = max(0, min(centred, room - r[size]))
        check(abs(r[axis] - wanted) <= 1, f"the box's {axis} is {r[axis]}, over the frame it is {wanted}")


def check_view_keeps_touches(page):
    """A finger dragged up the play view does not scroll the page (it is taller than the screen,
    with the notes below the frame); two fingers spread on it do not zoom it; a long press
    neither selects nor opens a menu."""
    left, top, width, height = page.js("const r = document.getElementById('view').getBoundingClientRect();"
                                       " return [r.left, r.top, r.width, r.height];")
    page.js("window.menusAsked = 0; document.addEventListener('contextmenu', (e) => {"
            " if (!e.defaultPrevented) ++window.menusAsked; });")
    check(page.js("return document.documentElement.scrollHeight > innerHeight"), "the page is taller than the screen")
    x, y = left + width * 0.25, top + height * 0.8
    page.touches("touchStart", {0: (x, y)})
    for k in range(1, 11):
        page.touches("touchMove", {0: (x, y - k * 30)})
    page.touches("touchEnd", {0: (x, y - 300)})
    a, b = (left + width * 0.4, top + height * 0.3), (left + width * 0.6, top + height * 0.3)
    page.touches("touchStart", {1: a})
    page.touches("touchStart", {1: a, 2: b})
    for k in range(1, 11):
        page.touches("touchMove", {1: (a[0] - k * 10, a[1] - k * 10), 2: (b[0] + k * 10, b[1] + k * 10)})
    page.touches("touchEnd", {1: (a[0] - 100, a[1] - 100), 2: (b[0] + 100, b[1] + 100)})
    page.touches("touchStart", {3: (left + width * 0.75, top + height * 0.5)})
    time.sleep(1.2)
    page.touches("touchEnd", {3: (left + width * 0.75, top + height * 0.5)})
    time.sleep(0.3)
    state = page.js("return [scrollX, scrollY, visualViewport.scale, String(getSelection()), window.menusAsked]")
    check(state == [0, 0, 1, "", 0], f"a touch on the view scrolled, zoomed, selected or asked for a menu: {state}")
    check(page.top_dialog() is None and page.pose() == 1, "the touches changed nothing outside a game")


def cached_versions(page):
    return page.d.execute_async_script("caches.keys().then(arguments[0], () => arguments[0](null));")


def double_tap_left(page):
    view = page.d.find_element(By.ID, "view")
    left, top, width, height = page.js("const r = arguments[0].getBoundingClientRect();"
                                       " return [r.left, r.top, r.width, r.height];", view)
    point = (left + width * 0.25, top + height * 0.5)
    for _ in range(2):
        page.touches("touchStart", {0: point})
        page.touches("touchEnd", {})


def start_game_by_touch(page):
    double_tap_left(page)
    box = page.wait_box()
    check(page.box_text(box) == GET_READY, f"a double tap starts a game: {page.box_text(box)!r}")
    page.close_box(box)


def go_offline(driver, server):
    """The network gone: the browser offline, its HTTP cache off (so only the service worker can
    serve the page), and the server stopped as well."""
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                           {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    server.shutdown()
    server.server_close()


def go_online(driver, site, port):
    driver.execute_cdp_cmd("Network.emulateNetworkConditions",
                           {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    return webpage.serve(site, port)[0]


def read_listing(page):
    page.choose(ID_HIGHSCORE)
    box = page.wait_box()
    text = page.box_text(box)
    page.close_box(box)
    return text


def run(site, out):
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".png"):
            os.remove(os.path.join(out, old))
    # A copy of the site, so that a new version of it can be served later.
    served = tempfile.mkdtemp(prefix="radozu-site-")
    shutil.copytree(site, served, dirs_exist_ok=True)
    profile = tempfile.mkdtemp(prefix="radozu-chromium-")
    server, url = webpage.serve(served)
    port = server.server_address[1]
    driver = webpage.open_browser(profile)
    page = webpage.Page(driver, url, served, touch=True)
    step = [0]

    def shot(name):
        step[0] += 1
        page.shot(os.path.join(out, f"{step[0]:02d}-{name}.png"))

    try:
        emulate(driver, PORTRAIT)
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": AUDIO_WATCH})
        page.load()
        check_layout(page, PORTRAIT)
        check(page.pose() == 1, "the resting pose")
        shot("phone-portrait")
        check_view_keeps_touches(page)
        # The end of a touch is a gesture the browser lets start sound.
        page.wait_for(lambda: page.js("return window.audioStates.includes('running')"), 5,
                      "the sound to start at the end of a touch")

        check(driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"] == [],
              f"installable: {driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})}")
        # The manifest's icons are pictures of the sizes it says, opaque where the flag is.
        icons = driver.execute_async_script("""
            const done = arguments[0];
            fetch('manifest.webmanifest').then((r) => r.json()).then((m) => Promise.all(m.icons.map((icon) =>
              new Promise((resolve) => {
                const image = new Image();
                image.onload = () => {
                  const c = document.createElement('canvas');
                  c.width = image.naturalWidth;
                  c.height = image.naturalHeight;
                  const ctx = c.getContext('2d');
                  ctx.drawImage(image, 0, 0);
                  const middle = ctx.getImageData(c.width >> 1, c.height >> 1, 1, 1).data;
                  resolve([icon.sizes, image.naturalWidth + 'x' + image.naturalHeight, middle[3]]);
                };
                image.onerror = () => resolve([icon.sizes, 'unreadable', 0]);
                image.src = icon.src;
              })))).then(done, (e) => done(String(e)));""")
        check(icons == [["192x192", "192x192", 255], ["512x512", "512x512", 255]], f"the icons: {icons}")

        # Fingers hold the flags: each half its flag, two at once, a finger keeping its flag
        # across the middle. Tried within the first command's 1.2 seconds; on a machine too slow
        # for that the game has ended first and a new one is started.
        player = TouchPlayer(page)
        for name, steps in (("two fingers", ((lambda: player.hold("red", True), 2),
                                             (lambda: player.hold("white", True), 3),
                                             (lambda: player.hold("red", False), 5),
                                             (lambda: player.hold("white", False), 4))),
                            ("a finger across the middle", ((lambda: player.hold("red", True), 2),
                                                            (lambda: player.slide("red", "white"), 2),
                                                            (lambda: player.hold("red", False), 4)))):
            for attempt in range(3):
                start_game_by_touch(page)
                page.wait_for(lambda: page.pose() == 4 or page.top_dialog() is not None, 5,
                              "both flags down when play begins")
                seen = page.top_dialog() is None
                for action, pose in steps:
                    if not seen:
                        break
                    action()
                    # A slide changes nothing: time for a change to have shown.
                    time.sleep(0.1)
                    page.wait_for(lambda p=pose: page.pose() == p or page.top_dialog() is not None, 5,
                                  f"pose {pose}")
                    seen = page.top_dialog() is None
                if seen:
                    player.play(0)
                # A finger left on the view would make the tap on the box's button a two-finger
                # touch, which is no click.
                player.release_all()
                finish_game(page, None, lambda _: None)
                if seen:
                    break
            check(seen, f"{name}: the poses before the first deadline")

        # Turned to landscape: laid out again; a box over the frame stays on the screen.
        emulate(driver, LANDSCAPE)
        check_layout(page, LANDSCAPE)
        shot("phone-landscape")
        page.choose(ID_HOWTOPLAY, title=1)
        box = page.wait_box()
        check_box_placement(page, box, LANDSCAPE)
        shot("phone-landscape-box")
        page.close_box(box)
        emulate(driver, PORTRAIT)
        check_layout(page, PORTRAIT)

        # The service worker has kept the site.
        page.wait_for(lambda: page.js("return navigator.serviceWorker.controller !== null"), 20,
                      "the service worker to control the page")
        first = page.wait_for(lambda: (cached_versions(page) or [None])[0], 20, "the kept copy of the site")

        # Offline: the page starts from the kept copy and a game is played to a ranked score.
        go_offline(driver, server)
        page.load()
        check_layout(page, PORTRAIT)
        start_game_by_touch(page)
        check(player.play(2) == 2, "two commands obeyed by touch")
        player.release_all()
        finish_game(page, NAME, shot)
        listing = read_listing(page)
        check(NAME in listing, f"the offline game is listed: {listing!r}")

        # A new version of the site: the next visit with a network replaces the kept copy (the
        # old one removed), which then serves offline; the table is kept.
        with open(os.path.join(served, "radozu-page.js"), "a", encoding="utf-8") as f:
            f.write("\nwindow.radozuSiteVersion = 'new';\n")
        worker = os.path.join(served, "service-worker.js")
        text = open(worker, encoding="utf-8").read()
        new_version = "new" + first[len("radozu-"):][:8]
        with open(worker, "w", encoding="utf-8") as f:
            f.write(text.replace(f"const Version = '{first[len('radozu-'):]}';", f"const Version = '{new_version}';"))
        server = go_online(driver, served, port)
        page.load()
        page.wait_for(lambda: cached_versions(page) == ["radozu-" + new_version], 30,
                      f"the new version to replace {first}")
        go_offline(driver, server)
        page.load()
        check(page.js("return window.radozuSiteVersion") == "new", "offline, the new version is served")
        check(read_listing(page) == listing, "the table is kept across versions")
        shot("offline-new-version")

        errors = [e for e in page.console() if e.get("level") == "SEVERE" and "radozu" in e.get("message", "")
                  and "net::" not in e.get("message", "")]
        check(not errors, f"console errors: {errors}")
        print("e2e_phone: all steps passed; screenshots in", out)
        return 0
    except Exception:
        traceback.print_exc()
        try:
            page.shot(os.path.join(out, "failure.png"))
            for entry in page.console():
                print("console:", entry)
        except Exception:
            pass
        return 1
    finally:
        driver.quit()
        try:
            server.shutdown()
        except Exception:
            pass
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(served, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(run(sys.argv[1], sys.argv[2]))
