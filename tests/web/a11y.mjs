// The page for a screen reader: axe over every screen and the main dialogs, the mirror's DOM
// against the game's nodes, and a game played through roles and the keyboard alone.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { AxeBuilder } from "@axe-core/playwright";

const here = path.dirname(fileURLToPath(import.meta.url));

export function a11yTests({ openPage, run, until, expectScript, consentToHub, check, shot, figures }) {
  // Every violation axe finds, by rule and impact; the serious and critical ones fail.
  async function axe(page, screen) {
    const r = await new AxeBuilder({ page }).analyze();
    const found = r.violations.map((v) => `${v.id} (${v.impact}, ${v.nodes.length})`);
    (figures.axe ||= {})[screen] = found;
    const bad = r.violations.filter((v) => v.impact === "serious" || v.impact === "critical");
    check(bad.length === 0, `axe on ${screen}: ` +
      bad.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`).join("; "));
  }
  // The mirror has caught up with the screen when `locator` shows.
  async function shows(locator, what, seconds = 10) {
    try {
      await locator.first().waitFor({ state: "attached", timeout: seconds * 1000 });
    } catch (e) {
      check(false, `the mirror never showed ${what}`);
    }
  }
  const near = (a, b) => Math.abs(a - b) <= 1;

  return {
    async "screen reader: axe finds nothing serious on the hub, the dialogs and each game; the mirror lies over the nodes"(browser, url) {
      const { page, context, log } = await openPage(browser, url);
      await consentToHub(page);
      const hub = page.getByRole("button", { name: "Settings", exact: true });
      await shows(hub, "the hub's Settings button");
      check(await page.evaluate(() => document.documentElement.lang) === "en", "the page's language");
      check(await page.getByRole("main").count() === 1, "one main landmark");

      // Each mirror button lies over its node, takes no pointer and shows nothing.
      for (const [name, node] of [["Settings", "settingBtn"], ["Share", "shareBtn"], ["Minesweeper", "minesweeperBtn"],
                                  ["Number Riddle", "numberRiddleBtn"]]) {
        const el = page.getByRole("button", { name, exact: true });
        check(await el.count() === 1, `one mirror button named ${name}`);
        const box = await el.boundingBox(), want = await page.evaluate((p) => window.pocketPuzzles.rectOf(p), node);
        check(box && want && near(box.x, want.x) && near(box.y, want.y) && near(box.width, want.width) && near(box.height, want.height),
          `${name} lies at ${JSON.stringify(box)}, its node at ${JSON.stringify(want)}`);
        const st = await el.evaluate((b) => { const s = getComputedStyle(b); return [s.pointerEvents, s.backgroundColor, b.textContent]; });
        check(st[0] === "none" && st[1] === "rgba(0, 0, 0, 0)" && st[2] === "", `${name}'s style: ${st}`);
      }
      // The mirror does not change what is drawn: the page looks the same without it.
      await run(page, "frames 2");
      const withMirror = await page.screenshot();
      await page.evaluate(() => { document.getElementById("pp-mirror").style.display = "none"; });
      const without = await page.screenshot();
      await page.evaluate(() => { document.getElementById("pp-mirror").style.display = ""; });
      check(withMirror.equals(without), "the page looks different with the mirror laid over it");
      await axe(page, "hub");

      // A screen reader's activation is a click on the element itself, not a pointer over it.
      await hub.dispatchEvent("click");
      await shows(page.getByRole("dialog", { name: "Settings" }), "the settings dialog");
      const inDialog = page.getByRole("dialog", { name: "Settings" }).getByRole("button");
      check(await inDialog.count() > 20, "the settings' buttons are in its dialog: " + await inDialog.count());
      await shows(page.getByRole("button", { name: "Sound: on" }), "the sound switch");
      check(await page.getByRole("button", { name: "Minesweeper", exact: true }).count() === 0, "the hub's buttons under the dialog are gone");
      await until(page, "frames 1", "a frame");
      check(/Settings/.test(await page.getByRole("status").textContent()), "the live region says the dialog's title");
      await axe(page, "settings dialog");
      await run(page, "key back\nwait 0.5");

      await run(page, "tap minesweeperBtn");
      await shows(page.getByRole("dialog", { name: "Minesweeper" }), "the size chooser");
      await axe(page, "Minesweeper size chooser");
      await run(page, "tap easyBtn");
      const board = page.getByRole("grid", { name: "Minesweeper" });
      await shows(board, "the Minesweeper board");
      check(await board.getByRole("row").count() === 9 && await board.getByRole("gridcell").count() === 81, "a 9x9 grid");
      check(await board.getByRole("gridcell").nth(0).textContent() === "covered", "a covered cell says so");
      const gridBox = await board.boundingBox(), view = await page.evaluate(() => window.pocketPuzzles.rectOf("BoardView"));
      check(near(gridBox.x, view.x) && near(gridBox.width, view.width), `the grid at ${JSON.stringify(gridBox)}, the board at ${JSON.stringify(view)}`);
      await shows(page.getByRole("button", { name: "Back" }), "the back button's name");
      await axe(page, "Minesweeper Easy");

      const games = [
        ["Block Puzzle", "tap blockPuzleBtn\nwait 0.5\ntap classicModeBtn", "Block Puzzle"],
        ["Wood 2048", "tap wood2048Btn", "Wood 2048"],
        ["Shoot Merge", "tap shootMergeBtn", "Shoot Merge"],
        ["Number Riddle", "tap numberRiddleBtn\nwait 0.5\ntap Easy33Btn", "Number Riddle"],
      ];
      for (const [screen, steps, grid] of games) {
        await run(page, "key back\nwait 1");
        await until(page, "expect-scene Home", "back on the hub");
        await run(page, steps);
        await shows(page.getByRole("grid", { name: grid }), `the ${screen} board`);
        await run(page, "wait 0.5");
        await axe(page, screen);
      }

      // A game's end: a saved Easy game whose next tap is on a mine.
      const saved = fs.readFileSync(path.join(here, "../scenarios/mines_saved_easy_loss.txt"), "utf8").split("\n");
      const upTo = saved.findIndex((l) => l.startsWith("tap continueBtn"));
      await expectScript(page, saved.slice(0, upTo + 1).filter((l) => !l.startsWith("#")).join("\n") + "\ntap MineBlockBtn_1_1", "the saved game's losing tap");
      await until(page, "expect-active gameOverUI true", "the game over dialog");
      await shows(page.getByRole("dialog", { name: "Game Over" }), "the game over dialog");
      await shows(page.getByRole("dialog", { name: "Game Over" }).getByRole("button", { name: "Replay" }), "its replay button");
      await run(page, "wait 0.5");
      await shot(page, "mines_game_over_mirror.png");
      await axe(page, "Minesweeper game over");
      check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
      await context.close();
    },

    async "screen reader: Minesweeper Easy and a Wood 2048 swipe from the hub through roles and the keyboard alone"(browser, url) {
      const { page, context, log } = await openPage(browser, url);
      const press = async (locator, key = "Enter") => { await locator.focus(); await page.keyboard.press(key); };
      const consent = page.getByRole("dialog").getByRole("button", { name: "Accept" });
      await shows(consent, "the consent's Accept button", 15);
      await press(consent);
      const mines = page.getByRole("button", { name: "Minesweeper", exact: true });
      await shows(mines, "the hub", 15);

      // The browser's Tab walks the mirror, and the game's ring follows it.
      await mines.focus();
      await run(page, "frames 3");
      const ringAt = await mines.boundingBox(), other = await page.getByRole("button", { name: "Wood 2048" }).boundingBox();
      const clip = (b) => ({ x: b.x, y: b.y, width: b.width, height: b.height });
      const minesRinged = await page.screenshot({ clip: clip(ringAt) }), woodPlain = await page.screenshot({ clip: clip(other) });
      await page.keyboard.press("Tab");
      check(await page.evaluate(() => document.activeElement.getAttribute("aria-label")) === "Block Puzzle", "Tab reaches the next button");
      await page.keyboard.press("Shift+Tab");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      check(await page.evaluate(() => document.activeElement.getAttribute("aria-label")) === "Wood 2048", "Tab goes on in reading order");
      await run(page, "frames 3");
      check(!(await page.screenshot({ clip: clip(ringAt) })).equals(minesRinged), "the ring leaves Minesweeper's button");
      check(!(await page.screenshot({ clip: clip(other) })).equals(woodPlain), "the ring shows on Wood 2048's button");
      await page.keyboard.press("Shift+Tab");
      await page.keyboard.press("Shift+Tab");
      check(await page.evaluate(() => document.activeElement.getAttribute("aria-label")) === "Minesweeper", "Shift+Tab goes back");
      // An arrow that no game takes moves the game's ring, and the browser's focus follows it.
      await page.keyboard.press("ArrowRight");
      await page.waitForFunction(() => document.activeElement.getAttribute("aria-label") === "Block Puzzle", null, { timeout: 3000 })
        .catch(() => check(false, "the focus stayed on the button the ring left"));
      await page.keyboard.press("ArrowLeft");
      await page.waitForFunction(() => document.activeElement.getAttribute("aria-label") === "Minesweeper", null, { timeout: 3000 })
        .catch(() => check(false, "the focus did not come back with the ring"));

      await page.keyboard.press("Enter");
      const easy = page.getByRole("dialog", { name: "Minesweeper" }).getByRole("button", { name: "Easy" });
      await shows(easy, "the size chooser");
      check(await page.evaluate(() => document.activeElement.closest("[role=dialog]") !== null), "the focus moved into the dialog that opened");
      await press(easy, " ");
      const board = page.getByRole("grid", { name: "Minesweeper" });
      await shows(board, "the Easy board");
      await until(page, "expect-scene MinesLevel", "the Easy board opens");
      await run(page, "wait 0.3");
      check(await page.evaluate(() => document.activeElement.getAttribute("aria-label")) === "Back",
        "the focus goes on to the new screen's first button, not to the page");
      const centre = board.getByRole("row").nth(4).getByRole("gridcell").nth(4);
      check(await centre.textContent() === "covered", "the centre is covered");
      await press(centre);
      await until(page, "expect-active MineBlockBtn_5_5/Block false", "the centre cell opens");
      const end = Date.now() + 5000;
      let said;
      while ((said = await centre.textContent()) === "covered" && Date.now() < end) await run(page, "wait 0.1");
      check(said === "empty" || /^[1-8]$/.test(said), "the opened cell says " + said);
      const words = await board.getByRole("gridcell").allTextContents();
      check(words.filter((w) => w !== "covered").length > 1, "the first touch opened more than its cell: " + words.join(","));
      await shot(page, "mines_by_keyboard.png");

      // Back to the hub and Wood 2048, where the arrow keys swipe the board.
      await press(page.getByRole("button", { name: "Back" }));
      const wood = page.getByRole("button", { name: "Wood 2048" });
      await shows(wood, "the hub again");
      await press(wood);
      const tiles = page.getByRole("grid", { name: "Wood 2048" });
      await shows(tiles, "the Wood 2048 board");
      await until(page, "expect-scene Wood2048", "the Wood 2048 board opens");
      await run(page, "wait 0.5");
      const before = (await tiles.getByRole("gridcell").allTextContents()).join(",");
      check(/\d/.test(before), "the board shows no tile: " + before);
      let after = before;
      for (const key of ["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown"]) {
        await page.keyboard.press(key);
        const end = Date.now() + 3000;
        while ((after = (await tiles.getByRole("gridcell").allTextContents()).join(",")) === before && Date.now() < end)
          await run(page, "wait 0.1");
        if (after !== before) break;
      }
      check(after !== before, "no arrow key moved a tile: " + before);
      await run(page, "wait 0.8");  // the slide ends and the next tile comes
      after = (await tiles.getByRole("gridcell").allTextContents()).join(",");
      check(after.split(",").filter((w) => /\d/.test(w)).length > before.split(",").filter((w) => /\d/.test(w)).length - 1,
        "the swipe lost tiles: " + before + " -> " + after);
      await shot(page, "wood2048_by_keyboard.png");
      check(log.errors.length === 0, "console errors: " + log.errors.join(" | "));
      await context.close();
    },
  };
}
