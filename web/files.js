// The page's data folder in IndexedDB: one record per file, name -> bytes. Everything is read
// while the wasm compiles (the game starts once it is in), then each change is one put in its
// own transaction, in order. A browser without IndexedDB, or one that refuses a write (quota,
// blocked storage), leaves the files in memory for the visit with one console warning.
(function () {
  "use strict";
  const DB = "pocket-puzzles", STORE = "files";
  const files = new Map();  // name -> Uint8Array, what the game sees at each launch
  let db = null, warned = false;
  function warn(why) {
    db = null;
    if (warned) return;
    warned = true;
    console.warn("Pocket Puzzles: the browser keeps no files for this page (" + why +
      "); downloads and the analytics queue stay in memory for this visit");
  }
  const why = (e) => (e && (e.name || e.message)) || "refused";
  function open() {
    return new Promise((resolve) => {
      let req;
      try { req = indexedDB.open(DB, 1); } catch (e) { warn(why(e)); resolve(); return; }
      req.onupgradeneeded = () => req.result.createObjectStore(STORE);
      req.onerror = () => { warn(why(req.error)); resolve(); };
      req.onsuccess = () => {
        const d = req.result;
        let tx;
        try { tx = d.transaction(STORE, "readonly"); } catch (e) { warn(why(e)); resolve(); return; }
        const keys = tx.objectStore(STORE).getAllKeys(), values = tx.objectStore(STORE).getAll();
        tx.oncomplete = () => {
          keys.result.forEach((k, i) => { if (typeof k === "string") files.set(k, new Uint8Array(values.result[i])); });
          db = d;
          resolve();
        };
        tx.onerror = tx.onabort = () => { warn(why(tx.error)); resolve(); };
      };
    });
  }
  const opened = open();
  Module.preRun = (Module.preRun || []).concat([function () {
    addRunDependency("pp-files");
    opened.then(() => removeRunDependency("pp-files"));
  }]);

  Module.ppFiles = {
    // Every file for the game, as WebStore's entries are passed: lengths and bytes.
    load() {
      const enc = new TextEncoder(), parts = [];
      let total = 0;
      files.forEach((v, k) => {
        const name = enc.encode(k);
        parts.push(name, v);
        total += 8 + name.length + v.length;
      });
      const p = _malloc(4 + total), view = new DataView(HEAPU8.buffer);
      view.setUint32(p, total, true);
      let at = p + 4;
      for (const b of parts) {
        view.setUint32(at, b.length, true);
        HEAPU8.set(b, at + 4);
        at += 4 + b.length;
      }
      return p;
    },
    put(name, bytes) {
      files.set(name, bytes);
      if (!db) { if (!warned) warn("no database"); return; }
      try {
        const tx = db.transaction(STORE, "readwrite");
        tx.objectStore(STORE).put(bytes, name);
        tx.onerror = tx.onabort = () => warn(why(tx.error));
      } catch (e) { warn(why(e)); }
    },
    // Once consent is given: storage the browser does not clear under pressure, if it agrees.
    persist() {
      const s = navigator.storage;
      if (!s || !s.persist) return;
      s.persisted().then((yes) => yes || s.persist()).catch(() => {});
    },
    // For tests: a file's content as text, or null.
    text(name) { const b = files.get(name); return b ? new TextDecoder().decode(b) : null; },
  };
})();
