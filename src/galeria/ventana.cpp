// The gallery window's controls: one of every widget class, each named
// under it. Each handler changes its control and shows the new value in the
// text field; keys typed with the pointer over the field edit its text.
#include <cstdio>
#include <cstring>

#include "galeria.h"
#include "xgrafi.h"

Boton *Bboton1 = nullptr;
CBoton *Cboton2 = nullptr;
Chequeo *Chequeo3 = nullptr;
TextoE *TextoE4 = nullptr;
TextoS *TextoS5 = nullptr;
SpinBox *SpinBox6 = nullptr;
SpinBoxS *SpinBoxS7 = nullptr;
SpinBoxD *SpinBoxD8 = nullptr;

namespace {

// What the text field shows before any control has changed.
const char *const sinValor = "---";

// The class names under the controls: small, in a soft ink.
constexpr SDL_Color kTintaRotulo = {70, 80, 90, 0};

// The pointer's latest position; off the window until it first moves.
int punteroX = -1;
int punteroY = -1;

// The week days stay here; SpinBoxS7 only points at them.
const char *const dias[] = {"Lun", "Mar", "Mie", "Jue", "Vie"};

void LlenarDias() {
  for (const char *dia : dias) SpinBoxS7->Append(dia);
}

// The percentages are formatted in one buffer that SpinBoxD8 copies each time.
void LlenarPorcentajes() {
  char porcentaje[TEXT_SIZE];
  for (int p = 25; p <= 100; p += 25) {
    std::snprintf(porcentaje, sizeof porcentaje, "%d%%", p);
    SpinBoxD8->Append(porcentaje);
  }
}

void Mostrar(const char *texto) {
  TextoE4->Value(texto);
  Repaint();
}

void Mostrar(int n) {
  TextoE4->Value(n);
  Repaint();
}

// The upper arrow steps up, the lower one down; the three spin boxes share it.
template <class Spin>
void Girar(Spin *spin) {
  switch (spin->get(mouse_x, mouse_y)) {
    case 1:
      spin->Increm();
      break;
    case 2:
      spin->Decrem();
      break;
    default:
      break;
  }
}

// A class name 4 pixels below the control's bottom edge.
void Rotulo(int x, int bajo, const char *clase) {
  PrintTexto(x, bajo + 4, clase, font1, kTintaRotulo);
}

// What the field's text can take: the printable characters of Latin-1, the
// text renderer's encoding.
bool Imprimible(Uint16 c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff); }

}  // namespace

// Each control is built as its construction statement reads.
void Creacion() {
  Bboton1 = new Boton(360, 196, 100, 24, "EXIT");
  Cboton2 = new CBoton(170, 120, 100, 24, "Conmutar");
  Chequeo3 = new Chequeo(20, 124, "Marcar");
  TextoE4 = new TextoE(320, 120, sinValor);
  TextoS5 = new TextoS(20, 12, "Galeria");
  SpinBox6 = new SpinBox(20, 60, 50, 24, 0, 100, 1);
  SpinBoxS7 = new SpinBoxS(170, 60, 70, 24);
  SpinBoxD8 = new SpinBoxD(320, 60, 70, 24);
  LlenarDias();
  LlenarPorcentajes();
}

// The controls do not overlap, so a press runs one handler at most. The
// check box's text answers as its box does.
void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
  if (Cboton2->get(mouse_x, mouse_y)) FunCboton2();
  if (Chequeo3->get(mouse_x, mouse_y) || Chequeo3->getTexto(mouse_x, mouse_y)) FunChequeo3();
  if (TextoE4->get(mouse_x, mouse_y)) FunTextoE4();
  if (TextoS5->get(mouse_x, mouse_y)) FunTextoS5();
  if (SpinBox6->get(mouse_x, mouse_y) != 0) FunSpinBox6();
  if (SpinBoxS7->get(mouse_x, mouse_y) != 0) FunSpinBoxS7();
  if (SpinBoxD8->get(mouse_x, mouse_y) != 0) FunSpinBoxD8();
}

void Redibujado() {
  Bboton1->Dibujar(false);
  Cboton2->Dibujar();
  Chequeo3->Dibujar();
  TextoE4->Dibujar();
  TextoS5->Dibujar();
  SpinBox6->Dibujar();
  SpinBoxS7->Dibujar();
  SpinBoxD8->Dibujar();
  Rotulo(Bboton1->x, Bboton1->y2, "Boton");
  Rotulo(Cboton2->x, Cboton2->y2, "CBoton");
  Rotulo(Chequeo3->x, Chequeo3->y2, "Chequeo");
  Rotulo(TextoE4->x, TextoE4->y2, "TextoE");
  // The title is one line of the widget font high.
  Rotulo(TextoS5->x, TextoS5->y + TTF_FontHeight(font), "TextoS");
  Rotulo(SpinBox6->x, SpinBox6->y2, "SpinBox");
  Rotulo(SpinBoxS7->x, SpinBoxS7->y2, "SpinBoxS");
  Rotulo(SpinBoxD8->x, SpinBoxD8->y2, "SpinBoxD");
}

void Movimiento(const SDL_MouseMotionEvent &motion) {
  punteroX = motion.x;
  punteroY = motion.y;
}

bool EscribirTextoE4(const SDL_keysym &keysym) {
  // Once the pointer has left the window its latest motion is stale: the
  // window may keep the keys, but the pointer is over the field no more.
  if (!(SDL_GetAppState() & SDL_APPMOUSEFOCUS)) return false;
  if (!TextoE4->get(punteroX, punteroY)) return false;
  char texto[TEXT_SIZE];
  std::snprintf(texto, sizeof texto, "%s", TextoE4->ValorS());
  const std::size_t largo = std::strlen(texto);
  if (keysym.sym == SDLK_BACKSPACE) {
    if (largo == 0) return true;
    texto[largo - 1] = '\0';
  } else if (Imprimible(keysym.unicode)) {
    if (largo == TEXT_SIZE - 1) return true;
    texto[largo] = static_cast<char>(keysym.unicode);
    texto[largo + 1] = '\0';
  } else {
    return false;
  }
  Mostrar(texto);
  return true;
}

void FunBoton1() { Fquit = 1; }

void FunCboton2() {
  Cboton2->SetValue(!Cboton2->GetValue());
  Mostrar(Cboton2->GetValue() ? "encendido" : "apagado");
}

void FunChequeo3() {
  Chequeo3->set(!Chequeo3->value());
  Mostrar(Chequeo3->value() ? "marcado" : "libre");
}

// A click on the field clears it back to its start text.
void FunTextoE4() { Mostrar(sinValor); }

// A click on the title shows the title's own text.
void FunTextoS5() { Mostrar(TextoS5->ValorS()); }

void FunSpinBox6() {
  Girar(SpinBox6);
  Mostrar(SpinBox6->GetValue());
}

// Stepping keeps the index on a filled entry, so the entry can be read.
void FunSpinBoxS7() {
  Girar(SpinBoxS7);
  Mostrar(SpinBoxS7->items[SpinBoxS7->GetValue()]);
}

void FunSpinBoxD8() {
  Girar(SpinBoxD8);
  Mostrar(SpinBoxD8->items[SpinBoxD8->GetValue()]);
}
