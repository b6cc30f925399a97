# Entry points: `make run` starts the game, `make test` checks the layout and runs every test.
# Both install the missing Debian packages first (as root) and build what is out of date.
SHELL := /bin/bash
export NODE_PATH := /usr/share/nodejs
JOBS ?= $(shell nproc)

.PHONY: run test deps native web asan deb bench check-format check-tidy format clean

run: deps native web
	./build/bin/karvaleescapedesktop

test: deps check-format check-tidy native web asan
	ctest --preset native -j $(JOBS)
	ctest --preset native-asan -j $(JOBS)

deps:
	@./tools/deps/install.sh

# The web build comes first: the native shell embeds its output.
web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

native: deps web
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

# Only the unit suites run under the sanitizers, so only they are built there.
asan: deps
	cmake --preset native-asan >/dev/null
	cmake --build --preset native-asan -j $(JOBS) --target \
	    $$(ctest --preset native-asan -N | awk '/Test +#/ {print $$3}')

# The Debian package of the game, from the native build: build/karvaleescape_<version>_amd64.deb.
deb: native
	./packaging/build-deb.sh

bench: native
	@for b in build/bin/bench_*; do echo "== $$b"; $$b; done

# Fails, listing the files and the change, where a tracked C++ file differs from .clang-format;
# `make format` rewrites them.
check-format: deps
	./tools/check-format.sh

format: deps
	./tools/check-format.sh --fix

# Fails, printing the findings, where clang-tidy (.clang-tidy) finds anything in a file of
# tools/tidy-clean.txt (the files it found clean; add a file once it is).
check-tidy: deps
	./tools/check-tidy.sh

clean:
	rm -rf build
