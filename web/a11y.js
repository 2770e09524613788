// The page for a screen reader: a mirror of the screen laid over the canvas, made from the
// snapshots the game sends when its screen changes (buttons, the open dialog, the board as a
// grid, a sentence to say). It draws nothing and takes no finger: the canvas below gets every
// touch and click. A screen reader's press of a mirror button is the game's own press of it.
(function () {
  "use strict";
  const tags = { English: "en", Russian: "ru", Spanish: "es", Turkish: "tr", Arabic: "ar", French: "fr",
                 Indonesian: "id", Ukrainian: "uk", Vietnamese: "vi", Thai: "th", Portuguese: "pt", Japanese: "ja",
                 Korean: "ko", ChineseSimplified: "zh-Hans", ChineseTraditional: "zh-Hant", Persian: "fa", Uzbek: "uz",
                 German: "de" };
  const css =
    "#pp-mirror{position:fixed;left:0;top:0;width:100%;height:100%;pointer-events:none;z-index:1;overflow:hidden}" +
    "#pp-mirror *{pointer-events:none}" +
    ".pp-m{position:absolute;box-sizing:border-box;margin:0;padding:0;border:0;background:transparent;color:transparent;outline:none;font-size:1px}" +
    ".pp-row{display:flex;flex:1}.pp-cell{flex:1;outline:none}" +
    ".pp-sr{position:absolute;width:1px;height:1px;margin:-1px;padding:0;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap;border:0}";
  let layer = null, live = null, last = null, dialog = null, grid = null, saidAt = 0;
  const buttons = new Map();  // node id -> <button>
  const press = (id) => { Module._pp_press_node(id); Module.ppPage.wake(); };

  function make() {
    const style = document.createElement("style");
    style.textContent = css;
    document.head.appendChild(style);
    layer = document.createElement("div");
    layer.id = "pp-mirror";
    live = document.createElement("div");
    live.className = "pp-sr";
    live.setAttribute("aria-live", "polite");
    live.setAttribute("role", "status");
    const heading = document.createElement("h1");
    heading.className = "pp-sr";
    heading.textContent = document.title;
    (document.querySelector("main") || document.body).append(heading, layer, live);
    layer.addEventListener("click", (e) => {
      const el = e.target.closest("[data-pp-node]");
      if (el) { e.preventDefault(); press(Number(el.dataset.ppNode)); }
    });
    // Buttons click on Enter and Space by themselves; the board's cells do not.
    layer.addEventListener("keydown", (e) => {
      const el = e.target.closest(".pp-cell[data-pp-node]");
      if (el && (e.key === "Enter" || e.key === " ")) { e.preventDefault(); press(Number(el.dataset.ppNode)); }
    });
    layer.addEventListener("focusin", (e) => {
      const el = e.target.closest("[data-pp-node]");
      if (el) { Module._pp_focus_node(Number(el.dataset.ppNode)); Module.ppPage.wake(); }
    });
    window.addEventListener("resize", () => { if (last) place(last); });
  }

  // Canvas pixels to page pixels, relative to `origin` (a box in canvas pixels, or none).
  function position(el, b, origin) {
    const cv = document.getElementById("game"), r = cv.getBoundingClientRect(), k = r.width / (cv.width || 1);
    const ox = origin ? origin.x : 0, oy = origin ? origin.y : 0;
    const left = origin ? 0 : r.left, top = origin ? 0 : r.top;
    el.style.left = (left + (b.x - ox) * k) + "px";
    el.style.top = (top + (b.y - oy) * k) + "px";
    el.style.width = b.w * k + "px";
    el.style.height = b.h * k + "px";
  }

  // `parent`'s children become `want`, in order, moving only those out of place (a moved
  // element would lose the browser's focus).
  function arrange(parent, want) {
    want.forEach((el, i) => { if (parent.children[i] !== el) parent.insertBefore(el, parent.children[i] || null); });
    while (parent.children.length > want.length) parent.removeChild(parent.lastChild);
  }

  function buttonFor(b) {
    let el = buttons.get(b.id);
    if (!el) {
      el = document.createElement("button");
      el.type = "button";
      el.className = "pp-m";
      el.dataset.ppNode = String(b.id);
      buttons.set(b.id, el);
    }
    if (el.getAttribute("aria-label") !== b.name) el.setAttribute("aria-label", b.name);
    return el;
  }

  function gridFor(g) {
    if (!grid) {
      grid = document.createElement("div");
      grid.className = "pp-m";
      grid.setAttribute("role", "grid");
      grid.style.display = "flex";
      grid.style.flexDirection = "column";
    }
    grid.setAttribute("aria-label", g.name);
    while (grid.children.length > g.rows) grid.removeChild(grid.lastChild);
    for (let r = 0; r < g.rows; ++r) {
      let row = grid.children[r];
      if (!row) { row = document.createElement("div"); row.className = "pp-row"; row.setAttribute("role", "row"); grid.appendChild(row); }
      while (row.children.length > g.cols) row.removeChild(row.lastChild);
      for (let c = 0; c < g.cols; ++c) {
        let cell = row.children[c];
        if (!cell) {
          cell = document.createElement("div");
          cell.className = "pp-cell";
          cell.setAttribute("role", "gridcell");
          cell.appendChild(document.createElement("span")).className = "pp-sr";
          row.appendChild(cell);
        }
        const i = r * g.cols + c, id = (g.ids && g.ids[i]) || 0;
        if (cell.firstChild.textContent !== g.cells[i]) cell.firstChild.textContent = g.cells[i];
        if (id) { cell.dataset.ppNode = String(id); cell.tabIndex = -1; }
        else { delete cell.dataset.ppNode; cell.removeAttribute("tabindex"); }
      }
    }
    return grid;
  }

  function place(s) {
    const focused = document.activeElement, hadFocus = layer.contains(focused);
    const seen = new Set(s.buttons.map((b) => b.id));
    for (const id of [...buttons.keys()]) if (!seen.has(id)) buttons.delete(id);
    const own = s.buttons.map((b) => { const el = buttonFor(b); position(el, b, s.dialog); return el; });
    const top = [];
    if (s.grid) { position(gridFor(s.grid), s.grid, null); top.push(grid); }
    const opened = s.dialog && !dialog;
    if (s.dialog) {
      if (!dialog) {
        dialog = document.createElement("div");
        dialog.className = "pp-m";
        dialog.setAttribute("role", "dialog");
        dialog.setAttribute("aria-modal", "true");
      }
      dialog.setAttribute("aria-label", s.dialog.title);
      position(dialog, s.dialog, null);
      arrange(dialog, own);
      top.push(dialog);
    } else {
      dialog = null;
      top.unshift(...own);
    }
    arrange(layer, top);
    // A player on the mirror goes on in the dialog that just opened, or on the screen that
    // took the place of the button they pressed.
    const lost = hadFocus && !layer.contains(document.activeElement);
    const ring = s.focus && buttons.get(s.focus);
    if (hadFocus && ring && ring.isConnected && document.activeElement !== ring) ring.focus();  // the game's keys moved its ring
    else if (opened && hadFocus && own.length) own[0].focus();
    else if (lost && layer.contains(focused)) focused.focus();  // moved out of a closed dialog
    else if (lost && own.length) own[0].focus();
  }

  function say(text) {
    // The same sentence twice is heard twice: the region is emptied first.
    const at = ++saidAt;
    live.textContent = "";
    setTimeout(() => { if (at === saidAt) live.textContent = text; }, 50);
  }

  Module.ppA11y = {
    update(json, language) {
      if (!layer) make();
      const tag = tags[language] || "en";
      if (document.documentElement.lang !== tag) document.documentElement.lang = tag;
      layer.dir = language === "Arabic" || language === "Persian" ? "rtl" : "ltr";
      last = JSON.parse(json);
      place(last);
      if (last.announce) say(last.announce);
    },
  };
})();
