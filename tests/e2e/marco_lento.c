/* Preloaded into a program by an end-to-end test: XQueryTree, once it has
 * found a window's parent to be another window than the root (a window
 * manager's frame), waits 150 ms before it returns. Whatever the program
 * asks next about that parent then meets the frame gone if the manager dies
 * meanwhile: a moment that comes by chance a few times in a hundred deaths
 * comes in nearly every one. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stddef.h>
#include <time.h>

typedef Status (*QueryTree)(Display *display, Window window, Window *root, Window *parent,
                            Window **children, unsigned int *count);

Status XQueryTree(Display *display, Window window, Window *root, Window *parent, Window **children,
                  unsigned int *count) {
  QueryTree real;
  *(void **)&real = dlsym(RTLD_NEXT, "XQueryTree");
  if (real == NULL) return 0;
  const Status found = real(display, window, root, parent, children, count);
  if (found != 0 && *parent != *root) {
    const struct timespec wait = {0, 150 * 1000 * 1000};
    nanosleep(&wait, NULL);
  }
  return found;
}
