# `make run` builds and starts the viewer; `make test` builds and runs every test (unit tests twice:
# plainly and under AddressSanitizer + UndefinedBehaviorSanitizer). On a fresh machine,
# scripts/setup installs make and the rest first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DQOV_WARNINGS_AS_ERRORS=ON

.PHONY: all run test unit bench fuzz memcheck soak frames format clean

# The viewer alone builds in a folder of its own, so that it never takes the tests out of build.
all:
	scripts/install-deps build
	cmake -S . -B build-run $(CMAKE_FLAGS) -DQOV_BUILD_TESTS=OFF
	cmake --build build-run -j $(JOBS) --target qov

run: all
	./build-run/qov

test:
	scripts/install-deps test
	cmake -S . -B build $(CMAKE_FLAGS) -DQOV_BUILD_TESTS=ON
	cmake --build build -j $(JOBS)
	cmake -S . -B build-sanitize $(CMAKE_FLAGS) -DQOV_BUILD_TESTS=ON -DQOV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-sanitize -j $(JOBS) --target unit_tests reliability_tests make_icon_tests
	ctest --test-dir build-sanitize -L unit --output-on-failure -j $(JOBS)
	scripts/with-xvfb ctest --test-dir build --output-on-failure

# The unit tests alone, quickly.
unit:
	cmake -S . -B build $(CMAKE_FLAGS) -DQOV_BUILD_TESTS=ON
	cmake --build build -j $(JOBS)
	ctest --test-dir build -L unit --output-on-failure -j $(JOBS)

# Benchmarks with their budgets, written to docs/performance.md (about 6 minutes).
bench:
	scripts/install-deps bench
	cmake -S . -B build-bench $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DQOV_BUILD_TESTS=ON -DQOV_BUILD_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target run_benchmarks
	scripts/with-xvfb ./build-bench/bench/run_benchmarks docs/performance.md

# Reliability beyond the tests: fuzzing, memcheck and a soak under random input (CI runs all three).
fuzz:
	scripts/fuzz 60

memcheck:
	scripts/memcheck

soak:
	scripts/soak 60

# Re-renders assets/frames (both sets) and assets/icons (about two minutes on two cores).
frames:
	scripts/install-deps build
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target render_frames
	./build/tools/render_frames assets/frames assets/icons

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-run build-sanitize build-bench build-fuzz build-reliability
