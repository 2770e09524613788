// Writes the site a visitor fetches, and nothing else, from the web build folder:
//   node make-site.mjs BUILD_DIR SITE_DIR   the page, manifest, icons, assets, the game's script
//                                           and wasm (named by their content), the worker
//   node make-site.mjs --worker SITE_DIR    only the worker again, for what SITE_DIR holds now
// The worker (sw.js) precaches every file under a cache named by the content of them all, so
// any change of any file is a new version; see web/sw.js.in.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const hash = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

function listFiles(dir, base = dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? listFiles(p, base) : [path.relative(base, p).split(path.sep).join("/")];
  });
}

function writeWorker(site) {
  const files = listFiles(site).filter((f) => f !== "sw.js").sort();
  const all = crypto.createHash("sha256");
  for (const f of files) all.update(f + "\0").update(fs.readFileSync(path.join(site, f)));
  const version = all.digest("hex").slice(0, 16);
  // The page itself is cached as "./" (the address a visitor opens) rather than its file name.
  const urls = files.map((f) => (f === "index.html" ? "./" : f));
  const worker = fs.readFileSync(path.join(here, "sw.js.in"), "utf8")
    .replace("@PP_VERSION@", JSON.stringify(version))
    .replace("@PP_FILES@", JSON.stringify(urls));
  fs.writeFileSync(path.join(site, "sw.js"), worker);
  return version;
}

function makeSite(build, site) {
  fs.rmSync(site, { recursive: true, force: true });
  fs.mkdirSync(path.join(site, "assets"), { recursive: true });
  // The script and the wasm carry their content in their names: a host may keep them for ever.
  const wasm = fs.readFileSync(path.join(build, "pocket-puzzles.wasm"));
  const wasmName = `pocket-puzzles.${hash(wasm).slice(0, 12)}.wasm`;
  const js = fs.readFileSync(path.join(build, "pocket-puzzles.js"), "utf8").split("pocket-puzzles.wasm").join(wasmName);
  const jsName = `pocket-puzzles.${hash(js).slice(0, 12)}.js`;
  const page = fs.readFileSync(path.join(build, "index.html"), "utf8")
    .split("pocket-puzzles.wasm").join(wasmName).split("pocket-puzzles.js").join(jsName);
  fs.writeFileSync(path.join(site, wasmName), wasm);
  fs.writeFileSync(path.join(site, jsName), js);
  fs.writeFileSync(path.join(site, "index.html"), page);
  for (const f of ["manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png"])
    fs.copyFileSync(path.join(build, "app", f), path.join(site, f));
  for (const f of fs.readdirSync(path.join(build, "assets")))
    fs.copyFileSync(path.join(build, "assets", f), path.join(site, "assets", f));
  return writeWorker(site);
}

const args = process.argv.slice(2);
if (args[0] === "--worker" && args.length === 2) {
  console.log("worker version " + writeWorker(path.resolve(args[1])));
} else if (args.length === 2) {
  console.log("site " + path.resolve(args[1]) + ", version " + makeSite(path.resolve(args[0]), path.resolve(args[1])));
} else {
  console.error("usage: node make-site.mjs BUILD_DIR SITE_DIR | --worker SITE_DIR");
  process.exit(2);
}
