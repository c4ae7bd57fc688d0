#!/usr/bin/python3
"""End-to-end test of the browser build: the page served on 127.0.0.1, opened in headless
Chromium with a fresh profile, played from outside through the WebDriver as a player would:
the resting pose (also in a resized frame), the menu's prompts and check marks, a game from the
menu with its Get-ready box, the F and J keys changing the pose, the rules box that does not
pause a game, a game started by a double click and played to a ranked score, the name typed
against the field's 40-byte limit, the verdict, the listing, a reload that shows the same
listing from IndexedDB, two tabs saving one after the other (the second tab plays with the
keypad and types its name through an input method; the older tab's save is refused, not merged
over the newer one), and a site without the sprite sheet. Also: the default play view of
250 x 333, no request for sound at a bare Ctrl press, a game pad (a stand-in for the Gamepad
API), and a box wider than the frame centred over it. Screenshots of each step go to the
output folder.

    e2e_web.py <site folder> <output folder>
"""

import os
import shutil
import sys
import tempfile
import time
import traceback

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webpage  # noqa: E402
from webpage import (COMMANDS, ID_ARROW_HIDE, ID_ARROW_SHOW, ID_FILE_NEW, ID_HIGHSCORE,  # noqa: E402
                     ID_HOWTOPLAY, IDD_NAME_ENTRY, IDC_NAME_EDIT)

GET_READY = "Ｇｅｔ　ｒｅａｄｙ！"
NAME = "テスト" + "A" * 33  # 39 bytes in code page 932
SHARING_VIOLATION = "KELDOVAR.dat へのｱｸｾｽ中に共有違反が発生しました。"


