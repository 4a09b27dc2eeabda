# The front door: each target installs what is missing, configures, builds and runs.
#   make run     start Grymka ++ on the bundled dictionary (a screenshot when there is no display)
#   make test    build and pass every test, also under AddressSanitizer and UBSan, and the
#                core's Windows build under Wine, a short run of each fuzzer, and the program
#                under valgrind
#   make fuzz    run each libFuzzer target of fuzz/ for FUZZ_SECONDS
#   make valgrind  start, filter, open About and end the program under valgrind's memcheck
#   make bench   benchmarks beside wc, awk and grep on the same files (Release, in build-bench/)
#   make explain-heldout  explaining scored on the held-out labelled set (not part of make test):
#                precision, recall and its errors
#   make package      a Debian package of the installed program (build/grymka_*.deb)
#   make screenshots  the README's screenshots, taken from the real program, into docs/
#   make windows      the whole program for Windows against Qt cross-built from Debian's source:
#                     a portable folder, its zip and a setup program (in build-windows/)
#   make test-windows the Windows build under Wine: Qt Test programs, grymka-cli, the program in
#                     a private X server, the setup program and uninstaller (and make test-wine)
.PHONY: all deps deps-shells build run test test-default test-asan test-wine test-fuzz fuzz bench \
        explain-heldout \
        test-valgrind valgrind package screenshots format format-check clean windows test-windows

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
MINGW_DIR ?= build-mingw
WINDOWS_DIR ?= build-windows
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 20
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# One target at a time, also under make -j: each recipe already uses $(JOBS) cores, and targets
# run side by side would only share them, mix their logs, and run scripts/install-deps.sh (which
# the Wine, fuzz and Windows scripts call too) several times at once, where apt and dpkg lock
# each other out.
.NOTPARALLEL:

all: build

deps:
	@scripts/install-deps.sh all

# GNOME Shell and KDE's runner framework, which the desktop search tests ask through: big (some
# nine minutes the first time), so only the tests install them, not make run.
deps-shells:
	@scripts/install-deps.sh gnome-shell krunner

# Configured every time, so that CMAKE_FLAGS given later reach an existing build folder; a
# configure that changes nothing is quick and rebuilds nothing.
build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@scripts/run.sh $(BUILD_DIR)

package: build
	cmake --build $(BUILD_DIR) --target package

screenshots: build
	scripts/screenshots.sh $(BUILD_DIR) docs

test: format-check test-default test-asan test-wine test-fuzz test-valgrind

test-default: build deps-shells
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS) --no-tests=error

test-asan: deps deps-shells
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DGRYMKA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	    ctest --test-dir $(ASAN_DIR) --output-on-failure -j$(JOBS) --no-tests=error

test-wine:
	JOBS=$(JOBS) scripts/wine-tests.sh $(MINGW_DIR)

windows:
	JOBS=$(JOBS) scripts/windows-build.sh $(WINDOWS_DIR)

test-windows: windows test-wine
	JOBS=$(JOBS) scripts/windows-test.sh $(WINDOWS_DIR)

test-fuzz:
	@scripts/install-deps.sh fuzz
	JOBS=$(JOBS) scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_TEST_SECONDS)

fuzz:
	@scripts/install-deps.sh fuzz
	JOBS=$(JOBS) scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

bench:
	JOBS=$(JOBS) bench/run.sh

# Scored by hand, once, at the end of a change of the reading rules: no test reads this set, so
# that it measures rules nobody wrote against it.
HELDOUT_SET ?= tests/data/explain_heldout.txt
explain-heldout: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target explain_score
	$(BUILD_DIR)/tests/core/explain_score $(BUILD_DIR)/data/grymy.dat $(HELDOUT_SET)

test-valgrind valgrind: build
	scripts/valgrind-run.sh $(BUILD_DIR)

FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')

format: deps
	clang-format -i $(FORMAT_FILES)

format-check: deps
	clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(MINGW_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
