// Browser tests of the web build: Debian's chromium through playwright-core, a phone context
// (390x844 at 3x, touch) and real taps, against a 127.0.0.1 server started here.
// Usage: node run.mjs BUILD_DIR  (screenshots go to BUILD_DIR/shots, figures to
// BUILD_DIR/web-measurements.json)
import { spawn } from "node:child_process";
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { chromium } from "playwright-core";
import { a11yTests } from "./a11y.mjs";

const buildDir = path.resolve(process.argv[2] || "build-web-app");
// What a visitor fetches: the site folder the build writes (older builds: the build folder).
const siteDir = fs.existsSync(path.join(buildDir, "site", "sw.js")) ? path.join(buildDir, "site") : buildDir;
const shots = path.join(buildDir, "shots");
fs.mkdirSync(shots, { recursive: true });
const chromiumPath = process.env.PP_CHROMIUM || "/usr/bin/chromium";
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const figures = {};

function startServer(dir = siteDir) {
  return new Promise((resolve, reject) => {
    const srv = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "-d", dir], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    const onData = (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve({ srv, url: `http://127.0.0.1:${m[1]}/` });
    };
    srv.stdout.on("data", onData);
    srv.on("error", reject);
    setTimeout(() => reject(new Error("the test server did not start")), 10000);
  });
}

class Failure extends Error {}
function check(cond, what) {
  if (!cond) throw new Failure(what);
}

// A page with its console watched: errors (and uncaught exceptions) fail the test.
// The page's worker only where a test asks for it: routed requests never reach a worker's cache.
async function openPage(browser, url, { init, lang, locale, before, worker, howToSeen = true } = {}) {
  const context = await browser.newContext({ ...phone, ...(locale ? { locale } : {}), serviceWorkers: worker ? "allow" : "block" });
  // Every game's first-visit how-to-play counts as seen: it would cover the screens under test.
  if (howToSeen) {
    await context.addInitScript(() => {
      try {
        if (!localStorage.getItem("pocket-puzzles.p.HowToPlaySeen")) localStorage.setItem("pocket-puzzles.p.HowToPlaySeen", "i:31");
      } catch (e) {}
    });
  }
  if (init) await context.addInitScript(init);
  if (before) await before(context);
  const page = await context.newPage();
  const log = { errors: [], warnings: [], responses: [] };
  page.on("console", (m) => {
    if (m.type() === "error") log.errors.push(m.text());
    if (m.type() === "warning") log.warnings.push(m.text());
  });
  page.on("pageerror", (e) => log.errors.push("uncaught: " + e.message));
  page.on("response", (r) => log.responses.push(r));
  const go = async () => {
    await page.goto(url + (lang ? `?lang=${encodeURIComponent(lang)}` : ""));
    await page.waitForFunction(() => window.pocketPuzzles && window.pocketPuzzles.firstFrameMs !== null, null, { timeout: 15000 });
  };
  await go();
  return { context, page, log, go };
}

async function run(page, script) {
  return page.evaluate((s) => window.pocketPuzzles.runScript(s), script);
}
async function expectScript(page, script, what) {
  const r = await run(page, script);
  check(r.code === 0, `${what}: ${r.output.trim()}`);
  return r.output;
}
// Polls `script` (an expectation) over real frames until it holds.
async function until(page, script, what, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  let r;
  do {
    r = await run(page, script + "\nwait 0.1");
    if (r.code === 0) return;
  } while (Date.now() < end);
  throw new Failure(`${what}: ${r.output.trim()}`);
}
// A real finger on the node's centre.
async function touch(page, nodePath) {
  const r = await page.evaluate((p) => window.pocketPuzzles.rectOf(p), nodePath);
  check(r, `no active node ${nodePath} to touch`);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await run(page, "frames 2");
}
async function shot(page, name) {
  await run(page, "frames 2");
  // A screen shows once its pictures are painted (a slice each frame): the shot is of it.
  for (let i = 0; i < 300 && (await page.evaluate(() => window.pocketPuzzles.stats().held)); ++i) await run(page, "frames 1");
  await page.screenshot({ path: path.join(shots, name) });
}

async function consentToHub(page) {
  await until(page, "expect-active acceptBtn true", "the consent dialog shows");
  await touch(page, "acceptBtn");
  await until(page, "expect-scene Home", "the hub follows the consent", 15);
}

// Minesweeper at a size ("Easy", "Hard") with a known board (seeded), played with real taps.
async function startMines(page, size = "Easy") {
  const btn = size.toLowerCase() + "Btn";
  await touch(page, "minesweeperBtn");
  await until(page, `expect-active ${btn} true`, "the size chooser opens");
  await touch(page, btn);
  await until(page, "expect-scene MinesLevel", `the ${size} board opens`);
}

