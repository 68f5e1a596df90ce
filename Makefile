# make run: build, create the default device if needed, install the programs and start one on it.
# make test: build and run every test with ctest.
BUILD ?= build
PROGRAM ?= Ferrovane
SCREEN ?= 240x320
DEVICE_HOME ?= $(HOME)/.local/share/kessrow-device
JOBS ?= $(shell nproc)

.PHONY: all bootstrap build run test clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	@if [ -t 1 ]; then cmake --build $(BUILD) -j $(JOBS); else cmake --build $(BUILD) -j $(JOBS) -- --quiet; fi

run: build
	@scripts/run-device "$(DEVICE_HOME)" "$(BUILD)" "$(PROGRAM)" "$(SCREEN)"

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

clean:
	rm -rf $(BUILD)
