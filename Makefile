# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later

# make run    builds the game and starts it
# make check  builds the game with Qt 6 and runs its Qt Test suites: the
#             quick check while you work
# make test   builds and runs every test, plainly and under the sanitizers,
#             the Qt Test suites also against Qt 5, and the Windows builds'
#             tests under Wine; then builds the packages again in a fresh
#             clone and compares them byte for byte
# make bench  builds and runs the benchmark, with the sizes of the Windows
#             files where make windows has built them
# make package  builds the Debian package into build/package/
# make install  builds that package and installs it with apt-get
# make windows  builds the Windows .exe, zip and installer, 32-bit into
#               build-windows/ and 64-bit into build-windows64/ (a release:
#               make test builds the same files with their tests beside)
# Each target installs the packages it needs first (tools/packages.txt).
# make test ends with a table of its phases and the minutes each took.
# Every target states what it needs, so make -j keeps the order that matters,
# and goals combine: make -j test windows builds each thing once.

# The Linux builds use Qt 6; build-qt5 runs the Qt Test suites against the
# Qt 5 that the Windows builds link.
BUILD := build
SANITIZE_BUILD := build-sanitize
QT5_BUILD := build-qt5
WINDOWS_BUILD := build-windows
WINDOWS64_BUILD := build-windows64
# Every build, and every CTest run, uses all the machine's processors.
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
# Runs a recipe line as a named phase, timed for make test's closing table.
PHASE := sh tools/phase.sh
# Runs a recipe line alone in the build folder $(1): under make -j, several
# targets may build in the same folder at once, and the package tests' CPack
# builds there too (tests/realwindow/build-package.sh takes the same lock).
alone_in = flock $(1)/.make-lock
# The compiler cache every build compiles through (tools/ccache.sh says how);
# COMPILER_CACHE= builds without it.
COMPILER_CACHE := $(CURDIR)/tools/ccache.sh
# CTest runs a build's tests side by side, as many as the machine has
# processors; what a test must not share with another, or the processors it
# takes, the CMakeLists.txt beside it declares.
ctest_in = ctest --test-dir $(1) --output-on-failure --parallel $(JOBS)

.PHONY: run

# The first target, which make alone builds.
run: packages $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) cmake --build $(BUILD) --parallel $(JOBS) --target truth-or-dare
	./$(BUILD)/truth-or-dare

# The packages: every target that needs some depends on `packages`, which
# installs those of all the goals of this make in one go. These are the tasks
# of tools/packages.txt each goal needs; any other goal needs the game's.
tasks_test-phases := test windows
tasks_test-plain := test
tasks_test-sanitize := test
tasks_test-qt5 := test
tasks_test-windows := test windows
tasks_test-reproducible := test windows
tasks_test-last := test windows
tasks_bench := bench
tasks_package := package
tasks_install := package
tasks_windows := windows
TASKS := $(sort $(foreach goal,$(or $(MAKECMDGOALS),run),$(or $(tasks_$(goal)),run)))

.PHONY: packages
packages:
	@$(PHASE) packages sh tools/install-deps.sh $(TASKS)

.PHONY: test test-phases test-plain test-sanitize test-qt5 test-last qt-windows-start qt-windows-packages \
    guest-start

# The phases are timed into a file beside the build, started afresh before
# them and reported after them.
test: export TRUTHORDARE_PHASE_LOG := $(abspath $(BUILD))/phase-times.txt
test:
	@$(PHASE) --start
	@$(MAKE) --no-print-directory -j$(TEST_PHASES) --output-sync=target test-phases
	@$(PHASE) --report

# With other goals (make -j test windows, make -j test package), test's own
# make builds the package and the Windows files, which its phases need: here
# every goal beside test waits for it, and what it built is not built again.
ifneq ($(filter test,$(MAKECMDGOALS)),)
packages: | test
endif

# The phases run side by side, each as soon as what it needs is built, and
# each prints its output whole when it ends. Each takes the machine's
# processors itself (its builds and its CTest run, $(JOBS)), so the make that
# runs them sets no number of its own: TEST_PHASES=N holds it to N at once.
TEST_PHASES ?=
test-phases: test-plain test-sanitize test-qt5 test-last

# The goals that run the Windows builds' tests, the Wine tests among them:
# make test (its phases, test-last among them) and make test-windows.
wine_test_goals := test-phases test-last test-windows

# Qt for Windows takes longest to build where it is not cached yet: it starts
# first, in the background, as soon as its own packages are in, and the
# Windows builds wait for it. The other packages go in beside it.
ifneq ($(filter test-phases,$(MAKECMDGOALS)),)
packages: | qt-windows-start
endif

