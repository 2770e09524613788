// Browser tests of the web build: Debian's chromium through playwright-core, a phone context
// (390x844 at 3x, touch) and real taps, against a 127.0.0.1 server started here.
// Usage: node run.mjs BUILD_DIR  (screenshots go to BUILD_DIR/shots, figures to
// BUILD_DIR/web-measurements.json)
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { chromium } from "playwright-core";

const buildDir = path.resolve(process.argv[2] || "build-web-app");
const shots = path.join(buildDir, "shots");
fs.mkdirSync(shots, { recursive: true });
const chromiumPath = process.env.PP_CHROMIUM || "/usr/bin/chromium";
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const figures = {};

function startServer() {
  return new Promise((resolve, reject) => {
    const srv = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "-d", buildDir], {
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
async function openPage(browser, url, { init, lang, locale } = {}) {
  const context = await browser.newContext(locale ? { ...phone, locale } : phone);
  if (init) await context.addInitScript(init);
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
  await page.screenshot({ path: path.join(shots, name) });
}

async function consentToHub(page) {
  await until(page, "expect-active acceptBtn true", "the consent dialog shows");
  await touch(page, "acceptBtn");
  await until(page, "expect-scene Home", "the hub follows the consent", 15);
}

// Minesweeper Easy with a known board (seeded), played with real taps.
async function startEasy(page) {
  await touch(page, "minesweeperBtn");
  await until(page, "expect-active easyBtn true", "the size chooser opens");
  await touch(page, "easyBtn");
  await until(page, "expect-scene MinesLevel", "the Easy board opens");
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
    await shot(page, "consent.png");
    await consentToHub(page);
    await expectScript(page, "expect-pref-int PassPrivacy 1", "the consent is stored");
    await shot(page, "hub-english.png");
    await startEasy(page);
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
    await startEasy(page);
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
    const centre = async (p) => {
      const r = await page.evaluate((q) => window.pocketPuzzles.rectOf(q), p);
      check(r, `no active node ${p}`);
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    };
    const tray = await expectScript(page, "dump-tree blockBtnParentBorn", "the tray prints");
    const piece = (/(BlockBtn_\w+) \[active\]/.exec(tray) || [])[1];
    check(piece, "no piece in the tray:\n" + tray);
    const from = await centre(`blockBtnParentBorn/${piece}`), to = await centre("BlockBG_4_4"), rest = await centre("BlockBG_8_0");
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
      await startEasy(page);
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
    await startEasy(page);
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
      await startEasy(page);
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

  async "measured: frame work in a Hard flood, a timer-only screen draws only on ticks"(browser, url) {
    const { page, log, context } = await openPage(browser, url);
    await consentToHub(page);
    await touch(page, "minesweeperBtn");
    await until(page, "expect-active hardBtn true", "the size chooser opens");
    await touch(page, "hardBtn");
    await until(page, "expect-scene MinesLevel", "the Hard board opens");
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
    await touch(page, "minesweeperBtn");
    await until(page, "expect-active hardBtn true", "the size chooser opens");
    await touch(page, "hardBtn");
    await until(page, "expect-scene MinesLevel", "the Hard board opens");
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
};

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
