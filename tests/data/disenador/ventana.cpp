// A window of the clock's widget toolkit, written by clock-disenador. Its
// creation routine has one statement per widget and the list spin boxes' entries.
// Build it with: c++ <this file> $(pkg-config --cflags --libs objetos)
#include "bucle.h"
#include "objetos.h"
#include "xgrafi.h"

// All eight pointers are null until Creacion runs, and neither Eventos nor Redibujado checks them,
// so Creacion has to come before either.
TextoS *TextoS1 = nullptr;
SpinBox *SpinBox2 = nullptr;
SpinBoxS *SpinBoxS3 = nullptr;
SpinBoxD *SpinBoxD4 = nullptr;
Chequeo *Chequeo5 = nullptr;
CBoton *Cboton6 = nullptr;
TextoE *TextoE7 = nullptr;
Boton *Bboton8 = nullptr;

void Creacion() {
  TextoS1 = new TextoS(20,12,(char*)"Una ventana");
  SpinBox2 = new SpinBox(20,60,50,24,0,100,1);
  SpinBoxS3 = new SpinBoxS(170,60,70,24);
  SpinBoxS3->Append((char*)"uno");
  SpinBoxS3->Append((char*)"dos");
  SpinBoxD4 = new SpinBoxD(320,60,70,24);
  SpinBoxD4->Append((char*)"rojo");
  SpinBoxD4->Append((char*)"verde");
  Chequeo5 = new Chequeo(20,124,(char*)"Marcar");
  Cboton6 = new CBoton(170,120,100,24,(char*)"Conmutar");
  TextoE7 = new TextoE(320,120,(char*)"---");
  Bboton8 = new Boton(360,196,100,24,(char*)"EXIT");
}

void FunTextoS1() {}
// Asks get again for the part under the mouse, since Eventos only learned that it was not 0: part
// 1 steps the value up, part 2 down.
void FunSpinBox2() {
  if (SpinBox2->get(mouse_x, mouse_y) == 1) SpinBox2->Increm();
  if (SpinBox2->get(mouse_x, mouse_y) == 2) SpinBox2->Decrem();
}
void FunSpinBoxS3() {
  if (SpinBoxS3->get(mouse_x, mouse_y) == 1) SpinBoxS3->Increm();
  if (SpinBoxS3->get(mouse_x, mouse_y) == 2) SpinBoxS3->Decrem();
}
void FunSpinBoxD4() {}
void FunChequeo5() { Chequeo5->set(!Chequeo5->value()); }
void FunCboton6() { Cboton6->SetValue(!Cboton6->GetValue()); }
void FunTextoE7() {}
void FunBoton8() { Fquit = 1; }

// Each widget is tested on its own, with no else, so a point that two widgets both claim runs both
// handlers, in creation order. For the spin boxes 0 means not hit; other values name a part.
void Eventos() {
  if (TextoS1->get(mouse_x, mouse_y)) FunTextoS1();
  if (SpinBox2->get(mouse_x, mouse_y) != 0) FunSpinBox2();
  if (SpinBoxS3->get(mouse_x, mouse_y) != 0) FunSpinBoxS3();
  if (SpinBoxD4->get(mouse_x, mouse_y) != 0) FunSpinBoxD4();
  if (Chequeo5->get(mouse_x, mouse_y)) FunChequeo5();
  if (Cboton6->get(mouse_x, mouse_y)) FunCboton6();
  if (TextoE7->get(mouse_x, mouse_y)) FunTextoE7();
  if (Bboton8->get(mouse_x, mouse_y)) FunBoton8();
}

void Redibujado() {
  TextoS1->Dibujar();
  SpinBox2->Dibujar();
  SpinBoxS3->Dibujar();
  SpinBoxD4->Dibujar();
  Chequeo5->Dibujar();
  Cboton6->Dibujar();
  TextoE7->Dibujar();
  Bboton8->Dibujar(false);
}

void Teclado(const SDL_keysym &keysym) {
  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;
}

// The fill covers the whole surface, so it must precede the widgets; the flip comes last so that
// only a finished frame is shown. The colour repeats the one main passes to Abrir.
void Repaint() {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 48));
  Redibujado();
  SDL_Flip(screen);
}

int main() {
  // A nonzero result ends the program with that value as its exit status, before any widget is
  // made.
  if (const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, "setam.ttf")) return fallo;
  Creacion();
  Repaint();
  Bucle({Repaint, Eventos, nullptr, Teclado, nullptr});
  clean_up();
  return 0;
}
