// Speed figures of the web build, as medians over several runs (a loaded machine scatters single
// runs): navigation to the loading screen's first frame, and the main thread's work per frame in a
// Minesweeper Hard flood. Prints the figures; no pass or fail.
// Usage: node measure.mjs BUILD_DIR [RUNS] [first|flood|phone]   (all by default; PP_PROFILE=DIR
// writes a CPU profile of each run there)
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const buildDir = path.resolve(process.argv[2] || "build-web-app");
// The site folder is what a visitor fetches (the build folder of older builds has no site/).
const siteDir = fs.existsSync(path.join(buildDir, "site", "sw.js")) ? path.join(buildDir, "site") : buildDir;
const runs = Number(process.argv[3] || 7);
const only = process.argv[4] || "";
const profileDir = process.env.PP_PROFILE || "";
const chromiumPath = process.env.PP_CHROMIUM || "/usr/bin/chromium";
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

function startServer() {
  return new Promise((resolve, reject) => {
    const srv = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "-d", siteDir], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    srv.stdout.on("data", (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve({ srv, url: `http://127.0.0.1:${m[1]}/` });
    });
    srv.on("error", reject);
    setTimeout(() => reject(new Error("the server did not start")), 10000);
  });
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const run = (page, s) => page.evaluate((t) => window.pocketPuzzles.runScript(t), s);
async function until(page, script, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) if ((await run(page, script + "\nwait 0.1")).code === 0) return;
  throw new Error("timed out: " + script);
}
async function touch(page, p) {
  const r = await page.evaluate((q) => window.pocketPuzzles.rectOf(q), p);
  if (!r) throw new Error("no node " + p);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await run(page, "frames 2");
}
async function open(browser, url, profileName = "") {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  let cdp = null;
  if (profileDir && profileName) {
    cdp = await context.newCDPSession(page);
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
    await cdp.send("Profiler.start");
  }
  await page.goto(url);
  await page.waitForFunction(() => window.pocketPuzzles && window.pocketPuzzles.firstFrameMs !== null, null, { timeout: 15000 });
  if (cdp) {
    const { profile } = await cdp.send("Profiler.stop");
    fs.mkdirSync(profileDir, { recursive: true });
    fs.writeFileSync(path.join(profileDir, profileName + ".cpuprofile"), JSON.stringify(profile));
  }
  return { context, page };
}

async function firstFrame(browser, url, i) {
  const { context, page } = await open(browser, url, `start-${i}`);
  const r = await page.evaluate(() => {
    const nav = performance.getEntriesByType("navigation")[0];
    return {
      firstFrameMs: window.pocketPuzzles.firstFrameMs,
      startedMs: window.pocketPuzzles.startedMs,
      responseEndMs: nav ? nav.responseEnd : 0,
    };
  });
  await context.close();
  return r;
}

async function flood(browser, url, i) {
  const { context, page } = await open(browser, url);
  await until(page, "expect-active acceptBtn true");
  await touch(page, "acceptBtn");
  await until(page, "expect-scene Home");
  await touch(page, "minesweeperBtn");
  await until(page, "expect-active hardBtn true");
  await touch(page, "hardBtn");
  await until(page, "expect-scene MinesLevel");
  await run(page, "wait 0.5");
  await touch(page, "MineBlockBtn_15_8");
  await run(page, "wait 0.6");
  let cdp = null;
  if (profileDir) {
    cdp = await context.newCDPSession(page);
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
    await cdp.send("Profiler.start");
  }
  const mark = (await page.evaluate(() => window.pocketPuzzles.stats())).frameMs.length;
  await touch(page, "MineBlockBtn_15_8");
  await run(page, "wait 1.5");
  const ms = (await page.evaluate(() => window.pocketPuzzles.stats())).frameMs.slice(mark);
  if (cdp) {
    const { profile } = await cdp.send("Profiler.stop");
    fs.mkdirSync(profileDir, { recursive: true });
    fs.writeFileSync(path.join(profileDir, `flood-${i}.cpuprofile`), JSON.stringify(profile));
  }
  await context.close();
  ms.sort((a, b) => a - b);
  return { frames: ms.length, median: median(ms), p95: ms[Math.floor(ms.length * 0.95)], max: ms[ms.length - 1] };
}

// A second visit in the same browser profile, served by the worker the first one installed.
async function repeatVisit(browser, url) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url);
  const controlled = await page.evaluate(async () => {
    if (!("serviceWorker" in navigator)) return false;
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 50));
    return !!navigator.serviceWorker.controller;
  });
  await page.goto(url);
  await page.waitForFunction(() => window.pocketPuzzles && window.pocketPuzzles.firstFrameMs !== null, null, { timeout: 15000 });
  const ms = await page.evaluate(() => window.pocketPuzzles.firstFrameMs);
  await context.close();
  return { controlled, ms };
}