qt-windows-start: qt-windows-packages
	sh tools/qt-windows.sh start $(BUILD)

qt-windows-packages:
	@$(PHASE) packages sh tools/install-deps.sh qt-windows

# So does the guest that runs the 32-bit Wine tests where this machine runs
# no 32-bit programs (tools/guest/README.md, which says how to switch it
# off), in every make that runs the Wine tests: its packages go in first,
# its image is built beside Qt for Windows, and the guest's start in the
# 32-bit Windows tests waits for it.
ifneq ($(filter $(wine_test_goals),$(MAKECMDGOALS)),)
packages: | guest-start
endif

guest-start:
	sh tools/guest/background.sh $(BUILD)

test-plain: packages $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) $(PHASE) "Linux build, Qt 6" cmake --build $(BUILD) --parallel $(JOBS)
	$(PHASE) "Linux suites, Qt 6" $(call ctest_in,$(BUILD))

test-sanitize: packages $(SANITIZE_BUILD)/CMakeCache.txt
	$(call alone_in,$(SANITIZE_BUILD)) $(PHASE) "Linux build, Qt 6 sanitized" cmake --build $(SANITIZE_BUILD) --parallel $(JOBS)
	$(PHASE) "Linux suites, Qt 6 sanitized" $(call ctest_in,$(SANITIZE_BUILD))

test-qt5: packages $(QT5_BUILD)/CMakeCache.txt
	$(call alone_in,$(QT5_BUILD)) $(PHASE) "Linux build, Qt 5" cmake --build $(QT5_BUILD) --parallel $(JOBS)
	$(PHASE) "Linux suites, Qt 5" $(call ctest_in,$(QT5_BUILD)) --label-regex '^qttest$$'

.PHONY: check

# The Qt Test suites only (the qttest label), side by side, in the Linux build
# that make run builds: seconds where the compiler cache has the objects.
check: packages $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) cmake --build $(BUILD) --parallel $(JOBS)
	$(call ctest_in,$(BUILD)) --label-regex '^qttest$$'

.PHONY: bench

# The Windows files are measured where they are built, and not built for it:
# the benchmark shows those it does not find as not built. With make windows
# in the same make, it waits for them.
bench: packages $(BUILD)/CMakeCache.txt $(QT5_BUILD)/CMakeCache.txt | $(filter windows,$(MAKECMDGOALS))
	$(call alone_in,$(BUILD)) cmake --build $(BUILD) --parallel $(JOBS) --target truthordare-bench
	$(call alone_in,$(QT5_BUILD)) cmake --build $(QT5_BUILD) --parallel $(JOBS) --target truthordare-bench
	bash tests/harness/with-xvfb.sh python3 bench/record.py bench/results.md \
	    $(BUILD)/bench/truthordare-bench --qt5-build $(QT5_BUILD) \
	    --windows-exe $(WINDOWS_BUILD)/truth-or-dare.exe \
	    --windows-installer $(WINDOWS_BUILD)/package/truth-or-dare-*-win32.exe \
	    --windows64-exe $(WINDOWS64_BUILD)/truth-or-dare.exe \
	    --windows64-installer $(WINDOWS64_BUILD)/package/truth-or-dare-*-win64.exe

.PHONY: package install

# The package holds the program and the files beside it, nothing the tests
# need; CPack's own work folder is no download. CPack first builds in the
# folder (its preinstall), so it runs alone there too, as the package tests'
# own CPack does. Beside test, test's own make builds it. CPack packs the
# modes of the folders it makes and of its own files as the umask gives them:
# it packs with Debian's usual one, whoever builds.
package: packages $(BUILD)/CMakeCache.txt
ifeq ($(filter test,$(MAKECMDGOALS)),)
	$(call alone_in,$(BUILD)) $(PHASE) "Debian package" cmake --build $(BUILD) --parallel $(JOBS) --target truth-or-dare gzipped_docs
	rm -rf $(BUILD)/package
	umask 022 && $(call alone_in,$(BUILD)) $(PHASE) "Debian package" cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	rm -rf $(BUILD)/package/_CPack_Packages
	cd $(BUILD)/package && sha256sum -- *.deb *.spdx.json > SHA256SUMS && cat SHA256SUMS
endif

