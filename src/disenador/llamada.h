// A widget's statement as the user wrote it: `NAME = new CLASS(ARGS);`, cut
// into its head, every argument with the spacing around it, and its tail
// (the closing parenthesis, the semicolon, a trailing comment, the line
// end). Joining the parts gives the statement back byte for byte, so an edit
// that replaces one argument's value leaves every other byte as it was.
// No SDL here: the reader and its tests run without a display.
#ifndef LLAMADA_H
#define LLAMADA_H

#include <optional>
#include <string>
#include <vector>

#include "clases.h"

namespace disenador {

// The characters of a widget's text, as objetos.h's TEXT_SIZE holds them.
constexpr size_t TEXT_SIZE_MAX = 19;

const char *NombreClase(Clase clase);
// The class of that name, or none.
std::optional<Clase> ClaseDe(const std::string &nombre);
// The prefix of the names the designer gives a class (Bboton for Boton).
const char *PrefijoClase(Clase clase);
// The handler of a widget: Fun and its name (Bboton1 has FunBoton1).
std::string ManejadorDe(const std::string &nombre, Clase clase);

struct Argumento {
  std::string antes, valor, despues;  // spacing, the value as written, spacing
};

struct Llamada {
  std::string cabeza;           // "  Bboton1 = new Boton("
  std::vector<Argumento> args;  // split at the commas outside texts and parentheses
  std::string cola;             // ");  // salir\r\n"
  std::string nombre;           // Bboton1
  std::string clase;            // Boton
};

// The statement's parts, or nothing when it is not one `NAME = new CLASS(...);`
// with at most a comment after it.
std::optional<Llamada> Partir(const std::string &sentencia);
std::string Juntar(const Llamada &l);

// Any call `FUNCION(ARGS)` in a line, cut the same way: the head up to its
// opening parenthesis, the arguments split at the commas outside texts,
// parentheses and braces, and the tail from the closing parenthesis on.
std::optional<Llamada> PartirEn(const std::string &linea, const std::string &funcion);
// The numbers of a brace list `{N, N, N}`, or nothing.
std::optional<std::vector<int>> Lista(const std::string &valor);
bool EsNumero(const std::string &valor, int &n);

// What a class's call holds, read from its arguments: the numbers in order
// and the text, where the class has one. `error` says why a call is not one
// of the class's constructors.
struct Valores {
  Clase clase = Clase::Boton;
  std::vector<int> numeros;
  bool conTexto = false;
  int argTexto = -1;  // which argument holds the text
  std::string texto;  // the bytes the built window holds, which the toolkit draws as Latin-1
  bool utf8 = false;  // the text's literal holds UTF-8 characters
};
bool LeerValores(const Llamada &l, Valores &v, std::string &error);
// An argument's place among the numbers: the text, where there is one, is
// none of them.
size_t NumeroDe(const Valores &v, int arg);

// A C string literal's body (between the quotes) as Latin-1 text: escapes
// read, UTF-8 taken to Latin-1 where every character has one.
// A widget's text holds 19 characters; a title may hold more.
bool LeerTexto(const std::string &cuerpo, std::string &texto, std::string &error,
               size_t maximo = TEXT_SIZE_MAX);
// A widget's text, as the built window holds it: escapes read, every other
// byte as it stands in the file, so that the canvas draws what the window
// will. `utf8` says whether the body holds UTF-8 characters, which the
// toolkit draws byte by byte as Latin-1; a byte that begins none is taken
// to be Latin-1 already. At most 19 characters, a UTF-8 one counting one.
bool LeerBytes(const std::string &cuerpo, std::string &bytes, bool &utf8, std::string &error);
// A literal's body with each UTF-8 character written as its Latin-1 octal
// escape and every other byte as it was; false, with the character, when
// one has no Latin-1.
bool CuerpoLatin1(const std::string &cuerpo, std::string &latin1, std::string &sinLatin1);
// The same on a text argument, its cast and spacing kept; false also when
// the argument is no text.
bool TextoLatin1(const std::string &valor, std::string &nuevo, std::string &sinLatin1);
// A text of the designer's own (its labels and status line, UTF-8 as its
// sources are) as the toolkit draws it, in Latin-1: a character Latin-1
// lacks becomes '?'. A byte that begins no UTF-8 character is taken to be
// Latin-1 already, as typed text is.
std::string ParaDibujar(const std::string &utf8);
// The body of a literal for a Latin-1 text: `"` and `\` escaped, and every
// byte outside printable ASCII an octal escape, so the source stays ASCII.
std::string EscribirTexto(const std::string &texto);
// The body of a literal for a window's title, from its Latin-1 text: SDL
// hands a title to the window manager as UTF-8, so a character outside
// ASCII is written as its UTF-8 bytes, which read back as the same text;
// `"` and `\` escaped, a control character an octal escape.
std::string EscribirTitulo(const std::string &titulo);
// A text argument with its body replaced, the cast and spacing kept.
std::string ConTexto(const std::string &valor, const std::string &texto);

}  // namespace disenador

#endif
