// The clock application: its loop state, its clock face and its window's
// routines. The window routines take no arguments and talk through globals.
#ifndef RELOJ_H
#define RELOJ_H

#include <SDL.h>

#include <ctime>

#include "bucle.h"
#include "objetos.h"

extern int pantaX;  // window size asked of the graphics layer at start
extern int pantaY;
extern int tiempo1;  // the timer's three countdown counters
extern int tiempo2;
extern int tiempo3;  // each expiry redraws the clock

extern int relojX;  // centre of the hands
extern int relojY;
extern int gradosS;  // hand angles in degrees, set by every repaint
extern int gradosM;
extern int gradosH;
extern time_t ahora;        // the time read by the latest repaint
extern struct tm *fecha;    // ahora as local time, the library's own record
extern char cadenaTmp[20];  // one readout at a time

extern Boton *Bboton1;  // the EXIT button

// Exit code when F2 cannot have the window back.
constexpr int EXIT_NO_WINDOW = 4;
extern int exitCode;  // what main returns once the loop has ended

// The clock window's routines as the loop calls them.
extern const Ventana Reloj;
// The timer routine: counts the three counters, redraws on tiempo3's expiry.
void MiTimer();
// R repaints, Escape ends, F1 toggles full screen, F2 sets the window again.
void Teclado(const SDL_keysym &keysym);

// Composes one whole frame on screen and flips it.
void Repaint();
// The time readout, HH:MM:SS and a newline, in red at (50, 1).
void LecturaHora(const struct tm &t);
// The date readout, DD/MM/YYYY and a newline, in blue at (30, 45).
void LecturaFecha(const struct tm &t);
// The hands readout: sets the three hand angles from the time and draws the hands.
void LecturaAgujas(const struct tm &t);
// Draws one hand from the centre at an angle in degrees.
void Agujas(int x, int y, int grados, int largo);
// Draws the twelve dial marks between radius 70 and the given one.
void Esfera(int x, int y, int radio);

// The window's creation, event and redraw routines, and the EXIT handler.
void Creacion();
void Eventos();
void Redibujado();
void FunBoton1();

#endif
