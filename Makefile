# The two commands: `make play` and `make test`. Everything else is optional.
PRESET ?= release
BUILD := build/$(PRESET)
ifeq ($(CI),true)
export TIDEPOP_WERROR := ON
else
export TIDEPOP_WERROR ?= OFF
endif

.PHONY: play test setup configure build bench clean

setup:
	@scripts/setup

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

play: build
	@scripts/play $(BUILD)/tidepop

test: build
	@ctest --preset $(PRESET)

bench: PRESET = release
bench: build
	@$(BUILD)/tidepop_bench

clean:
	rm -rf build
