// The gallery: a window with one control of every widget class, wired in the
// clock's manner. The window routines take no arguments and talk through
// globals: the loop stores the pointer position, the event routine reads it.
#ifndef GALERIA_H
#define GALERIA_H

#include "bucle.h"
#include "objetos.h"

// The window's controls, numbered as they are built.
extern Boton *Bboton1;       // EXIT
extern CBoton *Cboton2;      // a toggle button
extern Chequeo *Chequeo3;    // a check box
extern TextoE *TextoE4;      // shows the latest value of any control
extern TextoS *TextoS5;      // the window's title
extern SpinBox *SpinBox6;    // a number from 0 to 100
extern SpinBoxS *SpinBoxS7;  // week days that the window owns
extern SpinBoxD *SpinBoxD8;  // percentages copied into the widget

// Fills the background, draws the controls with their class names and flips.
void Repaint();

// The window's creation, event and redraw routines and one handler per control.
void Creacion();
void Eventos();
void Redibujado();
void FunBoton1();
void FunCboton2();
void FunChequeo3();
void FunTextoE4();
void FunTextoS5();
void FunSpinBox6();
void FunSpinBoxS7();
void FunSpinBoxD8();

// Keeps the pointer's position from its motion.
void Movimiento(const SDL_MouseMotionEvent &motion);
// While the pointer is over the field, a printable character is added to its
// text (up to 19) and Backspace takes the last one off; true when the key
// was the field's, even if the text could not change.
bool EscribirTextoE4(const SDL_keysym &keysym);

#endif