install: package
	$(SUDO) apt-get install -y $(abspath $(BUILD))/package/*.deb

.PHONY: windows windows-i686 windows-x86_64 test-windows xwindowtool test-reproducible wine-tests \
    wine-tests-i686 wine-tests-x86_64 second-clone

# Qt for Windows is built once per machine and target and cached (see
# tools/build-qt-windows.sh), both targets side by side. So are the two
# programs, each on all the processors: much of each build (CMake's set-up,
# the link, the installer's compression) keeps only one busy. Beside test,
# test's own make builds them.
windows: packages
ifeq ($(filter test,$(MAKECMDGOALS)),)
	sh tools/qt-windows.sh wait $(BUILD)
	$(MAKE) --no-print-directory -j --output-sync=target windows-i686 windows-x86_64 \
	    WINDOWS_TESTS=$(WINDOWS_TESTS)
endif

# A make that runs the Windows tests builds them, and the programs only they
# use, into the Windows builds (make test, make test-windows); make windows
# builds the release alone. The files shipped are the same bytes either way,
# which the second clone checks: it builds the release.
ifneq ($(filter $(wine_test_goals),$(MAKECMDGOALS)),)
WINDOWS_TESTS := --tests=$(abspath $(BUILD))/tests/realwindow/xwindowtool
endif
windows_options = $(WINDOWS_TESTS) $(if $(COMPILER_CACHE),--launcher=$(COMPILER_CACHE))

windows-i686:
	$(PHASE) "Windows build (i686)" sh tools/build-windows.sh $(windows_options) i686 $(WINDOWS_BUILD)

windows-x86_64:
	$(PHASE) "Windows build (x86_64)" sh tools/build-windows.sh $(windows_options) x86_64 $(WINDOWS64_BUILD)

# The Wine tests drive the window with the Linux build's X tool. Where this
# machine runs no 32-bit programs, the 32-bit Wine tests run in a guest
# (tools/guest/), which this make installs and starts.
test-windows: packages windows xwindowtool
	$(MAKE) --no-print-directory -j --output-sync=target wine-tests

xwindowtool: packages $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) cmake --build $(BUILD) --parallel $(JOBS) --target xwindowtool

# Built again from a fresh clone elsewhere, the packages must be the same.
test-reproducible: packages package windows
	$(MAKE) --no-print-directory second-clone

# The two above for make test, once all they need is built: the Wine tests
# spend most of their time waiting for Wine, so the second clone builds
# beside them.
test-last: packages package windows xwindowtool
	$(MAKE) --no-print-directory -j --output-sync=target wine-tests second-clone

# The two builds' Wine tests side by side: where the 32-bit ones run in the
# guest, they spend minutes in it that the 64-bit ones would wait out. A Wine
# test is skipped only where its Wine cannot run here nor in the guest, or
# the guest is switched off; CTest keeps a skipped test's output to itself,
# so the reasons are printed after both, and noted in make test's closing
# table.
wine_report := --output-junit Testing/Temporary/junit.xml
wine-tests: wine-tests-i686 wine-tests-x86_64
	@python3 tools/skipped-tests.py $(WINDOWS_BUILD) $(WINDOWS64_BUILD)

wine-tests-i686:
	$(PHASE) "Windows tests (i686)" $(call ctest_in,$(WINDOWS_BUILD)) $(wine_report)

wine-tests-x86_64:
	$(PHASE) "Windows tests (x86_64)" $(call ctest_in,$(WINDOWS64_BUILD)) $(wine_report)

# Nothing waits for the second clone but the end: it takes what the suites
# leave of the processors, so that the sanitized suites, the longest chain,
# keep theirs.
second-clone:
	$(PHASE) "second clone: packages built again, compared" nice -n 10 bash tests/reproducible.sh

# A build folder keeps its compiler launcher from its first configure on.
cmake_cache := -DCMAKE_CXX_COMPILER_LAUNCHER=$(COMPILER_CACHE)

$(BUILD)/CMakeCache.txt: | packages
	$(PHASE) "Linux build, Qt 6" cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTRUTHORDARE_QT=6 \
	    $(cmake_cache)

# The instrumented build runs the tests; the benchmark measures the plain one.
$(SANITIZE_BUILD)/CMakeCache.txt: | packages
	$(PHASE) "Linux build, Qt 6 sanitized" cmake -S . -B $(SANITIZE_BUILD) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUTHORDARE_SANITIZE=ON -DTRUTHORDARE_QT=6 \
	    -DTRUTHORDARE_BENCH=OFF $(cmake_cache)

# Qt 5 comes with the test and bench packages.
$(QT5_BUILD)/CMakeCache.txt: | packages
	$(PHASE) "Linux build, Qt 5" cmake -S . -B $(QT5_BUILD) -DCMAKE_BUILD_TYPE=Release -DTRUTHORDARE_QT=5 \
	    $(cmake_cache)
