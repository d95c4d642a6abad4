// Reading a window source from its file and putting a saved one in its place.
#ifndef ARCHIVO_H
#define ARCHIVO_H

#include <cstdint>
#include <string>
#include <vector>

namespace disenador {

// The largest FILE the designer edits: it holds a file several times over
// (the bytes read, the pieces, the saved text), which a 32-bit process must
// still fit well inside its memory.
constexpr long long kTamanoMaximo = 64ll << 20;

// What FILE is at one moment: which file (device and inode), its size, its
// modification time and a hash of its bytes. A FILE that does not exist has
// `existe` false and nothing else.
struct Huella {
  bool existe = false;
  unsigned long long dispositivo = 0, nodo = 0;
  long long tamano = 0, segundos = 0, nanosegundos = 0;
  uint64_t suma = 0;
};
// The same file, size and time; with `bytes`, also the same hash.
bool Igual(const Huella &a, const Huella &b, bool bytes);
// FILE as it is now: the hash only with `bytes`, which reads it whole.
Huella Medir(const std::string &archivo, bool bytes);

// Every byte of the text written to fd, through short writes and
// interruptions; false, with errno, when a write fails.
bool EscribirTodo(int fd, const std::string &texto);

// The memory an open or a save of a large FILE frees is kept for the next
// one, not given back to the system at once: each save builds the whole
// text again, and memory given back is faulted in page by page the next
// time. Called once, before the first FILE is read.
void ConservarMemoria();

// FILE's bytes as they are, and its Huella. A FILE that does not exist reads
// as nothing, with `existe` false; a directory, a device, a file that cannot
// be read and one over kTamanoMaximo fail with a message of its own, naming
// FILE.
bool LeerArchivo(const std::string &archivo, std::string &bytes, bool &existe, std::string &error,
                 Huella *huella = nullptr);

// Whether FILE exists and has no write permission bit, or cannot be written
// by this process. Root is held to the bits too, as editors hold it.
bool SoloLectura(const std::string &archivo);

// Puts `texto` in FILE and keeps what FILE is. A link named FILE stays a
// link, and one that names no file yet creates the file it names. The text
// is written whole beside FILE under a short name, flushed, takes FILE's
// place with FILE's owner, group, permissions and extended attributes, and
// the folder is flushed; where that copy could not keep them (hard links, a
// file of another owner, a group this process is not in, a folder it cannot
// write), FILE is written in its place instead, after a flushed copy of what
// it held, which goes once FILE is written and flushed. A write that fails
// half-way (a full disk, a size limit) leaves FILE as it was. On failure the
// message names FILE and the reason. `huella` is then what FILE is.
bool EscribirArchivo(const std::string &archivo, const std::string &texto, std::string &error,
                     Huella *huella = nullptr);

// What a save of FILE cut short (a killed designer) left: the new text's
// copy is removed, the copy of what FILE held before an in-place write is
// kept and named. One line for each.
std::vector<std::string> Restos(const std::string &archivo);

// The recovery file of FILE: in FILE's folder, named after it and never it.
// The designer that holds the first place (see cerrojo.h) keeps its edits
// under the plain name, one at another place under the name and the number.
std::string Recuperacion(const std::string &archivo, int puesto = 1);
// Puts `texto` in FILE's recovery file of that place, as a save does but for
// the user alone (permissions 0600) and as a file of its own: a link there
// is replaced, never followed.
bool EscribirRecuperacion(const std::string &archivo, const std::string &texto, std::string &error,
                          int puesto = 1);
// The file beside FILE whose locks tell which places of its recovery files
// running designers hold.
std::string Cerradura(const std::string &archivo);

}  // namespace disenador

#endif
