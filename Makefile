# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later

# make run    builds the game and starts it
# make test   builds and runs every test, plainly and under the sanitizers,
#             the Qt Test suites also against Qt 5, and the Windows builds'
#             tests under Wine; then builds the packages again in a fresh
#             clone and compares them byte for byte
# make bench  builds and runs the benchmark
# make package  builds the Debian package into build/package/
# make install  builds that package and installs it with apt-get
# make windows  builds the Windows .exe, zip and installer, 32-bit into
#               build-windows/ and 64-bit into build-windows64/
# Each target installs the packages it needs first (see tools/install-deps.sh).
# make test ends with a table of its phases and the minutes each took.

# The Linux builds use Qt 6; build-qt5 runs the Qt Test suites against the
# Qt 5 that the Windows builds link.
BUILD := build
SANITIZE_BUILD := build-sanitize
QT5_BUILD := build-qt5
WINDOWS_BUILD := build-windows
WINDOWS64_BUILD := build-windows64
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
# Runs a recipe line as a named phase, timed for make test's closing table.
PHASE := sh tools/phase.sh

.PHONY: run test test-plain test-sanitize test-qt5 deps-run deps-test

run: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target truth-or-dare
	./$(BUILD)/truth-or-dare

# The phases are timed into a file beside the build; the first prerequisite
# starts it afresh.
test: export TRUTHORDARE_PHASE_LOG := $(abspath $(BUILD))/phase-times.txt
test: test-start qt-windows-start deps-all test-plain test-sanitize test-qt5 test-last
	@$(PHASE) --report

.PHONY: test-start qt-windows-start deps-all test-last
test-start:
	@$(PHASE) --start

# Qt for Windows takes longest to build where it is not cached yet: it starts
# first, in the background, as soon as its own packages are in, and the
# Windows builds wait for it. The other packages go in beside it.
qt-windows-start: deps-qt-windows
	sh tools/qt-windows.sh start $(BUILD)

deps-all:
	@$(PHASE) packages sh tools/install-deps.sh test windows

test-plain: deps-test $(BUILD)/CMakeCache.txt
	$(PHASE) "Linux build, Qt 6" cmake --build $(BUILD) --parallel $(JOBS)
	$(PHASE) "Linux suites, Qt 6" ctest --test-dir $(BUILD) --output-on-failure

test-sanitize: deps-test $(SANITIZE_BUILD)/CMakeCache.txt
	$(PHASE) "Linux build, Qt 6 sanitized" cmake --build $(SANITIZE_BUILD) --parallel $(JOBS)
	$(PHASE) "Linux suites, Qt 6 sanitized" ctest --test-dir $(SANITIZE_BUILD) --output-on-failure

test-qt5: deps-test $(QT5_BUILD)/CMakeCache.txt
	$(PHASE) "Linux build, Qt 5" cmake --build $(QT5_BUILD) --parallel $(JOBS)
	$(PHASE) "Linux suites, Qt 5" ctest --test-dir $(QT5_BUILD) --output-on-failure --label-regex '^qttest$$'

.PHONY: bench deps-bench

