// Pictures and videos decoded by the browser (src/backends/web/WebMedia.cpp): ImageBitmaps and
// muted, looping <video> elements kept here by id, drawn straight onto the game's canvas.
(function () {
  "use strict";
  const pictures = new Map();  // id -> { el, video, url, frames, failed, error }
  const decoded = [];
  let nextId = 1, hidden = false;
  const wake = () => { if (Module.ppPage && Module.ppPage.wake) Module.ppPage.wake(); };

  // Each new video frame is copied once into a canvas of the video's own size; the game's
  // redraws take it from there (a scaled draw straight from a <video> costs far more).
  function keepFrame(p) {
    const v = p.el;
    if (!v.videoWidth || !v.videoHeight) return;
    if (!p.still) p.still = document.createElement("canvas");
    if (p.still.width !== v.videoWidth || p.still.height !== v.videoHeight) {
      p.still.width = v.videoWidth;
      p.still.height = v.videoHeight;
    }
    p.still.getContext("2d").drawImage(v, 0, 0);
    ++p.frames;
    wake();
  }
  function watchFrames(p) {
    const v = p.el;
    if (v.requestVideoFrameCallback) {
      const onFrame = () => {
        if (!pictures.has(p.id)) return;
        keepFrame(p);
        v.requestVideoFrameCallback(onFrame);
      };
      v.requestVideoFrameCallback(onFrame);
    } else {
      v.addEventListener("timeupdate", () => { if (pictures.has(p.id)) keepFrame(p); });
    }
  }

  Module.ppMedia = {
    decode(token, bytes) {
      createImageBitmap(new Blob([bytes]))
        .then((bmp) => {
          const id = nextId++;
          pictures.set(id, { id, el: bmp, video: false });
          decoded.push([token, id, bmp.width, bmp.height]);
        })
        .catch(() => decoded.push([token, 0, 0, 0]))
        .then(wake);
    },
    nextDecode(info) {
      const d = decoded.shift();
      if (!d) return 0;
      d.forEach((v, i) => { HEAP32[(info >> 2) + i] = v; });
      return 1;
    },
    release(id) {
      const p = pictures.get(id);
      pictures.delete(id);
      if (!p) return;
      if (p.video) {
        p.el.pause();
        p.el.removeAttribute("src");
        p.el.load();
        URL.revokeObjectURL(p.url);
      } else if (p.el.close) {
        p.el.close();
      }
    },
    // Muted, looping and inline, as the desktop plays these: never a sound, never full screen.
    videoOpen(bytes, type) {
      const id = nextId++;
      const v = document.createElement("video");
      const p = { id, el: v, video: true, url: URL.createObjectURL(new Blob([bytes], { type })), frames: 0, failed: false, error: "" };
      v.muted = true; v.defaultMuted = true; v.setAttribute("muted", "");
      v.loop = true; v.playsInline = true; v.setAttribute("playsinline", ""); v.preload = "auto";
      v.addEventListener("error", () => {
        p.failed = true;
        p.error = "the browser cannot play it" + (v.error && v.error.message ? " (" + v.error.message + ")" : "");
        wake();
      });
      pictures.set(id, p);
      watchFrames(p);
      v.src = p.url;
      if (!hidden) v.play().catch(() => {});
      return id;
    },
    videoState(id, info, errorOut) {
      const p = pictures.get(id);
      const failed = !p || p.failed;
      HEAP32[info >> 2] = p ? p.frames : 0;
      HEAP32[(info >> 2) + 1] = failed ? 1 : 0;
      HEAP32[errorOut >> 2] = failed ? allocateUTF8(p ? p.error : "the video is gone") : 0;
    },
    pauseAll(paused) {
      hidden = paused;
      for (const p of pictures.values()) {
        if (!p.video) continue;
        if (paused) p.el.pause();
        else p.el.play().catch(() => {});
      }
    },
    // The picture onto the unit square under the transform (a, b, c, d, e, f) of the canvas.
    draw(id, a, b, c, d, e, f, alpha) {
      const p = pictures.get(id);
      const img = p && (p.video ? p.still : p.el);
      if (!img) return;
      const ctx = document.getElementById("game").getContext("2d");
      ctx.setTransform(a, b, c, d, e, f);
      ctx.globalAlpha = alpha;
      ctx.drawImage(img, 0, 0, 1, 1);
    },
    // What plays, for the tests: one entry per video.
    videos() {
      return [...pictures.values()].filter((p) => p.video)
        .map((p) => ({ frames: p.frames, paused: p.el.paused, muted: p.el.muted, loop: p.el.loop, failed: p.failed }));
    },
  };
})();
