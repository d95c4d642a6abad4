// The loop that every window of the toolkit runs, and the globals through
// which it talks to the window's routines. A tick sleeps 19 ms, runs the
// window's timer routine and dispatches every pending event; each window
// keeps its own routines (creation, events, redraw, handlers, Repaint) and
// hands them to the loop as a Ventana.
#ifndef OBJETOS_BUCLE_H
#define OBJETOS_BUCLE_H

#include <SDL.h>

extern int Fquit;        // non-zero ends the loop after the current drain; never cleared
extern int mouse_x;      // pointer position of the latest mouse-button event
extern int mouse_y;      // (pointer motion leaves both alone)
extern SDL_Event event;  // each pending event is fetched into it

// A window's routines as the loop calls them; a null one is left out.
struct Ventana {
  void (*Repaint)();  // a whole frame, after every mouse-button release
  void (*Eventos)();  // each left-button press, once mouse_x and mouse_y hold its position
  void (*Timer)();    // once a tick, before the tick's events
  // Each key press; keysym.unicode holds the typed character once the
  // window has asked SDL for it with SDL_EnableUNICODE(1).
  void (*Teclado)(const SDL_keysym &keysym);
  void (*Movimiento)(const SDL_MouseMotionEvent &motion);  // each pointer motion
};

// First thing in a program's main, before any library opens a file: the
// standard descriptors 0, 1 and 2 are open (on /dev/null where one was
// closed), a write to a reader that has gone fails instead of ending the
// process, and SIGTERM, SIGINT and SIGHUP end the loop as a quit request does.
void Amparar();
// Starts the graphics layer with a window of the given size, shows the start
// colour and loads the assets (a null path skips its step). 0 once all is
// up, else the exit code: 1 no window, 3 the first flip failed, 2 an asset.
int Abrir(int width, int height, SDL_Color inicio, const char *picture, const char *fontFile);
// Acts on one event: keys and pointer motion go to the window's routines, a
// press stores its position (and a left one calls Eventos), a release stores
// its position and repaints, a quit request sets Fquit. A key that was down
// when the window opened acts only once it has been released and pressed again.
void Despachar(const Ventana &ventana, const SDL_Event &e);
// One tick: a 19 ms sleep, the window's timer, every pending event; a
// signal that Amparar catches sets Fquit at the tick's end.
void Tic(const Ventana &ventana);
// Ticks until Fquit is set.
void Bucle(const Ventana &ventana);

#endif
