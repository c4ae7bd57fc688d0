"""The browser page of radozu served on 127.0.0.1 and opened in headless Chromium, driven from
outside through the WebDriver: what the end-to-end test and the measuring script share.

Reading the play area: the canvas shows the program's surface pixel for pixel (the headless
browser's density is 1), so the pose is told by comparing the picture with the five frames of
the sprite sheet, and the command by matching its face pixels (pure red or white, drawn at 5, 5)
against the program's own font (framework/gdi/SystemFontGlyphs.cpp).
"""

import functools
import http.server
import os
import re
import shutil
import struct
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

ID_FILE_NEW, ID_APP_EXIT, ID_HIGHSCORE = 57600, 57665, 32774
ID_ARROW_SHOW, ID_ARROW_HIDE, ID_HOWTOPLAY, ID_APP_ABOUT = 32775, 32776, 32773, 57664
IDD_NAME_ENTRY, IDC_NAME_EDIT, IDOK, IDCANCEL = 142, 1001, 1, 2

# The eight commands: text, the flag they concern, the state it must be in at the deadline.
COMMANDS = {
    1: ("アカ あげて　", "red", True), 2: ("アカ さげて　", "red", False),
    3: ("アカ あげない", "red", False), 4: ("アカ さげない", "red", True),
    5: ("シロ あげて　", "white", True), 6: ("シロ さげて　", "white", False),
    7: ("シロ あげない", "white", False), 8: ("シロ さげない", "white", True),
}
TEXT_X, TEXT_Y = 5, 5
TEXT_W, TEXT_H = 112, 16


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def serve(site, port=0):
    """A web server for the folder on 127.0.0.1 and the port (a free one by default); returns
    (server, url)."""
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def open_browser(profile_dir, width=640, height=720):
    options = Options()
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--autoplay-policy=user-gesture-required",
                 f"--user-data-dir={profile_dir}", f"--window-size={width},{height}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    # Containers often give /dev/shm only 64 MiB, which a renderer can outgrow and crash on.
    options.add_argument("--disable-dev-shm-usage")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(30)
    return driver


# ---------------------------------------------------------------------------- the font

def _c_string(literal):
    out = bytearray()
    i = 0
    while i < len(literal):
        c = literal[i]
        if c != "\\":
            out.append(ord(c))
            i += 1
            continue
        n = literal[i + 1]
        if n in "01234567":
            j = i + 1
            while j < len(literal) and j < i + 4 and literal[j] in "01234567":
                j += 1
            out.append(int(literal[i + 1:j], 8))
            i = j
        elif n == "x":
            j = i + 2
            while j < len(literal) and literal[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(literal[i + 2:j], 16) & 255)
            i = j
        else:
            out.append({"n": 10, "t": 9, "r": 13, "0": 0}.get(n, ord(n)))
            i += 2
    return bytes(out)


@functools.lru_cache(maxsize=1)
def font_glyphs():
    """{code point: (width, [row bits])} from the program's built-in font."""
    text = open(os.path.join(ROOT, "framework/gdi/SystemFontGlyphs.cpp"), encoding="utf-8").read()
    glyphs = {}
    for table, width in (("kNarrowBitmaps", 8), ("kWideBitmaps", 16)):
        start = text.index(f"const unsigned char {table}[] =")
        end = text.index(f"static_assert(sizeof {table}", start)
        for m in re.finditer(r'^\s*"((?:[^"\\]|\\.)*)"\s*//\s*([0-9A-F]{4,6})', text[start:end], re.M):
            data = _c_string(m.group(1))
            step = width // 8
            rows = [int.from_bytes(data[r * step:(r + 1) * step], "big") for r in range(16)]
            glyphs[int(m.group(2), 16)] = (width, rows)
    return glyphs


def text_mask(text):
    """The set of (x, y) pixels a text's glyphs set, drawn at 0, 0."""
    glyphs = font_glyphs()
    pixels = set()
    x = 0
    for ch in text:
        width, rows = glyphs[ord(ch)]
        for y, bits in enumerate(rows):
            for k in range(width):
                if bits & (1 << (width - 1 - k)):
                    pixels.add((x + k, y))
        x += width
    return pixels


