# Everyday commands; each installs what is missing first.
BUILD ?= build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DORVANEL_WERROR=ON
endif

.PHONY: all deps configure build run test bench clean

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

clean:
	rm -rf $(BUILD)
