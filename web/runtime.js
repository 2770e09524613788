// The page side of the web backend: Canvas 2D drawing, Web Audio, localStorage, the device's
// events and the frame loop. The game calls in through Module.pp*; the page calls the game
// through the exported _pp_* functions.
(function () {
  "use strict";
  const canvas = () => document.getElementById("game");
  let ctx = null;

  // A malloc'd, NUL-ended UTF-8 copy of `s` for the game. The browser's encoder does it natively;
  // emcc's own copy is a loop over every character, tens of milliseconds for the data files in
  // cold JS at start.
  const encoder = typeof TextEncoder !== "undefined" ? new TextEncoder() : null;
  function allocText(s) {
    if (!encoder) return allocateUTF8(s);
    const bytes = encoder.encode(s), p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU8[p + bytes.length] = 0;
    return p;
  }
  Module.ppText = allocText;

  // ---- drawing
  const images = new Map();  // id -> canvas (sprites and texts alike)
  const texts = new Map();   // id -> layout box
  const pending = new Map(); // id -> a picture still being painted in bands
  let fontList = '"Noto Sans", "Noto Sans Arabic", "Noto Sans Thai", "Noto Sans CJK SC", sans-serif';
  const cjk = { Japanese: "JP", Korean: "KR", ChineseTraditional: "TC", "Chinese (Traditional)": "TC" };
  const segmenter = (typeof Intl !== "undefined" && Intl.Segmenter) ? new Intl.Segmenter(undefined, { granularity: "word" }) : null;
  const measureCanvas = document.createElement("canvas");
  const mctx = measureCanvas.getContext("2d");
  const rtl = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/;
  const strongLtr = /[A-Za-z\u00C0-\u024F\u0370-\u03FF\u0400-\u04FF\u0E00-\u0E7F\u3040-\u30FF\u4E00-\u9FFF\uAC00-\uD7AF]/;

  function firstStrongRtl(s) {
    for (const ch of s) {
      if (rtl.test(ch)) return true;
      if (strongLtr.test(ch)) return false;
    }
    return false;
  }
  function fontAt(px, bold) { return (bold ? "bold " : "") + px + "px " + fontList; }
  // Places where a line may break: word segments (Thai and CJK by the browser's dictionary).
  function pieces(s) {
    if (segmenter) return Array.from(segmenter.segment(s), (x) => x.segment);
    return s.split(/(?<=\s)/);
  }
  function wrapLines(c, para, width) {
    if (width <= 0) return [para];
    const out = [];
    let cur = "";
    for (const p of pieces(para)) {
      const trial = cur + p;
      if (cur === "" || c.measureText(trial.trimEnd()).width <= width + 0.5) cur = trial;
      else { out.push(cur.trimEnd()); cur = p.trimStart(); }
    }
    out.push(cur.trimEnd());
    return out;
  }
  function layout(c, text, px, bold, wrapW) {
    c.font = fontAt(px, bold);
    const lines = [];
    for (const para of text.split("\n")) lines.push(...wrapLines(c, para, wrapW));
    const widths = lines.map((l) => c.measureText(l).width);
    const m = c.measureText("Hg");
    const ascent = Math.ceil(m.fontBoundingBoxAscent || px * 0.9), descent = Math.ceil(m.fontBoundingBoxDescent || px * 0.3);
    return { lines, widths, w: Math.max(0, ...widths), lineH: ascent + descent, ascent, h: (ascent + descent) * lines.length };
  }
  // The context's alpha and fill as last set: a full redraw of a big board sets the same ones
  // for hundreds of items, and each setting costs (a colour string is parsed every time).
  let curAlpha = -1, curFill = "";
  function alphaTo(a) { if (a !== curAlpha) { ctx.globalAlpha = a; curAlpha = a; } }
  function fillTo(f) { if (f !== curFill) { ctx.fillStyle = f; curFill = f; } }
  const gfx = {
    begin(w, h, r, g, b, vx, vy, vw, vh) {
      const cv = canvas();
      if (cv.width !== w || cv.height !== h) { cv.width = w; cv.height = h; }
      if (!ctx) ctx = cv.getContext("2d", { alpha: false });
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = "#000";
      if (vx > 0.5 || vy > 0.5) ctx.fillRect(0, 0, w, h);  // letterbox bars
      ctx.fillStyle = `rgb(${r * 255},${g * 255},${b * 255})`;
      ctx.fillRect(vx, vy, vw, vh);
      ctx.imageSmoothingEnabled = true;
      curAlpha = 1; curFill = "";
    },
    clip(x, y, w, h) {
      ctx.save();
      curAlpha = -1; curFill = "";
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    },
    unclip() { ctx.restore(); curAlpha = -1; curFill = ""; },
    // A changed part of the last frame, repainted alone: clipped to it and cleared as begin clears.
    region(x, y, w, h, r, g, b, vx, vy, vw, vh) {
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
      ctx.globalAlpha = 1;
      ctx.fillStyle = "#000";
      ctx.fillRect(x, y, w, h);
      ctx.fillStyle = `rgb(${r * 255},${g * 255},${b * 255})`;
      const x0 = Math.max(x, vx), y0 = Math.max(y, vy), x1 = Math.min(x + w, vx + vw), y1 = Math.min(y + h, vy + vh);
      if (x1 > x0 && y1 > y0) ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      curAlpha = 1; curFill = "";
    },
    regionEnd() { ctx.restore(); curAlpha = -1; curFill = ""; },
    fill(a, b, c, d, e, f, x0, y0, x1, y1, r, g, bl, al) {
      ctx.setTransform(a, b, c, d, e, f);
      alphaTo(1);
      fillTo(`rgba(${r * 255},${g * 255},${bl * 255},${al})`);
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
    },
    imageRows(id, ptr, w, h, y, rows, lw, lh) {
      // Bands of a picture collect in a canvas of its own; it is shown once complete.
      let cv = pending.get(id);
      if (!cv || y === 0) {
        cv = document.createElement("canvas");
        cv.width = w; cv.height = h;
        cv.ppW = lw; cv.ppH = lh;
        pending.set(id, cv);
      }
      const data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, w * rows * 4).slice(), w, rows);
      cv.getContext("2d").putImageData(data, 0, y);
      if (y + rows >= h) { pending.delete(id); images.set(id, cv); }
    },
    image(id, a, b, c, d, e, f, alpha) {
      const img = images.get(id);
      if (!img) return;
      ctx.setTransform(a, b, c, d, e, f);
      alphaTo(alpha);
      if (img.ppW === img.width && img.ppH === img.height) ctx.drawImage(img, 0, 0);
      else ctx.drawImage(img, 0, 0, img.ppW, img.ppH);
    },
    textNew(id, text, px, bold, wrapW, shrink, boxW, boxH, minPx, align, r, g, b, box) {
      // Wrapped text keeps words whole and shrinks until its widest word fits; shrinkToFit
      // shrinks until the whole block fits the box.
      let p = px, lay;
      for (;;) {
        lay = layout(mctx, text, p, bold, wrapW);
        const fitsWrap = wrapW <= 0 || lay.w <= wrapW + 0.5;
        const fitsBox = !shrink || ((boxW <= 0 || lay.w <= boxW + 0.5) && (boxH <= 0 || lay.h <= boxH + 0.5));
        if ((fitsWrap && fitsBox) || p <= minPx) break;
        p = Math.max(minPx, Math.min(p - 1, Math.floor(p * 0.94)));
      }
      const pad = Math.ceil(p * 0.25);
      const cv = document.createElement("canvas");
      cv.width = Math.max(1, Math.ceil(lay.w) + 2 * pad);
      cv.height = Math.max(1, lay.h + 2 * pad);
      const c = cv.getContext("2d");
      c.font = fontAt(p, bold);
      c.fillStyle = `rgb(${r * 255},${g * 255},${b * 255})`;
      c.textBaseline = "alphabetic";
      c.direction = firstStrongRtl(text) ? "rtl" : "ltr";
      c.textAlign = "left";
      lay.lines.forEach((line, i) => {
        const free = lay.w - lay.widths[i];
        const x = pad + (align === 0 ? 0 : align === 2 ? free : free / 2);
        c.fillText(line, x, pad + i * lay.lineH + lay.ascent);
      });
      images.set(id, cv);
      texts.set(id, { boxW: lay.w, boxH: lay.h, pad });
      if (box) {
        const f = box >> 2;
        HEAPF32[f] = lay.w; HEAPF32[f + 1] = lay.h; HEAPF32[f + 2] = pad; HEAPF32[f + 3] = cv.width; HEAPF32[f + 4] = cv.height;
      }
    },
    text(id, a, b, c, d, e, f, x0, y0, x1, y1, k, align, valign, alpha) {
      const img = images.get(id), t = texts.get(id);
      if (!img || !t) return;
      const bw = t.boxW / k, bh = t.boxH / k;
      const bx = align === 0 ? x0 : align === 2 ? x1 - bw : (x0 + x1 - bw) / 2;
      const by = valign === 0 ? y1 - bh : valign === 2 ? y0 : (y0 + y1 - bh) / 2;
      const left = bx - t.pad / k, top = by + bh + t.pad / k;
      // Image pixels (y down) at 1/k local units each, then the item's transform.
      const s = 1 / k;
      ctx.setTransform(a * s, b * s, -c * s, -d * s, a * left + c * top + e, b * left + d * top + f);
      alphaTo(alpha);
      ctx.drawImage(img, 0, 0);
    },
    drop() { images.clear(); texts.clear(); pending.clear(); },
    // Only the texts change face: the sprites' pictures stay (the game still draws them by id).
    setLanguage(name) {
      const face = cjk[name] || "SC";
      fontList = `"Noto Sans", "Noto Sans Arabic", "Noto Sans Thai", "Noto Sans CJK ${face}", sans-serif`;
      texts.forEach((t, id) => images.delete(id));
      texts.clear();
    },
    coverage(text, px, bold) {
      mctx.font = fontAt(px, bold);
      const m = mctx.measureText(text);
      const asc = Math.ceil(m.fontBoundingBoxAscent || px), desc = Math.ceil(m.fontBoundingBoxDescent || px * 0.3);
      const w = Math.max(1, Math.ceil(m.width)), h = Math.max(1, asc + desc);
      const cv = document.createElement("canvas");
      cv.width = w; cv.height = h;
      // Read back at once: a canvas kept in memory answers getImageData without a GPU round trip.
      const c = cv.getContext("2d", { willReadFrequently: true });
      c.font = fontAt(px, bold);
      c.fillStyle = "#fff";
      c.fillText(text, 0, asc);
      const px4 = c.getImageData(0, 0, w, h).data;
      const ptr = _malloc(8 + w * h);
      HEAP32[ptr >> 2] = w; HEAP32[(ptr >> 2) + 1] = h;
      for (let i = 0; i < w * h; ++i) HEAPU8[ptr + 8 + i] = px4[i * 4 + 3];
      return ptr;
    },
  };

  // ---- sound
  let audioCtx = null, audioMissing = false, played = 0, audioHeld = false;
  const buffers = new Map(), voices = new Map();
  function unlockAudio() {
    if (audioMissing) return;
    if (!audioCtx) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) { audioMissing = true; console.warn("Pocket Puzzles: this browser has no Web Audio; the game plays silent"); return; }
      try { audioCtx = new AC(); } catch (e) { audioMissing = true; console.warn("Pocket Puzzles: sound cannot start (" + e.message + "); the game plays silent"); return; }
    }
    if (audioCtx.state === "suspended" && !audioHeld) audioCtx.resume().catch(() => {});
  }
  function startVoice(v, offset) {
    const src = audioCtx.createBufferSource();
    src.buffer = v.buffer; src.loop = v.loop;
    src.connect(v.gain);
    src.onended = () => { if (v.src === src && !v.paused) voices.delete(v.id); };
    src.start(0, offset % v.buffer.duration);
    v.src = src; v.started = audioCtx.currentTime - offset;
  }
  const audio = {
    ready() { return !!audioCtx && audioCtx.state === "running"; },
    clip(id, ptr, count, rate) {
      const buf = audioCtx.createBuffer(1, count, rate);
      const ch = buf.getChannelData(0), s = new Int16Array(HEAP16.buffer, ptr, count);
      for (let i = 0; i < count; ++i) ch[i] = s[i] / 32768;
      buffers.set(id, buf);
    },
    play(id, clip, volume, loop) {
      const buffer = buffers.get(clip);
      if (!buffer) return;
      const gain = audioCtx.createGain();
      gain.gain.value = volume;
      gain.connect(audioCtx.destination);
      const v = { id, buffer, gain, loop: !!loop, paused: false, src: null, started: 0, offset: 0 };
      ++played;
      voices.set(id, v);
      startVoice(v, 0);
    },
    stop(id) { const v = voices.get(id); if (v) { voices.delete(id); try { v.src.stop(); } catch (e) {} v.gain.disconnect(); } },
    pause(id, paused) {
      const v = voices.get(id);
      if (!v || v.paused === !!paused) return;
      if (paused) { v.paused = true; v.offset = audioCtx.currentTime - v.started; try { v.src.stop(); } catch (e) {} }
      else { v.paused = false; startVoice(v, v.offset); }
    },
    volume(id, volume) { const v = voices.get(id); if (v) v.gain.gain.value = volume; },
    playing(id) { const v = voices.get(id); return !!v && !v.paused; },
    // A hidden page is silent: the whole context stops and later goes on where it was.
    suspend(paused) {
      audioHeld = paused;
      if (!audioCtx) return;
      if (paused) audioCtx.suspend().catch(() => {});
      else audioCtx.resume().catch(() => {});
    },
  };

  // ---- storage
  let storage = null, storageChecked = false, fullWarned = false;
  const strictDecoder = new TextDecoder("utf-8", { fatal: true });
  function getStorage() {
    if (storageChecked) return storage;
    storageChecked = true;
    try { storage = window.localStorage; storage.getItem("pocket-puzzles.probe"); } catch (e) { storage = null; }
    return storage;
  }
  const store = {
    usable() { return !!getStorage(); },
    // The entries under `prefix` as one malloc'd block for the game (see WebStore.cpp): lengths
    // and bytes, so a value holding any character, a NUL among them, hides nothing after it.
    load(prefix) {
      const s = getStorage(), parts = [];
      let total = 0;
      const put = (text) => {
        const b = encoder.encode(text), n = new Uint8Array(4);
        new DataView(n.buffer).setUint32(0, b.length, true);
        parts.push(n, b);
        total += 4 + b.length;
      };
      if (s) {
        for (let i = 0; i < s.length; ++i) {
          const k = s.key(i);
          if (!k || !k.startsWith(prefix)) continue;
          const v = s.getItem(k);
          if (typeof v !== "string") continue;
          put(k.slice(prefix.length));
          put(v);
        }
      }
      const p = _malloc(4 + total);
      new DataView(HEAPU8.buffer).setUint32(p, total, true);
      let at = p + 4;
      for (const b of parts) { HEAPU8.set(b, at); at += b.length; }
      return p;
    },
    // False for bytes that are no UTF-8 text: stored, they would not read back as written.
    set(name, bytes) {
      let value;
      try { value = strictDecoder.decode(bytes); } catch (e) { return false; }
      const s = getStorage();
      if (!s) return true;
      try { s.setItem(name, value); } catch (e) {
        if (!fullWarned) { fullWarned = true; console.warn("Pocket Puzzles: the browser's storage is full; progress is kept in memory from now on"); }
      }
      return true;
    },
    remove(name) { const s = getStorage(); if (s) try { s.removeItem(name); } catch (e) {} },
  };

  // ---- device
  const device = {
    copy(text) {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
      navigator.clipboard.writeText(text).catch(() => {});
      return true;
    },
    quit() { if (history.length > 2) history.go(-2); else window.close(); },
  };

  // ---- page: loop, input, events
  let raf = 0, timer = 0, running = false, soon = false;
  const frameMs = [];  // main-thread time of the latest frames
  // A frame's work that goes on in a task of its own, at once: the browser may paint and
  // handle input between the two.
  const soonChannel = new MessageChannel();
  soonChannel.port1.onmessage = () => { soon = false; frame(performance.now()); };
  function frame(t) {
    raf = 0;
    const t0 = performance.now();
    const wait = Module._pp_frame(t);
    frameMs.push(performance.now() - t0);
    if (frameMs.length > 600) frameMs.shift();
    if (wait < 0) { soon = true; soonChannel.port2.postMessage(0); }
    else if (wait === 0) raf = requestAnimationFrame(frame);
    else timer = setTimeout(() => { timer = 0; raf = requestAnimationFrame(frame); }, wait);
  }
  function wake() {
    if (!running || soon) return;
    if (timer) { clearTimeout(timer); timer = 0; }
    if (!raf) raf = requestAnimationFrame(frame);
  }
  function fit() {
    const cv = canvas(), dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth * dpr)), h = Math.max(1, Math.round(window.innerHeight * dpr));
    cv.style.width = window.innerWidth + "px"; cv.style.height = window.innerHeight + "px";
    Module._pp_resize(w, h);
    const probe = document.getElementById("safe-area");
    if (probe) {
      const st = getComputedStyle(probe), v = (p) => (parseFloat(st[p]) || 0) * dpr;
      Module._pp_safe_area(v("paddingTop"), v("paddingBottom"), v("paddingLeft"), v("paddingRight"));
    }
    wake();
  }
  function toCanvas(e) {
    const cv = canvas(), r = cv.getBoundingClientRect();
    return [(e.clientX - r.left) * (cv.width / r.width), (e.clientY - r.top) * (cv.height / r.height)];
  }
  const held = new Set();
  function pointer(kind, e) {
    const mouse = e.pointerType === "mouse";
    if (mouse && e.button === 2 && (kind === 0 || kind === 2)) { secondary(kind, e); return; }
    if (mouse && kind === 0 && e.button !== 0) return;
    if (kind !== 0 && !held.has(e.pointerId)) return;  // moves without a press are not the game's
    if (kind === 0) { held.add(e.pointerId); unlockAudio(); try { canvas().setPointerCapture(e.pointerId); } catch (x) {} }
    if (kind === 2) held.delete(e.pointerId);
    const [x, y] = toCanvas(e);
    Module._pp_pointer(kind, mouse ? -1 : e.pointerId, x, y);
    e.preventDefault();
    wake();
  }
  // The mouse's right button: a click when let go near where it went down.
  let rightAt = null;
  function secondary(kind, e) {
    const [x, y] = toCanvas(e);
    if (kind === 0) rightAt = [x, y];
    else if (rightAt && Math.hypot(x - rightAt[0], y - rightAt[1]) < 10) { Module._pp_secondary_click(x, y); wake(); }
    if (kind === 2) rightAt = null;
    e.preventDefault();
  }
  function wheel(e) {
    const [x, y] = toCanvas(e);
    const unit = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 800 : 1;  // lines, pages, pixels
    Module._pp_scroll(x, y, -e.deltaX * unit, -e.deltaY * unit);
    e.preventDefault();
    wake();
  }
  // The driver's name for a key the game reads, or null.
  const namedKeys = { ArrowLeft: "left", ArrowRight: "right", ArrowUp: "up", ArrowDown: "down",
                      Tab: "tab", Enter: "enter", " ": "space" };
  function keyName(e) {
    let name = namedKeys[e.key];
    if (!name && e.key.length === 1 && /[a-z0-9]/i.test(e.key)) name = e.key.toLowerCase();
    if (!name) return null;
    return e.shiftKey && name.length > 1 ? "shift+" + name : name;
  }

  function listen() {
    const cv = canvas();
    cv.addEventListener("pointerdown", (e) => pointer(0, e));
    cv.addEventListener("pointermove", (e) => pointer(1, e));
    cv.addEventListener("pointerup", (e) => pointer(2, e));
    cv.addEventListener("pointercancel", (e) => pointer(2, e));
    cv.addEventListener("contextmenu", (e) => e.preventDefault());
    cv.addEventListener("wheel", wheel, { passive: false });
    // A 2D context the browser dropped (memory pressure, a GPU reset) comes back blank.
    cv.addEventListener("contextrestored", () => { Module._pp_repaint_fresh(); wake(); });
    window.addEventListener("resize", fit);
    window.addEventListener("orientationchange", fit);
    window.addEventListener("keydown", (e) => {
      if (e.key === "Escape" || e.key === "GoBack" || e.key === "BrowserBack") { e.preventDefault(); Module._pp_back(); wake(); return; }
      if (e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
      const name = keyName(e);
      if (!name) return;
      // On the screen reader's mirror the browser walks and presses its own buttons.
      if (/^(shift\+)?(tab|enter|space)$/.test(name) && e.target.closest && e.target.closest("[data-pp-node]")) return;
      e.preventDefault();  // no page scroll or browser focus walk: the game takes these
      const at = allocText(name);
      Module._pp_key(at);
      _free(at);
      wake();
    });
    // The browser's back: a guard entry in the history turns it into the game's back key.
    history.pushState({ pocketPuzzles: true }, "");
    window.addEventListener("popstate", () => { history.pushState({ pocketPuzzles: true }, ""); Module._pp_back(); wake(); });
    window.addEventListener("online", wake);
    window.addEventListener("offline", wake);
    document.addEventListener("visibilitychange", () => { Module._pp_focus(document.visibilityState === "visible" ? 1 : 0); wake(); });
    // Leaving the page (a closed tab, a reload, the page kept in the back-forward cache) holds
    // the game as hiding it does; coming back from that cache shows it again.
    window.addEventListener("pagehide", () => Module._pp_focus(0));
    window.addEventListener("pageshow", (e) => { if (e.persisted && document.visibilityState === "visible") { Module._pp_focus(1); wake(); } });
  }
  let scriptSeq = 0;
  const scripts = new Map();
  const page = {
    assets: {},
    asset(name) { return Object.prototype.hasOwnProperty.call(page.assets, name) ? page.assets[name] : null; },
    language() { return new URLSearchParams(location.search).get("lang") || ""; },
    // The game's start runs in the next task (not at the next animation frame).
    started() {
      window.pocketPuzzles.startedMs = performance.now(); listen(); fit(); running = true;
      if (!soon && !raf) { soon = true; soonChannel.port2.postMessage(0); }
    },
    firstFrame() {
      window.pocketPuzzles.firstFrameMs = performance.now();
      // The title goes once it has been on screen for a frame (a fast start could otherwise take
      // it away before the browser ever painted it, leaving the page with no contentful paint).
      const splash = document.getElementById("splash");
      if (splash) requestAnimationFrame(() => requestAnimationFrame(() => splash.remove()));
    },
    scriptDone(token, code, output) { const r = scripts.get(token); scripts.delete(token); if (r) r({ code, output }); },
    wake() { wake(); },
    console(level, text) { (level >= 2 ? console.error : console.warn)("Pocket Puzzles: " + text); },
  };
  Module.ppGfx = gfx; Module.ppAudio = audio; Module.ppStore = store; Module.ppDevice = device; Module.ppPage = page;

  window.pocketPuzzles = {
    firstFrameMs: null,
    // Runs a driver script against the live game; resolves to {code, output}.
    runScript(text) {
      return new Promise((resolve) => {
        const token = ++scriptSeq;
        scripts.set(token, resolve);
        const n = lengthBytesUTF8(text) + 1, ptr = _malloc(n);
        stringToUTF8(text, ptr, n);
        Module._pp_run_script(token, ptr);
        _free(ptr);
        wake();
      });
    },
    // Frames stepped and drawn so far, what the last drawn frame held, and whether the canvas
    // still shows an older frame while the new one's pictures are painted.
    stats() {
      const s = (i) => Module._pp_stat(i);
      return { stepped: s(0), drawn: s(1), items: s(2), spritesPainted: s(3), textsMade: s(4), regions: s(5), held: s(6) > 0, frameMs: frameMs.slice() };
    },
    // The sound device: its state ("none" before the first touch) and the voices started.
    audio() { return { state: audioCtx ? audioCtx.state : "none", played }; },
    // Where the node at `path` is on the page, in CSS pixels: {x, y, width, height}, or null.
    rectOf(path) {
      const n = lengthBytesUTF8(path) + 1, p = _malloc(n + 16), out = p + ((n + 3) & ~3);
      stringToUTF8(path, p, n);
      const found = Module._pp_node_rect(p, out);
      const f = new Float32Array(HEAPU8.buffer, out, 4).slice();
      _free(p);
      if (!found) return null;
      const cv = canvas(), r = cv.getBoundingClientRect(), k = r.width / cv.width;
      return { x: r.left + f[0] * k, y: r.top + f[1] * k, width: f[2] * k, height: f[3] * k };
    },
  };

  // The assets the game reads at start are fetched beside the wasm (by the page's head when it
  // could), before main runs.
  Module.preRun = (Module.preRun || []).concat([function () {
    addRunDependency("pp-assets");
    const names = Module.ppAssetNames || [];
    const fetched = Module.ppAssetTexts ||
      Promise.all(names.map((n) => fetch("assets/" + n).then((r) => (r.ok ? r.text() : null)).catch(() => null)));
    fetched.then((texts) => { names.forEach((n, i) => { if (texts[i] !== null) page.assets[n] = texts[i]; }); removeRunDependency("pp-assets"); });
  }]);
  // The module the page's head began compiling while it downloaded; from the bytes if that failed.
  if (Module.ppCompiled) {
    Module.instantiateWasm = function (imports, receive) {
      Module.ppCompiled
        .catch(() => fetch("pocket-puzzles.wasm", { credentials: "same-origin" })
          .then((r) => r.arrayBuffer())
          .then((bytes) => WebAssembly.compile(bytes)))
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => console.error("Pocket Puzzles: the game cannot start (" + e + ")"));
      return {};
    };
  }

  // The main thread is idle while the wasm compiles: the first uses of the storage, the time
  // zone, the canvas (its backing store) and the fonts and text layout happen now rather than in
  // the game's start and first frame.
  try {
    getStorage();
    new Date().toTimeString();
    const cv = canvas(), dpr = window.devicePixelRatio || 1;
    cv.width = Math.max(1, Math.round(window.innerWidth * dpr));
    cv.height = Math.max(1, Math.round(window.innerHeight * dpr));
    ctx = cv.getContext("2d", { alpha: false });
    cv.style.width = window.innerWidth + "px"; cv.style.height = window.innerHeight + "px";
    const probe = document.getElementById("safe-area");
    if (probe) getComputedStyle(probe).paddingTop;
    layout(mctx, "Loading 0 %", 46, false, 400);
    layout(mctx, "0 %", 52, true, 0);
  } catch (e) {}
})();
