# SPDX-FileCopyrightText: 2026 The Orvanel developers
#
# SPDX-License-Identifier: MIT

# Everyday commands; each installs what is missing first.
BUILD ?= build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DORVANEL_WERROR=ON
endif

.PHONY: all deps configure build run check test test-sanitize lint lint-tr package bench bench-keys bench-startup fuzz fuzz-build fuzz-smoke clean

all: build

deps:
	@sh tools/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/ui/orvanel $(ARGS)

# The suite alone.
check: build
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

# Everything CI asks: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the static checks, and a short run of the
# roster reader's fuzz target, so that it keeps building.
test: check test-sanitize lint fuzz-smoke

SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
test-sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANEL_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-sanitize
	$(SANITIZE_ENV) ctest --test-dir $(BUILD)-sanitize --output-on-failure -j$$(nproc) -E package_test

# No source unit (a header with its source) or folder reaches itself
# through its includes, and no layer includes one above it; SQLite's header
# only under files/; no suite links a layer above its own; no file over 600
# lines nor function over 80 outside tests; the branch's commits to the rule.
lint: build
	reuse lint --quiet || reuse lint
	python3 tools/include-cycles
	python3 tools/sqlite-includes
	python3 tools/suite-links $(BUILD)
	python3 tools/sizes
	python3 tools/check-commits
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	run-clang-tidy-14 -p $(BUILD) -quiet '$(CURDIR)/(core|files|session|ui|dist|tests|bench)/.*\.cpp$$' > $(BUILD)/clang-tidy.log 2>&1 \
		|| { grep -E 'warning:|error:' $(BUILD)/clang-tidy.log; exit 1; }
	$(MAKE) --no-print-directory lint-tr

# Every text the user sees can be translated: lupdate over the tree, into a
# catalogue of its own under $(BUILD) that is never kept, says nothing (it
# speaks only of a tr() it cannot extract, or one in a class without
# Q_OBJECT); and no tr() is handed anything but a literal, which lupdate
# lets pass and cannot extract. The core marks its own wordings with
# ORVANEL_WORDING and ORVANEL_COUNTED_WORDING, which lupdate takes as
# QT_TRANSLATE_NOOP and QT_TRANSLATE_N_NOOP. Then tools/tr-sentences: no
# text is a fragment glued to another, and no plural is made by hand.
LUPDATE ?= /usr/lib/qt6/bin/lupdate
TR_SOURCES = core files session ui tests bench dist
lint-tr: deps
	mkdir -p $(BUILD)
	rm -f $(BUILD)/lupdate-check.ts
	$(LUPDATE) -silent -I $(CURDIR) -tr-function-alias QT_TRANSLATE_NOOP+=ORVANEL_WORDING,QT_TRANSLATE_N_NOOP+=ORVANEL_COUNTED_WORDING \
		$(addprefix $(CURDIR)/,$(TR_SOURCES)) \
		-ts $(BUILD)/lupdate-check.ts > $(BUILD)/lupdate.log 2>&1 || { cat $(BUILD)/lupdate.log; exit 1; }
	@if [ -s $(BUILD)/lupdate.log ]; then cat $(BUILD)/lupdate.log; exit 1; fi
	@if git grep -nP '\btr\((?!\s*"|\s*$$)' -- '*.cpp' '*.h'; then echo "tr() of a text that is no literal"; exit 1; fi
	python3 tools/tr-sentences

package: build
	cmake --build $(BUILD) --target package

