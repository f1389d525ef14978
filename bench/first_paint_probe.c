/* Starts a program and reports, in milliseconds from exec, when every given screen point first
 * shows its colour at the same moment (for example a pixel inside the login card and one of the
 * page ground beside it), then, a moment later, the summed peak resident memory (VmHWM) and the
 * summed proportional set size (Pss) and unique set size (its private pages) of the program and
 * all its descendants, in KiB.
 * Usage: first_paint_probe TOLERANCE X Y RRGGBB [X Y RRGGBB ...] -- program [args...]
 * Prints: milliseconds peak_kib pss_kib uss_kib */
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

enum { MAX_POINTS = 8, MAX_MEMBERS = 512 };

struct point {
  int x, y;
  unsigned long colour;
};

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The first number after `key` in the file, or `fallback`. */
static long field_of(const char* path, const char* key, long fallback) {
  char line[256];
  FILE* f = fopen(path, "r");
  if (!f) return fallback;
  long value = fallback;
  size_t length = strlen(key);
  while (fgets(line, sizeof line, f))
    if (strncmp(line, key, length) == 0) {
      value = atol(line + length);
      break;
    }
  fclose(f);
  return value;
}

static long proc_field(int pid, const char* file, const char* key) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/%s", pid, file);
  return field_of(path, key, 0);
}

static int descends_from(int pid, int root) {
  for (int depth = 0; pid > 1 && depth < 16; ++depth) {
    if (pid == root) return 1;
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", pid);
    pid = (int)field_of(path, "PPid:", -1);
  }
  return 0;
}

/* Sums VmHWM, Pss and the private pages over the tree, then sends SIGTERM to every member. */
static void tree_memory_and_stop(int root, long* peak, long* pss, long* uss) {
  int members[MAX_MEMBERS], count = 0;
  DIR* proc = opendir("/proc");
  struct dirent* entry;
  *peak = *pss = *uss = 0;
  while ((entry = readdir(proc)) && count < MAX_MEMBERS) {
    int pid = atoi(entry->d_name);
    if (pid > 0 && descends_from(pid, root)) {
      *peak += proc_field(pid, "status", "VmHWM:");
      *pss += proc_field(pid, "smaps_rollup", "Pss:");
      *uss += proc_field(pid, "smaps_rollup", "Private_Clean:") +
              proc_field(pid, "smaps_rollup", "Private_Dirty:");
      members[count++] = pid;
    }
  }
  closedir(proc);
  for (int i = 0; i < count; ++i) kill(members[i], SIGTERM);
}

static int shows(Display* display, Window root, const struct point* p, int tolerance) {
  XImage* image = XGetImage(display, root, p->x, p->y, 1, 1, AllPlanes, ZPixmap);
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  for (int shift = 0; shift <= 16; shift += 8) {
    int have = (int)((pixel >> shift) & 0xff), want = (int)((p->colour >> shift) & 0xff);
    if (abs(have - want) > tolerance) return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  int separator = 0;
  for (int i = 1; i < argc; ++i)
    if (strcmp(argv[i], "--") == 0) {
      separator = i;
      break;
    }
  int count = (separator - 2) / 3;
  if (separator < 5 || (separator - 2) % 3 != 0 || count > MAX_POINTS || separator + 1 >= argc) {
    fprintf(stderr, "usage: %s TOLERANCE X Y RRGGBB [X Y RRGGBB ...] -- program [args...]\n",
            argv[0]);
    return 2;
  }
  int tolerance = atoi(argv[1]);
  struct point points[MAX_POINTS];
  for (int i = 0; i < count; ++i) {
    points[i].x = atoi(argv[2 + 3 * i]);
    points[i].y = atoi(argv[3 + 3 * i]);
    points[i].colour = strtoul(argv[4 + 3 * i], NULL, 16);
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no X display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);

  double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[separator + 1], argv + separator + 1);
    _exit(127);
  }
  double painted = -1;
  while (now_ms() - start < 30000) {
    int all = 1;
    for (int i = 0; i < count && all; ++i) all = shows(display, root, &points[i], tolerance);
    if (all) {
      painted = now_ms() - start;
      break;
    }
    usleep(2000);
  }
  usleep(1500000); /* let the processes settle before reading the memory */
  long peak, pss, uss;
  tree_memory_and_stop(child, &peak, &pss, &uss);
  waitpid(child, NULL, 0);
  XCloseDisplay(display);
  if (painted < 0) {
    fprintf(stderr, "the colours never appeared together\n");
    return 1;
  }
  printf("%.1f %ld %ld %ld\n", painted, peak, pss, uss);
  return 0;
}
