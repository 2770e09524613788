/* xwatch: the X11 side of bench/peers/measure.py.
 *
 *   xwatch launch [-f] [-q QUIET_MS] [-t TIMEOUT_S] CMD ARGS...
 *     starts CMD in its own process group and prints, in ms from just before the fork
 *     (-f: return at the first frame, -1 for what was not waited for):
 *       map=     the first top-level window mapped
 *       frame=   the first damage after which that window shows at least 3 colours
 *       settled= the last damage before the screen stayed unchanged for QUIET_MS
 *     then pid=, win= and the window's place on the root (x= y= w= h=). CMD keeps running.
 *   xwatch click X Y
 *     a left click at root coordinates through XTest.
 *   xwatch clicklog X Y SECONDS
 *     the same click, then every damage for SECONDS: one line "T W H" per damage rectangle,
 *     T in ms from the release (the frames it answers with, and their pace).
 *   xwatch resize WIN W H
 *     asks the window (as a window manager would) to take that size.
 *
 * Build: cc -O2 -o xwatch xwatch.c -lX11 -lXtst -lXdamage -lXfixes */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int IgnoreErrors(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

/* Colours on a coarse grid of the window, up to 3: a blank or single-colour window is no frame yet. */
static int Colours(Display *d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2) return 0;
  XImage *im = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
  if (!im) return 0;
  unsigned long seen[3];
  int n = 0;
  for (int gy = 0; gy < 40 && n < 3; gy++)
    for (int gx = 0; gx < 40 && n < 3; gx++) {
      unsigned long p = XGetPixel(im, (gx * 2 + 1) * a.width / 80, (gy * 2 + 1) * a.height / 80) & 0xffffff;
      int k = 0;
      while (k < n && seen[k] != p) k++;
      if (k == n) seen[n++] = p;
    }
  XDestroyImage(im);
  return n;
}

static int Launch(int argc, char **argv) {
  double quiet = 800, timeout = 30;
  int i = 0, firstOnly = 0;
  for (; i < argc && argv[i][0] == '-'; i++) {
    if (!strcmp(argv[i], "-f")) firstOnly = 1;
    else if (!strcmp(argv[i], "-q") && i + 1 < argc) quiet = atof(argv[++i]);
    else if (!strcmp(argv[i], "-t") && i + 1 < argc) timeout = atof(argv[++i]);
    else break;
  }
  if (i >= argc) return 2;
  Display *d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xwatch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  int dmgEvent, dmgError;
  if (!XDamageQueryExtension(d, &dmgEvent, &dmgError)) {
    fprintf(stderr, "xwatch: the X server has no DAMAGE extension\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  Damage dmg = XDamageCreate(d, root, XDamageReportRawRectangles);
  XSync(d, False);
  while (XPending(d)) {
    XEvent ev;
    XNextEvent(d, &ev);
  }
  double t0 = Ms();
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    close(ConnectionNumber(d));
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execvp(argv[i], argv + i);
    _exit(127);
  }
  setpgid(pid, pid);
  double tMap = -1, tFrame = -1, tLast = -1;
  Window win = 0;
  int fd = ConnectionNumber(d);
  for (;;) {
    int damaged = 0;
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      double t = Ms() - t0;
      if (ev.type == MapNotify && !ev.xmap.override_redirect && tMap < 0) {
        tMap = t;
        win = ev.xmap.window;
      } else if (ev.type == dmgEvent + XDamageNotify && tMap >= 0) {
        tLast = t;
        damaged = 1;
      }
    }
    if (damaged && tFrame < 0 && win && Colours(d, win) >= 3) tFrame = Ms() - t0;
    if (firstOnly && tFrame >= 0) break;
    double t = Ms() - t0;
    if (tMap < 0 && t > timeout * 1e3) break;
    if (tMap >= 0 && (t - (tLast >= 0 ? tLast : tMap) > quiet || t - tMap > timeout * 1e3)) break;
    int st;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      printf("exited pid=%d status=%d\n", (int)pid, st);
      return 1;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    struct timeval tv = {0, 1000};
    select(fd + 1, &fds, NULL, NULL, &tv);
  }
  int x = 0, y = 0;
  unsigned w = 0, h = 0;
  if (win) {
    XWindowAttributes a;
    Window child;
    if (XGetWindowAttributes(d, win, &a)) w = (unsigned)a.width, h = (unsigned)a.height;
    XTranslateCoordinates(d, win, root, 0, 0, &x, &y, &child);
  }
  printf("map=%.1f frame=%.1f settled=%.1f pid=%d win=0x%lx x=%d y=%d w=%u h=%u\n", tMap, tFrame, tLast, (int)pid, win,
         x, y, w, h);
  fflush(stdout);
  XDamageDestroy(d, dmg);
  XCloseDisplay(d);
  return tMap >= 0 ? 0 : 1;
}

