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
# Each target installs the packages it needs first (debian/control's
# Build-Depends, by tools/install-deps.sh).
# make test ends with a table of its phases and the minutes each took.
# The builds are CMake's presets (CMakePresets.json), which cmake --preset,
# ctest --preset and IDEs share. Every target states what it needs, and its
# recipe is the same whatever else is asked: make runs them side by side
# (below), and goals combine, each thing built once: make test windows,
# make test package, make windows bench.

# The folders of the presets. The Linux builds use Qt 6; build-qt5 runs the
# Qt Test suites against the Qt 5 that the Windows builds link.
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
# targets may build in the same folder at once.
alone_in = flock $(1)/.make-lock
# The compiler cache every build compiles through (tools/ccache.sh says how);
# COMPILER_CACHE= builds without it. The presets name the same launcher.
COMPILER_CACHE := $(CURDIR)/tools/ccache.sh
# CTest runs a build's tests side by side, as many as the machine has
# processors; what a test must not share with another, or the processors it
# takes, the CMakeLists.txt beside it declares. $(1) is a test preset.
ctest_in = ctest --preset $(1) --parallel $(JOBS)

# make runs its targets side by side, as soon as what each needs is done,
# and prints each one's output whole when it ends: so do make test's
# phases, each of which takes the machine's processors itself (its builds
# and its CTest run, $(JOBS)), so make sets no number of its own.
# TEST_PHASES=N holds it to N targets at once, as make -jN does.
TEST_PHASES ?=
MAKEFLAGS += -j$(TEST_PHASES) --output-sync=target

# The phases are timed into a file beside the build, started afresh by each
# make, and make test reports them after them.
export TRUTHORDARE_PHASE_LOG := $(abspath $(BUILD))/phase-times.txt

.PHONY: run phase-start

# The first target, which make alone builds.
run: packages-run $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) cmake --build --preset linux --parallel $(JOBS) --target truth-or-dare
	./$(BUILD)/truth-or-dare

phase-start:
	@mkdir -p $(BUILD) && $(PHASE) --start

# The packages: each target depends on those of the tasks of
# tools/install-deps.sh that it needs, which go in one task at a time; what is
# in already costs a few dpkg queries.
package_tasks := run test package bench windows qt-windows
packages_lock := $(BUILD)/.packages-lock
.PHONY: $(addprefix packages-,$(package_tasks))
$(addprefix packages-,$(package_tasks)): packages-%: | phase-start
	@flock $(packages_lock) $(PHASE) packages sh tools/install-deps.sh $*

.PHONY: test test-plain test-sanitize test-qt5 qt-windows-start qt-windows guest-start

test: qt-windows-start guest-start test-plain test-sanitize test-qt5 test-windows test-reproducible
	@$(PHASE) --report

# Qt for Windows takes longest to build where it is not cached yet: it starts
# first, in the background, as soon as its own packages are in, and the
# Windows builds wait for it. The tests' packages go in after it, as the
# tests need the Windows builds.
qt-windows-start: packages-qt-windows
	sh tools/qt-windows.sh start $(BUILD)

packages-test: | qt-windows-start

# Until Qt for Windows is there, the Windows builds are taken (see bench).
qt-windows: qt-windows-start
	$(call windows_locks,flock) sh tools/qt-windows.sh wait $(BUILD)

# So does the guest that runs the 32-bit Wine tests where this machine runs
# no 32-bit programs (tools/guest/README.md, which says how to switch it
# off), in every make that runs the Wine tests: its packages go in after Qt
# for Windows', its image is built beside it, and the guest's start in the
# 32-bit Windows tests waits for it. The lock is not held beyond the start.
guest-start: | qt-windows-start
	flock -o $(packages_lock) sh tools/guest/background.sh $(BUILD)

test-plain: packages-test $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) $(PHASE) "Linux build, Qt 6" cmake --build --preset linux --parallel $(JOBS)
	$(PHASE) "Linux suites, Qt 6" $(call ctest_in,linux)

test-sanitize: packages-test $(SANITIZE_BUILD)/CMakeCache.txt
	$(call alone_in,$(SANITIZE_BUILD)) $(PHASE) "Linux build, Qt 6 sanitized" cmake --build --preset sanitize --parallel $(JOBS)
	$(PHASE) "Linux suites, Qt 6 sanitized" $(call ctest_in,sanitize)

test-qt5: packages-test
	$(PHASE) "Linux build, Qt 5" $(call qt5_build)
	$(PHASE) "Linux suites, Qt 5" $(call ctest_in,qt5)

.PHONY: check

# The Qt Test suites only (the qttest label), side by side, in the Linux build
# that make run builds: seconds where the compiler cache has the objects.
check: packages-run $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) cmake --build --preset linux --parallel $(JOBS)
	$(call ctest_in,check)

.PHONY: bench

# The Windows files are measured where they are built, and not built for it:
# the benchmark shows those it does not find as not built. It waits for a
# Windows build under way (make windows bench), which holds its lock from
# its wait for Qt for Windows to its last file; the installers' names are
# looked for once the lock is had.
bench: packages-bench $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) cmake --build --preset linux --parallel $(JOBS) --target truthordare-bench
	$(call qt5_build,--target truthordare-bench)
	$(call windows_locks,flock -s) sh -c 'exec bash tests/harness/with-xvfb.sh python3 bench/record.py bench/results.md \
	    $(BUILD)/bench/truthordare-bench --qt5-build $(QT5_BUILD) \
	    --windows-exe $(WINDOWS_BUILD)/truth-or-dare.exe \
	    --windows-installer $(WINDOWS_BUILD)/package/truth-or-dare-*-win32.exe \
	    --windows64-exe $(WINDOWS64_BUILD)/truth-or-dare.exe \
	    --windows64-installer $(WINDOWS64_BUILD)/package/truth-or-dare-*-win64.exe'