@functools.lru_cache(maxsize=1)
def command_masks():
    return {n: text_mask(t) for n, (t, _, _) in COMMANDS.items()}


# ---------------------------------------------------------------------------- the sprite sheet

@functools.lru_cache(maxsize=1)
def sheet_frames(path):
    """The five 250 x 333 frames of KELDOVAR.DIB, each as rows of (r, g, b)."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    header = struct.unpack_from("<I", data, 14)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i])
               for i in range(256)] if header == 40 else None
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = height - 1 - y if height > 0 else y  # bottom-up
        line = data[offset + src * stride: offset + src * stride + width]
        rows.append([palette[b] for b in line])
    fw = width // 5
    return [[row[k * fw:(k + 1) * fw] for row in rows] for k in range(5)]


GRID = 12


def grid_of(pixel, width, height, top):
    """Mean colour of GRID x GRID blocks over the picture below the text corner."""
    cells = []
    for gy in range(GRID):
        for gx in range(GRID):
            x0, x1 = gx * width // GRID, (gx + 1) * width // GRID
            y0 = top + gy * (height - top) // GRID
            y1 = top + (gy + 1) * (height - top) // GRID
            total = [0, 0, 0]
            n = 0
            for y in range(y0, y1, 2):
                for x in range(x0, x1, 2):
                    r, g, b = pixel(x, y)
                    total[0] += r
                    total[1] += g
                    total[2] += b
                    n += 1
            cells.append(tuple(v / max(1, n) for v in total))
    return cells


@functools.lru_cache(maxsize=1)
def frame_grids(path):
    frames = sheet_frames(path)
    return [grid_of(lambda x, y, f=f: f[y][x], 250, 333, 333 * 3 // 20) for f in frames]


class Page:
    """One page of the game in one browser, with the helpers the tests drive it by."""

    def __init__(self, driver, url, site, touch=False):
        self.d = driver
        self.url = url
        self.site = site
        # A touch screen: the helpers below tap where they would click.
        self.touch = touch

    # ------------------------------------------------------------ touches
    def touches(self, kind, points):
        """Touch events, fingers as {id: (x, y)} in CSS pixels of the page's window: touchStart
        and touchMove with every finger on the screen (the new ones are pressed), touchEnd with
        the fingers that lift."""
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points.items()]})

    def center(self, element):
        r = self.js("const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.width, r.height];",
                    element)
        return r[0] + r[2] / 2, r[1] + r[3] / 2

    def tap(self, element):
        point = self.center(element)
        self.touches("touchStart", {0: point})
        self.touches("touchEnd", {})

    def click(self, element):
        """A click, or a tap on a touch screen."""
        if self.touch:
            self.tap(element)
        else:
            element.click()

    def type_into(self, field, text):
        """Text typed into a field, by the keyboard, or on a touch screen by its own keyboard
        (which commits text as an input method does)."""
        if self.touch:
            self.d.execute_cdp_cmd("Input.insertText", {"text": text})
        else:
            field.send_keys(text)

    def load(self):
        self.d.get(self.url)
        self.wait_for(lambda: self.js("return window.RadozuPage && RadozuPage.marks.some("
                                      "m => m.name === 'first-paint')"), 20, "the first paint")

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def wait_for(self, predicate, timeout, what):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = predicate()
            if value:
                return value
            time.sleep(0.02)
        raise AssertionError(f"timed out waiting for {what}")

    def shot(self, path):
        self.d.save_screenshot(path)

    def console(self):
        return self.d.get_log("browser")

    # ------------------------------------------------------------ the canvas
    def canvas_size(self):
        return self.js("const c = document.getElementById('view'); return [c.width, c.height];")

    def pose(self):
        """The frame of the sprite sheet the play area shows (1 to 5)."""
        w, h = self.canvas_size()
        top = h * 3 // 20
        data = self.js("""
            const c = document.getElementById('view');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const out = [];
            const grid = arguments[0], top = arguments[1];
            // Every second pixel at the default size; as many samples on a larger canvas.
            const step = Math.max(2, Math.floor(c.width / 125));
            for (let gy = 0; gy < grid; ++gy) for (let gx = 0; gx < grid; ++gx) {
              const x0 = Math.floor(gx * c.width / grid), x1 = Math.floor((gx + 1) * c.width / grid);
              const y0 = top + Math.floor(gy * (c.height - top) / grid);
              const y1 = top + Math.floor((gy + 1) * (c.height - top) / grid);
              let r = 0, g = 0, b = 0, n = 0;
              for (let y = y0; y < y1; y += step) for (let x = x0; x < x1; x += step) {
                const o = (y * c.width + x) * 4; r += d[o]; g += d[o + 1]; b += d[o + 2]; ++n;
              }
              out.push([r / Math.max(1, n), g / Math.max(1, n), b / Math.max(1, n)]);
            }
            return out;""", GRID, top)
        best, best_distance = 0, None
        for k, grid in enumerate(frame_grids(os.path.join(self.site, "KELDOVAR.DIB"))):
            distance = sum(abs(a - b) for cell, ref in zip(data, grid) for a, b in zip(cell, ref))
            if best_distance is None or distance < best_distance:
                best, best_distance = k + 1, distance
        return best

    def command(self):
        """The command shown in the text corner (1 to 8), or None when none is shown."""
        pixels = self.js("""
            const c = document.getElementById('view');
            const d = c.getContext('2d').getImageData(arguments[0], arguments[1], arguments[2], arguments[3]).data;
            const red = [], white = [];
            for (let i = 0; i < d.length / 4; ++i) {
              const r = d[4 * i], g = d[4 * i + 1], b = d[4 * i + 2];
              if (r === 255 && g === 0 && b === 0) red.push(i);
              if (r === 255 && g === 255 && b === 255) white.push(i);
            }
            return [red, white];""", TEXT_X, TEXT_Y, TEXT_W, TEXT_H)
        red = {(i % TEXT_W, i // TEXT_W) for i in pixels[0]}
        white = {(i % TEXT_W, i // TEXT_W) for i in pixels[1]}
        best, best_score = None, 0
        for n, mask in command_masks().items():
            face = red if n <= 4 else white
            hits = len(mask & face)
            if hits == len(mask) and hits > best_score:
                best, best_score = n, hits
        return best

    # ------------------------------------------------------------ the frame
    def open_menu(self, index):
        self.click(self.d.find_elements(By.CSS_SELECTOR, "#menubar > .title")[index])

    def menu_item(self, command):
        return self.d.find_element(By.CSS_SELECTOR, f'.item[data-command="{command}"]')

    def choose(self, command, title=0):
        """A command from the menu bar, as a player clicks it (through its sub-menu if any)."""
        from selenium.webdriver.common.action_chains import ActionChains
        self.open_menu(title)
        item = self.menu_item(command)
        if self.touch:
            parent = self.js("return arguments[0].parentElement.closest('.item');", item)
            if parent is not None:
                self.tap(parent)
            self.tap(item)
            return
        parent = self.js("const p = arguments[0].parentElement.closest('.item'); return p;", item)
        if parent is not None:
            ActionChains(self.d).move_to_element(parent).perform()
        ActionChains(self.d).move_to_element(item).click().perform()

    def status(self, pane=0):
        return self.js("return document.querySelectorAll('#statusbar .pane .text')[arguments[0]]"
                       ".textContent", pane)

    def is_checked(self, command):
        return "checked" in self.menu_item(command).get_attribute("class").split()

    def open_dialogs(self):
        return self.d.find_elements(By.CSS_SELECTOR, "dialog[open]")

    def top_dialog(self):
        dialogs = self.open_dialogs()
        return dialogs[-1] if dialogs else None

    def wait_box(self, timeout=10):
        """The topmost open message box, once there is one."""
        return self.wait_for(lambda: next((d for d in reversed(self.open_dialogs())
                                           if "box" in d.get_attribute("class").split()), None),
                             timeout, "a message box")

    def box_text(self, box):
        return self.js("return arguments[0].querySelector('.box-text').textContent", box)

    def box_caption(self, box):
        return self.js("return arguments[0].querySelector('.box-caption').textContent", box)

    def is_gone(self, element):
        try:
            return not self.js("return arguments[0].isConnected", element)
        except StaleElementReferenceException:
            return True

    def close_box(self, box):
        self.click(box.find_element(By.CSS_SELECTOR, ".box-buttons button"))
        self.wait_for(lambda: self.is_gone(box), 5, "the box to close")
