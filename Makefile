# Thin wrapper around CMake. `make run` and `make test` install what is
# missing, build, and run; ./run.sh and ./test.sh do the same on a machine
# that has no make yet.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# WERROR=ON turns every compiler warning into an error (CI builds so).
WERROR ?= OFF

.PHONY: deps configure build run test test-asan install package clean

deps:
	sh scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKOVRA_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/kovra

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

# Leaks that outside libraries keep on purpose are listed in tests/lsan.supp;
# libraries built without frame pointers need the slow unwinder to be matched.
# Twelve frames reach the loader from a library's constructor; the default of
# thirty makes every allocation many times dearer (a MIDI synthesizer loading
# its soundfont took seconds).
SANITIZER_STACK = malloc_context_size=12
test-asan:
	ASAN_OPTIONS=$(SANITIZER_STACK) \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:fast_unwind_on_malloc=0:$(SANITIZER_STACK):print_suppressions=$(or $(PRINT_SUPPRESSIONS),0) \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DKOVRA_SANITIZE=ON -DKOVRA_BENCH=OFF"

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

# The Debian package, $(BUILD)/kovra_VERSION_ARCH.deb (install it with
# `apt install ./$(BUILD)/kovra_*.deb`).
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan
