# The two commands that do everything on a fresh machine:
#   make run    install what the build needs (as root), build, start the game
#   make test   install what the build needs (as root), build, run every test
# Also: make bench (benchmarks), make build, make sanitize (ASan/UBSan build and tests),
#       make fuzz (libFuzzer targets with clang, FUZZ_SECONDS each, default 60).

BUILD_DIR  ?= build
BUILD_TYPE ?= Release
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 8 ] && echo 8 || echo $$n)

.PHONY: run test bench build deps sanitize fuzz clean

deps:
	@bash scripts/deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(CTEST_JOBS) $(if $(CI),--timeout 600,)

bench: build
	@bash scripts/bench.sh $(BUILD_DIR)

sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINTAS_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(CTEST_JOBS)

fuzz: build
	@bash scripts/deps.sh fuzz-packages.txt
	@FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) JOBS=$(JOBS) bash scripts/fuzz.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz
