# Everyday commands; each installs what is missing first.
BUILD ?= build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DORVANEL_WERROR=ON
endif

.PHONY: all deps configure build run test bench fuzz clean

all: build

deps:
	@sh tools/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/ui/orvanel $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

bench: build
	cmake --build $(BUILD) --target orvanel_bench
	$(BUILD)/bench/orvanel_bench

# The roster reader under libFuzzer for a fixed number of runs.
FUZZ_RUNS ?= 200000
fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANEL_FUZZ=ON
	cmake --build $(BUILD)-fuzz --target roster_fuzz
	mkdir -p $(BUILD)-fuzz/corpus
	$(BUILD)-fuzz/tests/fuzz/roster_fuzz -runs=$(FUZZ_RUNS) -max_len=4096 $(BUILD)-fuzz/corpus tests/fuzz/corpus

clean:
	rm -rf $(BUILD)