# Medians of repeated runs: one run alone is at the mercy of the machine.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bench: build
	cmake --build $(BUILD) --target orvanel_bench orvanel_window_bench
	$(BUILD)/bench/orvanel_bench $(BENCH_ARGS)
	$(BUILD)/bench/orvanel_window_bench $(BENCH_ARGS)
	cmake --build $(BUILD) --target orvanel_counter_bench && $(BUILD)/bench/orvanel_counter_bench $(BENCH_ARGS)
	cmake --build $(BUILD) --target orvanel_crowd_bench && $(BUILD)/bench/orvanel_crowd_bench $(BENCH_ARGS)
	cmake --build $(BUILD) --target journal_bytes && $(BUILD)/bench/journal_bytes
	cmake --build $(BUILD) --target orvanel_share_bench && $(BUILD)/bench/orvanel_share_bench $(BENCH_ARGS)
	cmake --build $(BUILD) --target orvanel_log_bench && $(BUILD)/bench/orvanel_log_bench $(BENCH_ARGS)
	$(MAKE) --no-print-directory bench-keys
	$(MAKE) --no-print-directory bench-startup

# The built program from outside: keys sent with xdotool, the journal on,
# against a bare floor on a display of its own, and its own memory.
bench-keys: build
	cmake --build $(BUILD) --target key_probe key_floor
	xvfb-run -a -s "-screen 0 1024x768x24" sh bench/keys.sh $(BUILD)

bench-startup: build
	cmake --build $(BUILD) --target startup_probe minimal_window idle_probe
	xvfb-run -a -s "-screen 0 1024x768x24" sh bench/startup.sh $(BUILD)

# The roster reader under libFuzzer for a fixed number of runs: short inputs
# first, then a shorter run of inputs long enough to pass the roster's
# 32,767 lines, seeded with a file of nothing but line ends.
FUZZ_RUNS ?= 200000
FUZZ_LONG_RUNS ?= 2000
fuzz-build: deps
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANEL_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-fuzz --target roster_fuzz

fuzz: fuzz-build
	mkdir -p $(BUILD)-fuzz/corpus
	$(BUILD)-fuzz/tests/fuzz/roster_fuzz -runs=$(FUZZ_RUNS) -max_len=4096 $(BUILD)-fuzz/corpus tests/fuzz/corpus
	mkdir -p $(BUILD)-fuzz/corpus-long
	head -c 40000 /dev/zero | tr '\0' '\r' > $(BUILD)-fuzz/corpus-long/many-line-ends.orv
	$(BUILD)-fuzz/tests/fuzz/roster_fuzz -runs=$(FUZZ_LONG_RUNS) -max_len=200000 -print_coverage=1 \
		$(BUILD)-fuzz/corpus-long > $(BUILD)-fuzz/coverage.log 2>&1 || { tail -40 $(BUILD)-fuzz/coverage.log; exit 1; }
	grep -E 'COVERED_FUNC|UNCOVERED_FUNC' $(BUILD)-fuzz/coverage.log | grep -E 'LineSplitter|LoadRosterFrom|AddLines' || true

# A few seconds of the same, from the checked-in seeds, the same inputs each
# time (what it finds goes to a folder of its own, never into the seeds),
# and the file of line ends once, past the roster's last line.
FUZZ_SMOKE_RUNS ?= 10000
fuzz-smoke: fuzz-build
	rm -rf $(BUILD)-fuzz/corpus-smoke
	mkdir -p $(BUILD)-fuzz/corpus-smoke
	$(BUILD)-fuzz/tests/fuzz/roster_fuzz -runs=$(FUZZ_SMOKE_RUNS) -seed=1 -max_len=4096 \
		-artifact_prefix=$(BUILD)-fuzz/ $(BUILD)-fuzz/corpus-smoke tests/fuzz/corpus > $(BUILD)-fuzz/smoke.log 2>&1 \
		|| { tail -40 $(BUILD)-fuzz/smoke.log; exit 1; }
	head -c 40000 /dev/zero | tr '\0' '\r' > $(BUILD)-fuzz/many-line-ends.orv
	$(BUILD)-fuzz/tests/fuzz/roster_fuzz -artifact_prefix=$(BUILD)-fuzz/ $(BUILD)-fuzz/many-line-ends.orv \
		>> $(BUILD)-fuzz/smoke.log 2>&1 || { tail -40 $(BUILD)-fuzz/smoke.log; exit 1; }
	grep -E '^Done [0-9]+ runs' $(BUILD)-fuzz/smoke.log

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz
