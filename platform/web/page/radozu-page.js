// The page side of radozu in a browser. The program (radozu.js and radozu.wasm) runs its own
// message loop; this script builds the frame from what the program tells it (caption, menu bar,
// status bar, boxes and dialogs), shows the view's pictures on the canvas, and queues the
// page's input as events the program's loop takes one at a time. It never calls into the
// program while one of the program's handlers runs, except for the name field's length check,
// which is a plain function that cannot sleep.
'use strict';

const RadozuPage = (() => {
  // ------------------------------------------------------------------ events for the program
  const EventKind = {
    MouseDown: 1, MouseUp: 2, KeyDown: 3, KeyUp: 4, Command: 5, MenuSelect: 6, MenuClosed: 7,
    SetCursor: 8, Resize: 9, BoxClosed: 10, DialogButton: 11, LocksChanged: 12, Visibility: 13,
  };
  const events = [];
  let wake = null;
  let program = null;

  function push(event) {
    events.push(event);
    if (wake) wake();
  }

  function takeEvent() {
    return events.length ? events.shift() : null;
  }

  // The program's loop sleeps here until the next timer is due or an event arrives.
  function sleep(ms) {
    return new Promise((resolve) => {
      let timer = 0;
      const finish = () => {
        if (wake !== finish) return;
        wake = null;
        clearTimeout(timer);
        resolve();
      };
      wake = finish;
      if (events.length) {
        finish();
        return;
      }
      timer = setTimeout(finish, Math.max(0, Math.min(ms, 2147483647)));
    });
  }

  // ------------------------------------------------------------------ measuring marks
  const marks = [];
  const MaxMarks = 20000;
  function mark(name, value, at) {
    if (marks.length >= MaxMarks) marks.splice(0, marks.length - MaxMarks + 1);
    marks.push({ name, t: at === undefined ? performance.now() : at, value });
    if (name === 'first-paint') {
      performance.mark('radozu-first-paint');
      setTimeout(afterFirstPaint, 0);
    }
  }

  // ------------------------------------------------------------------ elements
  const $ = (id) => document.getElementById(id);
  let frameEl, menubarEl, viewEl, clientEl, statusEl;

  // The frame is shown once the program has built it, never when its start fails.
  function showFrame() {
    frameEl.classList.remove('unshown');
  }

  function setTitle(text) {
    document.title = text;
    const caption = $('caption');
    if (caption) caption.textContent = text;
  }

  // ------------------------------------------------------------------ texts with mnemonics
  // "ゲーム(&G)\tCtrl+A": the label with its mnemonic letter underlined, and the accelerator.
  function splitMenuText(text) {
    const tab = text.indexOf('\t');
    return { label: tab < 0 ? text : text.slice(0, tab), accel: tab < 0 ? '' : text.slice(tab + 1) };
  }

  function appendMnemonicText(el, text) {
    let mnemonic = '';
    let plain = '';
    for (let i = 0; i < text.length; ++i) {
      if (text[i] === '&' && i + 1 < text.length) {
        ++i;
        if (text[i] !== '&' && !mnemonic) {
          if (plain) el.appendChild(document.createTextNode(plain));
          plain = '';
          const u = document.createElement('u');
          u.textContent = text[i];
          el.appendChild(u);
          mnemonic = text[i].toUpperCase();
          continue;
        }
      }
      plain += text[i];
    }
    if (plain) el.appendChild(document.createTextNode(plain));
    return mnemonic;
  }

  function stripMnemonics(text) {
    return text.replace(/&(&?)/g, (m, amp) => amp);
  }

  // ------------------------------------------------------------------ the menu bar
  // The menu works like the classic one: a click or Alt+letter opens a pop-up, the mouse or the
  // arrow keys move the highlight, each highlighted item shows its prompt in the status bar,
  // Enter or a click chooses, Esc or a click elsewhere closes. Check marks change only when the
  // program sets them.
  const menu = {
    titles: [],      // {el, popup, mnemonic}
    items: new Map(), // command id -> [elements]
    open: [],        // the chain of open pop-ups: {popup, index}
    active: false,   // the menu has the keyboard (Alt or F10, or a pop-up is open)
  };

  function buildPopup(children, level) {
    const popup = document.createElement('div');
    popup.className = 'popup';
    popup.setAttribute('role', 'menu');
    popup.hidden = true;
    popup.entries = [];
    for (const child of children) {
      const el = document.createElement('div');
      if (child.kind === 'separator') {
        el.className = 'separator';
        popup.appendChild(el);
        popup.entries.push({ el, kind: 'separator' });
        continue;
      }
      el.className = 'item';
      el.setAttribute('role', 'menuitem');
      if (child.kind === 'command') el.dataset.command = child.id;
      const check = document.createElement('span');
      check.className = 'check';
      const label = document.createElement('span');
      label.className = 'label';
      const { label: text, accel } = splitMenuText(child.text);
      const mnemonic = appendMnemonicText(label, text);
      const accelEl = document.createElement('span');
      accelEl.className = 'accel';
      accelEl.textContent = child.kind === 'popup' ? '\u25b8' : accel;
      el.append(check, label, accelEl);
      const entry = { el, kind: child.kind, id: child.id || 0, mnemonic };
      if (child.kind === 'popup') {
        entry.sub = buildPopup(child.children, level + 1);
        entry.sub.classList.add('sub');
        el.appendChild(entry.sub);
      } else {
        if (!menu.items.has(child.id)) menu.items.set(child.id, []);
        menu.items.get(child.id).push(el);
        el.classList.toggle('checked', !!child.checked);
        el.setAttribute('aria-checked', child.checked ? 'true' : 'false');
      }
      el.addEventListener('mouseenter', () => {
        if (popup.entries[menu.open.find((o) => o.popup === popup)?.index] === entry) return;
        highlight(popup, popup.entries.indexOf(entry));
        // A sub-menu opens as soon as the pointer rests on its item.
        if (entry.kind === 'popup') openSub(popup, entry);
      });
      el.addEventListener('click', (event) => {
        event.stopPropagation();
        if (entry.kind === 'popup') {
          highlight(popup, popup.entries.indexOf(entry));
          openSub(popup, entry);
        } else {
          choose(entry);
        }
      });
      popup.appendChild(el);
      popup.entries.push(entry);
    }
    popup.addEventListener('mousedown', (event) => event.preventDefault());
    return popup;
  }

  function buildMenu(items) {
    menubarEl.replaceChildren();
    menu.titles = [];
    menu.items.clear();
    for (const item of items) {
      if (item.kind !== 'popup') continue;
      const title = document.createElement('div');
      title.className = 'title';
      title.setAttribute('role', 'menuitem');
      const label = document.createElement('span');
      const mnemonic = appendMnemonicText(label, item.text);
      title.appendChild(label);
      const popup = buildPopup(item.children, 1);
      title.appendChild(popup);
      const index = menu.titles.length;
      menu.titles.push({ el: title, popup, mnemonic });
      title.addEventListener('mousedown', (event) => {
        event.preventDefault();
        if (event.target !== title && event.target.parentElement !== title) return;
        if (menu.open.length && menu.open[0].popup === popup) closeMenu();
        else openTitle(index);
      });
      title.addEventListener('mouseenter', () => {
        if (menu.open.length && menu.open[0].popup !== popup) openTitle(index);
      });
      menubarEl.appendChild(title);
    }
  }

  function setMenuCheck(id, checked) {
    for (const el of menu.items.get(id) || []) {
      el.classList.toggle('checked', checked);
      el.setAttribute('aria-checked', checked ? 'true' : 'false');
    }
  }

  function isMenuOpen() {
    return menu.open.length > 0;
  }

  function openTitle(index) {
    closePopups(0);
    menu.active = true;
    menu.titles.forEach((t, i) => t.el.classList.toggle('open', i === index));
    const popup = menu.titles[index].popup;
    popup.hidden = false;
    menu.open = [{ popup, index: -1, title: index }];
    // The pop-up's title is highlighted: no item, no prompt.
    push([EventKind.MenuSelect, 0]);
  }

  function openSub(popup, entry) {
    const level = menu.open.findIndex((o) => o.popup === popup);
    closePopups(level + 1);
    entry.sub.hidden = false;
    menu.open.push({ popup: entry.sub, index: -1 });
  }

  function closePopups(fromLevel) {
    while (menu.open.length > fromLevel) {
      const o = menu.open.pop();
      o.popup.hidden = true;
      for (const e of o.popup.entries) e.el.classList.remove('highlight');
    }
  }

  function closeMenu() {
    const wasOpen = menu.open.length > 0 || menu.active;
    closePopups(0);
    menu.active = false;
    for (const t of menu.titles) t.el.classList.remove('open', 'highlight');
    if (wasOpen) push([EventKind.MenuClosed]);
  }

  function highlight(popup, index) {
    const level = menu.open.findIndex((o) => o.popup === popup);
    if (level < 0) return;
    closePopups(level + 1);
    const o = menu.open[level];
    o.index = index;
    popup.entries.forEach((e, i) => e.el.classList.toggle('highlight', i === index));
    const entry = popup.entries[index];
    push([EventKind.MenuSelect, entry && entry.kind === 'command' ? entry.id : 0]);
  }

  function choose(entry) {
    closeMenu();
    push([EventKind.Command, entry.id]);
  }

  function moveHighlight(step) {
    const o = menu.open[menu.open.length - 1];
    const n = o.popup.entries.length;
    let i = o.index;
    for (let k = 0; k < n; ++k) {
      i = (i + step + n) % n;
      if (o.popup.entries[i].kind !== 'separator') break;
    }
    highlight(o.popup, i);
  }

  // The keys of an open menu.
  function menuKey(event) {
    const top = menu.open[menu.open.length - 1];
    const key = event.key;
    if (!top) {
      // The menu bar has the keyboard but no pop-up is open (after Alt or F10).
      if (key === 'Escape' || key === 'Alt' || key === 'F10') closeMenu();
      else if (key === 'ArrowDown' || key === 'Enter' || key === 'ArrowUp') openTitle(0);
      else if (key.length === 1) {
        const index = menu.titles.findIndex((t) => t.mnemonic === key.toUpperCase());
        if (index >= 0) openTitle(index);
      }
      return;
    }
    const entry = top.popup.entries[top.index];
    switch (key) {
      case 'Escape':
        if (menu.open.length > 1) closePopups(menu.open.length - 1);
        else closeMenu();
        return;
      case 'Alt':
      case 'F10':
        closeMenu();
        return;
      case 'ArrowDown':
        moveHighlight(1);
        return;
      case 'ArrowUp':
        moveHighlight(-1);
        return;
      case 'ArrowRight':
        if (entry && entry.kind === 'popup') {
          openSub(top.popup, entry);
          moveHighlight(1);
        } else {
          openTitle((menu.open[0].title + 1) % menu.titles.length);
        }
        return;
      case 'ArrowLeft':
        if (menu.open.length > 1) closePopups(menu.open.length - 1);
        else openTitle((menu.open[0].title + menu.titles.length - 1) % menu.titles.length);
        return;
      case 'Enter':
      case ' ':
        if (entry && entry.kind === 'popup') {
          openSub(top.popup, entry);
          moveHighlight(1);
        } else if (entry && entry.kind === 'command') {
          choose(entry);
        }
        return;
      default:
        if (key.length === 1) {
          const index = top.popup.entries.findIndex((e) => e.mnemonic === key.toUpperCase());
          if (index < 0) return;
          highlight(top.popup, index);
          const found = top.popup.entries[index];
          if (found.kind === 'popup') {
            openSub(top.popup, found);
            moveHighlight(1);
          } else {
            choose(found);
          }
        }
    }
  }

  // ------------------------------------------------------------------ accelerators and keys
  let accelerators = [];
  function setAccelerators(list) {
    accelerators = list;
  }

  // KeyboardEvent.code to the virtual-key codes the program's handlers expect. The keypad's
  // digits are keypad keys only with Num Lock on; without it they are the keys they stand for.
  const CodeKeys = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0d, NumpadEnter: 0x0d, ShiftLeft: 0x10, ShiftRight: 0x10,
    ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12, Pause: 0x13,
    CapsLock: 0x14, KanaMode: 0x15, Lang1: 0x15, Lang2: 0x19, Escape: 0x1b, Convert: 0x1c,
    NonConvert: 0x1d, Space: 0x20, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, PrintScreen: 0x2c,
    Insert: 0x2d, Delete: 0x2e, MetaLeft: 0x5b, MetaRight: 0x5c, ContextMenu: 0x5d,
    NumpadMultiply: 0x6a, NumpadAdd: 0x6b, NumpadSubtract: 0x6d, NumpadDecimal: 0x6e,
    NumpadDivide: 0x6f, NumLock: 0x90, ScrollLock: 0x91, Semicolon: 0xba, Equal: 0xbb,
    Comma: 0xbc, Minus: 0xbd, Period: 0xbe, Slash: 0xbf, Backquote: 0xc0, IntlRo: 0xc1,
    BracketLeft: 0xdb, Backslash: 0xdc, BracketRight: 0xdd, Quote: 0xde, IntlYen: 0xdc,
  };
  const KeypadWithoutNumLock = {
    Numpad0: 0x2d, Numpad1: 0x23, Numpad2: 0x28, Numpad3: 0x22, Numpad4: 0x25, Numpad5: 0x0c,
    Numpad6: 0x27, Numpad7: 0x24, Numpad8: 0x26, Numpad9: 0x21, NumpadDecimal: 0x2e,
  };

  function virtualKeyOf(event) {
    const code = event.code || '';
    let m = /^Key([A-Z])$/.exec(code);
    if (m) return m[1].charCodeAt(0);
    m = /^Digit([0-9])$/.exec(code);
    if (m) return 0x30 + Number(m[1]);
    m = /^Numpad([0-9])$/.exec(code);
    if (m) {
      // With Num Lock off the browser reports the key's other meaning ("ArrowRight").
      if (/^[0-9]$/.test(event.key)) return 0x60 + Number(m[1]);
      return KeypadWithoutNumLock[code];
    }
    m = /^F([0-9]+)$/.exec(code);
    if (m && Number(m[1]) >= 1 && Number(m[1]) <= 24) return 0x6f + Number(m[1]);
    return CodeKeys[code] || 0;
  }

  function modifierBits(event) {
    return (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0);
  }

  // What the browser would otherwise do with a key the game takes: scroll, move the focus.
  function takesDefault(vk, event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return false;
    return vk === 0x20 || vk === 0x09 || (vk >= 0x21 && vk <= 0x28) || vk === 0x08 ||
      (vk >= 0x30 && vk <= 0x5a) || (vk >= 0x60 && vk <= 0x6f) || vk === 0x0d;
  }

  let lockBits = 0;
  function updateLocks(event) {
    if (!event.getModifierState) return;
    const bits = (event.getModifierState('CapsLock') ? 1 : 0) |
      (event.getModifierState('NumLock') ? 2 : 0) |
      (event.getModifierState('ScrollLock') ? 4 : 0);
    if (bits !== lockBits) {
      lockBits = bits;
      push([EventKind.LocksChanged, bits]);
    }
  }

  const keysDown = new Map(); // code -> the virtual key its press was given
  let altAlone = false;

  function onKeyDown(event) {
    updateLocks(event);
    startAudio();
    if (openModalCount() > 0) return; // the box or dialog has the keyboard
    if (menu.active) {
      event.preventDefault();
      menuKey(event);
      return;
    }
    const vk = virtualKeyOf(event);
    altAlone = event.key === 'Alt' && !event.repeat;
    if (event.key === 'F10' && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      activateMenuBar();
      return;
    }
    if (event.altKey && !event.ctrlKey && /^[a-zA-Z0-9]$/.test(event.key || '')) {
      const index = menu.titles.findIndex((t) => t.mnemonic === event.key.toUpperCase());
      if (index >= 0) {
        event.preventDefault();
        openTitle(index);
        return;
      }
    }
    if (!vk) return;
    const ctrl = event.ctrlKey, shift = event.shiftKey, alt = event.altKey;
    if (accelerators.some((a) => a.key === vk && a.ctrl === ctrl && a.shift === shift && a.alt === alt)) {
      event.preventDefault();
    } else if (takesDefault(vk, event)) {
      event.preventDefault();
    }
    if (!event.repeat || !keysDown.has(event.code)) keysDown.set(event.code, vk);
    const sent = event.repeat ? keysDown.get(event.code) : vk;
    mark('key-event', sent, event.timeStamp);
    push([EventKind.KeyDown, sent, event.repeat ? 1 : 0, modifierBits(event)]);
  }

  function onKeyUp(event) {
    updateLocks(event);
    if (openModalCount() > 0) {
      keysDown.delete(event.code);
      return;
    }
    if (event.key === 'Alt' && altAlone) {
      altAlone = false;
      event.preventDefault();
      if (menu.active) closeMenu();
      else activateMenuBar();
      return;
    }
    if (menu.active) return;
    const vk = keysDown.has(event.code) ? keysDown.get(event.code) : virtualKeyOf(event);
    keysDown.delete(event.code);
    if (!vk) return;
    mark('key-event', vk, event.timeStamp);
    push([EventKind.KeyUp, vk, modifierBits(event)]);
  }

  function activateMenuBar() {
    if (!menu.titles.length) return;
    menu.active = true;
    menu.titles[0].el.classList.add('highlight');
    push([EventKind.MenuSelect, 0]);
  }

  // ------------------------------------------------------------------ the frame's layout
  // On a computer the frame is the small classic window, 260 x 400 CSS pixels, resized by its
  // corner, and the program's picture is as many CSS pixels as the play view (scaled onto the
  // canvas as a whole, with the nearest pixel, on a dense screen). On a touch screen (a phone
  // or a tablet) the frame is scaled to fill the screen, keeping its proportions, and laid out
  // again whenever the screen turns; the play view then reports its size in the screen's own
  // pixels, so that the program paints its picture at that size itself, as in a large window,
  // and the canvas shows it pixel for pixel.
  const FrameWidth = 260, FrameHeight = 400;
  const touchScreen = matchMedia('(pointer: coarse)');
  let phone = false;
  let zoom = 1;

  function layout() {
    phone = touchScreen.matches;
    document.documentElement.classList.toggle('phone', phone);
    zoom = phone ? Math.max(0.5, Math.min(window.innerWidth / FrameWidth, window.innerHeight / FrameHeight)) : 1;
    frameEl.style.zoom = phone ? String(zoom) : '';
    if (phone) {
      frameEl.style.width = '';
      frameEl.style.height = '';
    }
    for (const dialog of document.querySelectorAll('dialog[open]')) placeOverFrame(dialog);
    if (measureView()) push([EventKind.Resize, viewSize.width, viewSize.height]);
  }

  // ------------------------------------------------------------------ the view
  let viewSize = { width: 250, height: 333 }; // the program's client size
  let cssSize = { width: 250, height: 333 };  // the canvas's size in the frame's CSS pixels
  let lastPicture = null;
  const offscreen = document.createElement('canvas');

  function viewWidth() {
    return viewSize.width;
  }
  function viewHeight() {
    return viewSize.height;
  }

  // The client's size, for the program: CSS pixels on a computer, the screen's pixels on a
  // touch screen. True when it changed.
  function measureView() {
    const width = Math.max(0, Math.floor(clientEl.clientWidth));
    const height = Math.max(0, Math.floor(clientEl.clientHeight));
    const ratio = window.devicePixelRatio || 1;
    const size = phone
      ? { width: Math.round(width * zoom * ratio), height: Math.round(height * zoom * ratio) }
      : { width, height };
    cssSize = { width, height };
    const changed = size.width !== viewSize.width || size.height !== viewSize.height;
    viewSize = size;
    sizeCanvas();
    return changed;
  }

  function sizeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    viewEl.style.width = cssSize.width + 'px';
    viewEl.style.height = cssSize.height + 'px';
    const width = Math.max(1, phone ? viewSize.width : Math.round(viewSize.width * ratio));
    const height = Math.max(1, phone ? viewSize.height : Math.round(viewSize.height * ratio));
    if (viewEl.width !== width || viewEl.height !== height) {
      viewEl.width = width;
      viewEl.height = height;
    }
    drawPicture();
  }

  function present(rgba, width, height) {
    if (offscreen.width !== width || offscreen.height !== height) {
      offscreen.width = width;
      offscreen.height = height;
    }
    const image = new ImageData(new Uint8ClampedArray(rgba), width, height);
    offscreen.getContext('2d').putImageData(image, 0, 0);
    lastPicture = { width, height };
    drawPicture();
  }

  function drawPicture() {
    if (!lastPicture || !viewSize.width || !viewSize.height) return;
    const ctx = viewEl.getContext('2d');
    ctx.imageSmoothingEnabled = false;
    const sx = viewEl.width / viewSize.width;
    const sy = viewEl.height / viewSize.height;
    ctx.drawImage(offscreen, 0, 0, lastPicture.width, lastPicture.height, 0, 0,
      Math.round(lastPicture.width * sx), Math.round(lastPicture.height * sy));
  }

  function watchViewSize() {
    layout();
    new ResizeObserver(() => {
      if (measureView()) push([EventKind.Resize, viewSize.width, viewSize.height]);
    }).observe(clientEl);
    window.addEventListener('resize', layout);
    touchScreen.addEventListener('change', layout);
    // A change of the screen's density (another monitor, the browser's zoom) resizes the
    // canvas's pixels (and, on a touch screen, the program's).
    const watchRatio = () => {
      const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
      query.addEventListener('change', () => {
        layout();
        watchRatio();
      }, { once: true });
    };
    watchRatio();
  }

  // A point of the page in the program's client pixels.
  function viewPoint(clientX, clientY) {
    const r = viewEl.getBoundingClientRect();
    const x = r.width > 0 ? (clientX - r.left) * viewSize.width / r.width : 0;
    const y = r.height > 0 ? (clientY - r.top) * viewSize.height / r.height : 0;
    return [Math.floor(x), Math.floor(y)];
  }

  const swallowedUp = new Set();
  function watchMouse() {
    // No capture: a button released outside the canvas is not the view's, as on the desktop.
    viewEl.addEventListener('mousedown', (event) => {
      updateLocks(event);
      startAudio();
      event.preventDefault();
      // A click outside an open menu only closes it, as the classic menu's loop takes it.
      if (menu.active) {
        closeMenu();
        swallowedUp.add(event.button);
        return;
      }
      swallowedUp.delete(event.button);
      if (event.button !== 0 && event.button !== 2) return;
      // The second press of a double click is the double click, as the window system says.
      const double = event.detail >= 2 && event.detail % 2 === 0 ? 1 : 0;
      push([EventKind.SetCursor]);
      push([EventKind.MouseDown, event.button, ...viewPoint(event.clientX, event.clientY), double]);
    });
    viewEl.addEventListener('mouseup', (event) => {
      updateLocks(event);
      if (swallowedUp.delete(event.button)) return; // the release of the press that closed a menu
      if (event.button !== 0 && event.button !== 2) return;
      push([EventKind.MouseUp, event.button, ...viewPoint(event.clientX, event.clientY)]);
    });
    const overView = () => {
      const last = events[events.length - 1];
      if (!last || last[0] !== EventKind.SetCursor) push([EventKind.SetCursor]);
    };
    viewEl.addEventListener('mouseenter', overView);
    viewEl.addEventListener('mousemove', overView);
    viewEl.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // ------------------------------------------------------------------ fingers and pads
  // A finger on the left half of the play view holds the red flag, as the left button does;
  // one on the right half the white flag, as the right button. Each finger keeps the side it
  // started on until it lifts, however far it slides. A flag is held while any finger (or pad
  // button) holds it: its press goes to the program with the first, its release with the
  // last. Two taps on the same half within the double-click time are a double click (on the
  // left half it starts a game). The page never scrolls, zooms, selects or opens a menu for a
  // touch there: the view takes every touch for itself.
  const DoubleTapMs = 500;  // the double-click time of the classic system
  const DoubleTapReach = 24; // CSS pixels between the two taps
  const Button = { red: 0, white: 2 };
  const holders = { 0: 0, 2: 0 };
  const fingers = new Map(); // touch identifier -> button
  let lastTap = null;         // {button, time, x, y} of the last press that was not a double

  function hold(button, point, double) {
    if (holders[button]++ === 0)
      push([EventKind.MouseDown, button, point[0], point[1], double ? 1 : 0]);
  }

  function letGo(button, point) {
    if (holders[button] > 0 && --holders[button] === 0)
      push([EventKind.MouseUp, button, point[0], point[1]]);
  }

  function watchTouch() {
    const options = { passive: false };
    viewEl.addEventListener('touchstart', (event) => {
      event.preventDefault();
      if (menu.active) {
        closeMenu();
        return;
      }
      const r = viewEl.getBoundingClientRect();
      for (const touch of event.changedTouches) {
        const button = touch.clientX - r.left < r.width / 2 ? Button.red : Button.white;
        fingers.set(touch.identifier, button);
        const now = event.timeStamp;
        const double = lastTap !== null && lastTap.button === button && now - lastTap.time <= DoubleTapMs &&
          Math.abs(touch.clientX - lastTap.x) <= DoubleTapReach * zoom &&
          Math.abs(touch.clientY - lastTap.y) <= DoubleTapReach * zoom;
        lastTap = double ? null : { button, time: now, x: touch.clientX, y: touch.clientY };
        hold(button, viewPoint(touch.clientX, touch.clientY), double);
      }
    }, options);
    const lift = (event) => {
      event.preventDefault();
      for (const touch of event.changedTouches) {
        if (!fingers.has(touch.identifier)) continue;
        const button = fingers.get(touch.identifier);
        fingers.delete(touch.identifier);
        letGo(button, viewPoint(touch.clientX, touch.clientY));
      }
    };
    viewEl.addEventListener('touchend', (event) => {
      lift(event);
      startAudio(); // the end of a touch is what browsers count as the user's gesture
    }, options);
    viewEl.addEventListener('touchcancel', lift, options);
    viewEl.addEventListener('touchmove', (event) => event.preventDefault(), options);
  }

  // A game pad (the Gamepad API's standard mapping): the left shoulder button or trigger holds
  // red, the right one white, Start is the start-game command. The pads are read once a frame
  // while one is connected, and not at all otherwise.
  const StartCommand = 57600; // ID_FILE_NEW, the menu's ゲーム開始
  const PadRed = [4, 6], PadWhite = [5, 7], PadStart = 9;
  const padHeld = { 0: false, 2: false, start: false };
  let padPolling = false;

  function pressed(pad, indices) {
    return indices.some((i) => pad.buttons[i] && (pad.buttons[i].pressed || pad.buttons[i].value > 0.5));
  }

  function readPads() {
    const pads = Array.from((navigator.getGamepads && navigator.getGamepads()) || []).filter((p) => p);
    const now = { 0: false, 2: false, start: false };
    for (const pad of pads) {
      now[0] = now[0] || pressed(pad, PadRed);
      now[2] = now[2] || pressed(pad, PadWhite);
      now.start = now.start || pressed(pad, [PadStart]);
    }
    for (const button of [Button.red, Button.white]) {
      if (now[button] === padHeld[button]) continue;
      padHeld[button] = now[button];
      if (now[button] && !menu.active) hold(button, [0, 0], false);
      else if (!now[button]) letGo(button, [0, 0]);
    }
    if (now.start && !padHeld.start && !menu.active) push([EventKind.Command, StartCommand]);
    padHeld.start = now.start;
    return pads.length > 0;
  }

  function pollPads() {
    if (readPads()) {
      requestAnimationFrame(pollPads);
    } else {
      padPolling = false;
    }
  }

  function watchPads() {
    window.addEventListener('gamepadconnected', () => {
      if (padPolling) return;
      padPolling = true;
      requestAnimationFrame(pollPads);
    });
  }

  // ------------------------------------------------------------------ cursors and icons
  const cursors = new Map();
  const icons = new Map(); // id -> Map(size -> data URL)

  function defineCursor(id, cursor) {
    const canvas = document.createElement('canvas');
    canvas.width = cursor.width;
    canvas.height = cursor.height;
    const ctx = canvas.getContext('2d');
    const image = ctx.createImageData(cursor.width, cursor.height);
    // A cursor of the page cannot invert what lies beneath it: those pixels are drawn black,
    // which reads the same over the light play area.
    cursor.rows.forEach((row, y) => {
      for (let x = 0; x < row.length && x < cursor.width; ++x) {
        const c = row[x];
        if (c === '.') continue;
        const o = (y * cursor.width + x) * 4;
        const v = c === 'W' ? 255 : 0;
        image.data.set([v, v, v, 255], o);
      }
    });
    ctx.putImageData(image, 0, 0);
    cursors.set(id, `url(${canvas.toDataURL()}) ${cursor.hotX} ${cursor.hotY}, default`);
  }

  function showCursor(id) {
    viewEl.style.cursor = id && cursors.has(id) ? cursors.get(id) : 'default';
  }

  // The program hands over every size of its icons at its start. Turning a picture into an
  // address the page can show costs a PNG encoding (milliseconds for the large sizes), so each
  // size is kept as pixels and encoded only when it is first shown: the page's own icon once
  // the first paint is out, a dialog's icon when the dialog opens.
  function defineIcon(id, width, height, argb) {
    if (!icons.has(id)) icons.set(id, new Map());
    icons.get(id).set(width, { width, height, argb: new Uint32Array(argb), url: null });
    if (!pageIcon || width === 16) pageIcon = { id, size: width };
  }

  function encodeIcon(picture) {
    if (picture.url) return picture.url;
    const canvas = document.createElement('canvas');
    canvas.width = picture.width;
    canvas.height = picture.height;
    const ctx = canvas.getContext('2d');
    const image = ctx.createImageData(picture.width, picture.height);
    const argb = picture.argb;
    for (let i = 0; i < argb.length; ++i) {
      const p = argb[i];
      const o = i * 4;
      image.data[o] = (p >>> 16) & 255;
      image.data[o + 1] = (p >>> 8) & 255;
      image.data[o + 2] = p & 255;
      image.data[o + 3] = (p >>> 24) & 255;
    }
    ctx.putImageData(image, 0, 0);
    picture.url = canvas.toDataURL();
    return picture.url;
  }

  // What the first picture need not wait for: the notes, the page's icon, and the service
  // worker that keeps a copy of the site for playing offline (service-worker.js, written by the
  // build).
  function showNotes() {
    const notes = $('notes');
    if (notes) notes.hidden = false;
  }

  function afterFirstPaint() {
    showNotes();
    showPageIcon();
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('service-worker.js').catch((e) =>
        console.warn('radozu: the page cannot be kept for playing offline', e));
    }
  }

  let pageIcon = null;
  function showPageIcon() {
    if (!pageIcon) return;
    let link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.appendChild(link);
    }
    link.href = iconUrl(pageIcon.id, pageIcon.size);
  }

  function iconUrl(id, size) {
    const sizes = icons.get(id);
    if (!sizes) return '';
    return encodeIcon(sizes.get(size) || sizes.values().next().value);
  }

  // ------------------------------------------------------------------ the status bar
  const panes = [];
  function setStatusPanes(texts) {
    statusEl.replaceChildren();
    panes.length = 0;
    texts.forEach((text, i) => {
      const pane = document.createElement('div');
      pane.className = i === 0 ? 'pane prompt' : 'pane indicator';
      if (i > 0) {
        // As wide as its indicator text, whether the text is shown or not.
        const sizer = document.createElement('span');
        sizer.className = 'sizer';
        sizer.textContent = text;
        pane.appendChild(sizer);
      }
      const shown = document.createElement('span');
      shown.className = 'text';
      pane.appendChild(shown);
      statusEl.appendChild(pane);
      panes.push(shown);
    });
  }

  function setStatusText(pane, text) {
    if (panes[pane]) panes[pane].textContent = text;
  }

  // ------------------------------------------------------------------ boxes and dialogs
  const dialogs = new Map(); // serial -> {el, items: Map(id -> element)}
  let modalCount = 0;
  function openModalCount() {
    return modalCount;
  }

  // Boxes and dialogs open over the middle of the frame, as the framework places them, moved
  // as little as needed to stay inside the page's window; on a touch screen at the frame's scale.
  function placeOverFrame(dialog) {
    const scale = phone ? zoom : 1;
    dialog.style.zoom = phone ? String(zoom) : '';
    dialog.style.margin = '0';
    const frame = frameEl.getBoundingClientRect();
    const box = dialog.getBoundingClientRect();
    const clamp = (v, room) => Math.max(0, Math.min(v, room));
    const left = clamp(Math.round(frame.left + (frame.width - box.width) / 2), window.innerWidth - box.width);
    const top = clamp(Math.round(frame.top + (frame.height - box.height) / 2), window.innerHeight - box.height);
    // A scaled element's own offsets are scaled with it.
    dialog.style.left = left / scale + 'px';
    dialog.style.top = top / scale + 'px';
  }

  function showModal(dialog) {
    if (menu.active) closeMenu();
    document.body.appendChild(dialog);
    dialog.showModal();
    ++modalCount;
    placeOverFrame(dialog);
  }

  function removeModal(dialog) {
    if (dialog.open) dialog.close();
    dialog.remove();
    --modalCount;
  }

  const IconClasses = { 1: 'stop', 2: 'question', 3: 'exclamation', 4: 'information' };
  const IconSigns = { 1: '\u2715', 2: '?', 3: '!', 4: 'i' };

  function openBox(serial, text, caption, icon) {
    const dialog = document.createElement('dialog');
    dialog.className = 'box';
    dialog.dataset.serial = serial;
    const title = document.createElement('div');
    title.className = 'box-caption';
    title.textContent = caption;
    const body = document.createElement('div');
    body.className = 'box-body';
    if (IconClasses[icon]) {
      const sign = document.createElement('span');
      sign.className = 'box-icon ' + IconClasses[icon];
      sign.textContent = IconSigns[icon];
      body.appendChild(sign);
    }
    const message = document.createElement('div');
    message.className = 'box-text';
    message.textContent = text;
    body.appendChild(message);
    const buttons = document.createElement('div');
    buttons.className = 'box-buttons';
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    buttons.appendChild(ok);
    dialog.append(title, body, buttons);
    let closed = false;
    const close = () => {
      if (closed) return;
      closed = true;
      removeModal(dialog);
      push([EventKind.BoxClosed, serial]);
    };
    ok.addEventListener('click', close);
    // Esc on a box with only OK is OK.
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      close();
    });
    showModal(dialog);
    ok.focus();
  }

  // Dialog units to pixels from the dialog font's average letter width and height, rounded as
  // the classic system rounds them.
  function dialogUnits(fontCss) {
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = fontCss;
    const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
    const metrics = ctx.measureText(letters);
    const unitX = Math.floor((Math.round(metrics.width) / 26 + 1) / 2);
    const height = (metrics.fontBoundingBoxAscent || 0) + (metrics.fontBoundingBoxDescent || 0);
    const unitY = Math.round(height) || 12;
    return { unitX: Math.max(1, unitX), unitY };
  }

  function mulDiv(value, numerator, denominator) {
    const product = value * numerator;
    return Math.trunc((product + (product >= 0 ? denominator / 2 : -denominator / 2)) / denominator);
  }

  function fontFamilies(name) {
    if (/明朝|Mincho/i.test(name)) return '"MS Mincho", "IPAMincho", "IPAexMincho", "Noto Serif CJK JP", serif';
    if (/Ｐ|P Gothic/i.test(name)) return '"MS PGothic", "IPAPGothic", "IPAGothic", "Noto Sans CJK JP", sans-serif';
    return '"MS Gothic", "IPAGothic", "IPAPGothic", "Noto Sans CJK JP", sans-serif';
  }

  function openDialog(serial, tmpl) {
    const dialog = document.createElement('dialog');
    dialog.className = 'dlg';
    dialog.id = 'dialog' + tmpl.id;
    dialog.dataset.serial = serial;
    const px = Math.round((tmpl.pointSize || 9) * 96 / 72);
    const font = `${px}px ${fontFamilies(tmpl.font)}`;
    dialog.style.font = font;
    const { unitX, unitY } = dialogUnits(font);
    const client = document.createElement('div');
    client.className = 'dlg-client';
    client.style.width = mulDiv(tmpl.cx, unitX, 4) + 'px';
    client.style.height = mulDiv(tmpl.cy, unitY, 8) + 'px';
    const items = new Map();
    let defaultButton = null;
    for (const item of tmpl.items) {
      let el;
      switch (item.kind) {
        case 'button':
        case 'defbutton':
          el = document.createElement('button');
          el.type = 'button';
          el.textContent = stripMnemonics(item.text);
          if (item.kind === 'defbutton') {
            el.classList.add('default');
            defaultButton = el;
          }
          el.addEventListener('click', () => push([EventKind.DialogButton, serial, item.id]));
          break;
        case 'edit':
          el = document.createElement('input');
          el.type = 'text';
          el.value = item.text;
          el.autocomplete = 'off';
          el.spellcheck = false;
          el.classList.toggle('borderless', !item.border);
          limitInput(el);
          break;
        case 'icon':
          el = document.createElement('img');
          el.alt = '';
          el.src = iconUrl(item.icon, 32);
          break;
        default:
          el = document.createElement('div');
          el.className = 'static';
          el.textContent = item.noPrefix ? item.text : stripMnemonics(item.text);
      }
      el.classList.add('dlg-item');
      el.style.left = mulDiv(item.x, unitX, 4) + 'px';
      el.style.top = mulDiv(item.y, unitY, 8) + 'px';
      if (item.kind !== 'icon') {
        el.style.width = mulDiv(item.cx, unitX, 4) + 'px';
        el.style.height = mulDiv(item.cy, unitY, 8) + 'px';
      }
      el.tabIndex = item.tabStop ? 0 : -1;
      if (item.id !== -1) {
        el.id = `item${item.id}`;
        items.set(item.id, el);
      }
      client.appendChild(el);
    }
    dialog.appendChild(client);
    // Enter is the default button unless the focus is on another button; Esc is Cancel.
    dialog.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && !event.isComposing && !(event.target instanceof HTMLButtonElement)) {
        event.preventDefault();
        if (defaultButton) defaultButton.click();
      }
    });
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      push([EventKind.DialogButton, serial, 2]);
    });
    dialogs.set(serial, { el: dialog, items });
    showModal(dialog);
  }

  function closeDialog(serial) {
    const d = dialogs.get(serial);
    if (!d) return;
    dialogs.delete(serial);
    removeModal(d.el);
  }

  function itemOf(serial, id) {
    const d = dialogs.get(serial);
    return d ? d.items.get(id) : null;
  }

  function setItemText(serial, id, text) {
    const el = itemOf(serial, id);
    if (!el) return;
    if (el instanceof HTMLInputElement) {
      el.value = text;
      el.accepted = text;
    } else {
      el.textContent = text;
    }
  }

  function getItemText(serial, id) {
    const el = itemOf(serial, id);
    if (!el) return '';
    return el instanceof HTMLInputElement ? el.value : el.textContent;
  }

  function limitItemText(serial, id, maxBytes) {
    const el = itemOf(serial, id);
    if (el instanceof HTMLInputElement) {
      el.byteLimit = maxBytes;
      enforceLimit(el);
    }
  }

  function focusItem(serial, id) {
    const el = itemOf(serial, id);
    if (el) el.focus();
  }

  // The edit control's limit counts code page 932 bytes. Typed characters, pasted text and what
  // an input method commits go in one by one while they fit; a character that does not fit, or
  // that code page 932 cannot hold, is refused on its own. An input method's composition is
  // left alone until it is committed.
  function fits(el, text) {
    if (!el.byteLimit) return true;
    const bytes = program ? program.measureCp932(text) : text.length;
    return bytes >= 0 && bytes <= el.byteLimit;
  }

  function enforceLimit(el) {
    const value = el.value;
    const accepted = el.accepted || '';
    if (fits(el, value)) {
      el.accepted = value;
      return;
    }
    let start = 0;
    while (start < accepted.length && start < value.length && accepted[start] === value[start]) ++start;
    let endOld = accepted.length, endNew = value.length;
    while (endOld > start && endNew > start && accepted[endOld - 1] === value[endNew - 1]) {
      --endOld;
      --endNew;
    }
    const tail = accepted.slice(endOld);
    let kept = accepted.slice(0, start);
    for (const ch of Array.from(value.slice(start, endNew))) {
      if (fits(el, kept + ch + tail)) kept += ch;
    }
    if (!fits(el, kept + tail)) kept = accepted.slice(0, start);
    el.value = kept + tail;
    el.setSelectionRange(kept.length, kept.length);
    el.accepted = el.value;
  }

  function limitInput(el) {
    el.accepted = el.value;
    let composing = false;
    el.addEventListener('compositionstart', () => { composing = true; });
    el.addEventListener('compositionend', () => {
      composing = false;
      enforceLimit(el);
    });
    el.addEventListener('input', (event) => {
      if (composing || event.isComposing) return;
      enforceLimit(el);
    });
  }

  // ------------------------------------------------------------------ the beep
  // Browsers start sound only after the user has touched the page: until then a beep is
  // silent, and nothing else changes.
  let audio = null;
  let beepCount = 0;
  function startAudio() {
    // Only an event the browser counts as the user's gesture may start sound; asking at any
    // other (a bare Ctrl press, a touch that is still down) only earns a warning.
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    try {
      if (!audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio = new Context();
      }
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      audio = null;
    }
  }

  function beep() {
    ++beepCount;
    if (!audio || audio.state !== 'running') return;
    const t = audio.currentTime;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.type = 'sine';
    tone.frequency.value = 880;
    // 80 ms with 5 ms ramps, so that it starts and stops without a click.
    gain.gain.setValueAtTime(0, t);
    gain.gain.linearRampToValueAtTime(0.3, t + 0.005);
    gain.gain.setValueAtTime(0.3, t + 0.075);
    gain.gain.linearRampToValueAtTime(0, t + 0.08);
    tone.connect(gain).connect(audio.destination);
    tone.start(t);
    tone.stop(t + 0.085);
  }

  // ------------------------------------------------------------------ the play folder
  // The folder lives in IndexedDB. Every tab of the page loads it at start and writes it back
  // after a save, one tab at a time (a Web Lock shared by the page's tabs). Before writing, a
  // tab checks that no file it changed has meanwhile been stored differently by another tab;
  // if one has, nothing is written and the save reports the conflict, so one tab never
  // silently overwrites a score another tab has saved.
  const LockName = 'radozu-play-folder';
  let persistent = false;
  let baseline = new Map(); // path -> the bytes IndexedDB held when this tab last looked
  const sheet = fetch('KELDOVAR.DIB')
    .then((r) => (r.ok ? r.arrayBuffer() : null))
    .then((b) => (b ? new Uint8Array(b) : null))
    .catch(() => null);

  function withLock(task) {
    if (navigator.locks && navigator.locks.request) return navigator.locks.request(LockName, task);
    return task();
  }

  function syncfs(populate) {
    return new Promise((resolve, reject) =>
      program.fs.syncfs(populate, (err) => (err ? reject(err) : resolve())));
  }

  function localFiles(folder) {
    const FS = program.fs;
    const files = new Map();
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) files.set(path, FS.readFile(path));
    }
    return files;
  }

  function storedFiles(folder, paths) {
    return new Promise((resolve, reject) => {
      program.idbfs.getDB(folder, (err, db) => {
        if (err) {
          reject(err);
          return;
        }
        const found = new Map();
        const tx = db.transaction([program.idbfs.DB_STORE_NAME], 'readonly');
        const store = tx.objectStore(program.idbfs.DB_STORE_NAME);
        for (const path of paths) {
          const request = store.get(path);
          request.onsuccess = () => {
            if (request.result && request.result.contents) found.set(path, new Uint8Array(request.result.contents));
          };
        }
        tx.oncomplete = () => resolve(found);
        tx.onerror = () => reject(tx.error);
        tx.onabort = () => reject(tx.error);
      });
    });
  }

  function sameBytes(a, b) {
    if (!a || !b) return !a && !b;
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  async function openPlayFolder(folder) {
    const FS = program.fs;
    const early = folder === EarlyFolder ? earlyLoad : null;
    if (!early) FS.mkdir(folder);
    if (program.idbfs && window.indexedDB) {
      try {
        if (early) {
          await early;
        } else {
          FS.mount(program.idbfs, {}, folder);
          await withLock(() => syncfs(true));
        }
        persistent = true;
        baseline = localFiles(folder);
      } catch (e) {
        console.warn('radozu: IndexedDB cannot be used, the high scores last for this page only', e);
        persistent = false;
      }
    }
    const note = $('storage-note');
    if (note) note.hidden = persistent;
    const bytes = await sheet;
    if (bytes) FS.writeFile(folder + '/KELDOVAR.DIB', bytes);
    return persistent ? 1 : 0;
  }

  async function flushPlayFolder(folder) {
    if (!persistent) return 0;
    try {
      return await withLock(async () => {
        const local = localFiles(folder);
        const stored = await storedFiles(folder, [...local.keys()]);
        for (const [path, bytes] of local) {
          const before = baseline.get(path) || null;
          const now = stored.get(path) || null;
          if (!sameBytes(bytes, before) && !sameBytes(now, before) && !sameBytes(now, bytes)) {
            console.warn(`radozu: ${path} was saved by another tab since this one read it; not overwritten`,
              before && before.length, now && now.length, bytes.length);
            mark('save-conflict');
            return 1;
          }
        }
        await syncfs(false);
        baseline = local;
        mark('saved');
        return 0;
      });
    } catch (e) {
      console.warn('radozu: writing to IndexedDB failed', e);
      return e && e.name === 'QuotaExceededError' ? 2 : 3;
    }
  }

  // ------------------------------------------------------------------ start and end
  function attachProgram(p) {
    program = p;
  }

  function programEnded(code) {
    showNotes();
    closeMenu();
    frameEl.hidden = true;
    const ended = $('ended');
    if (ended) ended.hidden = false;
    document.title = document.title + ' \u2014 ' + (code === 0 ? '終了' : '起動できませんでした');
  }

  function crashed(what) {
    const el = $('crashed');
    if (el) {
      el.hidden = false;
      el.querySelector('code').textContent = String(what);
    }
  }

  function start() {
    frameEl = $('frame');
    menubarEl = $('menubar');
    viewEl = $('view');
    clientEl = $('client');
    statusEl = $('statusbar');
    watchViewSize();
    watchMouse();
    watchTouch();
    watchPads();
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('keyup', onKeyUp);
    for (const kind of ['pointerdown', 'pointerup', 'click'])
      document.addEventListener(kind, startAudio, { capture: true });
    document.addEventListener('mousedown', (event) => {
      if (menu.active && !menubarEl.contains(event.target)) closeMenu();
    });
    document.addEventListener('visibilitychange', () => push([EventKind.Visibility, document.hidden ? 1 : 0]));
    window.addEventListener('blur', () => {
      if (menu.active) closeMenu();
    });
  }

  // The program's code is fetched and compiled from here, while radozu.js still loads (the
  // page's head asks for it first): the compiled module is ready for radozu.js to instantiate
  // as soon as it runs. A server that does not send application/wasm defeats the streaming
  // compile; then the bytes are compiled once they are all in.
  const ProgramFile = 'radozu.wasm';
  const compiled = (typeof WebAssembly === 'object' && WebAssembly.compileStreaming)
    ? WebAssembly.compileStreaming(fetch(ProgramFile, { credentials: 'same-origin' }))
      .catch(() => fetch(ProgramFile, { credentials: 'same-origin' })
        .then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)))
    : null;

  // The play folder's files are read from IndexedDB as soon as radozu.js has set up its file
  // system, before the program's code is compiled, so that the program finds them loaded. The
  // database itself is opened from here, at once, in the layout radozu.js's IndexedDB file
  // system gives it (which takes this connection over when its version and store are these):
  // on a first visit making the database is the slowest step of the start.
  const EarlyFolder = '/play';
  const FolderDbVersion = 21, FolderDbStore = 'FILE_DATA';
  const earlyDb = new Promise((resolve) => {
    let request;
    try {
      request = window.indexedDB ? indexedDB.open(EarlyFolder, FolderDbVersion) : null;
    } catch (e) {
      request = null;
    }
    if (!request) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      const store = db.objectStoreNames.contains(FolderDbStore)
        ? request.transaction.objectStore(FolderDbStore) : db.createObjectStore(FolderDbStore);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = (event) => {
      event.preventDefault();
      resolve(null);
    };
  });
  let earlyLoad = null;
  function startEarlyLoad() {
    if (typeof FS === 'undefined' || typeof IDBFS === 'undefined' || !window.indexedDB) return;
    const fs = FS, idbfs = IDBFS;
    earlyLoad = (async () => {
      fs.mkdir(EarlyFolder);
      fs.mount(idbfs, {}, EarlyFolder);
      const db = await earlyDb;
      if (db && idbfs.DB_VERSION === FolderDbVersion && idbfs.DB_STORE_NAME === FolderDbStore && idbfs.dbs &&
          !idbfs.dbs[EarlyFolder]) {
        idbfs.dbs[EarlyFolder] = db;
      } else if (db) {
        db.close();
      }
      await withLock(() => new Promise((resolve, reject) =>
        fs.syncfs(true, (err) => (err ? reject(err) : resolve()))));
    })();
    // A failure is reported when the program asks for the folder.
    earlyLoad.catch(() => {});
  }

  window.Module = {
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => crashed(what),
    preInit: [startEarlyLoad],
  };
  if (compiled) {
    window.Module.instantiateWasm = (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module)))
        .catch((e) => crashed(e));
      return {};
    };
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();

  return {
    // for the program (through platform/web/WebPage.cpp)
    attachProgram, openPlayFolder, flushPlayFolder, takeEvent, sleep, showFrame, setTitle, buildMenu,
    setAccelerators, setMenuCheck, setStatusPanes, setStatusText, viewWidth, viewHeight, present,
    defineCursor, defineIcon, showCursor, openBox, openDialog, closeDialog, setItemText,
    getItemText, limitItemText, focusItem, beep, programEnded, mark,
    get lockBits() { return lockBits; },
    // for the tests and the measuring script
    marks, get beepCount() { return beepCount; }, isMenuOpen,
    get pendingEvents() { return events.length; },
  };
})();
window.RadozuPage = RadozuPage;
