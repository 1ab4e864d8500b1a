#pragma once

#include <dlfcn.h>
#include <memory>
#include <mutex>

// A shared library opened at run time instead of linked: for pieces most
// runs never need (they would cost every start their loading), or whose
// names must stay out of the program's namespace. Never closed: what was
// looked up stays valid for the rest of the run.
class SharedLibrary {
public:
    // flags as dlopen takes them; RTLD_LOCAL keeps the library's names to
    // itself, RTLD_NOLOAD only finds a library that is already loaded.
    explicit SharedLibrary(const char *fileName, int flags = RTLD_NOW | RTLD_LOCAL);

    bool isOpen() const { return m_handle != nullptr; }
    // Looks the name up into `function`; false when the library is not open
    // or has no such name.
    template <class F> bool resolve(F &function, const char *name) const {
        function = reinterpret_cast<F>(symbol(name));
        return function != nullptr;
    }

private:
    void *symbol(const char *name) const;
    void *m_handle;
};

// A table of a library's functions, made on the first get() (from any
// thread, once): the library is opened and `fill` looks each function up.
// Null when the library cannot be opened or a function is missing; the
// library is then never tried again.
template <class Table> class LazyLibrary {
public:
    using Fill = bool (*)(const SharedLibrary &library, Table &table);

    LazyLibrary(const char *fileName, int flags, Fill fill)
        : m_fileName(fileName), m_flags(flags), m_fill(fill) {}

    const Table *get() const {
        std::call_once(m_once, [this] {
            const SharedLibrary library(m_fileName, m_flags);
            auto table = std::make_unique<Table>();
            if (library.isOpen() && m_fill(library, *table))
                m_table = std::move(table);
        });
        return m_table.get();
    }

private:
    const char *m_fileName;
    int m_flags;
    Fill m_fill;
    mutable std::once_flag m_once;
    mutable std::unique_ptr<const Table> m_table;
};