const tests = {
  async "first visit: consent, hub, Minesweeper Easy with taps and a flag, reload resumes"(browser, url) {
    const { page, log, context, go } = await openPage(browser, url);
    figures.firstFrameMs = await page.evaluate(() => window.pocketPuzzles.firstFrameMs);
    // Everything the first visit downloaded, as gzip would send it.
    let gz = 0;
    const files = {};
    for (const r of log.responses) {
      if (!r.ok()) continue;
      const body = await r.body().catch(() => Buffer.alloc(0));
      const size = zlib.gzipSync(body, { level: 9 }).length;
      files[new URL(r.url()).pathname] = size;
      gz += size;
    }
    figures.firstVisitGzipBytes = gz;
    figures.firstVisitFiles = files;
    // Every file the site holds (what the worker keeps after a first visit), as gzip sends it.
    const walk = (d) => fs.readdirSync(d, { withFileTypes: true }).flatMap((e) => e.isDirectory() ? walk(path.join(d, e.name)) : [path.join(d, e.name)]);
    figures.siteGzipBytes = walk(siteDir).reduce((n, f) => n + zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length, 0);
    await shot(page, "consent.png");
    await consentToHub(page);
    await expectScript(page, "expect-pref-int PassPrivacy 1", "the consent is stored");
    await shot(page, "hub-english.png");
    await startMines(page);
    await expectScript(page, "expect-active ContinueUI false\nexpect-text mineRemainNumText 10", "a fresh Easy board");
    await touch(page, "MineBlockBtn_5_5");
    await run(page, "wait 1.5");
    await expectScript(page, "expect-active MineBlockBtn_5_5/Block false", "the tapped cell opened");
    // A flag on a covered cell through the flag mode.
    const rows = (await expectScript(page, "dump-board", "the board prints")).trim().split("\n").slice(0, -1);
    let cell = null;
    rows.forEach((line, r) => {
      const c = line.split(" ").indexOf("#");
      if (!cell && c >= 0) cell = `MineBlockBtn_${r + 1}_${c + 1}`;
    });
    check(cell, "a covered cell is left after the first tap:\n" + rows.join("\n"));
    await touch(page, "tagBtn");
    await touch(page, cell);
    await expectScript(page, `expect-active ${cell}/Tag true\nexpect-text mineRemainNumText 9`, "the flag is placed");
    await shot(page, "mines-easy.png");
    const sound = await page.evaluate(() => window.pocketPuzzles.audio());
    check(sound.state === "running" && sound.played > 0, "no sound played through Web Audio: " + JSON.stringify(sound));
    const before = await expectScript(page, "dump-board", "the board prints");
    // A reload (a closed tab) right after the taps keeps the board: the continue dialog resumes it.
    await go();
    await until(page, "expect-scene Home", "the hub after a reload", 15);
    await startMines(page);
    await until(page, "expect-active ContinueUI true", "the continue dialog offers the saved board");
    await touch(page, "continueBtn");
    await run(page, "wait 0.5");
    const after = await expectScript(page, "dump-board", "the resumed board prints");
    check(after === before, "the resumed board differs from the one left:\n" + before + "\n---\n" + after);
    await shot(page, "mines-easy-resumed.png");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "block puzzle: a piece dragged by a finger while a second finger rests lands on the board"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await touch(page, "blockPuzleBtn");
    await until(page, "expect-active classicModeBtn true", "the block puzzle's mode choice shows");
    await touch(page, "classicModeBtn");
    await until(page, "expect-active modeSelectUI false", "a classic game starts");
    const cdp = await context.newCDPSession(page);
    const tray = await expectScript(page, "dump-tree blockBtnParentBorn", "the tray prints");
    const piece = (/(BlockBtn_\w+) \[active\]/.exec(tray) || [])[1];
    check(piece, "no piece in the tray:\n" + tray);
    const from = await centreOf(page, `blockBtnParentBorn/${piece}`);
    const to = await centreOf(page, "BlockBG_4_4"), rest = await centreOf(page, "BlockBG_8_0");
    const points = (p) => [{ x: p.x, y: p.y, id: 1 }, { x: rest.x, y: rest.y, id: 2 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points(from) });
    for (let i = 1; i <= 12; ++i) {
      const p = { x: from.x + ((to.x - from.x) * i) / 12, y: from.y + ((to.y - from.y) * i) / 12 };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: points(p) });
      await run(page, "frames 1");
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await run(page, "wait 1");
    const board = await expectScript(page, "dump-board", "the block board prints");
    check(/#/.test(board.split("tray")[0]), "the dragged piece did not land:\n" + board);
    await shot(page, "block-puzzle.png");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "Arabic and Japanese hubs render (the address's language, the browser's language)"(browser, url) {
    const cases = [
      { name: "arabic", options: { lang: "Arabic" }, word: "كاسحة الألغام" },
      { name: "japanese", options: { locale: "ja-JP" }, word: "マインスイーパー" },
    ];
    for (const { name, options, word } of cases) {
      const { page, log, context } = await openPage(browser, url, options);
      await consentToHub(page);
      await run(page, "wait 0.5");
      const tree = (await run(page, "dump-tree")).output;
      check(tree.includes(word), `the ${name} hub does not say ${word}`);
      await shot(page, `hub-${name}.png`);
      check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
      await context.close();
    }
  },

  async "share copies the text to the clipboard"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: url });
    await consentToHub(page);
    await touch(page, "shareBtn");
    await until(page, "expect-text Tips/tipsText \"Link copied\"", "the share tip shows", 3);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    check(/https?:\/\//.test(copied), "the clipboard holds no address: " + JSON.stringify(copied));
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "the privacy link opens in a new tab (nothing leaves this machine)"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    // Addresses away from the test server get an empty page here instead of the network.
    await context.route((u) => !u.href.startsWith(url), (route) => route.fulfill({ status: 200, contentType: "text/html", body: "" }));
    await until(page, "expect-active privacyBtn true", "the consent dialog shows");
    const [tab] = await Promise.all([context.waitForEvent("page", { timeout: 5000 }), touch(page, "privacyBtn")]);
    await tab.waitForURL(/^https?:\/\//, { timeout: 5000 }).catch(() => {});
    check(/^https?:\/\//.test(tab.url()), "the new tab's address: " + tab.url());
    check(await tab.evaluate(() => window.opener === null), "the new tab can reach the game's window");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "back key and browser back open the quit dialog"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await page.keyboard.press("Escape");
    await until(page, "expect-active quitUI true", "Escape opens the quit dialog", 3);
    await shot(page, "quit-dialog.png");
    await touch(page, "noQuitBtn");
    await until(page, "expect-active quitUI false", "No closes it", 3);
    await page.evaluate(() => history.back());
    await until(page, "expect-active quitUI true", "the browser's back opens it", 3);
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "going offline shows the offline notice"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await context.setOffline(true);
    let shown = false;
    for (let i = 0; i < 3 && !shown; ++i) {
      await startMines(page);
      await run(page, "wait 1");
      shown = (await run(page, "expect-active OfflineUi/panel true")).code === 0;
      if (!shown) {
        await touch(page, "backBtn");
        await until(page, "expect-scene Home", "back on the hub");
      }
    }
    check(shown, "the offline notice never showed");
    await shot(page, "offline-notice.png");
    await context.setOffline(false);
    await touch(page, "checkBtn");
    await until(page, "expect-active onlineTitle true", "back online is noticed", 5);
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "no Web Audio: the game plays silent with one console line"(browser, url) {
    const init = () => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    };
    const { page, log, context } = await openPage(browser, url, { init });
    await consentToHub(page);
    await startMines(page);
    await touch(page, "MineBlockBtn_5_5");
    await run(page, "wait 0.5");
    const lines = log.warnings.filter((w) => /Web Audio/.test(w));
    check(lines.length === 1, `expected one line about sound, found ${lines.length}`);
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "blocked or full storage: play goes on in memory with one console line"(browser, url) {
    const blocked = () => {
      Object.defineProperty(window, "localStorage", { get() { throw new DOMException("blocked", "SecurityError"); } });
    };
    const full = () => {
      Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
    };
    for (const [name, init, pattern] of [["blocked", blocked, /no storage/], ["full", full, /storage is full/]]) {
      const { page, log, context, go } = await openPage(browser, url, { init });
      await consentToHub(page);
      await expectScript(page, "expect-pref-int PassPrivacy 1", `${name}: the consent is kept in memory`);
      await startMines(page);
      await touch(page, "MineBlockBtn_5_5");
      const lines = log.warnings.filter((w) => pattern.test(w));
      check(lines.length === 1, `${name}: expected one line about storage, found ${lines.length}: ${log.warnings.join(" | ")}`);
      // Nothing was kept: a reload asks for consent again.
      await go();
      await until(page, "expect-active acceptBtn true", `${name}: a reload starts afresh`);
      check(log.errors.length === 0, `${name}: console errors: ` + log.errors.join(" | "));
      await context.close();
    }
  },

  async "damaged stored entries read as absent"(browser, url) {
    const init = () => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("pocket-puzzles.p.PassPrivacy", "i:not-a-number");
      localStorage.setItem("pocket-puzzles.p.diamondNum", "garbage");
    };
    const { page, log, context } = await openPage(browser, url, { init });
    await expectScript(page, "expect-no-pref diamondNum", "a damaged entry is absent");
    await until(page, "expect-active acceptBtn true", "a damaged consent asks again");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "a stored value holding a NUL hides nothing loaded after it, and is kept as it was"(browser, url) {
    // The browser lists keys in its own order: entries on both sides of the odd one.
    const nul = "t:before\u0000after";
    const init = (v) => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      for (const k of ["A", "0", "zz"]) localStorage.setItem("pocket-puzzles.p." + k + "Note", v);
      localStorage.setItem("pocket-puzzles.p.PassPrivacy", "i:1");
      localStorage.setItem("pocket-puzzles.p.diamondNum", "i:777");
      localStorage.setItem("pocket-puzzles.p.userName", "t:Zoë");
    };
    const { page, log, context, go } = await openPage(browser, url, { init: `(${init})(${JSON.stringify(nul)})` });
    await until(page, "expect-scene Home", "the stored consent is read: the hub opens without asking", 15);
    await expectScript(page, 'expect-pref-int diamondNum 777\nexpect-pref-text userName "Zoë"', "the entries after the odd one are read");
    await run(page, "pref-text lastNote done\nwait 0.2");
    await go();
    await until(page, "expect-scene Home", "the hub after a reload", 15);
    const kept = await page.evaluate(() => ["A", "0", "zz"].map((k) => localStorage.getItem("pocket-puzzles.p." + k + "Note")));
    check(kept.every((v) => v === nul), "the value with a NUL was changed: " + JSON.stringify(kept));
    await expectScript(page, "expect-pref-int diamondNum 777\nexpect-pref-text lastNote done", "nothing was overwritten");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "a rotated or resized window refits at once"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await page.setViewportSize({ width: 844, height: 390 });
    await run(page, "frames 1");
    const size = await page.evaluate(() => [document.getElementById("game").width, document.getElementById("game").height]);
    check(size[0] === 844 * 3 && size[1] === 390 * 3, "the canvas did not refit: " + size);
    await shot(page, "hub-landscape.png");
    // A notched phone's insets (as CSS env() gives them) move the top bar below the notch.
    await page.setViewportSize({ width: 390, height: 844 });
    await expectScript(page, "safe-area 141 102 0 0\nframes 2", "the insets are taken");
    await shot(page, "hub-notch.png");
    await page.setViewportSize({ width: 390, height: 844 });
    await run(page, "frames 1");
    const back = await page.evaluate(() => document.getElementById("game").height);
    check(back === 844 * 3, "the canvas did not refit back: " + back);
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "a new screen is drawn complete: Minesweeper's counters show their values from its first drawn frame"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await touch(page, "minesweeperBtn");
    await until(page, "expect-active easyBtn true", "the size chooser opens");
    // Every text drawn from now on, frame by frame: the pictures are dropped, so each text is
    // laid out again (and named) before it is drawn.
    await page.evaluate(() => {
      const g = Module.ppGfx, names = new Map(), frames = [];
      const wrap = (k, f) => {
        const o = g[k];
        g[k] = function (...a) { f(...a); return o.apply(this, a); };
      };
      wrap("textNew", (id, text) => names.set(id, text));
      wrap("begin", () => frames.push([]));
      wrap("region", () => frames.push([]));
      wrap("text", (id) => frames.length && frames[frames.length - 1].push(names.get(id)));
      window.ppDrawnTexts = frames;
      Module._pp_repaint_fresh();
    });
    await touch(page, "easyBtn");
    await until(page, "expect-scene MinesLevel\nexpect-text mineRemainNumText 10", "the Easy board opens");
    for (let i = 0; i < 300 && (await page.evaluate(() => window.pocketPuzzles.stats().held)); ++i) await run(page, "frames 1");
    await run(page, "frames 3");
    const frames = await page.evaluate(() => window.ppDrawnTexts);
    const mines = frames.filter((texts) => texts.includes("Open") && texts.includes("Flag"));
    check(mines.length > 0, "no frame of the Minesweeper screen was drawn: " + JSON.stringify(frames.slice(-3)));
    // The builder's placeholder of the mine counter and the hint badge is "0"; a fresh Easy
    // board shows 10 mines and the hints left.
    check(mines[0].includes("10") && !mines[0].includes("0"), "the first drawn frame shows the builder's placeholders: " + JSON.stringify(mines[0]));
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },
  async "measured: frame work in a Hard flood, a timer-only screen draws only on ticks"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await startMines(page, "Hard");
    await run(page, "wait 0.5");
    // The first tap on the zoomed-out board zooms in; the next opens (and floods).
    await touch(page, "MineBlockBtn_15_8");
    await run(page, "wait 0.6");
    const mark = (await page.evaluate(() => window.pocketPuzzles.stats())).frameMs.length;
    await touch(page, "MineBlockBtn_15_8");
    await run(page, "wait 1.5");
    const flood = (await page.evaluate(() => window.pocketPuzzles.stats())).frameMs.slice(mark);
    flood.sort((a, b) => a - b);
    figures.hardFloodFrames = flood.length;
    figures.hardFloodFrameMsMedian = flood[Math.floor(flood.length / 2)];
    figures.hardFloodFrameMsP95 = flood[Math.floor(flood.length * 0.95)];
    figures.hardFloodFrameMsMax = flood[flood.length - 1];
    await shot(page, "mines-hard-flood.png");
    // Let everything settle; then only the clock ticks: the canvas is drawn once per tick.
    await page.waitForTimeout(1500);
    const s0 = await page.evaluate(() => window.pocketPuzzles.stats());
    await page.waitForTimeout(4000);
    const s1 = await page.evaluate(() => window.pocketPuzzles.stats());
    figures.timerScreen = { seconds: 4, framesStepped: s1.stepped - s0.stepped, framesDrawn: s1.drawn - s0.drawn };
    check(s1.drawn - s0.drawn <= 5, `a timer-only screen drew ${s1.drawn - s0.drawn} frames in 4 s`);
    check(s1.drawn - s0.drawn >= 3, `the clock did not tick on screen (${s1.drawn - s0.drawn} frames drawn in 4 s)`);
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "a frame that repaints only its changed parts shows what a whole repaint shows"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await startMines(page, "Hard");
    await touch(page, "MineBlockBtn_15_8");
    await run(page, "wait 0.6");
    // The flood opens cells a few per frame: those frames repaint parts of the canvas.
    await touch(page, "MineBlockBtn_15_8");
    let partial = 0;
    for (let i = 0; i < 40; ++i) {
      await run(page, "frames 1");
      if ((await page.evaluate(() => window.pocketPuzzles.stats())).regions > 0) ++partial;
    }
    check(partial > 0, "no frame of the flood repainted only its changed parts");
    await run(page, "wait 1.5");
    // The canvas as partial repaints left it, against a whole repaint of the same frame (a
    // clock tick in between makes a try void). The pixels stay in the page.
    let compared = false;
    for (let attempt = 0; attempt < 3 && !compared; ++attempt) {
      const before = await page.evaluate(() => {
        const cv = document.getElementById("game");
        window.ppPixelsBefore = cv.getContext("2d").getImageData(0, 0, cv.width, cv.height).data;
        Module._pp_redraw();
        return window.pocketPuzzles.stats().drawn;
      });
      await run(page, "frames 1");
      const after = await page.evaluate(() => {
        const cv = document.getElementById("game");
        const a = new Uint32Array(window.ppPixelsBefore.buffer);
        const b = new Uint32Array(cv.getContext("2d").getImageData(0, 0, cv.width, cv.height).data.buffer);
        let differ = 0;
        for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) ++differ;
        const s = window.pocketPuzzles.stats();
        return { drawn: s.drawn, regions: s.regions, differ };
      });
      if (after.drawn !== before + 1 || after.regions !== 0) continue;
      check(after.differ === 0, `${after.differ} pixels differ between the partly repainted canvas and a whole repaint`);
      compared = true;
    }
    check(compared, "no quiet moment to compare the repaints in");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "a language chosen in Settings repaints what a repaint from nothing shows"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    // The canvas as the game left it, against every picture painted again from nothing; the
    // big pictures' full paints come in idle bands, so both sides wait for them.
    const sameAsFresh = async (what) => {
      await run(page, "wait 2.5");
      await page.evaluate(() => {
        const cv = document.getElementById("game");
        window.ppPixelsBefore = cv.getContext("2d").getImageData(0, 0, cv.width, cv.height).data;
        Module._pp_repaint_fresh();
      });
      await run(page, "wait 2.5");
      const differ = await page.evaluate(() => {
        const cv = document.getElementById("game");
        const a = new Uint32Array(window.ppPixelsBefore.buffer);
        const b = new Uint32Array(cv.getContext("2d").getImageData(0, 0, cv.width, cv.height).data.buffer);
        let n = 0;
        for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) ++n;
        return n;
      });
      check(differ === 0, `${what}: ${differ} pixels differ from a repaint from nothing`);
    };
    await touch(page, "settingBtn");
    await until(page, "expect-active japaneseBtn true", "Settings opens");
    await touch(page, "japaneseBtn");
    await shot(page, "settings-japanese.png");
    await sameAsFresh("Settings after choosing Japanese");
    await touch(page, "closeSettingBtn");
    await until(page, "expect-active closeSettingBtn false", "Settings closes", 5);
    await shot(page, "hub-after-japanese.png");
    await sameAsFresh("the hub after Settings");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },
};