class Player:
    """Holds F for red and J for white as the commands ask, read from the play area."""

    def __init__(self, page, keys=None):
        self.page = page
        self.keys = keys or {"red": "f", "white": "j"}
        self.held = {"red": False, "white": False}

    def hold(self, flag, up):
        if self.held[flag] == up:
            return
        key = self.keys[flag]
        chain = ActionChains(self.page.d)
        (chain.key_down(key) if up else chain.key_up(key)).perform()
        self.held[flag] = up

    def release_all(self):
        self.hold("red", False)
        self.hold("white", False)

    def play(self, commands):
        """Obeys `commands` commands, then misses the next deadline on purpose."""
        target = {"red": False, "white": False}
        seen = None
        obeyed = 0
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.page.top_dialog() is not None:
                return obeyed  # the game is over
            n = self.page.command()
            if n is None or n == seen:
                time.sleep(0.02)
                continue
            if seen is not None:
                obeyed += 1
            seen = n
            _, flag, up = COMMANDS[n]
            target[flag] = up
            if obeyed >= commands:
                # The wrong state for the flag this command is about: the game ends.
                target[flag] = not up
            self.hold("red", target["red"])
            self.hold("white", target["white"])
        raise AssertionError("the game did not end")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(site, out):
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".png"):
            os.remove(os.path.join(out, old))
    profile = tempfile.mkdtemp(prefix="radozu-chromium-")
    server, url = webpage.serve(site)
    driver = webpage.open_browser(profile)
    page = webpage.Page(driver, url, site)
    step = [0]

    def shot(name):
        step[0] += 1
        page.shot(os.path.join(out, f"{step[0]:02d}-{name}.png"))

    # Counts the audio contexts the page makes and the states they reach.
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": AUDIO_WATCH})
    try:
        page.load()
        check(driver.title == "とぶれるの旗上げゲーム Ver.1.02", f"caption: {driver.title!r}")
        check(page.pose() == 1, f"resting pose expected, got {page.pose()}")
        check(page.status(0) != "", "the idle prompt")
        # At the default size the play view is the desktop program's default 250 x 333, where the
        # picture shows pixel for pixel.
        size = page.js("return [RadozuPage.viewWidth(), RadozuPage.viewHeight()]")
        check(size == [250, 333], f"the default play view is {size}")
        # A bare Ctrl press is no user gesture: the page does not ask for sound at it (the browser
        # would refuse and warn); a click is, and the sound starts.
        ActionChains(driver).key_down(Keys.CONTROL).key_up(Keys.CONTROL).perform()
        time.sleep(0.3)
        early_console = page.console()
        check(page.js("return window.audioContexts") == 0, "an audio context made at a bare Ctrl press")
        ActionChains(driver).move_to_element(driver.find_element(By.ID, "caption")).click().perform()
        page.wait_for(lambda: page.js("return window.audioStates.includes('running')"), 5,
                      "the sound to start at a click")
        canvas = driver.find_element(By.ID, "view")
        ActionChains(driver).move_to_element(canvas).perform()
        page.wait_for(lambda: "url(" in canvas.value_of_css_property("cursor"), 5, "the game cursor")
        shot("resting")

        # A bigger frame gives a bigger play area, repainted whole at its new size.
        width, height = page.canvas_size()
        page.js("const f = document.getElementById('frame'); f.style.width = '400px'; f.style.height = '560px';")
        page.wait_for(lambda: page.canvas_size()[0] > width and page.canvas_size()[1] > height, 5,
                      "the canvas to follow the frame")
        page.wait_for(lambda: page.js("return RadozuPage.pendingEvents") == 0, 5, "the resize")
        time.sleep(0.2)
        check(page.pose() == 1, "the resting pose at the new size")
        shot("resized")
        page.js("const f = document.getElementById('frame'); f.style.width = ''; f.style.height = '';")
        page.wait_for(lambda: page.canvas_size() == [width, height], 5, "the first size again")

        # The menu: prompts in the status bar, check marks only from the program.
        page.open_menu(0)
        ActionChains(driver).move_to_element(page.menu_item(ID_FILE_NEW)).perform()
        page.wait_for(lambda: page.status(0) == "ゲームを開始します", 5, "the start prompt")
        shot("menu")
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        check(page.is_checked(ID_ARROW_HIDE) and not page.is_checked(ID_ARROW_SHOW),
              "the arrows start hidden")
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("q").key_up(Keys.CONTROL).perform()
        page.wait_for(lambda: page.is_checked(ID_ARROW_SHOW), 5, "Ctrl+Q to check 表示")
        check(not page.is_checked(ID_ARROW_HIDE), "Ctrl+Q unchecks 非表示")
        page.choose(ID_ARROW_HIDE)
        page.wait_for(lambda: page.is_checked(ID_ARROW_HIDE), 5, "非表示 to be checked")

        # A game from the menu: the Get-ready box, then the flags by key. The keys are tried
        # within the first command's 1.2 seconds; on a machine too slow for that the game has
        # ended first and a new one is started.
        player = Player(page)
        for attempt in range(3):
            page.choose(ID_FILE_NEW)
            box = page.wait_box()
            check(page.box_text(box) == GET_READY, f"Get-ready text: {page.box_text(box)!r}")
            check(page.box_caption(box) == "radozu", "the box's caption")
            if attempt == 0:
                shot("get-ready")
            page.close_box(box)
            page.wait_for(lambda: page.pose() == 4 or page.top_dialog() is not None, 5,
                          "both flags down when play begins")
            poses_seen = page.top_dialog() is None
            for flag, up, pose, name in (("red", True, 2, "red-up"), ("white", True, 3, "both-up"),
                                         ("red", False, 5, "white-up"),
                                         ("white", False, 4, "both-down")):
                if not poses_seen:
                    break
                player.hold(flag, up)
                page.wait_for(lambda p=pose: page.pose() == p or page.top_dialog() is not None,
                              5, f"pose {pose}")
                poses_seen = page.top_dialog() is None
                if poses_seen:
                    shot(name)
            if poses_seen:
                player.play(0)
            player.release_all()
            finish_game(page, None, shot)
            if poses_seen:
                break
        check(poses_seen, "F and J changed the pose before the first deadline")

        check_game_pad(page, shot)

        # The rules box, wider than the frame, opens centred over it and inside the window.
        page.choose(ID_HOWTOPLAY, title=1)
        rules = page.wait_box()
        frame = page.js("return document.getElementById('frame').getBoundingClientRect().toJSON()")
        box = page.js("return arguments[0].getBoundingClientRect().toJSON()", rules)
        view = page.js("return [innerWidth, innerHeight]")
        check(box["width"] > frame["width"], f"the rules box is wider than the frame: {box}")
        check(abs(box["left"] + box["width"] / 2 - (frame["left"] + frame["width"] / 2)) <= 1
              and abs(box["top"] + box["height"] / 2 - (frame["top"] + frame["height"] / 2)) <= 1,
              f"the box {box} is centred over the frame {frame}")
        check(box["left"] >= 0 and box["top"] >= 0 and box["right"] <= view[0] and box["bottom"] <= view[1],
              f"the box {box} is inside the window {view}")
        page.close_box(rules)

        # The rules box opened during a game does not pause it: the game goes on inside the
        # box's loop (the flags cannot move) and its verdict opens over the rules.
        page.choose(ID_FILE_NEW)
        page.close_box(page.wait_box())
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("h").key_up(Keys.CONTROL).perform()
        rules = page.wait_box()
        check(page.box_text(rules).startswith("　　　指示に従って"), "the rules box")
        page.wait_for(lambda: len(page.open_dialogs()) >= 2, 30, "the verdict over the rules")
        check(page.open_dialogs()[0] == rules, "the rules box is still open under the verdict")
        shot("verdict-over-rules")
        finish_game(page, None, shot)

        # A game by double click, played to a ranked score.
        ActionChains(driver).double_click(canvas).perform()
        box = page.wait_box()
        check(page.box_text(box) == GET_READY, "Get-ready after a double click")
        page.close_box(box)
        beeps = page.js("return RadozuPage.beepCount")
        obeyed = player.play(4)
        player.release_all()
        check(obeyed == 4, f"obeyed {obeyed} commands")
        check(page.js("return RadozuPage.beepCount") >= beeps + 4, "a beep for each new command")
        verdict = finish_game(page, NAME, shot)
        check(verdict, "a verdict box")

        page.choose(ID_HIGHSCORE)
        box = page.wait_box()
        listing = page.box_text(box)
        check(NAME + "B" in listing and "4" in listing, f"the listing shows the name: {listing!r}")
        shot("listing")
        page.close_box(box)

        # The table survives a reload: IndexedDB gave it back.
        page.load()
        page.choose(ID_HIGHSCORE)
        box = page.wait_box()
        again = page.box_text(box)
        shot("listing-after-reload")
        check(again == listing, f"after the reload the listing is {again!r}, was {listing!r}")
        page.close_box(box)

        # Two tabs: both read the table; the second saves a result first; the first tab's save
        # then finds the stored table changed and reports it instead of overwriting it.
        first_tab = driver.current_window_handle
        driver.switch_to.new_window("tab")
        second_tab = driver.current_window_handle
        page.load()
        # This tab's player uses the keypad's 6 and * (Num Lock is on in a fresh browser).
        play_ranked_game(page, Player(page, {"red": Keys.NUMPAD6, "white": Keys.MULTIPLY}), "二番目", ime=True)
        stored = read_listing(page)
        check("二番目" in stored, f"the second tab's result is listed: {stored!r}")
        driver.switch_to.window(first_tab)
        texts = play_ranked_game(page, player, "一番目")
        check(any(t == SHARING_VIOLATION for t in texts), f"the first tab's save reports: {texts!r}")
        shot("second-tab-saved-first")
        page.load()
        check(read_listing(page) == stored, "the stored table is still the second tab's")
        driver.switch_to.window(second_tab)
        driver.close()
        driver.switch_to.window(first_tab)
        errors = [e for e in early_console + page.console() if e.get("level") == "SEVERE"]
        check(not errors, f"console errors: {errors}")

        # A site without the sprite sheet: the start fails as on the desktop, with the one box,
        # and the page says the program has ended.
        broken = tempfile.mkdtemp(prefix="radozu-site-")
        for name in os.listdir(site):
            if name != "KELDOVAR.DIB":
                shutil.copy(os.path.join(site, name), broken)
        broken_server, broken_url = webpage.serve(broken)
        try:
            driver.get(broken_url)
            box = page.wait_box(20)
            check(page.box_text(box) == "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。",
                  f"the start-up failure: {page.box_text(box)!r}")
            check(page.js("return document.getElementById('frame').classList.contains('unshown')"),
                  "the frame is never shown")
            shot("no-sprite-sheet")
            page.close_box(box)
            page.wait_for(lambda: page.js("return !document.getElementById('ended').hidden"), 5,
                          "the page to say the program has ended")
        finally:
            broken_server.shutdown()
            shutil.rmtree(broken, ignore_errors=True)
        print("e2e_web: all steps passed; screenshots in", out)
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
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


