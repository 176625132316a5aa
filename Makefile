# make run    builds the game and starts it
# make test   builds and runs every test, plainly and under the sanitizers
# make bench  builds and runs the benchmark
# Each target installs the packages it needs first (see tools/install-deps.sh).

BUILD := build
SANITIZE_BUILD := build-sanitize
JOBS ?= $(shell nproc)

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

deps-run:
	@sh tools/install-deps.sh run

deps-test:
	@sh tools/install-deps.sh test

$(BUILD)/CMakeCache.txt: | deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

$(SANITIZE_BUILD)/CMakeCache.txt: | deps-run
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUTHORDARE_SANITIZE=ON