// ---- the network, house ads, leaving the page, Wood 2048 and shoot merge

// A PNG of one colour, made here (zlib's deflate and a CRC table), so no fixture file is needed.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function pngChunk(type, data) {
  const len = Buffer.alloc(4), crc = Buffer.alloc(4), td = Buffer.concat([Buffer.from(type, "ascii"), data]);
  len.writeUInt32BE(data.length);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}
function png(w, h, [r, g, b], { claim } = {}) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(claim ? claim[0] : w, 0);
  ihdr.writeUInt32BE(claim ? claim[1] : h, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);  // 8-bit RGB
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: w }, () => [r, g, b]).flat())]);
  const raw = Buffer.concat(Array.from({ length: h }, () => row));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), pngChunk("IHDR", ihdr),
    pngChunk("IDAT", zlib.deflateSync(raw)), pngChunk("IEND", Buffer.alloc(0))]);
}
// A short WebM clip of changing colours, recorded by the browser itself.
async function recordClip(browser) {
  const page = await browser.newPage();
  const b64 = await page.evaluate(async () => {
    const c = document.createElement("canvas");
    c.width = 160; c.height = 90;
    const g = c.getContext("2d");
    const rec = new MediaRecorder(c.captureStream(30), { mimeType: "video/webm;codecs=vp8" });
    const parts = [];
    rec.ondataavailable = (e) => parts.push(e.data);
    rec.start(100);
    for (let i = 0; i < 30; ++i) {
      g.fillStyle = `hsl(${i * 12}, 80%, 50%)`;
      g.fillRect(0, 0, 160, 90);
      await new Promise((r) => setTimeout(r, 33));
    }
    const stopped = new Promise((r) => (rec.onstop = r));
    rec.stop();
    await stopped;
    const bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
    let s = "";
    for (const x of bytes) s += String.fromCharCode(x);
    return btoa(s);
  });
  await page.close();
  return Buffer.from(b64, "base64");
}

