# The two commands: `make play` and `make test`. Everything else is optional.
PRESET ?= release
BUILD := build/$(PRESET)
ifeq ($(CI),true)
export TIDEPOP_WERROR := ON
else
export TIDEPOP_WERROR ?= OFF
endif

.PHONY: play test setup configure build bench soak fuzz hash-check clean web web-ads serve web-test web-test-site screens sounds format-check asan-test web-figures

setup:
	@scripts/setup

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Builds only the game itself; `make test` builds the tests, benchmarks and tools too.
play: configure
	@cmake --build --preset $(PRESET) --target tidepop
	@scripts/play $(BUILD)/tidepop

# In CI the formatting check, the native tests under the sanitizers and the fuzz targets (30 s each)
# run first, so the test summary closes the output.
test: build
ifeq ($(CI),true)
	@$(MAKE) --no-print-directory format-check
	@$(MAKE) --no-print-directory asan-test
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=30
endif
	@ctest --preset $(PRESET)

# Every C++ file of the project as clang-format writes it (.clang-format).
format-check: setup
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror
	@echo "format-check: every file formatted"

# The native tests built with AddressSanitizer and UndefinedBehaviorSanitizer (no browser tests).
asan-test: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

# Every screen on every checked shape into build/<preset>/screens/SHAPE/, and a contact sheet per shape
# into docs/screens/ (ImageMagick's montage: scripts/setup screens). The list is in tools/Screens.cpp.
screens: configure
	@scripts/setup screens
	@cmake --build --preset $(PRESET) --target tidepop
	@rm -rf $(BUILD)/screens
	@$(BUILD)/tidepop --screens $(BUILD)/screens
	@scripts/contact-sheets $(BUILD)/screens docs/screens

# The figures against their goals: prints the table and rewrites docs/performance.md (native benchmarks,
# the field beside Godot, the web build on an emulated phone).
bench: PRESET = release
bench: build web
	@scripts/setup bench web browser
	@scripts/perf-report $(BUILD)

# 1,000 autoplayer games under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
soak: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan --target tidepop
	@scripts/soak

# Each libFuzzer target for FUZZ_SECONDS (default 600), all at once; corpora in build/fuzz-corpus.
# CI runs the 30 s form after the tests.
FUZZ_SECONDS ?= 600
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@scripts/fuzz $(FUZZ_SECONDS)

# The state hash of seeded autoplayer games from a g++ build and a clang build: the same.
hash-check: build
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang --target tidepop
	@for s in 1 2 3; do \
	  a=$$($(BUILD)/tidepop --headless --bot --games 2 --seed $$s --hash | tail -1); \
	  b=$$(build/clang/tidepop --headless --bot --games 2 --seed $$s --hash | tail -1); \
	  echo "seed $$s: g++ $$a, clang $$b"; [ "$$a" = "$$b" ] || exit 1; done

# The web build: build/web is the site (make serve shows it), build/web-smoke
# a small page that checks the libraries, build/web-floor the phone
# benchmark's start-up floor. See docs/web.md.
WEB_PORT ?= 8000
web:
	@scripts/setup web
	@prefix=$$(scripts/web-deps) && TIDEPOP_WEB_PREFIX=$$prefix cmake --preset web >/dev/null
	@cmake --build --preset web
	@rm -rf build/web build/web-smoke build/web-floor
	@cp -r build/web-cmake/site build/web
	@cp -r build/web-cmake/smoke-site build/web-smoke
	@cp -r build/web-cmake/floor-site build/web-floor
	@echo "web: build/web ready (make serve)"

# The same game with a publisher id, test ads and the browser tests' stand-in
# of the network's loader (tests/web/ad-standin.js, which the site does not
# hold): build/web-ads, for the browser tests. See docs/web.md.
web-ads:
	@scripts/setup web
	@prefix=$$(scripts/web-deps) && TIDEPOP_WEB_PREFIX=$$prefix cmake --preset web-ads >/dev/null
	@cmake --build --preset web-ads
	@rm -rf build/web-ads
	@cp -r build/web-ads-cmake/site build/web-ads
	@echo "web-ads: build/web-ads ready"

serve: web
	@echo "Serving build/web at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	@scripts/serve $(WEB_PORT) build/web

# Browser tests: Playwright driving Debian's Chromium. `make test` runs them too, a test per file
# (tests/web.cmake), after web-test-site.
web-test-site: web web-ads
	@scripts/setup web browser
	@mkdir -p build/web-shots

web-test: web-test-site
	@cd tests/web && node --test --test-concurrency=1 --test-reporter=tap --test-reporter-destination=stdout \
		--test-reporter=tap --test-reporter-destination=../../build/web-shots/browser-tests.tap

# The web build's download and the browser tests in docs/web.md (after web-test, with its first frame too).
web-figures: web
	@scripts/web-figures

# Every effect and a minute of each song as WAV in build/sounds, with their loudness and that of whole
# autoplayer games as played through the mixer (docs/sound.md).
sounds: configure
	@cmake --build --preset $(PRESET) --target tidepop_sounds
	@mkdir -p build/sounds
	@$(BUILD)/tidepop_sounds build/sounds >/dev/null
	@$(BUILD)/tidepop_sounds --game-wav build/sounds/game.wav >/dev/null
	@{ $(BUILD)/tidepop_sounds --table; echo; $(BUILD)/tidepop_sounds --limiter; echo; $(BUILD)/tidepop_sounds --game; } > build/sounds/loudness.md
	@cat build/sounds/loudness.md
	@echo "sounds: build/sounds"

clean:
	rm -rf build
