/* Prints a line for every top-level window that shows or goes, as X reports it: "shown <id> <ms>
 * <title>" and "gone <id> <ms>", ms on the wall clock. The bench waits on these lines instead of
 * asking the display over and over, which would take processor time from the program it measures.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long wall_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* The window's UTF-8 title, else its legacy one; NULL when it has none. Free with XFree. */
static char* title_of(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, left;
  unsigned char* value = NULL;
  if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &count,
                         &left, &value) == Success &&
      value && type == utf8)
    return (char*)value;
  if (value) XFree(value);
  char* name = NULL;
  return XFetchName(display, window, &name) ? name : NULL;
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "window_events: no display\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  puts("ready");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root) {
      char* title = title_of(display, event.xmap.window);
      printf("shown %lu %lld %s\n", event.xmap.window, wall_ms(), title ? title : "");
      if (title) XFree(title);
    } else if (event.type == UnmapNotify && event.xunmap.event == root) {
      printf("gone %lu %lld\n", event.xunmap.window, wall_ms());
    } else if (event.type == DestroyNotify && event.xdestroywindow.event == root) {
      printf("gone %lu %lld\n", event.xdestroywindow.window, wall_ms());
    }
    fflush(stdout);
  }
}
