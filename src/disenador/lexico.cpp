// The tokens of a C++ source, as the compiler's first phases see them,
// with every byte kept.
#include "lexico.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string_view>

namespace disenador {

namespace {

// What a token starting with a byte is, as far as that byte tells: a table,
// so that choosing the token is one lookup and one jump, and a name's or
// spacing's length is found by table too, as they are most of a source.
enum Clase : unsigned char {
  kSigno,        // punctuation, and any byte no other class takes
  kNombre,       // ASCII letters, `_`, `$` and any byte of a UTF-8 character
  kDigito,       // goes into a name too
  kEspacio,      // space, tab, vertical tab, form feed
  kSalto,        // LF or CR
  kBarra,        // `\`: a backslash-newline or a sign
  kDivide,       // `/`: a comment or a sign
  kAlmohadilla,  // `#`: a directive at a line's start, else a sign
  kComilla,      // `"` or `'`
  kPunto,        // `.`: a number before a digit, else a sign
};
struct Clases {
  Clase de[256] = {};
  constexpr Clases() {
    for (int u = 0; u < 256; ++u) {
      Clase c = kSigno;
      if (((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || u == '_' || u == '$' || u >= 0x80)
        c = kNombre;
      if (u >= '0' && u <= '9') c = kDigito;
      if (u == ' ' || u == '\t' || u == '\v' || u == '\f') c = kEspacio;
      if (u == '\n' || u == '\r') c = kSalto;
      if (u == '\\') c = kBarra;
      if (u == '/') c = kDivide;
      if (u == '#') c = kAlmohadilla;
      if (u == '"' || u == '\'') c = kComilla;
      if (u == '.') c = kPunto;
      de[u] = c;
    }
  }
};
constexpr Clases kClases;
Clase ClaseDe(char c) { return kClases.de[static_cast<unsigned char>(c)]; }
bool Digito(char c) { return ClaseDe(c) == kDigito; }
bool DeNombre(char c) {
  const Clase k = ClaseDe(c);
  return k == kNombre || k == kDigito;
}

struct Lector {
  // The source as a view: its bytes and size stay in registers while
  // tokens are stored, as a reference's would not.
  const std::string_view s;
  size_t i = 0;
  int linea = 1;
  bool inicio = true;  // nothing but spacing and comments yet on this line
  const std::function<void(const Token *, size_t)> &ver;
  Token tanda[256];  // the run not yet handed to ver
  size_t enTanda = 0;

  void Dar() {
    ver(tanda, enTanda);
    enTanda = 0;
  }

  bool Hay(size_t k, char c) const { return k < s.size() && s[k] == c; }
  bool Hay(size_t k, const char *p) const {
    for (; *p != '\0'; ++p, ++k)
      if (k >= s.size() || s[k] != *p) return false;
    return true;
  }

  // The length of the line end at k: 2 for CRLF, 1 for LF or a lone CR, else 0.
  size_t Fin(size_t k) const {
    if (Hay(k, '\r')) return Hay(k + 1, '\n') ? 2 : 1;
    return Hay(k, '\n') ? 1 : 0;
  }
  // A backslash joining the next line to this one, at k: its length with the line end.
  size_t Empalme(size_t k) const { return Hay(k, '\\') && Fin(k + 1) ? 1 + Fin(k + 1) : 0; }

  // Names, numbers, punctuation and spacing hold no line end; a line end is one.
  void Poner(Tipo tipo, size_t hasta, bool abierto = false) {
    int saltos = 0;
    if (tipo == Tipo::Salto)
      saltos = 1;
    else if (tipo == Tipo::Comentario || tipo == Tipo::Literal || tipo == Tipo::Directiva ||
             tipo == Tipo::Empalme)
      saltos = Saltos(i, hasta);
    Poner(tipo, hasta, abierto, saltos);
  }
  // A token up to `hasta` that holds `saltos` line ends.
  void Poner(Tipo tipo, size_t hasta, bool abierto, int saltos) {
    tanda[enTanda++] = Token{i, hasta, linea, tipo, abierto};
    if (enTanda == std::size(tanda)) Dar();
    linea += saltos;
    i = hasta;
  }
  // The line ends from a to b: each LF, each CR not before an LF.
  int Saltos(size_t a, size_t b) const {
    const char *p = s.data() + a, *const fin = s.data() + b;
    // Most comments and texts hold none, which memchr sees at once.
    if (std::memchr(p, '\n', b - a) == nullptr && std::memchr(p, '\r', b - a) == nullptr) return 0;
    int n = 0;
    for (; p < fin; ++p) n += *p == '\n' || (*p == '\r' && p[1] != '\n');  // s.data() ends in a NUL
    return n;
  }

  // The first line end from k on, or the source's end: looked for in
  // windows, so a file of one kind of line end is not read to its end
  // for the other kind at every comment.
  size_t LineaHasta(size_t k) const {
    while (k < s.size()) {
      const char *const p = s.data() + k;
      const size_t ventana = std::min<size_t>(s.size() - k, 256);
      const void *lf = std::memchr(p, '\n', ventana);
      const size_t hasta = lf == nullptr ? ventana : static_cast<const char *>(lf) - p;
      const void *cr = std::memchr(p, '\r', hasta);
      if (cr != nullptr) return k + (static_cast<const char *>(cr) - p);
      if (lf != nullptr) return k + hasta;
      k += ventana;
    }
    return k;
  }
  // `//` up to its line end, which a backslash carries on to the next line;
  // `saltos` counts the line ends so joined.
  size_t FinDeLinea(size_t k, int &saltos) const {
    const char *const p = s.data();
    for (const size_t desde = k;; ++saltos) {
      k = LineaHasta(k);
      // The last backslash before the line end joins it away, whatever is before it.
      if (k == s.size() || k == desde || p[k - 1] != '\\') return k;
      k += Fin(k);
    }
  }
  // `/*` up to `*/`; npos when the source ends first.
  size_t FinDeBloque(size_t k) const {
    const size_t fin = s.find("*/", k + 2);
    return fin == std::string::npos ? fin : fin + 2;
  }
  // A quoted literal from its quote at k: past its closing quote, or at the
  // line end that leaves it open (abierto).
  size_t FinCitado(size_t k, bool &abierto) const {
    const char comilla = s[k];
    for (++k; k < s.size();) {
      if (Empalme(k)) {
        k += Empalme(k);
      } else if (s[k] == '\\') {
        k += k + 1 < s.size() ? 2 : 1;
      } else if (s[k] == comilla) {
        return k + 1;
      } else if (Fin(k)) {
        break;
      } else {
        ++k;
      }
    }
    abierto = true;
    return k;
  }
  // A raw literal from its quote at k, `"DELIM( ... )DELIM"`; npos when its
  // delimiter is none, the source's end when it is never closed (abierto).
  size_t FinCrudo(size_t k, bool &abierto) const {
    const size_t abre = s.find('(', k + 1);
    if (abre == std::string::npos || abre - k - 1 > 16) return std::string::npos;
    const std::string delim(s.substr(k + 1, abre - k - 1));
    for (char c : delim)
      if (c == ' ' || c == ')' || c == '\\' || c == '\t' || c == '\r' || c == '\n' || c == '"')
        return std::string::npos;
    const size_t cierra = s.find(std::string(")") + delim + "\"", abre + 1);
    if (cierra == std::string::npos) {
      abierto = true;
      return s.size();
    }
    return cierra + delim.size() + 2;
  }

  void Directiva() {
    size_t k = i + 1;
    while (k < s.size() && !Fin(k)) {
      bool abierto = false;
      if (Empalme(k)) {
        k += Empalme(k);
      } else if (Hay(k, "//")) {
        int saltos = 0;  // the directive's are counted whole
        k = FinDeLinea(k, saltos);
      } else if (Hay(k, "/*")) {
        const size_t fin = FinDeBloque(k);
        k = fin == std::string::npos ? s.size() : fin;
      } else if (s[k] == '"' || s[k] == '\'') {
        k = FinCitado(k, abierto);
      } else {
        ++k;
      }
    }
    Poner(Tipo::Directiva, k);
  }

  // A name, or the prefix of the literal right after it.
  void Nombre() {
    size_t k = i;
    while (k < s.size() && DeNombre(s[k])) ++k;
    if (!Hay(k, '"') && !Hay(k, '\'')) return Poner(Tipo::Identificador, k);
    const std::string_view n = s.substr(i, k - i);
    bool abierto = false;
    if (Hay(k, '"') && (n == "R" || n == "u8R" || n == "uR" || n == "UR" || n == "LR")) {
      const size_t fin = FinCrudo(k, abierto);
      if (fin != std::string::npos) return Poner(Tipo::Literal, fin, abierto);
    }
    if ((Hay(k, '"') || Hay(k, '\'')) && (n == "u8" || n == "u" || n == "U" || n == "L")) {
      const size_t fin = FinCitado(k, abierto);
      return Poner(Tipo::Literal, fin, abierto);
    }
    Poner(Tipo::Identificador, k);
  }

  // A preprocessing number: digits, letters, dots, a sign after an exponent,
  // a quote between digits.
  void Numero() {
    size_t k = i + 1;
    while (k < s.size()) {
      const char c = s[k];
      if ((c == '+' || c == '-') && std::strchr("eEpP", s[k - 1]) != nullptr)
        ++k;
      else if (c == '\'' && k + 1 < s.size() && DeNombre(s[k + 1]))
        k += 2;
      else if (DeNombre(c) || c == '.')
        ++k;
      else
        break;
    }
    Poner(Tipo::Numero, k);
  }

  // The byte at k, or '\0' past the source's end (no operator holds one).
  char En(size_t k) const { return k < s.size() ? s[k] : '\0'; }
  // The length of the operator at k, the longest that fits: `<<=` is one,
  // `->` is one, `..` is two.
  size_t LargoSigno(size_t k) const {
    const char c = s[k], d = En(k + 1), e = En(k + 2);
    switch (c) {
      case '<':
      case '>':
        if (d == c) return e == '=' ? 3 : 2;
        return d == '=' ? 2 : 1;
      case '.':
        if (d == '.' && e == '.') return 3;
        return d == '*' ? 2 : 1;
      case '-':
        if (d == '>') return e == '*' ? 3 : 2;
        return d == '-' || d == '=' ? 2 : 1;
      case '+':
      case '&':
      case '|':
        return d == c || d == '=' ? 2 : 1;
      case ':':
      case '#':
        return d == c ? 2 : 1;
      case '=':
      case '!':
      case '*':
      case '/':
      case '%':
      case '^':
        return d == '=' ? 2 : 1;
      default:
        return 1;
    }
  }
  void Signo() { Poner(Tipo::Signo, i + LargoSigno(i)); }

  // One token from i on, chosen by its first byte.
  void Siguiente() {
    const char c = s[i];
    const bool alInicio = inicio;
    inicio = false;
    bool abierto = false;
    switch (ClaseDe(c)) {
      case kSalto:
        Poner(Tipo::Salto, i + Fin(i));
        inicio = true;
        return;
      case kEspacio:
        Espacios();
        inicio = alInicio;
        return;
      case kBarra:
        if (const size_t e = Empalme(i)) {
          Poner(Tipo::Empalme, i + e);
          inicio = alInicio;
          return;
        }
        return Signo();
      case kDivide:
        if (Hay(i + 1, '/')) {
          int saltos = 0;
          const size_t fin = FinDeLinea(i, saltos);
          return Poner(Tipo::Comentario, fin, false, saltos);
        }
        if (Hay(i + 1, '*')) {
          const size_t fin = FinDeBloque(i);
          Poner(Tipo::Comentario, fin == std::string::npos ? s.size() : fin,
                fin == std::string::npos);
          inicio = alInicio;
          return;
        }
        return Signo();
      case kAlmohadilla:
        return alInicio ? Directiva() : Signo();
      case kComilla: {
        const size_t fin = FinCitado(i, abierto);
        return Poner(Tipo::Literal, fin, abierto);
      }
      case kPunto:
        return i + 1 < s.size() && Digito(s[i + 1]) ? Numero() : Signo();
      case kDigito:
        Numero();
        return EspaciosTras();
      case kNombre:
        Nombre();
        return EspaciosTras();
      case kSigno:
        Signo();
        return EspaciosTras();
    }
  }

  void Espacios() {
    size_t k = i + 1;
    while (k < s.size() && ClaseDe(s[k]) == kEspacio) ++k;
    Poner(Tipo::Espacio, k);
  }
  // The spacing right after a name, a number or a sign, taken at once:
  // it is the commonest pair of tokens, and a test here is cheaper than
  // choosing the next token among all kinds.
  void EspaciosTras() {
    if (i < s.size() && ClaseDe(s[i]) == kEspacio) Espacios();
  }
};

}  // namespace

void Recorrer(const std::string &s, const std::function<void(const Token *, size_t)> &ver) {
  Lector l{s, 0, 1, true, ver, {}, 0};
  while (l.i < s.size()) l.Siguiente();
  if (l.enTanda > 0) l.Dar();
}

std::vector<Token> Tokens(const std::string &s) {
  std::vector<Token> tokens;
  tokens.reserve(std::min<size_t>(s.size() / 3, size_t{1} << 20));
  Recorrer(s, [&](const Token *t, size_t n) { tokens.insert(tokens.end(), t, t + n); });
  return tokens;
}

std::string NombreDirectiva(const std::string &s, const Token &t) {
  size_t k = t.desde + 1;
  while (k < t.hasta &&
         (s[k] == ' ' || s[k] == '\t' || s[k] == '\\' || s[k] == '\r' || s[k] == '\n'))
    ++k;
  const size_t desde = k;
  while (k < t.hasta && std::isalpha(static_cast<unsigned char>(s[k]))) ++k;
  return s.substr(desde, k - desde);
}

}  // namespace disenador
