// The clock window's controls: one push button that ends the program.
#include "reloj.h"

Boton *Bboton1 = nullptr;

void Creacion() { Bboton1 = new Boton(100, 140, 100, 24, "EXIT"); }

// The action comes on the press; the button is never shown sunk.
void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
}

void Redibujado() { Bboton1->Dibujar(false); }

void FunBoton1() { Fquit = 1; }
