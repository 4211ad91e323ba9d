# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands (run, test) and the maintainers' targets.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
SOFT_BUILD ?= build-soft
WASM_BUILD ?= build-wasm
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test ctest e2e bench build-asan sanitize e2e-random format assets clean \
        package validate e2e-installed screenshot soft-extended wasm wasm-test bench-wasm \
        web web-test bench-web

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/Sternpendel

ctest: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test: ctest
	$(MAKE) --no-print-directory e2e
	$(MAKE) --no-print-directory validate
	$(MAKE) --no-print-directory e2e-installed
	$(MAKE) --no-print-directory e2e-random
	$(MAKE) --no-print-directory wasm-test
	$(MAKE) --no-print-directory web-test

e2e: build
	bash scripts/e2e/run.sh ./$(BUILD)/app/Sternpendel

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
	bash scripts/e2e/run.sh ./$(BUILD)/app/Sternpendel screenshot

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSTERNPENDEL_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; \
	  QT_QPA_PLATFORM=offscreen "$$b" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true || exit 1; \
	done

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSTERNPENDEL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

sanitize: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Seeded random use of the window under the sanitizers; E2E_SEED and E2E_DURATION (seconds) from
# the environment repeat or lengthen a run.
e2e-random: build-asan
	bash scripts/e2e/run.sh ./$(ASAN_BUILD)/app/Sternpendel random-use

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

assets: build
	./$(BUILD)/tools/make-assets assets core/picture_data.cpp

# Everything built with the software extended type on this machine too; the suites but the
# window's long run.
soft-extended: deps
	cmake -S . -B $(SOFT_BUILD) $(CMAKE_FLAGS) -DSTERNPENDEL_SOFT_EXTENDED=ON
	cmake --build $(SOFT_BUILD) -j $(JOBS)
	ctest --test-dir $(SOFT_BUILD) --output-on-failure -j $(JOBS) -E '^tst_longrun$$'

# The model and the core as WebAssembly (emscripten, no toolkit), run under Node: their
# toolkit-free suites and the tick benchmark. emscripten's own tools run on Node and need
# Debian's modules.
EMCC = NODE_PATH=/usr/share/nodejs emcc
EMAR = NODE_PATH=/usr/share/nodejs emar
WASM_FLAGS = -std=c++20 -O2 -fexceptions -Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math \
             $(if $(filter true,$(CI)),-Werror) -Imodel -Icore