bench: deps-bench windows $(BUILD)/CMakeCache.txt $(QT5_BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target truthordare-bench
	cmake --build $(QT5_BUILD) --parallel $(JOBS) --target truthordare-bench
	python3 bench/record.py bench/results.md \
	    $(BUILD)/bench/truthordare-bench --qt5-build $(QT5_BUILD) \
	    --windows-exe $(WINDOWS_BUILD)/truth-or-dare.exe \
	    --windows-installer $(WINDOWS_BUILD)/package/truth-or-dare-*-win32.exe \
	    --windows64-exe $(WINDOWS64_BUILD)/truth-or-dare.exe \
	    --windows64-installer $(WINDOWS64_BUILD)/package/truth-or-dare-*-win64.exe

.PHONY: package install deps-package

# The package holds the program and the files beside it, nothing the tests
# need; CPack's own work folder is no download.
package: deps-package $(BUILD)/CMakeCache.txt
	$(PHASE) "Debian package" cmake --build $(BUILD) --parallel $(JOBS) --target truth-or-dare gzipped_docs
	rm -rf $(BUILD)/package
	$(PHASE) "Debian package" cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	rm -rf $(BUILD)/package/_CPack_Packages
	cd $(BUILD)/package && sha256sum -- *.deb *.spdx.json > SHA256SUMS && cat SHA256SUMS

install: package
	$(SUDO) apt-get install -y $(abspath $(BUILD))/package/*.deb

.PHONY: windows test-windows test-reproducible deps-windows deps-qt-windows

# Qt for Windows is built once per machine and target and cached (see
# tools/build-qt-windows.sh), both targets side by side. So are the two
# programs: much of each build (CMake's set-up, the link, the installer's
# compression) keeps only one processor busy.
windows: deps-windows
	sh tools/qt-windows.sh wait $(BUILD)
	$(MAKE) --no-print-directory -j2 --output-sync=target windows-i686 windows-x86_64

.PHONY: windows-i686 windows-x86_64
windows-i686:
	$(PHASE) "Windows build (i686)" sh tools/build-windows.sh i686 $(WINDOWS_BUILD) $(abspath $(BUILD))/tests/realwindow/xwindowtool

windows-x86_64:
	$(PHASE) "Windows build (x86_64)" sh tools/build-windows.sh x86_64 $(WINDOWS64_BUILD) $(abspath $(BUILD))/tests/realwindow/xwindowtool

# The Wine tests drive the window with the Linux build's X tool. Where this
# machine runs no 32-bit programs, the 32-bit Wine tests are skipped; CTest
# keeps a skipped test's output to itself, so its reason is printed here.
test-windows: deps-test windows $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target xwindowtool
	$(MAKE) --no-print-directory wine-tests

# Built again from a fresh clone elsewhere, the packages must be the same.
test-reproducible: deps-test package windows
	$(MAKE) --no-print-directory second-clone

# The two above for make test, once all they need is built: the Wine tests
# spend most of their time waiting for Wine, so the second clone builds
# beside them.
test-last: deps-test package windows $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target xwindowtool
	$(MAKE) --no-print-directory -j2 --output-sync=target wine-tests second-clone

.PHONY: wine-tests second-clone
wine-tests:
	$(PHASE) "Windows tests (i686)" ctest --test-dir $(WINDOWS_BUILD) --output-on-failure
	@grep -h '^SKIP: ' $(WINDOWS_BUILD)/Testing/Temporary/LastTest.log || true
	$(PHASE) "Windows tests (x86_64)" ctest --test-dir $(WINDOWS64_BUILD) --output-on-failure
	@grep -h '^SKIP: ' $(WINDOWS64_BUILD)/Testing/Temporary/LastTest.log || true

second-clone:
	$(PHASE) "second clone: packages built again, compared" bash tests/reproducible.sh

deps-windows:
	@$(PHASE) packages sh tools/install-deps.sh windows

deps-qt-windows:
	@$(PHASE) packages sh tools/install-deps.sh qt-windows

deps-run:
	@$(PHASE) packages sh tools/install-deps.sh run

deps-test:
	@$(PHASE) packages sh tools/install-deps.sh test

deps-package:
	@$(PHASE) packages sh tools/install-deps.sh package

deps-bench:
	@$(PHASE) packages sh tools/install-deps.sh bench

$(BUILD)/CMakeCache.txt: | deps-run
	$(PHASE) "Linux build, Qt 6" cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTRUTHORDARE_QT=6

$(SANITIZE_BUILD)/CMakeCache.txt: | deps-run
	$(PHASE) "Linux build, Qt 6 sanitized" cmake -S . -B $(SANITIZE_BUILD) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUTHORDARE_SANITIZE=ON -DTRUTHORDARE_QT=6

# Qt 5 is installed by the test and bench dependencies.
$(QT5_BUILD)/CMakeCache.txt:
	$(PHASE) "Linux build, Qt 5" cmake -S . -B $(QT5_BUILD) -DCMAKE_BUILD_TYPE=Release -DTRUTHORDARE_QT=5
