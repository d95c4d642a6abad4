// The loop that every window of the toolkit runs, and the globals through
// which it talks to the window's routines. A tick sleeps 19 ms, runs the
// window's timer routine and dispatches every pending event; each window
// keeps its own routines (creation, events, redraw, handlers, Repaint) and
// hands them to the loop as a Ventana, and a program that keeps more than
// the window (unsaved work, a drag) adds its own hooks as a Ronda.
#ifndef OBJETOS_BUCLE_H
#define OBJETOS_BUCLE_H

#include <SDL.h>

// Non-zero ends Bucle once the current tick's events are all handled; a
// window's routine sets it to end the window (an EXIT button, Escape), and a
// quit request (the close box) sets it too. Nothing clears it.
extern int Fquit;
// The pointer's position at the latest mouse-button press or release, as
// Eventos reads it; pointer motion leaves both alone.
extern int mouse_x;
extern int mouse_y;
// Each pending event is fetched into it before it is handled.
extern SDL_Event event;

// A window's routines as the loop calls them; a null one is left out. The
// window draws nothing by itself: Repaint draws a whole frame (typically a
// fill, then Redibujado, which draws each widget, then SDL_Flip(screen)).
struct Ventana {
  void (*Repaint)();  // a whole frame, after every mouse-button release
  void (*Eventos)();  // each left-button press, once mouse_x and mouse_y hold its position
  void (*Timer)();    // once a tick, before the tick's events
  // Each key press; keysym.unicode holds the typed character once the
  // window has asked SDL for it with SDL_EnableUNICODE(1).
  void (*Teclado)(const SDL_keysym &keysym);
  // Each pointer motion.
  void (*Movimiento)(const SDL_MouseMotionEvent &motion);
};

// First thing in a program's main, before any library opens a file: makes
// sure the standard descriptors 0, 1 and 2 are open (on /dev/null where one
// was closed), makes a write to a reader that has gone fail instead of
// ending the process, and has SIGTERM, SIGINT and SIGHUP end the loop as a
// quit request does; one of them that the program started with ignored (as
// nohup and a shell's background job leave them) stays ignored. It cannot
// fail.
void Amparar();
// Opens a window of width x height pixels (init), fills it with the start
// colour inicio and shows it, then loads the picture into background and
// the fonts from fontFile (load_files; a null path skips its step). Returns
// 0 once all is up, else the exit code for main: 1 no window (init failed,
// also when there is no display), 3 the first SDL_Flip failed, 2 an asset
// did not load.
int Abrir(int width, int height, SDL_Color inicio, const char *picture, const char *fontFile);
// Acts on one event e for the window: a key press calls Teclado, pointer
// motion Movimiento; a button press stores its position in mouse_x and
// mouse_y and, for the left button, calls Eventos; a release stores its
// position and calls Repaint; a quit request sets Fquit. Others are ignored.
// A key that was down when the window opened acts only once it has been
// released and pressed again.
void Despachar(const Ventana &ventana, const SDL_Event &e);
// One tick: sleeps 19 ms, calls the window's Timer, then fetches every
// pending event into event and hands each to Despachar; a signal that
// Amparar catches sets Fquit at the tick's end.
void Tic(const Ventana &ventana);
// 1 once SIGTERM, SIGINT or SIGHUP has come after Amparar, else 0: what a
// window with a loop of its own reads to end as Tic's windows do.
int Senalado();
// Runs ticks until Fquit is set, then returns; the window stays open until
// clean_up.
void Bucle(const Ventana &ventana);

// What a program adds to its window's routines when it keeps more than the
// window: a state that may refuse to end (unsaved changes), a gesture that
// ends with the button, an end of its own. Work it does once a tick goes in
// the window's Timer. A null hook is left out: with all three null, the
// loop is Bucle's.
struct Ronda {
  // Each quit request (the close box), in place of setting Fquit.
  void (*Cerrar)();
  // Each left-button release, once mouse_x and mouse_y hold its position,
  // before Repaint.
  void (*Soltar)();
  // Read before each event and before each tick: non-zero ends the loop at
  // once, the events behind left in the queue.
  int (*Parar)();
};

// Runs Bucle's ticks with the program's hooks of ronda until Fquit is set
// or ronda's Parar returns non-zero, then returns; the window stays open
// until clean_up. A signal that Amparar catches sets Fquit at a tick's end
// here too.
void Bucle(const Ventana &ventana, const Ronda &ronda);

#endif
