// HTTP for the game (src/backends/web/FetchHttp.cpp): each request runs in its own promise
// chain; its answer waits in `finished` until the game's next frame takes it, so nothing the
// network does ever runs inside a frame or holds one up.
(function () {
  "use strict";
  const finished = [];
  const running = new Map();  // id -> AbortController
  const httpOnly = /^https?:\/\//i;

  class Refused extends Error {}
  const kb = (n) => Math.floor(n / 1024) + " KB";

  // Reads the body, giving up as soon as it passes `cap` bytes.
  async function readCapped(response, cap) {
    const declared = Number(response.headers.get("Content-Length"));
    if (Number.isFinite(declared) && declared > cap) throw new Refused("answer larger than " + kb(cap));
    const parts = [];
    let size = 0;
    if (response.body && response.body.getReader) {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > cap) {
          reader.cancel().catch(() => {});
          throw new Refused("answer larger than " + kb(cap));
        }
        parts.push(value);
      }
    } else {
      const all = new Uint8Array(await response.arrayBuffer());
      if (all.length > cap) throw new Refused("answer larger than " + kb(cap));
      parts.push(all);
      size = all.length;
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  }

  // The picture's kind and size from its header, before any pixel is decoded: PNG or JPEG.
  function imageHeader(b) {
    if (b.length >= 24 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47) {
      const v = new DataView(b.buffer, b.byteOffset, b.length);
      return { w: v.getUint32(16), h: v.getUint32(20) };
    }
    if (b.length >= 4 && b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff) {
      let i = 2;
      while (i + 9 < b.length) {
        if (b[i] !== 0xff) return null;
        const m = b[i + 1];
        if (m === 0xff) { ++i; continue; }
        const len = (b[i + 2] << 8) | b[i + 3];
        // Start-of-frame markers carry the size; 0xc4, 0xc8 and 0xcc are other tables.
        if (m >= 0xc0 && m <= 0xcf && m !== 0xc4 && m !== 0xc8 && m !== 0xcc)
          return { h: (b[i + 5] << 8) | b[i + 6], w: (b[i + 7] << 8) | b[i + 8] };
        i += 2 + len;
      }
    }
    return null;
  }

  // Checked, decoded by the browser and re-encoded as PNG, so the cache holds only PNG files.
  async function asPng(bytes) {
    const head = imageHeader(bytes);
    if (!head) throw new Refused("not an image");
    if (head.w <= 0 || head.h <= 0 || head.w > 4096 || head.h > 4096)
      throw new Refused(`image of ${head.w}x${head.h} pixels is too large`);
    let bmp;
    try { bmp = await createImageBitmap(new Blob([bytes])); } catch (e) { throw new Refused("not a readable image"); }
    const cv = document.createElement("canvas");
    cv.width = bmp.width; cv.height = bmp.height;
    cv.getContext("2d").drawImage(bmp, 0, 0);
    bmp.close();
    const blob = await new Promise((ok) => cv.toBlob(ok, "image/png"));
    if (!blob) throw new Refused("the image could not be encoded as PNG");
    return { bytes: new Uint8Array(await blob.arrayBuffer()), w: cv.width, h: cv.height };
  }

  async function perform(id, url, method, body, contentType, key, kind, cap, headersMs, totalMs, abort) {
    const answer = { id, ok: false, status: 0, w: 0, h: 0, bytes: null, error: "" };
    let why = "";
    const total = setTimeout(() => { why = `timed out after ${Math.round(totalMs / 1000)} s`; abort.abort(); }, totalMs);
    const early = setTimeout(() => { why = `no answer within ${Math.round(headersMs / 1000)} s`; abort.abort(); }, headersMs);
    try {
      const headers = {};
      if (method === "POST") headers["Content-Type"] = contentType;
      if (key) headers["Idempotency-Key"] = key;
      // Cookies and other credentials go only to the page's own server, never to another site.
      // A small POST (an analytics batch) may outlive the page: a closed tab still delivers it.
      const keepalive = method === "POST" && body.length <= 60000;
      const response = await fetch(url, {
        method, headers, body: method === "POST" ? body : undefined, credentials: "same-origin", keepalive,
        redirect: "follow", cache: "no-cache", referrerPolicy: "no-referrer", signal: abort.signal,
      });
      clearTimeout(early);
      answer.status = response.status;
      if (response.url && !httpOnly.test(response.url)) throw new Refused("refused: redirected away from http and https");
      const bytes = await readCapped(response, cap);
      if (response.status < 200 || response.status > 299) {
        answer.error = "HTTP status " + response.status;
        answer.bytes = bytes;
      } else if (kind === 1) {
        const png = await asPng(bytes);
        Object.assign(answer, { ok: true, bytes: png.bytes, w: png.w, h: png.h });
      } else {
        Object.assign(answer, { ok: true, bytes });
      }
    } catch (e) {
      answer.ok = false;
      answer.bytes = null;
      answer.error = why || (e instanceof Refused ? e.message
        : "the address cannot be reached, or its server does not let this page read it (" + (e && e.message) + ")");
    } finally {
      clearTimeout(total);
      clearTimeout(early);
    }
    return answer;
  }

  Module.ppNet = {
    send(id, url, method, body, contentType, key, kind, cap, headersMs, totalMs) {
      const abort = new AbortController();
      running.set(id, abort);
      perform(id, url, method, body, contentType, key, kind, cap, headersMs, totalMs, abort).then((answer) => {
        if (!running.delete(id)) return;  // aborted by the game: nobody waits for it
        finished.push(answer);
        if (Module.ppPage && Module.ppPage.wake) Module.ppPage.wake();
      });
    },
    abort(id) {
      const a = running.get(id);
      running.delete(id);
      if (a) a.abort();
    },
    next(info, bodyOut, errorOut) {
      const a = finished.shift();
      if (!a) return 0;
      const n = a.bytes ? a.bytes.length : 0;
      let body = 0;
      if (a.bytes) {
        body = _malloc(Math.max(1, n));
        HEAPU8.set(a.bytes, body);
      }
      const fields = [a.id, a.ok ? 1 : 0, a.status, a.w, a.h, n];
      fields.forEach((v, i) => { HEAP32[(info >> 2) + i] = v; });
      HEAP32[bodyOut >> 2] = body;
      HEAP32[errorOut >> 2] = a.error ? allocateUTF8(a.error) : 0;
      return 1;
    },
    // Requests on their way, for the tests.
    inFlight() { return running.size; },
  };
})();
