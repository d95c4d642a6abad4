// Reading a window source from its file and putting a saved one in its place.
#ifndef ARCHIVO_H
#define ARCHIVO_H

#include <string>

// FILE's bytes as they are. A FILE that does not exist reads as nothing, with
// `existe` false; a directory, a device or a file that cannot be read fails
// with a message of its own, naming FILE.
bool LeerArchivo(const std::string &archivo, std::string &bytes, bool &existe, std::string &error);

// Whether FILE exists and has no write permission bit, or cannot be written
// by this process. Root is held to the bits too, as editors hold it.
bool SoloLectura(const std::string &archivo);

// Puts `texto` in FILE: it is written whole beside FILE first, flushed to
// the disk, then takes FILE's place, so that a write that fails half-way (a
// full disk, a size limit) leaves FILE as it was. A link named FILE stays a
// link to the file it names, and a file that was there keeps its group and
// its permissions, setgid and sticky bits included. On failure the message
// names FILE and the reason.
bool EscribirArchivo(const std::string &archivo, const std::string &texto, std::string &error);

#endif
