#include "ejecucion.h"

#include <cctype>

#include "texto.h"

namespace disenador {

std::vector<std::string> Palabras(const std::string &linea) {
  std::vector<std::string> palabras;
  for (size_t i = 0; i < linea.size();) {
    while (i < linea.size() && Blanco(linea[i])) ++i;
    size_t fin = i;
    while (fin < linea.size() && !Blanco(linea[fin])) ++fin;
    if (fin > i) palabras.push_back(linea.substr(i, fin - i));
    i = fin;
  }
  return palabras;
}

std::vector<std::string> OrdenCompilar(const Herramientas &h, const std::string &fuente,
                                       const std::string &programa) {
  std::vector<std::string> orden = {h.compilador};
  orden.insert(orden.end(), h.banderas.begin(), h.banderas.end());
  orden.insert(orden.end(), {"-O0", "-g0", "-fdiagnostics-color=never", fuente, "-o", programa});
  orden.insert(orden.end(), h.bibliotecas.begin(), h.bibliotecas.end());
  return orden;
}

namespace {

// The message of a diagnostic, past `FILE:LINE[:COLUMN]: `, when it is an
// error; the line it names in `linea`.
bool ErrorEnLinea(const std::string &l, const std::string &fuente, ErrorCompilador &e) {
  if (l.compare(0, fuente.size() + 1, fuente + ":") != 0) return false;
  size_t i = fuente.size() + 1;
  const size_t cifras = i;
  long linea = 0;
  while (i < l.size() && std::isdigit(static_cast<unsigned char>(l[i])) && linea < 1000000000)
    linea = linea * 10 + (l[i++] - '0');
  if (i == cifras || i >= l.size() || l[i] != ':') return false;
  ++i;
  while (i < l.size() && std::isdigit(static_cast<unsigned char>(l[i]))) ++i;
  if (l.compare(i, 2, ": ") == 0) {
    i += 2;
  } else if (l.compare(i, 1, " ") == 0) {
    ++i;  // `FILE:LINE: message`, without a column
  } else {
    return false;
  }
  const std::string resto = l.substr(i);
  if (resto.compare(0, 7, "error: ") != 0 && resto.compare(0, 13, "fatal error: ") != 0)
    return false;
  e.linea = static_cast<int>(linea);
  e.texto = resto;
  return true;
}

}  // namespace

bool PrimerError(const std::string &salida, const std::string &fuente, ErrorCompilador &e) {
  for (const std::string &linea : LineasDe(salida)) {
    const std::string l = Recortar(linea);
    if (ErrorEnLinea(l, fuente, e)) return true;
    // The linker's: no line of the source, the whole line is the message.
    if (l.find("undefined reference") != std::string::npos ||
        l.find(" error: ") != std::string::npos || l.compare(0, 7, "error: ") == 0) {
      e.linea = 0;
      e.texto = l;
      return true;
    }
  }
  return false;
}

namespace {

bool DeWidget(Papel p) {
  switch (p) {
    case Papel::Puntero:
    case Papel::Sentencia:
    case Papel::Manejador:
    case Papel::Prueba:
    case Papel::Dibujo:
    case Papel::Entrada:
    case Papel::Tecla:
    case Papel::Bloqueada:
      return true;
    default:
      return false;
  }
}

// How many lines a piece's text starts: each line end one, and a last
// line without one.
int Renglones(const std::string &texto) { return static_cast<int>(LineasDe(texto).size()); }

}  // namespace

int WidgetDeLinea(const Fuente &f, const std::vector<Widget> &widgets, int linea) {
  int primera = 1;  // the line the piece starts on
  for (const Trozo &t : f.trozos) {
    if (t.texto.empty()) continue;
    const int n = Renglones(t.texto);
    if (DeWidget(t.papel) && linea >= primera && linea < primera + n)
      for (size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i].id == t.id || widgets[i].Nombre() == t.pieza) return static_cast<int>(i);
    // A piece that does not end its last line leaves the next piece on it.
    const char ultimo = t.texto.back();
    primera += ultimo == '\n' || ultimo == '\r' ? n : n - 1;
  }
  return -1;
}

}  // namespace disenador
