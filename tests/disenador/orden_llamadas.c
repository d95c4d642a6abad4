/* A preload library that notes, in the file named by ORDEN_LLAMADAS, each
   fsync, fdatasync and rename a process makes, with the file it is on, so a
   test can read the order in which a save flushed and renamed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void Anotar(const char *que, const char *a, const char *b) {
  const char *ruta = getenv("ORDEN_LLAMADAS");
  if (ruta == NULL) return;
  char linea[8192];
  const int n = snprintf(linea, sizeof linea, "%s %s%s%s\n", que, a, b ? " " : "", b ? b : "");
  const int fd = open(ruta, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (n > 0) (void)!write(fd, linea, (size_t)n < sizeof linea ? (size_t)n : sizeof linea - 1);
  close(fd);
}

static void AnotarFd(const char *que, int fd) {
  char enlace[64], ruta[4096];
  snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(enlace, ruta, sizeof ruta - 1);
  ruta[n < 0 ? 0 : n] = '\0';
  Anotar(que, ruta, NULL);
}

int fsync(int fd) {
  AnotarFd("fsync", fd);
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  return real(fd);
}

int fdatasync(int fd) {
  AnotarFd("fdatasync", fd);
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  return real(fd);
}

int rename(const char *de, const char *a) {
  Anotar("rename", de, a);
  int (*real)(const char *, const char *) =
      (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
  return real(de, a);
}

int renameat(int dfd, const char *de, int afd, const char *a) {
  Anotar("rename", de, a);
  int (*real)(int, const char *, int, const char *) =
      (int (*)(int, const char *, int, const char *))dlsym(RTLD_NEXT, "renameat");
  return real(dfd, de, afd, a);
}
