# SPDX-FileCopyrightText: 2026 Truth or Dare developers
# SPDX-License-Identifier: GPL-3.0-or-later

# make run    builds the game and starts it
# make test   builds and runs every test, plainly and under the sanitizers
# make bench  builds and runs the benchmark
# make package  builds the Debian package into build/package/
# make install  builds that package and installs it with apt-get
# Each target installs the packages it needs first (see tools/install-deps.sh).

BUILD := build
SANITIZE_BUILD := build-sanitize
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: run test test-plain test-sanitize deps-run deps-test

run: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target truth-or-dare
	./$(BUILD)/truth-or-dare

test: test-plain test-sanitize

test-plain: deps-test $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure

test-sanitize: deps-test $(SANITIZE_BUILD)/CMakeCache.txt
	cmake --build $(SANITIZE_BUILD) --parallel $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure

.PHONY: bench deps-bench

bench: deps-bench $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS) --target truthordare-bench
	$(BUILD)/bench/truthordare-bench

.PHONY: package install deps-package

package: deps-package $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel $(JOBS)
	rm -rf $(BUILD)/package
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

install: package
	$(SUDO) apt-get install -y $(abspath $(BUILD))/package/*.deb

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