// ---- a mid-range phone: the same page with the CPU slowed 4x. Navigation to the first frame,
// the loading bar's pace (frames a second from the first frame to the hub or the privacy
// dialog, whichever shows first; stepped and drawn), the long tasks (over 50 ms) up to the hub,
// opening Minesweeper Hard (its longest main-thread frame and how many took over 33 ms), and a
// second visit, whose loading bar runs its whole course to the hub.
// PP_PROFILE writes CPU profiles of the start and of that opening; PP_TASKS prints the long
// tasks and the opening's frames.
async function slowPhone(browser, url, i) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  // PP_PROFILE: CPU profiles of the start (to the hub) and of opening Hard.
  const profileStart = async () => {
    if (!profileDir) return;
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
    await cdp.send("Profiler.start");
  };
  const profileStop = async (name) => {
    if (!profileDir) return;
    const { profile: p } = await cdp.send("Profiler.stop");
    fs.mkdirSync(profileDir, { recursive: true });
    fs.writeFileSync(path.join(profileDir, `${name}-${i}.cpuprofile`), JSON.stringify(p));
  };

  // The long tasks (over 50 ms) the page ran, as the browser reports them.
  await page.addInitScript(() => {
    window.ppLongTasks = [];
    try {
      new PerformanceObserver((l) => { for (const e of l.getEntries()) window.ppLongTasks.push([e.startTime, e.duration]); })
        .observe({ type: "longtask", buffered: true });
    } catch (e) {}
  });
  await profileStart();
  await page.goto(url);
  await page.waitForFunction(() => window.pocketPuzzles && window.pocketPuzzles.firstFrameMs !== null, null, { timeout: 30000 });
  const at = () => page.evaluate(() => { const s = window.pocketPuzzles.stats(); return { now: performance.now(), stepped: s.stepped, drawn: s.drawn }; });
  const first = await page.evaluate(() => window.pocketPuzzles.firstFrameMs);
  const start = await at();
  // Polled from outside the page so that the polling costs it nothing.
  let end = start;
  for (const deadline = Date.now() + 30000; Date.now() < deadline; ) {
    await new Promise((r) => setTimeout(r, 50));
    const shown = await page.evaluate(() => ["acceptBtn", "minesweeperBtn"].some((n) => window.pocketPuzzles.rectOf(n)));
    end = await at();
    if (shown) break;
  }
  if (process.env.PP_TASKS) {
    const ms = (await page.evaluate(() => window.pocketPuzzles.stats())).frameMs;
    console.log(`loading, ${end.stepped - start.stepped} frames stepped, ${end.drawn - start.drawn} drawn; last frames (ms): ` + ms.slice(-80).map((v) => v.toFixed(0)).join(" "));
  }
  const fps = (1000 * (end.stepped - start.stepped)) / Math.max(end.now - start.now, 1);
  const drawnFps = (1000 * (end.drawn - start.drawn)) / Math.max(end.now - start.now, 1);
  if (await page.evaluate(() => !!window.pocketPuzzles.rectOf("acceptBtn"))) {
    await until(page, "expect-active acceptBtn true", 30);
    await touch(page, "acceptBtn");
  }
  await until(page, "expect-scene Home", 30);
  const hubMs = (await at()).now;
  await profileStop("phone-start");
  // Start-up's long tasks: up to the hub, the time a tap would wait beyond 50 ms, summed.
  const tasks = await page.evaluate((end) => window.ppLongTasks.filter(([t]) => t < end), hubMs);
  const longest = Math.max(0, ...tasks.map(([, d]) => d));
  const blocking = tasks.reduce((a, [, d]) => a + d - 50, 0);
  if (process.env.PP_TASKS) console.log("long tasks (start ms, ms): " + tasks.map(([t, d]) => `${t.toFixed(0)}:${d.toFixed(0)}`).join(" "));
  await touch(page, "minesweeperBtn");
  await until(page, "expect-active hardBtn true", 30);
  await run(page, "wait 0.5");
  const mark = (await page.evaluate(() => window.pocketPuzzles.stats())).frameMs.length;
  await profileStart();
  await touch(page, "hardBtn");
  await until(page, "expect-scene MinesLevel", 30);
  await run(page, "wait 0.5");
  await profileStop("phone-hard");
  const ms = (await page.evaluate(() => window.pocketPuzzles.stats())).frameMs.slice(mark);
  if (process.env.PP_TASKS) console.log("opening Hard, frames (ms): " + ms.map((v) => v.toFixed(0)).join(" "));
  // A second visit (consent given): the loading bar runs its whole course to the hub.
  await page.goto(url);
  await page.waitForFunction(() => window.pocketPuzzles && window.pocketPuzzles.firstFrameMs !== null, null, { timeout: 30000 });
  const again = await at();
  let hub = again;
  for (const deadline = Date.now() + 30000; Date.now() < deadline; ) {
    await new Promise((r) => setTimeout(r, 50));
    const shown = await page.evaluate(() => !!window.pocketPuzzles.rectOf("minesweeperBtn") && !window.pocketPuzzles.stats().held);
    hub = await at();
    if (shown) break;
  }
  const span = Math.max(hub.now - again.now, 1);
  const bar = { stepped: (1000 * (hub.stepped - again.stepped)) / span, drawn: (1000 * (hub.drawn - again.drawn)) / span, hubMs: hub.now };
  await context.close();
  return { first, fps, drawnFps, hubMs, barStepped: bar.stepped, barDrawn: bar.drawn, hubAgainMs: bar.hubMs, longest, blocking, longTasks: tasks.length, worst: Math.max(...ms), over33: ms.filter((v) => v > 33).length };
}