const adsOrigin = "https://ads.example.test";
const tab = "\t";
function feed(version, ads) {
  return [[version, "x", "x", "x", "x", "x", "x"], ...ads.map((a, i) => [i + 1, ...a, "-"])].map((f) => f.join(tab)).join("\n");
}
// The page's settings point the remote configuration at `remote` (an object, served as JSON
// by the test's own server); `serve` answers addresses of the ads' server by path.
function netRoutes(url, remote, serve, hits) {
  return async (context) => {
    await context.route(url + "assets/config.json", async (route) => {
      const original = await route.fetch();
      const config = JSON.parse(await original.text());
      config.remoteConfigUrl = url + "net/remote.json";
      await route.fulfill({ response: original, body: JSON.stringify(config) });
    });
    await context.route(url + "net/remote.json", (route) =>
      route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(remote) }));
    await context.route((u) => u.href.startsWith(adsOrigin + "/"), async (route) => {
      const req = route.request(), p = new URL(req.url()).pathname;
      hits.push({ path: p, cookie: (await req.allHeaders()).cookie || "" });
      if (serve.down) return route.abort("connectionrefused");
      const answer = serve[p];
      if (!answer) return route.fulfill({ status: 404, body: "no" });
      if (answer.hang) return;  // never answered
      await route.fulfill({ status: 200, headers: { "Access-Control-Allow-Origin": "*" }, ...answer });
    });
    // Store pages opened by a tap get an empty page here instead of the network.
    await context.route((u) => u.href.startsWith("https://store.example.com/"), (route) =>
      route.fulfill({ status: 200, contentType: "text/html", body: "" }));
  };
}
const consented = () => localStorage.setItem("pocket-puzzles.p.PassPrivacy", "i:1");