AUDIO_WATCH = """
window.audioContexts = 0;
window.audioStates = [];
if (window.AudioContext) {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      ++window.audioContexts;
      window.audioStates.push(this.state);
      this.addEventListener('statechange', () => window.audioStates.push(this.state));
    }
  };
}
"""

# A stand-in for the Gamepad API: one pad of the standard mapping whose buttons the test sets,
# and a count of the page's reads.
PAD_STAND_IN = """
window.padReads = 0;
window.pad = { id: 'stand-in', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
               buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
navigator.getGamepads = () => { ++window.padReads; return [window.pad]; };
"""
PAD_LEFT_SHOULDER, PAD_RIGHT_TRIGGER, PAD_START = 4, 7, 9


def press_pad(page, button, down):
    page.js("window.pad.buttons[arguments[0]] = { pressed: arguments[1], value: arguments[1] ? 1 : 0 };",
            button, down)


def check_game_pad(page, shot):
    """Nothing reads a pad until one is connected; then Start starts a game, the left shoulder
    button holds red and the right trigger white."""
    page.js(PAD_STAND_IN)
    time.sleep(0.3)
    check(page.js("return window.padReads") == 0, "the pads are read with none connected")
    page.js("window.dispatchEvent(new Event('gamepadconnected'))")
    for attempt in range(3):
        press_pad(page, PAD_START, True)
        box = page.wait_box()
        press_pad(page, PAD_START, False)
        check(page.box_text(box) == GET_READY, f"Start starts a game: {page.box_text(box)!r}")
        page.close_box(box)
        page.wait_for(lambda: page.pose() == 4 or page.top_dialog() is not None, 5, "play to begin")
        seen = page.top_dialog() is None
        for button, down, pose in ((PAD_LEFT_SHOULDER, True, 2), (PAD_RIGHT_TRIGGER, True, 3),
                                   (PAD_LEFT_SHOULDER, False, 5), (PAD_RIGHT_TRIGGER, False, 4)):
            if not seen:
                break
            press_pad(page, button, down)
            page.wait_for(lambda p=pose: page.pose() == p or page.top_dialog() is not None, 5, f"pose {pose}")
            seen = page.top_dialog() is None
        press_pad(page, PAD_LEFT_SHOULDER, False)
        press_pad(page, PAD_RIGHT_TRIGGER, False)
        finish_game(page, None, lambda _: None)
        if seen:
            shot("game-pad")
            break
    check(seen, "the pad's buttons changed the pose before the first deadline")


