/* Starts a program and reports, in milliseconds from exec, when the pixel at a given screen
 * point first shows a given colour (the page ground of the loaded document), then the summed
 * peak resident memory (VmHWM) of the program and all its descendants a moment later.
 * Usage: first_paint_probe X Y RRGGBB TOLERANCE -- program [args...] */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int parent_of(int pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  int ppid = -1;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "PPid: %d", &ppid) == 1) break;
  fclose(f);
  return ppid;
}

static long peak_kib(int pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", pid);
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  long kib = 0;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  fclose(f);
  return kib;
}

static int descends_from(int pid, int root) {
  for (int depth = 0; pid > 1 && depth < 16; ++depth) {
    if (pid == root) return 1;
    pid = parent_of(pid);
  }
  return 0;
}

/* Sums VmHWM over the tree and sends SIGTERM to every member. */
static long tree_peak_and_stop(int root) {
  long total = 0;
  int members[256], count = 0;
  DIR* proc = opendir("/proc");
  struct dirent* entry;
  while ((entry = readdir(proc)) && count < 256) {
    int pid = atoi(entry->d_name);
    if (pid > 0 && descends_from(pid, root)) {
      total += peak_kib(pid);
      members[count++] = pid;
    }
  }
  closedir(proc);
  for (int i = 0; i < count; ++i) kill(members[i], SIGTERM);
  return total;
}

int main(int argc, char** argv) {
  if (argc < 7 || strcmp(argv[5], "--") != 0) {
    fprintf(stderr, "usage: %s X Y RRGGBB TOLERANCE -- program [args...]\n", argv[0]);
    return 2;
  }
  int x = atoi(argv[1]), y = atoi(argv[2]), tolerance = atoi(argv[4]);
  unsigned long want = strtoul(argv[3], NULL, 16);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no X display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);

  double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[6], argv + 6);
    _exit(127);
  }
  double painted = -1;
  while (now_ms() - start < 30000) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    int dr = abs((int)((pixel >> 16) & 0xff) - (int)((want >> 16) & 0xff));
    int dg = abs((int)((pixel >> 8) & 0xff) - (int)((want >> 8) & 0xff));
    int db = abs((int)(pixel & 0xff) - (int)(want & 0xff));
    if (dr <= tolerance && dg <= tolerance && db <= tolerance) {
      painted = now_ms() - start;
      break;
    }
    usleep(2000);
  }
  usleep(1500000); /* let the web process settle before reading the peaks */
  long peak = tree_peak_and_stop(child);
  waitpid(child, NULL, 0);
  XCloseDisplay(display);
  if (painted < 0) {
    fprintf(stderr, "the colour never appeared\n");
    return 1;
  }
  printf("%.1f %ld\n", painted, peak);
  return 0;
}