// The driver's wait-http runs real frames until no request is in flight.
async function settleNet(page, what, hits, paths) {
  await expectScript(page, "wait-http 15", what);
  check(paths.every((p) => hits.some((h) => h.path === p)), `${what}: requested ${JSON.stringify(hits.map((h) => h.path))}`);
}
async function hubAgain(page) {
  await startMines(page);
  await run(page, "wait 0.3");
  await touch(page, "backBtn");
  await until(page, "expect-scene Home", "back on the hub");
  await run(page, "wait 1");
}
// A finger's stroke through the browser's touch events, `steps` moves from `from` to `to`.
async function stroke(page, cdp, from, to, steps = 8) {
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: from.x, y: from.y, id: 1 }] });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps, id: 1 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [p] });
    await run(page, "frames 1");
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await run(page, "frames 2");
}
async function centreOf(page, nodePath) {
  const r = await page.evaluate((p) => window.pocketPuzzles.rectOf(p), nodePath);
  check(r, `no active node ${nodePath}`);
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
}
function textOf(tree, name) {
  const m = new RegExp(name + "[^\\n]*\"([^\"]*)\"").exec(tree);
  return m ? m[1] : null;
}

Object.assign(tests, {
  async "remote configuration by fetch turns house ads on: the video, then the icon, on the hub"(browser, url) {
    const clip = await recordClip(browser);
    const hits = [];
    const remote = { ShowMyAd: "TRUE", IconAdConfigUrl: adsOrigin + "/icons.txt", VideoAdConfigUrl: adsOrigin + "/videos.txt" };
    const serve = {
      // The best icon first; the second claims a size past the limit and is refused unread.
      "/icons.txt": { contentType: "text/plain", body: feed("7", [
        ["Block Party", "com.example.blocks", 9, adsOrigin + "/b.png", "https://store.example.com/blocks"],
        ["Too Big", "com.example.big", 5, adsOrigin + "/big.png", "https://store.example.com/big"]]) },
      "/b.png": { contentType: "image/png", body: png(48, 48, [40, 160, 220]) },
      "/big.png": { contentType: "image/png", body: png(4, 4, [0, 0, 0], { claim: [5000, 5000] }) },
      "/videos.txt": { contentType: "text/plain", body: feed("3", [
        ["Tile Town", "com.example.tiles", 5, adsOrigin + "/v.webm", "https://store.example.com/tiles"]]) },
      "/v.webm": { contentType: "video/webm", body: clip },
    };
    const before = async (context) => {
      await netRoutes(url, remote, serve, hits)(context);
      // A cookie of the ads' site: the game's requests must not carry it.
      await context.addCookies([{ name: "tracker", value: "1", domain: "ads.example.test", path: "/", secure: true }]);
    };
    const { page, log, context } = await openPage(browser, url, { before });
    await consentToHub(page);
    await settleNet(page, "the feeds and their media are downloaded", hits, ["/icons.txt", "/b.png", "/big.png", "/videos.txt", "/v.webm"]);
    check(hits.every((h) => h.cookie === ""), "a cookie went to the ads' site: " + JSON.stringify(hits));
    check(log.warnings.some((w) => /icon 2 not downloaded.*5000x5000 pixels is too large/.test(w)),
      "the oversized icon was not refused: " + log.warnings.join(" | "));
    // The very first hub shows none; the next one shows the video first, then the icon.
    await expectScript(page, "expect-active myAdUi/videoAdBtn false\nexpect-active myAdUi/iconAdBtn false", "no house ad on the first hub");
    await hubAgain(page);
    await expectScript(page, 'expect-active myAdUi/videoAdBtn true\nexpect-text myAdUi/videoAdBtn/videoAdNameText "Tile Town"',
      "the house video shows");
    await run(page, "wait 1");
    const videos = await page.evaluate(() => Module.ppMedia.videos());
    check(videos.length === 1 && videos[0].frames > 3 && videos[0].muted && videos[0].loop && !videos[0].paused && !videos[0].failed,
      "the house video does not play muted and looping: " + JSON.stringify(videos));
    // What a playing house video costs the hub: frames drawn in a second and their main-thread work.
    const v0 = await page.evaluate(() => window.pocketPuzzles.stats());
    await page.waitForTimeout(1000);
    const v1 = await page.evaluate(() => window.pocketPuzzles.stats());
    const ms = v1.frameMs.slice(-(v1.stepped - v0.stepped)).sort((a, b) => a - b);
    figures.hubHouseVideo = { framesDrawnPerSecond: v1.drawn - v0.drawn, frameMsMedian: ms[Math.floor(ms.length / 2)],
      frameMsP95: ms[Math.floor(ms.length * 0.95)] };
    await shot(page, "hub-house-video.png");
    await hubAgain(page);
    await expectScript(page, 'expect-active myAdUi/iconAdBtn true\nexpect-text myAdUi/iconAdBtn/iconAdNameText "Block Party"',
      "the house icon shows");
    // The downloaded picture is on the canvas: its colour at the icon's centre.
    const at = await centreOf(page, "myAdUi/iconAdBtn/iconAdImage");
    const rgb = await page.evaluate(({ x, y }) => {
      const cv = document.getElementById("game"), k = cv.width / cv.getBoundingClientRect().width;
      return Array.from(cv.getContext("2d").getImageData(Math.round(x * k), Math.round(y * k), 1, 1).data.slice(0, 3));
    }, at);
    check(Math.abs(rgb[0] - 40) + Math.abs(rgb[1] - 160) + Math.abs(rgb[2] - 220) < 30, "the icon's picture is not drawn: " + rgb);
    await shot(page, "hub-house-icon.png");
    const [store] = await Promise.all([context.waitForEvent("page", { timeout: 5000 }), touch(page, "myAdUi/iconAdBtn")]);
    await store.waitForURL(/store\.example\.com/, { timeout: 5000 }).catch(() => {});
    check(store.url() === "https://store.example.com/blocks", "the tap opened " + store.url());
    await expectScript(page, "expect-active myAdUi/iconAdBtn false", "the icon goes after the tap");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "failed requests are failures: status, size cap, other sites without CORS, other schemes"(browser, url) {
    const big = "x".repeat((1 << 20) + 1);
    const cases = [
      { name: "a 404", feedUrl: adsOrigin + "/missing.txt", want: /HTTP status 404/ },
      { name: "over the 1 MB cap", feedUrl: adsOrigin + "/big.txt", want: /answer larger than 1024 KB/ },
      // The test's own server under another name is another site, and it sends no CORS headers.
      { name: "another site without CORS", feedUrl: url.replace("127.0.0.1", "localhost") + "index.html", want: /cannot be reached, or its server does not let this page read it/ },
      { name: "not http", feedUrl: "ftp://ads.example.test/icons.txt", want: /refused: only http and https/ },
      { name: "a server that never answers", feedUrl: adsOrigin + "/hang.txt", want: /no answer within 10 s/, seconds: 14 },
    ];
    for (const c of cases) {
      const hits = [];
      const serve = { "/big.txt": { contentType: "text/plain", body: big }, "/hang.txt": { hang: true } };
      const before = netRoutes(url, { ShowMyAd: "true", IconAdConfigUrl: c.feedUrl, VideoAdConfigUrl: "" }, serve, hits);
      const { page, log, context } = await openPage(browser, url, { init: consented, before });
      await until(page, "expect-scene Home", `${c.name}: the hub`, 15);
      const end = Date.now() + (c.seconds || 8) * 1000;
      let line;
      while (!(line = log.warnings.find((w) => /icon feed not downloaded/.test(w))) && Date.now() < end) await run(page, "wait 0.2");
      check(line && c.want.test(line), `${c.name}: ${line || "no failure reported"}`);
      await expectScript(page, "expect-no-pref IconAdConfigVersion", `${c.name}: nothing was taken as a feed`);
      // The browser's own lines about the refused request are expected here; the game's are not.
      const errors = log.errors.filter((e) => !/^Failed to load resource|blocked by CORS policy/.test(e));
      check(errors.length === 0, `${c.name}: console errors: ` + errors.join(" | "));
      await context.close();
    }
  },

  async "a hidden page holds the game: the clock, frames and sound stop, the time is stored; shown again it goes on"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await startMines(page);
    await touch(page, "MineBlockBtn_5_5");
    await run(page, "wait 2.3");
    const seconds = () => page.evaluate(() => {
      const k = Object.keys(localStorage).find((n) => /\.passedSeconds\d+$/.test(n));
      return k ? localStorage.getItem(k) : null;
    });
    const clock = async () => textOf((await run(page, "dump-tree timeText")).output, "timeText");
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    const shownBefore = await clock();
    check(/^00:0[12]$/.test(shownBefore || ""), "the clock does not run: " + shownBefore);
    await setHidden(true);
    const at = { stored: await seconds(), stats: await page.evaluate(() => window.pocketPuzzles.stats()) };
    check(at.stored === "i:" + Number(shownBefore.slice(3)) || at.stored === "i:" + (Number(shownBefore.slice(3)) + 1),
      `the stored time ${at.stored} is not the clock's ${shownBefore}`);
    await page.waitForTimeout(2500);
    const later = { stored: await seconds(), stats: await page.evaluate(() => window.pocketPuzzles.stats()) };
    check(later.stats.stepped === at.stats.stepped, `frames ran while hidden: ${at.stats.stepped} -> ${later.stats.stepped}`);
    check(later.stored === at.stored, `the clock went on while hidden: ${at.stored} -> ${later.stored}`);
    const sound = await page.evaluate(() => window.pocketPuzzles.audio());
    check(sound.state === "suspended", "the sound goes on while hidden: " + JSON.stringify(sound));
    await setHidden(false);
    await run(page, "wait 1.2");
    const after = await clock();
    const gained = Number(after.slice(3)) - Number(at.stored.slice(2));
    check(gained >= 1 && gained <= 2, `shown again, the clock went from ${at.stored} to ${after}`);
    check((await page.evaluate(() => window.pocketPuzzles.audio())).state === "running", "the sound did not come back");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "Wood 2048 from the hub: swipes by touch, the best score survives a reload"(browser, url) {
    const { page, log, context, go } = await openPage(browser, url);
    await consentToHub(page);
    await touch(page, "wood2048Btn");
    await until(page, "expect-scene Wood2048", "the Wood 2048 board opens");
    await run(page, "wait 0.5");
    const cdp = await context.newCDPSession(page);
    const mid = await centreOf(page, "Wood2048Canvas");
    const moves = { left: [-1, 0], up: [0, -1], right: [1, 0], down: [0, 1] };
    const board = async () => (await expectScript(page, "dump-board", "the 2048 board prints")).trim();
    const first = await board();
    let now = first, score = 0, swipes = 0;
    for (const dir of ["left", "up", "right", "down"].flatMap((d) => [d, d]).concat(["left", "up", "left", "up", "right", "up"])) {
      const [dx, dy] = moves[dir];
      await stroke(page, cdp, mid, { x: mid.x + dx * 120, y: mid.y + dy * 120 });
      await run(page, "wait 0.4");
      ++swipes;
      now = await board();
      score = Number((/score (\d+)/.exec(now) || [])[1]);
      if (score > 0) break;
    }
    check(now !== first, "no swipe moved the board:\n" + first);
    check(score > 0, `no merge in ${swipes} swipes:\n${now}`);
    // The merged tiles' points may still be on their way to the score.
    await run(page, "wait 1.5");
    score = Number((/score (\d+)/.exec(await board()) || [])[1]);
    await expectScript(page, `expect-text scoreText ${score}\nexpect-text bestScoreText ${score}\nexpect-pref-int wood2048BestScore ${score}`,
      "the score and the best");
    await shot(page, "wood2048.png");
    await go();
    await until(page, "expect-scene Home", "the hub after a reload", 15);
    await touch(page, "wood2048Btn");
    await until(page, "expect-scene Wood2048", "the board opens again");
    await expectScript(page, `expect-text scoreText 0\nexpect-text bestScoreText ${score}`, "a new game keeps the best");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "shoot merge from the hub: a shot by touch, the saved game comes back after a reload"(browser, url) {
    const { page, log, context, go } = await openPage(browser, url);
    await consentToHub(page);
    await touch(page, "shootMergeBtn");
    await until(page, "expect-scene ShootMerge", "the shoot-merge board opens");
    await run(page, "wait 0.8");
    const cdp = await context.newCDPSession(page);
    const empty = (await expectScript(page, "dump-board", "the board prints")).trim();
    // Column 2 of six across the board (the aiming lines show only while a finger is down).
    const map = await page.evaluate(() => window.pocketPuzzles.rectOf("ShootMergeCanvas/MapUI"));
    check(map, "no board on the screen");
    const lane = { x: map.x + (map.width * 2.5) / 6, y: map.y + map.height / 2 };
    await stroke(page, cdp, lane, { x: lane.x, y: lane.y - 15 }, 4);
    await run(page, "wait 1.5");
    const played = (await expectScript(page, "dump-board", "the board prints")).trim();
    const rows = played.split("\n").slice(0, 7);
    check(rows.some((r) => /\d/.test(r)), "the shot left no tile on the board:\n" + played);
    check(played !== empty, "the board did not change");
    await expectScript(page, 'expect-text stepText "Steps 1"', "one step");
    await shot(page, "shoot-merge.png");
    // Left without the back button: a reload offers the same board.
    await go();
    await until(page, "expect-scene Home", "the hub after a reload", 15);
    await touch(page, "shootMergeBtn");
    await until(page, "expect-active continueLastTimeUI true", "the saved game is offered");
    await touch(page, "continueLastTimeBtn");
    await run(page, "wait 0.5");
    const back = (await expectScript(page, "dump-board", "the resumed board prints")).trim();
    check(back.split("\n").slice(0, 7).join("\n") === rows.join("\n"), "the resumed board differs:\n" + played + "\n---\n" + back);
    await expectScript(page, 'expect-text stepText "Steps 1"', "the steps come back");
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },
});

// An analytics collector on 127.0.0.1 that keeps each Idempotency-Key's batch once and can
// lose its answer to the first batch (the request is taken, the connection dropped).
function startCollector({ loseFirstAnswer = false } = {}) {
  const got = { batches: new Map(), posts: 0 };
  const srv = http.createServer((req, res) => {
    const cors = { "Access-Control-Allow-Origin": "*", "Access-Control-Allow-Headers": "Content-Type, Idempotency-Key",
      "Access-Control-Allow-Methods": "POST" };
    if (req.method === "OPTIONS") { res.writeHead(204, cors); res.end(); return; }
    const parts = [];
    req.on("data", (d) => parts.push(d));
    req.on("end", () => {
      const key = req.headers["idempotency-key"] || "";
      if (!got.batches.has(key)) got.batches.set(key, Buffer.concat(parts).toString());
      if (++got.posts === 1 && loseFirstAnswer) { req.socket.destroy(); return; }
      res.writeHead(200, cors);
      res.end("{}");
    });
  });
  return new Promise((resolve) => srv.listen(0, "127.0.0.1", () =>
    resolve({ got, url: `http://127.0.0.1:${srv.address().port}/events`, close: () => srv.close() })));
}
const analyticsLog = (page) => page.evaluate(() => Module.ppFiles.text("analytics.jsonl") || "");
const linesOf = (text) => text.split("\n").filter((l) => l !== "").sort();

Object.assign(tests, {
  async "the data folder outlasts the visit: the house-ad icon after a reload, and from the cache with its server down"(browser, url) {
    const hits = [];
    const remote = { ShowMyAd: "true", IconAdConfigUrl: adsOrigin + "/icons.txt", VideoAdConfigUrl: "" };
    const serve = {
      "/icons.txt": { contentType: "text/plain", body: feed("4", [
        ["Block Party", "com.example.blocks", 9, adsOrigin + "/b.png", "https://store.example.com/blocks"]]) },
      "/b.png": { contentType: "image/png", body: png(48, 48, [220, 60, 40]) },
    };
    // Persistent storage is asked for once the player has consented, and only then.
    const init = () => {
      window.ppPersistAsked = 0;
      if (navigator.storage) navigator.storage.persist = () => { ++window.ppPersistAsked; return Promise.resolve(false); };
    };
    const { page, log, context, go } = await openPage(browser, url, { init, before: netRoutes(url, remote, serve, hits) });
    await until(page, "expect-active acceptBtn true", "the consent dialog shows");
    check(await page.evaluate(() => window.ppPersistAsked) === 0, "persistent storage was asked for before consent");
    await consentToHub(page);
    await run(page, "wait 0.5");
    check(await page.evaluate(() => window.ppPersistAsked) === 1, "persistent storage was not asked for once after consent");
    await settleNet(page, "the feed and its icon are downloaded", hits, ["/icons.txt", "/b.png"]);
    await hubAgain(page);
    await expectScript(page, "expect-active myAdUi/iconAdBtn true", "the icon shows in the first visit");
    const visits = [["a reload with the server up", false], ["a reload with the server down", true]];
    for (const [name, down] of visits) {
      serve.down = down;
      hits.length = 0;
      await go();
      await until(page, "expect-scene Home", `${name}: the hub`, 15);
      await expectScript(page, "wait-http 15", `${name}: the feed is tried`);
      check(!hits.some((h) => h.path === "/b.png"), `${name}: the icon was downloaded again`);
      await hubAgain(page);
      await expectScript(page, 'expect-active myAdUi/iconAdBtn true\nexpect-text myAdUi/iconAdBtn/iconAdNameText "Block Party"',
        `${name}: the cached icon shows`);
    }
    const errors = log.errors.filter((e) => !/^Failed to load resource/.test(e));
    check(errors.length === 0, "console errors: " + errors.join(" | "));
    await context.close();
  },

  async "analytics across a reload 4 s after the hub and a lost answer: the collector keeps every event once"(browser, url) {
    const collector = await startCollector({ loseFirstAnswer: true });
    // The collector's address goes into the settings by the page's own fetch: a routed context
    // (Playwright's interception) drops the requests a closing page leaves behind.
    const init = `(() => {
      const real = window.fetch;
      window.fetch = async (u, o) => {
        const r = await real(u, o);
        if (!String(u).endsWith("assets/config.json")) return r;
        const config = await r.json();
        config.analyticsUrl = ${JSON.stringify(collector.url)};
        return new Response(JSON.stringify(config), { status: 200, headers: { "Content-Type": "application/json" } });
      };
    })()`;
    try {
      const { page, log, context, go } = await openPage(browser, url, { init });
      await consentToHub(page);
      await page.waitForTimeout(4000);
      const first = linesOf(await analyticsLog(page));
      check(first.some((l) => /Banner/.test(l)), "the hub's banner left no event: " + JSON.stringify(first));
      await go();
      await until(page, "expect-scene Home", "the hub after the reload", 15);
      await run(page, "wait 1");
      // Hidden, the page hands the queue over at once (no 30 s wait).
      await page.evaluate(() => {
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      const all = linesOf(await analyticsLog(page));
      check(all.length > first.length, "the second visit logged nothing");
      const received = () => linesOf([...collector.got.batches.values()].join(""));
      const end = Date.now() + 8000;
      while (received().length < all.length && Date.now() < end) await page.waitForTimeout(200);
      check(JSON.stringify(received()) === JSON.stringify(all),
        `the collector kept ${received().length} events for ${all.length} logged (${collector.got.posts} posts):\n` +
        received().join("\n") + "\n--- logged:\n" + all.join("\n"));
      // The browser's line about the answer the collector dropped is expected; the game's are not.
      const errors = log.errors.filter((e) => !/^Failed to load resource/.test(e));
      check(errors.length === 0, "console errors: " + errors.join(" | "));
      await context.close();
    } finally {
      collector.close();
    }
  },

  async "no IndexedDB, or a full one: the files stay in memory with one console line"(browser, url) {
    const blocked = () => Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("blocked", "SecurityError"); } });
    const full = () => { IDBObjectStore.prototype.put = function () { throw new DOMException("full", "QuotaExceededError"); }; };
    for (const [name, init] of [["blocked", blocked], ["full", full]]) {
      const { page, log, context } = await openPage(browser, url, { init });
      await consentToHub(page);
      await startMines(page);
      await touch(page, "MineBlockBtn_5_5");
      await run(page, "wait 0.5");
      const lines = log.warnings.filter((w) => /keeps no files/.test(w));
      check(lines.length === 1, `${name}: expected one line about files, found ${lines.length}: ${log.warnings.join(" | ")}`);
      check(/Banner/.test(await analyticsLog(page)), `${name}: the events are not kept in memory`);
      check(log.errors.length === 0, `${name}: console errors: ` + log.errors.join(" | "));
      await context.close();
    }
  },
});

// ---- the page as an installed app: manifest, worker, offline starts, updates

// Waits until the page's worker controls it; the worker's script address.
async function controlled(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 50));
    return navigator.serviceWorker.controller ? navigator.serviceWorker.controller.scriptURL : null;
  });
}

