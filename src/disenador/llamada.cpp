// A widget's statement cut into parts, the values read from them, and the
// texts of C string literals.
#include "llamada.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "objetos.h"
#include "texto.h"

namespace disenador {

namespace {

struct Lector {
  const std::string &s;
  size_t i = 0;

  void Blancos() {
    while (i < s.size() && Blanco(s[i])) ++i;
  }
  bool Tomar(const char *palabra) {
    Blancos();
    const size_t n = std::strlen(palabra);
    if (s.compare(i, n, palabra) != 0) return false;
    i += n;
    return true;
  }
  bool Identificador(std::string &out) {
    Blancos();
    const size_t desde = i;
    while (i < s.size() && Letra(s[i])) ++i;
    out = s.substr(desde, i - desde);
    return !out.empty() && !std::isdigit(static_cast<unsigned char>(out[0]));
  }
};

// Past a string or character literal that starts at i; npos when it does not end.
size_t FinLiteral(const std::string &s, size_t i) {
  const char comilla = s[i];
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\')
      ++i;
    else if (s[i] == comilla)
      return i + 1;
    else if (s[i] == '\n')
      return std::string::npos;
  }
  return std::string::npos;
}

// What may follow the closing parenthesis: `;`, spacing, one comment.
bool ColaValida(const std::string &cola) {
  size_t i = 1;
  while (i < cola.size() && Blanco(cola[i])) ++i;
  if (i == cola.size() || cola[i] != ';') return false;
  ++i;
  while (i < cola.size() && (cola[i] == ' ' || cola[i] == '\t')) ++i;
  if (cola.compare(i, 2, "//") == 0) {
    i = cola.find('\n', i);
    if (i == std::string::npos) return true;
  } else if (cola.compare(i, 2, "/*") == 0) {
    i = cola.find("*/", i + 2);
    if (i == std::string::npos) return false;
    i += 2;
  }
  while (i < cola.size() && Blanco(cola[i])) ++i;
  return i == cola.size();
}

Argumento Argumentar(const std::string &crudo) {
  size_t a = 0, b = crudo.size();
  while (a < b && Blanco(crudo[a])) ++a;
  while (b > a && Blanco(crudo[b - 1])) --b;
  return {crudo.substr(0, a), crudo.substr(a, b - a), crudo.substr(b)};
}

bool Numero(const std::string &s, int &out) {
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-')) return false;
  char *fin = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &fin, 10);
  if (*fin != '\0' || fin == s.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
    return false;
  out = static_cast<int>(v);
  return true;
}

// Where a text argument's body lies: after the optional cast and the opening
// quote, up to the closing one, which ends the argument.
bool Cuerpo(const std::string &valor, size_t &desde, size_t &hasta) {
  Lector l{valor};
  if (l.Tomar("(")) {
    if (!l.Tomar("char") || !l.Tomar("*") || !l.Tomar(")")) return false;
  }
  l.Blancos();
  if (l.i >= valor.size() || valor[l.i] != '"') return false;
  const size_t fin = FinLiteral(valor, l.i);
  if (fin != valor.size()) return false;
  desde = l.i + 1;
  hasta = fin - 1;
  return true;
}

int Octal(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

int Hex(char c) {
  if (std::isdigit(static_cast<unsigned char>(c))) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the lead byte at i has n continuation bytes after it (n > 0).
bool Seguidos(const std::string &c, size_t i, int n) {
  if (n == 0 || i + static_cast<size_t>(n) >= c.size()) return false;
  for (int k = 1; k <= n; ++k)
    if ((static_cast<unsigned char>(c[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
  return true;
}

// Cuts the arguments of the call whose "(" ends just before i, each with its
// spacing, up to the closing ")", and the tail from there; false when a
// literal or the call is left open.
bool Argumentos(const std::string &s, size_t i, Llamada &c) {
  size_t desde = i;
  int hondo = 0;
  for (; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '"' || ch == '\'') {
      const size_t fin = FinLiteral(s, i);
      if (fin == std::string::npos) return false;
      i = fin - 1;
    } else if (ch == '(' || ch == '{') {
      ++hondo;
    } else if ((ch == ')' || ch == '}') && hondo > 0) {
      --hondo;
    } else if ((ch == ',' || ch == ')') && hondo == 0) {
      const std::string crudo = s.substr(desde, i - desde);
      // `f()` has no argument, `f( )` neither.
      if (!(ch == ')' && c.args.empty() && Argumentar(crudo).valor.empty()))
        c.args.push_back(Argumentar(crudo));
      desde = i + 1;
      if (ch == ')') break;
    }
  }
  if (i >= s.size()) return false;
  c.cola = s.substr(i);
  return true;
}

}  // namespace

const char *NombreClase(Clase clase) { return Datos(clase).nombre; }
const char *PrefijoClase(Clase clase) { return Datos(clase).prefijo; }

std::optional<Clase> ClaseDe(const std::string &nombre) {
  for (const DatosClase &d : kClases)
    if (nombre == d.nombre) return d.clase;
  return std::nullopt;
}

std::string ManejadorDe(const std::string &nombre, Clase clase) {
  const DatosClase &c = Datos(clase);
  const size_t n = std::strlen(c.prefijo);
  if (nombre.compare(0, n, c.prefijo) == 0)
    return std::string("Fun") + c.prefijoFun + nombre.substr(n);
  return "Fun" + nombre;
}

std::optional<Llamada> Partir(const std::string &s) {
  Lector l{s};
  Llamada c;
  if (!l.Identificador(c.nombre) || !l.Tomar("=") || !l.Tomar("new") || l.i >= s.size() ||
      !Blanco(s[l.i]) || !l.Identificador(c.clase) || !l.Tomar("("))
    return std::nullopt;
  c.cabeza = s.substr(0, l.i);
  if (!Argumentos(s, l.i, c) || !ColaValida(c.cola)) return std::nullopt;
  return c;
}

std::optional<Llamada> PartirEn(const std::string &s, const std::string &funcion) {
  size_t i = s.find(funcion + "(");
  // A whole name: not the end of a longer one.
  while (i != std::string::npos && i > 0 && Letra(s[i - 1])) i = s.find(funcion + "(", i + 1);
  if (i == std::string::npos) return std::nullopt;
  Llamada c;
  i += funcion.size() + 1;
  c.cabeza = s.substr(0, i);
  if (!Argumentos(s, i, c)) return std::nullopt;
  return c;
}

std::optional<std::vector<int>> Lista(const std::string &valor) {
  if (valor.size() < 2 || valor.front() != '{' || valor.back() != '}') return std::nullopt;
  std::vector<int> numeros;
  const std::string dentro = valor.substr(1, valor.size() - 2);
  for (size_t i = 0; i <= dentro.size();) {
    size_t fin = dentro.find(',', i);
    if (fin == std::string::npos) fin = dentro.size();
    int n = 0;
    if (!Numero(Argumentar(dentro.substr(i, fin - i)).valor, n)) return std::nullopt;
    numeros.push_back(n);
    i = fin + 1;
  }
  return numeros;
}

bool EsNumero(const std::string &valor, int &n) { return Numero(valor, n); }

std::string Juntar(const Llamada &l) {
  std::string s = l.cabeza;
  for (size_t i = 0; i < l.args.size(); ++i) {
    if (i > 0) s += ',';
    s += l.args[i].antes + l.args[i].valor + l.args[i].despues;
  }
  return s + l.cola;
}

bool LeerValores(const Llamada &l, Valores &v, std::string &error) {
  v = Valores{};
  const std::optional<Clase> clase = ClaseDe(l.clase);
  if (!clase) {
    error = "clase desconocida: " + l.clase;
    return false;
  }
  v.clase = *clase;
  std::string forma;
  for (const Argumento &a : l.args) {
    size_t desde = 0, hasta = 0;
    int n = 0;
    if (Numero(a.valor, n)) {
      forma += 'N';
      v.numeros.push_back(n);
    } else if (Cuerpo(a.valor, desde, hasta)) {
      forma += 'T';
      v.argTexto = static_cast<int>(forma.size()) - 1;
      if (!LeerBytes(a.valor.substr(desde, hasta - desde), v.texto, v.utf8, error)) return false;
    } else {
      error = "argumento que no es un número ni un texto: " +
              (a.valor.size() > 24 ? a.valor.substr(0, 21) + "..." : a.valor);
      return false;
    }
  }
  for (const char *f : Datos(v.clase).formas) {
    if (f != nullptr && forma == f) {
      v.conTexto = forma.find('T') != std::string::npos;
      return true;
    }
  }
  error = std::string("argumentos que no son los de ") + NombreClase(v.clase);
  return false;
}

size_t NumeroDe(const Valores &v, int arg) {
  return static_cast<size_t>(arg - (v.argTexto >= 0 && arg > v.argTexto ? 1 : 0));
}

static_assert(TEXT_SIZE_MAX == TEXT_SIZE - 1);

namespace {

// The character of a two-byte UTF-8 sequence at c[i] (U+0080 to U+07FF,
// Latin-1 up to U+00FF), or -1 when none starts there.
int DosBytes(const std::string &c, size_t i) {
  const unsigned char u = static_cast<unsigned char>(c[i]);
  if ((u & 0xE0) != 0xC0 || u < 0xC2 || i + 1 >= c.size() ||
      (static_cast<unsigned char>(c[i + 1]) & 0xC0) != 0x80)
    return -1;
  return ((u & 0x1F) << 6) | (static_cast<unsigned char>(c[i + 1]) & 0x3F);
}

// How many bytes follow a lead byte of UTF-8's three- and four-byte forms.
int Siguen(unsigned char u) { return (u & 0xF0) == 0xE0 ? 2 : (u & 0xF8) == 0xF0 ? 3 : 0; }

}  // namespace

std::string ParaDibujar(const std::string &c) {
  std::string dibujo;
  for (size_t i = 0; i < c.size();) {
    const unsigned char u = static_cast<unsigned char>(c[i]);
    const int v = u < 0x80 ? -1 : DosBytes(c, i);
    if (v >= 0) {
      dibujo += v <= 0xFF ? static_cast<char>(v) : '?';
      i += 2;
    } else if (u >= 0x80 && Seguidos(c, i, Siguen(u))) {
      dibujo += '?';
      i += 1 + static_cast<size_t>(Siguen(u));
    } else {
      dibujo += static_cast<char>(u);
      ++i;
    }
  }
  return dibujo;
}

namespace {

// A UTF-8 character starting at c[i]: its length and its code point, or 0
// when none starts there (a byte that is no lead, a lead without its
// continuation bytes, an overlong two-byte form).
size_t Utf8En(const std::string &c, size_t i, int &punto) {
  const unsigned char u = static_cast<unsigned char>(c[i]);
  if (const int v = DosBytes(c, i); v >= 0) {
    punto = v;
    return 2;
  }
  const int n = Siguen(u);
  if (!Seguidos(c, i, n)) return 0;
  punto = u & (n == 2 ? 0x0F : 0x07);
  for (int k = 1; k <= n; ++k)
    punto = (punto << 6) | (static_cast<unsigned char>(c[i + static_cast<size_t>(k)]) & 0x3F);
  return 1 + static_cast<size_t>(n);
}

// An escape at c[i] (a backslash), read into its byte; false with the
// reason when it is none the toolkit draws. i is left past it.
bool Escape(const std::string &c, size_t &i, std::string &texto, std::string &error) {
  const char e = c[i + 1];
  if (e == '"' || e == '\\' || e == '\'' || e == '?') {
    texto += e;
    i += 2;
  } else if (Octal(e) >= 0) {
    int v = 0, n = 0;
    for (i += 1; n < 3 && i < c.size() && Octal(c[i]) >= 0; ++n, ++i) v = v * 8 + Octal(c[i]);
    if (v == 0 || v > 255) {
      error = "texto con un escape que no es un carácter Latin-1";
      return false;
    }
    texto += static_cast<char>(v);
  } else if (e == 'x') {
    int v = 0, n = 0;
    for (i += 2; i < c.size() && Hex(c[i]) >= 0; ++n, ++i) v = std::min(v * 16 + Hex(c[i]), 256);
    if (n == 0 || v == 0 || v > 255) {
      error = "texto con un escape que no es un carácter Latin-1";
      return false;
    }
    texto += static_cast<char>(v);
  } else {
    error = std::string("texto con un escape que el dibujo no muestra: \\") + e;
    return false;
  }
  return true;
}

}  // namespace

bool LeerTexto(const std::string &c, std::string &texto, std::string &error, size_t maximo) {
  texto.clear();
  for (size_t i = 0; i < c.size();) {
    const unsigned char u = static_cast<unsigned char>(c[i]);
    if (u == '\\') {
      if (i + 1 >= c.size()) break;
      if (!Escape(c, i, texto, error)) return false;
    } else if (u < 0x80) {
      texto += static_cast<char>(u);
      ++i;
    } else {
      // UTF-8: two bytes for U+0080 to U+07FF; only up to U+00FF is Latin-1.
      if (const int v = DosBytes(c, i); v >= 0) {
        if (v > 0xFF) {
          error = "texto con un carácter que no tiene Latin-1";
          return false;
        }
        texto += static_cast<char>(v);
        i += 2;
      } else if (Seguidos(c, i, Siguen(u))) {
        error = "texto con un carácter que no tiene Latin-1";
        return false;
      } else {
        error = "texto que no es UTF-8";
        return false;
      }
    }
  }
  if (texto.size() > maximo) {
    error = "texto de más de " + std::to_string(maximo) + " caracteres";
    return false;
  }
  return true;
}

bool LeerBytes(const std::string &c, std::string &bytes, bool &utf8, std::string &error) {
  bytes.clear();
  utf8 = false;
  size_t caracteres = 0;
  for (size_t i = 0; i < c.size(); ++caracteres) {
    int punto = 0;
    if (c[i] == '\\') {
      if (i + 1 >= c.size()) break;
      if (!Escape(c, i, bytes, error)) return false;
    } else if (c[i] == '\0') {
      // A NUL byte ends the text in the built window as \0 does, and the
      // designer would write it back as that refused escape.
      error = "texto con un byte nulo";
      return false;
    } else if (const size_t n = Utf8En(c, i, punto); n > 0) {
      bytes.append(c, i, n);
      utf8 = true;
      i += n;
    } else {
      bytes += c[i++];
    }
  }
  // A UTF-8 text counts its characters, as it will once written in
  // Latin-1; the toolkit keeps its first 19 bytes meanwhile.
  if (caracteres > TEXT_SIZE_MAX) {
    error = "texto de más de " + std::to_string(TEXT_SIZE_MAX) + " caracteres";
    return false;
  }
  return true;
}

bool CuerpoLatin1(const std::string &c, std::string &latin1, std::string &sinLatin1) {
  latin1.clear();
  for (size_t i = 0; i < c.size();) {
    int punto = 0;
    const size_t n = c[i] == '\\' ? 0 : Utf8En(c, i, punto);
    if (n == 0) {
      // An escape is kept whole, so that what follows it is read as before.
      const size_t largo = c[i] == '\\' && i + 1 < c.size() ? 2 : 1;
      latin1.append(c, i, largo);
      i += largo;
    } else if (punto > 0xFF) {
      sinLatin1 = c.substr(i, n);
      return false;
    } else {
      latin1 += EscribirTexto(std::string(1, static_cast<char>(punto)));
      i += n;
    }
  }
  return true;
}

bool TextoLatin1(const std::string &valor, std::string &nuevo, std::string &sinLatin1) {
  size_t desde = 0, hasta = 0;
  std::string cuerpo;
  if (!Cuerpo(valor, desde, hasta) ||
      !CuerpoLatin1(valor.substr(desde, hasta - desde), cuerpo, sinLatin1))
    return false;
  nuevo = valor.substr(0, desde) + cuerpo + valor.substr(hasta);
  return true;
}

std::string EscribirTexto(const std::string &texto) {
  std::string s;
  for (const char ch : texto) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      s += '\\';
      s += ch;
    } else if (u < 32 || u > 126) {
      // Always three digits, so that a digit after it is not read into it.
      s += '\\';
      s += static_cast<char>('0' + (u >> 6));
      s += static_cast<char>('0' + ((u >> 3) & 7));
      s += static_cast<char>('0' + (u & 7));
    } else {
      s += ch;
    }
  }
  return s;
}

std::string EscribirTitulo(const std::string &titulo) {
  std::string s;
  for (const char ch : titulo) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (u >= 0x80) {
      s += static_cast<char>(0xC0 | (u >> 6));
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      s += EscribirTexto(std::string(1, ch));
    }
  }
  return s;
}

std::string ConTexto(const std::string &valor, const std::string &texto) {
  size_t desde = 0, hasta = 0;
  if (!Cuerpo(valor, desde, hasta)) return valor;
  return valor.substr(0, desde) + EscribirTexto(texto) + valor.substr(hasta);
}

}  // namespace disenador
