// The designer's window: its rooms' entry points, which the keys and the
// mouse are routed to (disenador.cpp), over the edit they share (editor.h).
#ifndef DISENADOR_VENTANA_H
#define DISENADOR_VENTANA_H

#include <SDL.h>

#include "editor.h"

namespace disenador {

// Keeping the user's work (seguro.cpp).
// Ctrl+S: FILE written, unless it changed on the disk since it was read or
// written; the refused save's second Ctrl+S writes over it.
void Guardar();
// Ctrl+Shift+S: a name typed in the status line, Enter saves there and it
// is FILE from then on, Escape lets it go.
void PedirNombre();
bool TeclaNombre(const SDL_keysym &k);  // false when no name is being typed
// Ctrl+L reads FILE again, Ctrl+R takes the recovery file offered at open:
// each one step, which Ctrl+Z undoes back to the source as it was.
void Recargar();
void Recuperar();
// Once the window is up: what a save cut short left, and a recovery file.
void Ofrecer();
// Each turn of the loop: the recovery file within a second or two of an
// edit, FILE on the disk looked at twice a second. Whether it said something.
bool Vigilar();
// SIGQUIT, SIGUSR1 and SIGUSR2 end the loop as SIGTERM does, and a lost X
// server still leaves the edits in the recovery file.
void ArmarSenales();
void EnBucle(bool dentro);
int SenalRecibida();  // the signal that ended the loop, or 0
// The designer ends: with `guardar`, unsaved edits go to the recovery file
// and a line names it; else the run's recovery file goes.
void Despedir(bool guardar);
// SIGQUIT, SIGUSR1 and SIGUSR2 then end the process as they would have.
void Rematar(int senal);

// The canvas (lienzo.cpp).
void PintarLienzo();
void PulsarLienzo(int x, int y);  // in canvas coordinates
void MoverLienzo(const SDL_MouseMotionEvent &m);
void SoltarLienzo();
long long Ajustar(long long v);  // to the grid, when it is on
// Ctrl+arrows: the right or bottom edge of each selected widget of a class
// with a size moved as an arrow moves a corner (Avance), kept at least the
// widget's text and inside the window; one step of the history.
void EstirarSeleccion(int sx, int sy, int lineas);
// Test mode: a press or a key for the live widgets.
void PulsarPrueba(int x, int y);
void SoltarPrueba();
void TeclaPrueba(const SDL_keysym &k);
void EmpezarPrueba();

// F5's real run (ejecutar.cpp): the source in hand built into the window
// and run over the designer. False, with why, when this machine cannot
// build it (no compiler, no toolkit to build against).
bool Ejecutar(std::string &porque);
bool Ejecutando();  // its build or its window is under way
// Each turn of the loop: the build's or the window's end looked at; whether
// it said something.
bool VigilarPrueba();
// The window, or its build, ended and its folder removed, when there is one.
void TerminarEjecucion();

// The palette and the property panel (paleta.cpp).
void CrearPaleta();
void PintarPaleta();
bool PulsarPaleta(int x, int y);  // whether the press was on it
void PintarPanel();
bool PulsarPanel(int x, int y);
// A key for the panel's open field; false when none is open.
bool TeclaPanel(const SDL_keysym &k);
// Opens the selected widget's text field; a new widget's (nuevo) is typed
// over by the first key, an existing one's is typed on.
void AbrirTexto(bool nuevo = false);
void CerrarPanel();
// Opens the selected widget's name, to rename it.
void AbrirNombre();

// The panel's list of the widgets (lista.cpp), shown in the place of the
// properties while F3 has it on.
bool ListaVisible();
void AlternarLista();
void PintarLista();
bool PulsarLista(int y);  // a press on its rows selects that widget

}  // namespace disenador

#endif