.PHONY: package install

# The package holds the program and the files beside it, nothing the tests
# need: dpkg-buildpackage builds it from a copy of the tree in $(BUILD)/deb
# (tools/build-deb.sh), and its -dbgsym package, bill of materials and
# SHA256SUMS land beside it in $(BUILD)/package. It compiles without the
# compiler cache: the package carries debug information (in its -dbgsym
# package), whose paths ccache's relative ones would change, and with them
# the program's build id.
package: packages-package
	$(PHASE) "Debian package" sh tools/build-deb.sh $(BUILD)/deb $(BUILD)/package

# The game's package, not its -dbgsym package beside it.
install: package
	$(SUDO) apt-get install -y $(abspath $(BUILD))/package/truth-or-dare_*.deb

.PHONY: windows windows-i686 windows-x86_64 test-windows xwindowtool test-reproducible \
    wine-tests-i686 wine-tests-x86_64 second-clone

# Qt for Windows is built once per machine and target and cached (see
# tools/build-qt-windows.sh), both targets side by side. So are the two
# programs, each on all the processors: much of each build (CMake's set-up,
# the link, the installer's compression) keeps only one busy. Each is the
# release alone, which its build preset builds (tools/build-windows.sh).
windows: windows-i686 windows-x86_64

# A Windows build is taken while it is built: the benchmark measures none
# half-built. The locks are in the Linux build, which a Windows build never
# deletes.
windows_lock = $(BUILD)/.windows-$(1)-lock
windows_locks = $(1) $(call windows_lock,i686) $(1) $(call windows_lock,x86_64)
windows_options = --launcher=$(COMPILER_CACHE)

windows-i686: packages-windows qt-windows
	flock $(call windows_lock,i686) $(PHASE) "Windows build (i686)" sh tools/build-windows.sh $(windows_options) i686

windows-x86_64: packages-windows qt-windows
	flock $(call windows_lock,x86_64) $(PHASE) "Windows build (x86_64)" sh tools/build-windows.sh $(windows_options) x86_64

# The Wine tests drive the window with the Linux build's X tool. Where this
# machine runs no 32-bit programs, the 32-bit Wine tests run in a guest
# (tools/guest/), which this make installs and starts. A Windows build's
# tests, and the programs only they use, are built into the same folder as
# the release, as targets of their own (the build preset windows-tests), so
# that the release is the same whether they are built or not, which the
# second clone checks: it builds the release alone. The two builds' Wine
# tests run side by side: where the 32-bit ones run in the guest, they spend
# minutes in it that the 64-bit ones would wait out. A Wine test is skipped
# only where its Wine cannot run here nor in the guest, or the guest is
# switched off; CTest keeps a skipped test's output to itself, so the
# reasons are printed after both, and noted in make test's closing table.
test-windows: wine-tests-i686 wine-tests-x86_64
	@python3 tools/skipped-tests.py $(WINDOWS_BUILD) $(WINDOWS64_BUILD)

xwindowtool: packages-run $(BUILD)/CMakeCache.txt
	$(call alone_in,$(BUILD)) cmake --build --preset linux --parallel $(JOBS) --target xwindowtool

wine_report := --output-junit Testing/Temporary/junit.xml
wine_needs := packages-test packages-windows xwindowtool guest-start

wine-tests-i686: $(wine_needs) windows-i686
	flock $(call windows_lock,i686) $(PHASE) "Windows build (i686)" cmake --build --preset windows-tests --parallel $(JOBS)
	$(PHASE) "Windows tests (i686)" $(call ctest_in,windows) $(wine_report)

wine-tests-x86_64: $(wine_needs) windows-x86_64
	flock $(call windows_lock,x86_64) $(PHASE) "Windows build (x86_64)" cmake --build --preset windows64-tests --parallel $(JOBS)
	$(PHASE) "Windows tests (x86_64)" $(call ctest_in,windows64) $(wine_report)

# Built again from a fresh clone elsewhere, the packages must be the same.
# Nothing waits for the second clone but the end: it takes what the suites
# leave of the processors, so that the sanitized suites, the longest chain,
# keep theirs; the Wine tests spend most of their time waiting for Wine, so
# it builds beside them.
test-reproducible: second-clone

second-clone: packages-test packages-windows package windows
	$(PHASE) "second clone: packages built again, compared" nice -n 10 bash tests/reproducible.sh

# A build folder keeps its compiler launcher from its first configure on.
cmake_cache := -DCMAKE_CXX_COMPILER_LAUNCHER=$(COMPILER_CACHE)

$(BUILD)/CMakeCache.txt: | packages-run
	$(PHASE) "Linux build, Qt 6" cmake --preset linux $(cmake_cache)

# The instrumented build runs the tests; the benchmark measures the plain one.
$(SANITIZE_BUILD)/CMakeCache.txt: | packages-run
	$(PHASE) "Linux build, Qt 6 sanitized" cmake --preset sanitize $(cmake_cache)

# The Qt 5 build needs the Qt 5 that make test and make bench each install
# with packages of their own: the first target that builds there configures
# it, once its packages are in. $(1) names the targets to build.
qt5_build = sh -c 'mkdir -p $(QT5_BUILD) && exec $(call alone_in,$(QT5_BUILD)) sh -c " \
    { [ -f $(QT5_BUILD)/CMakeCache.txt ] || cmake --preset qt5 $(cmake_cache); } && \
    cmake --build --preset qt5 --parallel $(JOBS) $(1)"'
