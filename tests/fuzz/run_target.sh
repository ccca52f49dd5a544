#!/usr/bin/env bash
# run_target.sh BINARY WORKDIR SECONDS SEEDDIR [libFuzzer flags...]
# Fuzzes BINARY for SECONDS (0: until it has run -runs=N inputs, given among
# the flags) from the seeds, keeping the inputs it learns from in
# WORKDIR/corpus. A finding is saved in WORKDIR and fails the run.
set -euo pipefail
bin=$(realpath "$1") work=$2 secs=$3 seeds=$(realpath "$4")
shift 4
mkdir -p "$work/corpus"
work=$(realpath "$work")
limit=()
[ "$secs" != 0 ] && limit=(-max_total_time="$secs")
exec "$bin" "${limit[@]}" -timeout=20 -rss_limit_mb=2048 -close_fd_mask=3 -print_final_stats=1 \
  -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds"
