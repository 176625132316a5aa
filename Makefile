# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later

# make run    builds the game and starts it
# make test   builds and runs every test, plainly and under the sanitizers,
#             and the Windows build's tests under Wine
# make bench  builds and runs the benchmark
# make package  builds the Debian package into build/package/
# make install  builds that package and installs it with apt-get
# make windows  builds the Windows .exe, zip and installer into build-windows/
# Each target installs the packages it needs first (see tools/install-deps.sh).

BUILD := build
SANITIZE_BUILD := build-sanitize
WINDOWS_BUILD := build-windows
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: run test test-plain test-sanitize deps-run deps-test

run: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target truth-or-dare
	./$(BUILD)/truth-or-dare

test: test-plain test-sanitize test-windows

test-plain: deps-test $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure

test-sanitize: deps-test $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) --parallel $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure

.PHONY: bench deps-bench

bench: deps-bench windows $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target truthordare-bench
	$(BUILD)/bench/truthordare-bench \
	    --windows-exe $(WINDOWS_BUILD)/truth-or-dare.exe \
	    --windows-installer $(WINDOWS_BUILD)/package/truth-or-dare-*-win32.exe

.PHONY: package install deps-package

package: deps-package $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS)
	rm -rf $(BUILD)/package
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

install: package
	$(SUDO) apt-get install -y $(abspath $(BUILD))/package/*.deb

.PHONY: windows test-windows deps-windows

# Qt for Windows is built once per machine and cached (see
# tools/build-qt-windows.sh); a different Qt starts the build tree afresh.
windows: deps-windows
	qt=$$(sh tools/build-qt-windows.sh) && \
	if ! grep -qx "CMAKE_PREFIX_PATH:UNINITIALIZED=$$qt" $(WINDOWS_BUILD)/CMakeCache.txt 2>/dev/null; then \
	    rm -rf $(WINDOWS_BUILD); fi && \
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_PREFIX_PATH="$$qt" \
	    -DTRUTHORDARE_XWINDOWTOOL=$(abspath $(BUILD))/tests/realwindow/xwindowtool
	cmake --build $(WINDOWS_BUILD) --parallel $(JOBS)
	rm -rf $(WINDOWS_BUILD)/package
	cpack --config $(WINDOWS_BUILD)/CPackConfig.cmake -B $(WINDOWS_BUILD)/package

# The Wine tests drive the window with the Linux build's X tool.
test-windows: deps-test windows $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target xwindowtool
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure

deps-windows:
	@sh tools/install-deps.sh windows

deps-run:
	@sh tools/install-deps.sh run

deps-test:
	@sh tools/install-deps.sh test

deps-package:
	@sh tools/install-deps.sh package

deps-bench:
	@sh tools/install-deps.sh bench

$(BUILD)/CMakeCache.txt: | deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

$(SANITIZE_BUILD)/CMakeCache.txt: | deps-run
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUTHORDARE_SANITIZE=ON
