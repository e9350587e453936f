# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc)
TEST_DIR   := $(BUILD)/test
TSAN_DIR   := $(BUILD)/tsan
RUN_DIR    := $(BUILD)/run
CMAKE_GEN  := -G Ninja

.PHONY: all deps test run build-test build-tsan build-run bench gallery clean

all: build-test

deps:
	@bash scripts/install-deps

# Tests build with AddressSanitizer and UndefinedBehaviorSanitizer.
$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSKMERE_SANITIZE=ON -DDUSKMERE_BENCH=OFF

build-test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)

# The threaded suites once more under ThreadSanitizer, in a build of their own.
$(TSAN_DIR)/build.ninja: | deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSKMERE_TSAN=ON -DDUSKMERE_BENCH=OFF

build-tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target test_tsan

test: build-test build-tsan
	@bash scripts/run-tests $(TEST_DIR) $(JOBS) $(TSAN_DIR)

$(RUN_DIR)/build.ninja: | deps
	cmake -S . -B $(RUN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DDUSKMERE_TESTS=ON -DDUSKMERE_BENCH=ON

build-run: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS)

run: build-run
	@bash scripts/run-client $(RUN_DIR) $(RUN_ARGS)

# The gallery of the windows: shots in $(BUILD)/gallery/shots, copied to docs/gallery.
gallery: build-run
	@bash tools/journey/gallery $(RUN_DIR) $(BUILD)/gallery $(RUN_ARGS)

bench: build-run
	@for b in $(RUN_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD)