WASM_LINK = -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
WASM_LIBRARY = model/soft_extended_math.cpp model/orbit_motion.cpp model/orbit_parameters.cpp \
               $(wildcard core/*.cpp) $(WASM_BUILD)/layout_text.cpp
WASM_SUITES = $(basename $(notdir $(wildcard tests/core/tst_core_*.cpp)))

wasm: deps
	mkdir -p $(WASM_BUILD)/objects
	cmake -DLAYOUT_OUTPUT=$(abspath $(WASM_BUILD))/layout_text.cpp -P core/embed_layout.cmake
	@for source in $(WASM_LIBRARY); do \
	  echo "emcc $$source"; \
	  $(EMCC) $(WASM_FLAGS) -c $$source -o $(WASM_BUILD)/objects/$$(basename $$source .cpp).o || exit 1; \
	done
	rm -f $(WASM_BUILD)/libsternpendel.a
	$(EMAR) rcs $(WASM_BUILD)/libsternpendel.a $(WASM_BUILD)/objects/*.o
	$(EMCC) $(WASM_FLAGS) $(WASM_LINK) tests/tst_model_core.cpp $(WASM_BUILD)/libsternpendel.a -o $(WASM_BUILD)/tst_model_core.js
	@for suite in $(WASM_SUITES); do \
	  echo "emcc $$suite"; \
	  counter=$$(grep -l allocation_counter.h tests/core/$$suite.cpp >/dev/null && \
	             echo tests/support/allocation_counter.cpp); \
	  $(EMCC) $(WASM_FLAGS) $(WASM_LINK) -Itests/support tests/core/$$suite.cpp $$counter \
	    $(WASM_BUILD)/libsternpendel.a \
	    -o $(WASM_BUILD)/$$suite.js || exit 1; \
	done
	$(EMCC) $(WASM_FLAGS) $(WASM_LINK) -Itests/support bench/bench_model_wasm.cpp $(WASM_BUILD)/libsternpendel.a \
	  -o $(WASM_BUILD)/bench_model.js

wasm-test: wasm
	node $(WASM_BUILD)/tst_model_core.js
	@for suite in $(WASM_SUITES); do \
	  echo "== $$suite (WebAssembly)"; node $(WASM_BUILD)/$$suite.js || exit 1; \
	done

bench-wasm: wasm
	node $(WASM_BUILD)/bench_model.js

# The browser edition: the core as WebAssembly with the page's scripts, styles, fonts and
# pictures in one HTML file, $(WEB_BUILD)/sternpendel.html, that needs no network.
WEB_EXPORTS = _sp_layout,_sp_create,_sp_activate,_sp_run,_sp_set_position,_sp_check_radio,_sp_state, \
              _sp_scene_dirty,_sp_scene_rgba,_sp_scene_width,_sp_scene_height,_sp_diagram_dirty, \
              _sp_diagram_rgba,_sp_diagram_width,_sp_diagram_height,_sp_picture,_sp_picture_size, \
              _sp_clipboard_error,_malloc,_free
WEB_LINK = -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1 -sENVIRONMENT=web -sFILESYSTEM=0 \
           -sEXPORTED_FUNCTIONS=$(subst $(eval) ,,$(WEB_EXPORTS)) \
           -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -sINCOMING_MODULE_JS_API=onRuntimeInitialized,print,printErr
WEB_FONTS = /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
            /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf

web: deps
	mkdir -p $(WEB_BUILD)/objects
	cmake -DLAYOUT_OUTPUT=$(abspath $(WEB_BUILD))/layout_text.cpp -P core/embed_layout.cmake
	@for source in $(subst $(WASM_BUILD)/,$(WEB_BUILD)/,$(WASM_LIBRARY)) web/main.cpp; do \
	  object=$(WEB_BUILD)/objects/$$(basename $$source .cpp).o; \
	  if [ ! -f $$object ] || [ $$source -nt $$object ] || [ -n "$$(find core model web -name '*.h' -newer $$object)" ]; then \
	    echo "emcc $$source"; \
	    $(EMCC) $(WASM_FLAGS) -c $$source -o $$object || exit 1; \
	  fi; \
	done
	$(EMCC) $(WASM_FLAGS) $(WEB_LINK) $(WEB_BUILD)/objects/*.o -o $(WEB_BUILD)/core.js
	/usr/bin/python3 web/pack.py --core $(WEB_BUILD)/core.js --fonts $(WEB_FONTS) \
	  --licence /usr/share/doc/fonts-liberation/copyright -o $(WEB_BUILD)/sternpendel.html
	@ls -l $(WEB_BUILD)/sternpendel.html

# The page in headless Chromium through WebDriver.
# The core is also built natively, without a toolkit, into a tool that writes its surfaces after
# a list of handlers, for the canvases to be compared with.
WEB_DUMP_SOURCES = model/orbit_motion.cpp model/orbit_parameters.cpp $(wildcard core/*.cpp) \
                   $(WEB_BUILD)/layout_text.cpp tools/dump_surfaces.cpp

$(WEB_BUILD)/dump-surfaces: $(WEB_DUMP_SOURCES) $(wildcard core/*.h model/*.h) core/layout.table
	$(CXX) -std=c++20 -O2 -Wall -Wextra -ffp-contract=off -fno-fast-math -Imodel -Icore \
	  $(WEB_DUMP_SOURCES) -o $@

web-test: web
	$(MAKE) --no-print-directory $(WEB_BUILD)/dump-surfaces
	/usr/bin/python3 -m pytest -q tests/web --html-file=$(abspath $(WEB_BUILD))/sternpendel.html \
	  --core-dump=$(abspath $(WEB_BUILD))/dump-surfaces

# The browser edition's figures from its own harness (medians).
bench-web: web
	/usr/bin/python3 bench/web_bench.py --html-file $(WEB_BUILD)/sternpendel.html

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(SOFT_BUILD) $(WASM_BUILD) $(WEB_BUILD)