def play_ranked_game(page, player, name, ime=False):
    """A game from the menu with one command obeyed (a ranked score on this table), the name
    given (through an input method's composition when ime); returns the texts of the boxes at
    its end."""
    page.choose(ID_FILE_NEW)
    page.close_box(page.wait_box())
    check(player.play(1) == 1, "one command obeyed")
    player.release_all()
    texts = []
    finish_game(page, ("ime", name) if ime else name, lambda _: None, texts)
    return texts


def read_listing(page):
    page.choose(ID_HIGHSCORE)
    box = page.wait_box()
    text = page.box_text(box)
    page.close_box(box)
    return text


def finish_game(page, name, shot, texts=None):
    """Answers the end of a game: the verdict box, the name dialog (with `name`, typed with one
    character too many for the field's 40 bytes, or the anonymous button), and what follows.
    Returns the verdict's text; the texts of every box go to `texts` when given."""
    verdict = None
    deadline = time.monotonic() + 20
    quiet_since = None
    while time.monotonic() < deadline:
        top = page.top_dialog()
        if top is None:
            if verdict is not None and quiet_since is None:
                quiet_since = time.monotonic()
            if quiet_since is not None and time.monotonic() - quiet_since > 0.5:
                return verdict
            time.sleep(0.05)
            continue
        quiet_since = None
        if top.get_attribute("id") == f"dialog{IDD_NAME_ENTRY}":
            field = top.find_element(By.ID, f"item{IDC_NAME_EDIT}")
            if name is None:
                page.click(top.find_element(By.ID, "item2"))
            elif isinstance(name, tuple):
                # An input method: the reading is composed, then the kanji committed. A
                # composition longer than the field's 40 bytes stays whole until it is committed.
                field.click()
                driver = page.d
                reading = "に" * 30
                driver.execute_cdp_cmd("Input.imeSetComposition",
                                       {"text": reading, "selectionStart": 30, "selectionEnd": 30})
                check(field.get_attribute("value") == reading, "the composition is left alone")
                driver.execute_cdp_cmd("Input.insertText", {"text": reading})
                value = field.get_attribute("value")
                check(value == "に" * 20, f"a commit keeps what fits in 40 bytes: {value!r}")
                page.js("arguments[0].select()", field)
                driver.execute_cdp_cmd("Input.imeSetComposition",
                                       {"text": "にばんめ", "selectionStart": 4, "selectionEnd": 4})
                driver.execute_cdp_cmd("Input.insertText", {"text": name[1]})
                value = field.get_attribute("value")
                check(value == name[1], f"the committed text is {value!r}")
                top.find_element(By.ID, "item1").click()
            elif name != NAME:
                page.click(field)
                page.type_into(field, name)
                page.click(top.find_element(By.ID, "item1"))
            else:
                field.click()
                # テ does not fit after 39 bytes and is refused on its own; B fits.
                field.send_keys(name + "テ" + "B")
                value = field.get_attribute("value")
                check(value == name + "B", f"the field kept {value!r}")
                shot("name-entry")
                top.find_element(By.ID, "item1").click()
            page.wait_for(lambda t=top: page.is_gone(t), 5, "the name dialog to close")
            continue
        text = page.box_text(top)
        if texts is not None:
            texts.append(text)
        if verdict is None:
            verdict = text
            shot("verdict")
        page.close_box(top)
    raise AssertionError("the end of the game did not settle")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(run(sys.argv[1], sys.argv[2]))
