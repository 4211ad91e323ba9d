# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands (run, test) and the maintainers' targets.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
SOFT_BUILD ?= build-soft
WASM_BUILD ?= build-wasm
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo
WEB_ENGINES = chromium webkit firefox

.PHONY: all deps configure build run test ctest e2e bench build-asan sanitize e2e-random format assets clean \
        package validate e2e-installed screenshot screenshot-web soft-extended wasm-configure wasm wasm-test \
        bench-wasm web web-test bench-web $(addprefix web-test-,$(WEB_ENGINES))

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/Sternpendel

ctest: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The stages of make test share nothing but what they are built from, and each tree is built
# once, so they run side by side; each stage's output comes in one piece as it ends, and a
# failing stage leaves the others to finish and report.
TEST_STAGES = ctest e2e validate e2e-installed e2e-random wasm-test web-test

test: deps
	@echo "make test: $(TEST_STAGES), side by side; each stage's output follows as it ends"
	@$(MAKE) --no-print-directory --keep-going --output-sync=target -j $(words $(TEST_STAGES) x) $(TEST_STAGES)

e2e: build
	bash tests/e2e/run.sh ./$(BUILD)/app/Sternpendel

# The Debian package, $(BUILD)/sternpendel_<version>_<arch>.deb; older ones are removed first so
# that exactly one is there for the targets below.
package: build
	rm -f $(BUILD)/sternpendel_*.deb
	cd $(BUILD) && cpack -G DEB
DEB = $$(ls $(BUILD)/sternpendel_*.deb)

validate: package
	bash packaging/validate.sh $(DEB)

# The end-to-end scenarios (default set, or those named in E2E_INSTALLED) against the program
# as the package installs it; see packaging/e2e-installed.sh. On CI (as root) also the same on
# a machine that has the package already, which must get it back (packaging/test-reinstall.sh).
e2e-installed: package
	bash packaging/e2e-installed.sh $(DEB) $(E2E_INSTALLED)
	bash packaging/test-reinstall.sh $(DEB)

# docs/screenshot.png, shown by the README and the AppStream metadata.
screenshot: build
	bash tests/e2e/run.sh ./$(BUILD)/app/Sternpendel screenshot

# docs/page.png, the browser edition as the README shows it.
screenshot-web: web
	/usr/bin/python3 tests/web/page_picture.py $(WASM_BUILD)/sternpendel.html docs/page.png

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSTERNPENDEL_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; \
	  QT_QPA_PLATFORM=offscreen "$$b" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true || exit 1; \
	done
	@if [ -x $(BENCH_BUILD)/bench/bare_window ]; then \
	  /usr/bin/python3 -B -E -s bench/x_footprint.py --program $(BENCH_BUILD)/app/Sternpendel \
	    --bare $(BENCH_BUILD)/bench/bare_window; \
	fi

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSTERNPENDEL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

sanitize: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Seeded random use of the window under the sanitizers; E2E_SEED and E2E_DURATION (seconds) from
# the environment repeat or lengthen a run.
e2e-random: build-asan
	bash tests/e2e/run.sh ./$(ASAN_BUILD)/app/Sternpendel random-use

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The icons into assets/ and the window's pictures, packed, into the core's source, their only
# committed form (a third argument to make-assets, a folder, writes them as PNG files to look at).
assets: build
	./$(BUILD)/tools/make-assets assets core/picture_data.cpp

# Everything built with the software extended type on this machine too; the suites but the
# window's long run.
soft-extended: deps
	cmake -S . -B $(SOFT_BUILD) $(CMAKE_FLAGS) -DSTERNPENDEL_SOFT_EXTENDED=ON
	cmake --build $(SOFT_BUILD) -j $(JOBS)
	ctest --test-dir $(SOFT_BUILD) --output-on-failure -j $(JOBS) -E '^tst_longrun$$'

# The model and the core as WebAssembly, configured with Debian's emscripten in one tree: their
# toolkit-free suites (run by CTest under Node), the tick benchmark and the browser edition's
# page. Sources and flags are the CMake files'.
wasm-configure: deps
	emcmake cmake -S . -B $(WASM_BUILD)

wasm: wasm-configure
	cmake --build $(WASM_BUILD) -j $(JOBS)

wasm-test: wasm
	ctest --test-dir $(WASM_BUILD) --output-on-failure -j $(JOBS)

# The model tick as WebAssembly beside the same natively, with the hardware extended type and
# with the software type (the bench tree builds both), and their ratios.
bench-wasm: wasm
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSTERNPENDEL_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_model bench_model_soft
	/usr/bin/python3 bench/model_side_by_side.py --native $(BENCH_BUILD)/bench \
	  --wasm $(WASM_BUILD)/bench/bench_model_wasm.js

# The browser edition: the core as WebAssembly with the page's scripts, styles, fonts and
# pictures in one HTML file, $(WASM_BUILD)/sternpendel.html, that needs no network.
web: wasm-configure
	cmake --build $(WASM_BUILD) --target page -j $(JOBS)
	@ls -l $(WASM_BUILD)/sternpendel.html

# The page in Chromium, WebKitGTK and Firefox ESR, its canvases compared with the core run
# natively by dump-surfaces. Both come from the trees' whole builds, which make test makes anyway:
# a second build in a tree while the first runs would race it. One pytest per engine, side by
# side, each one's output in one piece.

web-test: wasm build
	@$(MAKE) --no-print-directory --keep-going --output-sync=target -j $(words $(WEB_ENGINES)) \
	  $(addprefix web-test-,$(WEB_ENGINES))

# A static pattern: a phony target gets no implicit rule.
$(addprefix web-test-,$(WEB_ENGINES)): web-test-%:
	/usr/bin/python3 -m pytest -q -rsx -p no:cacheprovider tests/web --engines=$* \
	  --html-file=$(abspath $(WASM_BUILD))/sternpendel.html \
	  --core-dump=$(abspath $(BUILD))/tests/web/dump-surfaces

# The browser edition's figures from its own harness (medians), beside the core run natively
# by dump-surfaces.
bench-web: web configure
	cmake --build $(BUILD) --target dump-surfaces -j $(JOBS)
	/usr/bin/python3 bench/web_bench.py --html-file $(WASM_BUILD)/sternpendel.html \
	  --core-dump $(abspath $(BUILD))/tests/web/dump-surfaces

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(SOFT_BUILD) $(WASM_BUILD)