const { srv, url } = await startServer();
const browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"] });
const load = os.loadavg().map((v) => v.toFixed(1)).join(" ");
try {
  const ff = [];
  for (let i = 0; i < runs && (!only || only === "first"); ++i) ff.push(await firstFrame(browser, url, i));
  const rv = [];
  for (let i = 0; i < runs && (!only || only === "first") && siteDir !== buildDir; ++i) rv.push(await repeatVisit(browser, url));
  const fl = [];
  for (let i = 0; i < runs && (!only || only === "flood"); ++i) fl.push(await flood(browser, url, i));
  const ph = [];
  for (let i = 0; i < Math.min(runs, 5) && (!only || only === "phone"); ++i) ph.push(await slowPhone(browser, url, i));
  const fmt = (v) => v.map((x) => x.toFixed(1)).join(" ");
  console.log(`load average at start: ${load}; now: ${os.loadavg().map((v) => v.toFixed(1)).join(" ")}`);
  if (ff.length) console.log(`first frame ms (${runs} runs): median ${median(ff.map((r) => r.firstFrameMs)).toFixed(1)}  all: ${fmt(ff.map((r) => r.firstFrameMs))}`);
  if (ff.length) console.log(`  main started ms: median ${median(ff.map((r) => r.startedMs)).toFixed(1)}; html response end: ${median(ff.map((r) => r.responseEndMs)).toFixed(1)}`);
  if (rv.length) console.log(`repeat visit first frame ms (${runs} runs, served by the worker: ${rv.every((r) => r.controlled)}): median ${median(rv.map((r) => r.ms)).toFixed(1)}  all: ${fmt(rv.map((r) => r.ms))}`);
  if (fl.length) console.log(`Hard flood frame ms (${runs} runs), medians of: median ${median(fl.map((r) => r.median)).toFixed(2)}  p95 ${median(fl.map((r) => r.p95)).toFixed(2)}  worst ${median(fl.map((r) => r.max)).toFixed(2)}`);
  for (const r of fl) console.log(`  frames ${r.frames}  median ${r.median.toFixed(2)}  p95 ${r.p95.toFixed(2)}  worst ${r.max.toFixed(2)}`);
  if (ph.length) {
    const m = (k) => median(ph.map((r) => r[k]));
    console.log(`phone, CPU 4x slower (${ph.length} runs), medians: first frame ${m("first").toFixed(0)} ms; loading bar ${m("fps").toFixed(1)} frames/s (${m("drawnFps").toFixed(1)} drawn); hub at ${m("hubMs").toFixed(0)} ms`);
    console.log(`  second visit: loading bar ${m("barStepped").toFixed(1)} frames/s stepped, ${m("barDrawn").toFixed(1)} drawn; hub at ${m("hubAgainMs").toFixed(0)} ms`);
    console.log(`  start-up to the hub: longest task ${m("longest").toFixed(0)} ms, tasks over 50 ms ${m("longTasks")}, their time over 50 ms summed ${m("blocking").toFixed(0)} ms  (longest: ${ph.map((r) => r.longest.toFixed(0)).join(" ")})`);
    console.log(`  opening Minesweeper Hard: longest frame ${m("worst").toFixed(1)} ms, frames over 33 ms ${m("over33")}  (all: ${ph.map((r) => r.worst.toFixed(0)).join(" ")})`);
  }
} finally {
  await browser.close();
  srv.kill();
}