Object.assign(tests, {
  async "installable: the manifest is read with its icons and the worker controls the page"(browser, url) {
    const { page, log, context } = await openPage(browser, url, { worker: true });
    check(await controlled(page), "no worker controls the page");
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    check(manifest.errors.length === 0, "the manifest has errors: " + JSON.stringify(manifest.errors));
    const m = JSON.parse(manifest.data);
    check(m.display === "standalone" && /^#[0-9a-f]{6}$/.test(m.theme_color) && /^#[0-9a-f]{6}$/.test(m.background_color),
      "the manifest's display and colours: " + manifest.data);
    for (const icon of m.icons) {
      const r = await page.evaluate(async (src) => {
        const b = await (await fetch(src)).blob(), img = await createImageBitmap(b);
        return [img.width, img.height];
      }, icon.src);
      check(`${r[0]}x${r[1]}` === icon.sizes, `${icon.src} is ${r[0]}x${r[1]}, the manifest says ${icon.sizes}`);
    }
    check(m.icons.some((i) => i.purpose === "maskable"), "no maskable icon");
    // A test browser's contexts are private windows, where nothing installs; every other check counts.
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    const errors = installabilityErrors.filter((e) => e.errorId !== "in-incognito");
    check(errors.length === 0, "not installable: " + JSON.stringify(errors));
    check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
    await context.close();
  },

  async "offline after one visit: the game starts from the worker, and a Minesweeper game plays and resumes"(browser, url) {
    const { page, log, context, go } = await openPage(browser, url, { worker: true });
    check(await controlled(page), "no worker controls the page");
    await consentToHub(page);
    await context.setOffline(true);
    await go();
    await until(page, "expect-scene Home", "the hub starts offline", 15);
    await startMines(page);
    // The first offline game start ever shows no notice; a later one does (its later button goes on).
    const pastNotice = async () => {
      await run(page, "wait 1");
      if ((await run(page, "expect-active OfflineUi/panel true")).code === 0) {
        await touch(page, "laterBtn");
        await until(page, "expect-active OfflineUi/panel false", "the notice closes", 5);
      }
    };
    await pastNotice();
    await expectScript(page, "expect-active ContinueUI false", "a fresh board");
    await touch(page, "MineBlockBtn_5_5");
    await run(page, "wait 1.5");
    await expectScript(page, "expect-active MineBlockBtn_5_5/Block false", "the tapped cell opened offline");
    const before = await expectScript(page, "dump-board", "the board prints");
    await go();
    await until(page, "expect-scene Home", "the hub after an offline reload", 15);
    await startMines(page);
    await pastNotice();
    await until(page, "expect-active ContinueUI true", "the continue dialog offers the saved board");
    await touch(page, "continueBtn");
    await run(page, "wait 0.5");
    const after = await expectScript(page, "dump-board", "the resumed board prints");
    check(after === before, "the resumed board differs:\n" + before + "\n---\n" + after);
    await shot(page, "offline-resumed.png");
    // Offline, the only failures are the network's own (the feeds, the ads), never a file of the game.
    const missing = log.responses.filter((r) => r.url().startsWith(url) && !r.ok()).map((r) => r.url());
    check(missing.length === 0, "files of the game failed offline: " + missing.join(" "));
    const errors = log.errors.filter((e) => !/^Failed to load resource/.test(e));
    check(errors.length === 0, "console errors: " + errors.join(" | "));
    await context.close();
  },

  async "a newer build served while a game is open takes over at the next launch, not during the game"(browser) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pp-site-"));
    fs.cpSync(siteDir, dir, { recursive: true });
    const server = await startServer(dir);
    try {
      const { page, log, context } = await openPage(browser, server.url, { worker: true });
      const first = await controlled(page);
      check(first, "no worker controls the page");
      await consentToHub(page);
      await startMines(page);
      await touch(page, "MineBlockBtn_5_5");
      await page.evaluate(() => { window.ppSameDocument = true; });
      // The next build: a changed page, and its worker written anew for it.
      const index = path.join(dir, "index.html");
      fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<head>", '<head>\n<meta name="pp-build" content="next">'));
      const made = spawn("node", [path.join(path.dirname(new URL(import.meta.url).pathname), "..", "..", "web", "make-site.mjs"), "--worker", dir]);
      check(await new Promise((r) => made.on("exit", r)) === 0, "the worker was not written");
      const waiting = await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        await reg.update();
        for (let i = 0; i < 200 && !(reg.waiting && reg.waiting.state === "installed"); ++i) await new Promise((r) => setTimeout(r, 50));
        return !!reg.waiting;
      });
      check(waiting, "the new build's worker did not install");
      await run(page, "wait 1");
      await expectScript(page, "expect-scene MinesLevel\nexpect-active MineBlockBtn_5_5/Block false", "the game goes on");
      check(await page.evaluate(() => window.ppSameDocument === true && !document.querySelector('meta[name="pp-build"]')),
        "the page was replaced during the game");
      check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
      // The next launch: every window of the game closed, then the game opened again.
      await page.close();
      const next = await context.newPage();
      await next.goto(server.url);
      await next.waitForFunction(() => window.pocketPuzzles && window.pocketPuzzles.firstFrameMs !== null, null, { timeout: 15000 });
      check(await next.evaluate(() => !!document.querySelector('meta[name="pp-build"]')), "the next launch still runs the old build");
      await context.close();
    } finally {
      server.srv.kill();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },
});

Object.assign(tests, a11yTests({ openPage, run, until, expectScript, consentToHub, check, shot, figures }));

const only = process.env.PP_WEB_TEST || "";
const { srv, url } = await startServer();
const browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"] });
let failed = 0;
try {
  for (const [name, fn] of Object.entries(tests)) {
    if (only && !name.includes(only)) continue;
    const t0 = Date.now();
    try {
      await fn(browser, url);
      console.log(`ok    ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL  ${name}: ${e instanceof Failure ? e.message : e.stack}`);
    }
  }
} finally {
  await browser.close();
  srv.kill();
}
if (!only) fs.writeFileSync(path.join(buildDir, "web-measurements.json"), JSON.stringify(figures, null, 2) + "\n");
console.log("measured:", JSON.stringify(figures, (k, v) => (k === "firstVisitFiles" ? undefined : v)));
console.log(failed ? `${failed} browser test(s) failed` : "browser tests passed");
process.exit(failed ? 1 : 0);