static int Click(int x, int y) {
  Display *d = XOpenDisplay(NULL);
  if (!d) return 2;
  int ev, er, maj, min;
  if (!XTestQueryExtension(d, &ev, &er, &maj, &min)) {
    fprintf(stderr, "xwatch: the X server has no XTEST extension\n");
    return 2;
  }
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XSync(d, False);
  usleep(30000);
  XTestFakeButtonEvent(d, 1, True, 0);
  XSync(d, False);
  usleep(60000);
  XTestFakeButtonEvent(d, 1, False, 0);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

static int ClickLog(int x, int y, double seconds) {
  Display *d = XOpenDisplay(NULL);
  if (!d) return 2;
  int ev, er, maj, min, dmgEvent, dmgError;
  if (!XTestQueryExtension(d, &ev, &er, &maj, &min) || !XDamageQueryExtension(d, &dmgEvent, &dmgError)) {
    fprintf(stderr, "xwatch: the X server lacks XTEST or DAMAGE\n");
    return 2;
  }
  Damage dmg = XDamageCreate(d, DefaultRootWindow(d), XDamageReportRawRectangles);
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XSync(d, False);
  usleep(30000);
  XTestFakeButtonEvent(d, 1, True, 0);
  XSync(d, False);
  usleep(60000);
  while (XPending(d)) {  /* what the press drew is not the answer to the click */
    XEvent e;
    XNextEvent(d, &e);
  }
  XTestFakeButtonEvent(d, 1, False, 0);
  XSync(d, False);
  double t0 = Ms();
  int fd = ConnectionNumber(d);
  while (Ms() - t0 < seconds * 1e3) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == dmgEvent + XDamageNotify) {
        XDamageNotifyEvent *n = (XDamageNotifyEvent *)&e;
        printf("%.2f %d %d\n", Ms() - t0, n->area.width, n->area.height);
      }
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    struct timeval tv = {0, 500};
    select(fd + 1, &fds, NULL, NULL, &tv);
  }
  fflush(stdout);
  XDamageDestroy(d, dmg);
  XCloseDisplay(d);
  return 0;
}

static int Resize(Window w, unsigned width, unsigned height) {
  Display *d = XOpenDisplay(NULL);
  if (!d) return 2;
  XResizeWindow(d, w, width, height);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 5 && !strcmp(argv[1], "resize"))
    return Resize((Window)strtoul(argv[2], NULL, 0), (unsigned)atoi(argv[3]), (unsigned)atoi(argv[4]));
  if (argc >= 3 && !strcmp(argv[1], "launch")) return Launch(argc - 2, argv + 2);
  if (argc == 4 && !strcmp(argv[1], "click")) return Click(atoi(argv[2]), atoi(argv[3]));
  if (argc == 5 && !strcmp(argv[1], "clicklog")) return ClickLog(atoi(argv[2]), atoi(argv[3]), atof(argv[4]));
  fprintf(stderr, "usage: xwatch launch [-f] [-q ms] [-t s] CMD... | xwatch click X Y | xwatch clicklog X Y S | xwatch resize WIN W H\n");
  return 2;
}
