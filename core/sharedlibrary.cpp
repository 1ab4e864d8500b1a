/*
 * Opens a library with dlopen() and answers null for symbols if that failed.
 */
#include "sharedlibrary.h"

SharedLibrary::SharedLibrary(const char *fileName, int flags) : m_handle(dlopen(fileName, flags)) {}

void *SharedLibrary::symbol(const char *name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}
