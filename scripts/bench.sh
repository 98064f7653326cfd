#!/usr/bin/env bash
# Runs every benchmark and prints one table of their goals: benchmark, what,
# goal, measured, met / not met / information, and the machine's load when
# the row was measured. Exits 1 when a goal is missed or a benchmark fails.
#
# How the goals scale with SIZE: a ratio against a plain read (cat, the
# 8-thread pread) counts from a million postings up, and below is printed
# as "information"; an absolute time set at a million postings grows with
# the postings above it (five times at five million).
#
#   scripts/bench.sh [SIZE [BENCHMARK...]]
#
# SIZE is the number of postings of the demo data folder (1000000 unless
# given); the benchmarks named after it are run alone (every one unless
# named), which keeps a run on the largest folders short. The folder is made once, under $BENCH_DIR (the temporary folder
# unless set), and reused by later runs; each benchmark runs on a copy of it
# made for it, since some of them add invoices and vouchers, and the
# copy is removed at the end. The generated ledgers of the trial balance
# benchmark are kept there too. Each benchmark's whole output goes to a log
# file beside the folder.
#
# Timings depend on the machine and on what else runs on it: the machine's
# load is printed with the table. This is not part of scripts/test.sh.
set -uo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/${BUILD_DIR:-build}"
size="${1:-1000000}"
shift $(($# > 0 ? 1 : 0))
chosen=("$@")
# True when NAME is to be run: every benchmark when none is named.
wanted() {
  [ ${#chosen[@]} -eq 0 ] && return 0
  local c
  for c in "${chosen[@]}"; do [ "$c" = "$1" ] && return 0; done
  return 1
}
# The absolute goals of the benchmarks are set at a million postings and
# grow with the postings above it (bench/bench_support.h).
export RUZUVIVA_BENCH_POSTINGS="$size"
base="${BENCH_DIR:-${TMPDIR:-/tmp}/ruzuviva-bench}"
demo="$base/demo-$size"
run="$base/run-$size"
logs="$base/logs-$size"

benches=(
  cdx_bench crash_bench startup_bench kartica_bench novitemps_bench dug_bench kkur_bench kartice_bench
  kur_bench kir_bench eracun_bench ura_bench ira_bench provjera_bench noviizkur_bench
  virmani_bench upisikir_bench novikirsuc_bench izvodi_bench otv_bench blagajna_bench statement_bench
  ras_bench raniji_bench prras_bench sprras_bench pdv_bench opzstat_bench finupr_bench lika_bench
  sdz1_bench fpl_bench ugo_bench proracun_bench proracun_ispis_bench preuzimanja_bench
)
# Benchmarks that make their own data in a folder of their own.
own=(reports_bench ledger_bench dnevnik_bench registers_bench dbf_bench fakture_ispis_bench ponude_bench
  pogodius_bench statement_import_bench)

for c in "${chosen[@]}"; do
  case " ${benches[*]} ${own[*]} " in
    *" $c "*) ;;
    *) echo "bench: there is no benchmark $c" >&2; exit 2 ;;
  esac
done

targets=("${benches[@]}" "${own[@]}" trial_balance pread_read demodata)
if ! cmake --build "$build" --target "${targets[@]}" >"$base.build.log" 2>&1; then
  mkdir -p "$base"
  echo "bench: the benchmarks did not build (see $base.build.log)" >&2
  exit 1
fi
mkdir -p "$base" "$logs"

if [ ! -f "$demo/promet.dbf" ]; then
  echo "making the demo data folder of $size postings in $demo"
  rm -rf "$demo"
  "$build/tools/demodata" --out "$demo" --postings "$size" >"$logs/demodata.log" 2>&1 || {
    echo "bench: the demo data folder could not be made (see $logs/demodata.log)" >&2
    exit 1
  }
fi
# Each benchmark gets a fresh copy of the demo folder: what one writes
# (vouchers, postings without a date, rebuilt index files) never reaches
# the next one's figures.
fresh_copy() {
  rm -rf "$run"
  cp -a "$demo" "$run"
}

failed=0
rows=()
collect() {  # NAME LOG STATUS
  local name="$1" log="$2" status="$3" found=0 line load
  # The load while the benchmark ran: the mean of the last minute as it
  # ended, each row beside its figure.
  load=$(cut -d' ' -f1 /proc/loadavg)
  while IFS= read -r line; do
    rows+=("${line#goal: } | $load")
    found=1
  done < <(grep '^goal: ' "$log")
  if [ "$status" -ne 0 ]; then
    failed=1
    if [ "$found" -eq 0 ] || ! grep -q '| not met$' "$log"; then
      rows+=("$name | the run | ends with 0 | ended with $status (see $log) | not met | $load")
    fi
  fi
}

for b in "${benches[@]}"; do
  [ -x "$build/bench/$b" ] || continue
  wanted "$b" || continue
  echo "running $b" >&2
  log="$logs/$b.log"
  args=("$size" "$run")
  # The open-items benchmark also takes a folder of twice the postings.
  [ "$b" = otv_bench ] && args+=("$base/demo-$((2 * size))")
  fresh_copy
  "$build/bench/$b" "${args[@]}" >"$log" 2>&1
  collect "$b" "$log" $?
done

if wanted reports_bench; then
  echo "running reports_bench" >&2
  log="$logs/reports_bench.log"
  fresh_copy
  "$build/bench/reports_bench" 100000,1000000 "$base" --keep --demo "$run" >"$log" 2>&1
  collect reports_bench "$log" $?
fi

for b in "${own[@]}"; do
  [ "$b" = reports_bench ] && continue
  [ -x "$build/bench/$b" ] || continue
  wanted "$b" || continue
  echo "running $b" >&2
  log="$logs/$b.log"
  case "$b" in
    ledger_bench | dnevnik_bench) args=("$size" 20000 "$base/$b-$size" --keep) ;;
    registers_bench | dbf_bench) args=("$size" "$base/$b-$size" --keep) ;;
    ponude_bench | pogodius_bench | statement_import_bench) args=("$base/$b") ;;
    *) args=(200 "$base/$b") ;;
  esac
  "$build/bench/$b" "${args[@]}" >"$log" 2>&1
  collect "$b" "$log" $?
done
rm -rf "$run"

# The table: columns as wide as their widest cell.
printf '%s\n' "${rows[@]}" | awk -F' [|] ' -v size="$size" '
  { n++; for (i = 1; i <= 6; i++) { c[n, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
  END {
    h[1] = "benchmark"; h[2] = "what"; h[3] = "goal"; h[4] = "measured"; h[5] = "met / not met"
    h[6] = "load"
    for (i = 1; i <= 6; i++) if (length(h[i]) > w[i]) w[i] = length(h[i])
    printf "\nbenchmarks on the demo data folder of %d postings\n\n", size
    for (i = 1; i <= 6; i++) printf "%-*s%s", w[i], h[i], i < 6 ? " | " : "\n"
    for (i = 1; i <= 6; i++) { s = ""; for (k = 0; k < w[i]; k++) s = s "-"; printf "%s%s", s, i < 6 ? "-|-" : "\n" }
    for (r = 1; r <= n; r++)
      for (i = 1; i <= 6; i++) printf "%-*s%s", w[i], c[r, i], i < 6 ? " | " : "\n"
  }'
echo
echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes)"
echo "logs: $logs"
missed=$(printf '%s\n' "${rows[@]}" | grep -c '| not met | ')
if [ "$failed" -ne 0 ] || [ "$missed" -ne 0 ]; then
  echo "$missed goals not met"
  exit 1
fi
echo "every goal met"
