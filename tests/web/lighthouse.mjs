// Lighthouse (npm lighthouse, mobile emulation and its default throttling, Debian's chromium)
// on the served site: prints the category scores against their marks and the audits that lost
// points, then the browser's own installability check in a normal (not private) profile.
// Scores are printed, not judged (the performance score is a timing); installability fails.
// Usage: node lighthouse.mjs BUILD_DIR   (writes BUILD_DIR/lighthouse.json)
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || "build-web-app");
const siteDir = path.join(buildDir, "site");
const chromiumPath = process.env.PP_CHROMIUM || "/usr/bin/chromium";
const marks = { performance: 90, accessibility: 90, "best-practices": 95 };

function startServer() {
  return new Promise((resolve, reject) => {
    const srv = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "-d", siteDir], { stdio: ["ignore", "pipe", "pipe"] });
    srv.stdout.on("data", (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve({ srv, url: `http://127.0.0.1:${m[1]}/` });
    });
    srv.on("error", reject);
    setTimeout(() => reject(new Error("the server did not start")), 10000);
  });
}

function lighthouse(url, out) {
  const cli = path.join(here, "node_modules", "lighthouse", "cli", "index.js");
  const args = [cli, url, "--quiet", "--output=json", `--output-path=${out}`,
    "--only-categories=performance,accessibility,best-practices", "--chrome-flags=--headless=new --no-sandbox"];
  return new Promise((resolve) => {
    const p = spawn(process.execPath, args, { env: { ...process.env, CHROME_PATH: chromiumPath }, stdio: ["ignore", "inherit", "inherit"] });
    const limit = setTimeout(() => p.kill("SIGKILL"), 240000);
    p.on("exit", (code) => { clearTimeout(limit); resolve(code); });
  });
}

async function installability(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pp-lh-profile-"));
  const context = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath, args: ["--no-sandbox"] });
  try {
    const page = await context.newPage();
    await page.goto(url);
    const controlled = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 50));
      return !!navigator.serviceWorker.controller;
    });
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    const manifest = await cdp.send("Page.getAppManifest");
    return { controlled, errors: installabilityErrors, manifestErrors: manifest.errors };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const { srv, url } = await startServer();
let failed = false;
try {
  const out = path.join(buildDir, "lighthouse.json");
  const code = await lighthouse(url, out);
  if (code !== 0 || !fs.existsSync(out)) {
    console.log(`lighthouse: did not finish (exit ${code})`);
    failed = true;
  } else {
    const lhr = JSON.parse(fs.readFileSync(out, "utf8"));
    for (const [id, mark] of Object.entries(marks)) {
      const c = lhr.categories[id];
      const score = Math.round(c.score * 100);
      console.log(`lighthouse ${id}: ${score} (mark ${mark}${score >= mark ? "" : ", below"})`);
      const lost = c.auditRefs.filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 1);
      for (const r of lost) {
        const a = lhr.audits[r.id];
        console.log(`    ${r.id}: ${Math.round(a.score * 100)}${a.displayValue ? " (" + a.displayValue + ")" : ""}`);
      }
    }
    const m = (id) => lhr.audits[id] && lhr.audits[id].displayValue;
    console.log(`lighthouse figures: FCP ${m("first-contentful-paint")}, LCP ${m("largest-contentful-paint")}, TBT ${m("total-blocking-time")}, CLS ${m("cumulative-layout-shift")}, SI ${m("speed-index")}`);
  }
  const inst = await installability(url);
  const ok = inst.controlled && inst.errors.length === 0 && inst.manifestErrors.length === 0;
  console.log(`installability: ${ok ? "every check passes" : "FAILS"} (worker controls the page: ${inst.controlled}; ` +
    `errors: ${JSON.stringify(inst.errors)}; manifest errors: ${JSON.stringify(inst.manifestErrors)})`);
  if (!ok) failed = true;
} finally {
  srv.kill();
}
process.exit(failed ? 1 : 0);
