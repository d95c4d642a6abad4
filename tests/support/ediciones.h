// Random edits of a window source, as the designer makes them, and what
// must hold after each: the body that the fuzz target fuzz_disenador and
// test_disenador's property test share. An input is read as a list of
// choices: the window to start from, the mutations of its bytes, tokens and
// lines, then the edits of the model: place, move, resize, delete, undo,
// redo, paste a copy, a text, a panel's number, a list's entries, the
// window's size, colour and title. Once the reader takes the mutated window,
// after every edit the joined source opens again; the edit shows what it
// did; the pieces of the user's text and of the widgets not edited keep
// their bytes; and, while the window is the C++ it was, the source opened
// again shows the same widgets and window and the same lines of each. At
// the end undoing everything gives the window's bytes back, redoing
// everything the edited ones. No SDL display is needed.
//
// The inputs of fuzz/corpus/fuzz_disenador and fuzz/regressions/fuzz_disenador
// are read this way: a change in how choices are read gives them other
// runs, and each regression must then be made again for its fault.
#ifndef EDICIONES_H
#define EDICIONES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Ensayo {
  std::string original;  // the window after the mutations
  bool cpp = true;       // whether they left it the C++ it was
  bool abierta = false;  // whether the reader took it
  std::string editada;   // its bytes after the edits
  int ediciones = 0;     // the edits made on it
  std::string fallo;     // what did not hold, or ""
};

// The windows an input starts from: the designer's own ventana.cpp (read
// from `ventana`, a path, on the first call), its new window, one written
// by hand with CRLF line ends and one with its three routines only.
const std::vector<std::string> &Ventanas(const char *ventana);

Ensayo Ensayar(const std::vector<std::string> &ventanas, const uint8_t *datos, size_t largo);

#endif
