# Sourced by ./test --fuzz: runs the fuzz targets of build/fuzz and reports what they found.

FUZZ_JOBS=2 # each target takes a core and up to the memory limit below

# fuzz_one NAME SECONDS: fuzzes one target from its corpus, its seeds and its saved inputs.
fuzz_one() {
    local name=$1 seconds=$2
    local corpus=build/fuzz/corpus/$name findings=build/fuzz/findings/$name regressions=tests/fuzz/regressions/$name
    mkdir -p "$corpus" "$findings" "$regressions"
    WENDRA_FUZZ_SEEDS=$corpus "build/fuzz/fuzz_$name" >/dev/null 2>&1
    nice "build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$regressions" \
        >"build/fuzz/$name.log" 2>&1 || true
}

# fuzz_all SECONDS PATTERN: runs every target whose name matches, FUZZ_JOBS at a time; fails on any finding.
fuzz_all() {
    local seconds=$1 pattern=$2 names=() name found=0
    for program in build/fuzz/fuzz_*; do
        name=${program#build/fuzz/fuzz_}
        [[ $name =~ $pattern ]] && names+=("$name")
    done
    ((${#names[@]})) || usage_error "No fuzz target matches '$pattern'"
    rm -rf build/fuzz/findings
    export -f fuzz_one
    printf '%s\n' "${names[@]}" | xargs -P "$FUZZ_JOBS" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$seconds"

    printf '%-14s %12s %8s %9s\n' target inputs corpus findings
    for name in "${names[@]}"; do
        local runs corpus findings
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$name.log")
        corpus=$(find "build/fuzz/corpus/$name" -type f | wc -l)
        findings=$(find "build/fuzz/findings/$name" -type f | wc -l)
        printf '%-14s %12s %8s %9s\n' "$name" "${runs:-none}" "$corpus" "$findings"
        if ((findings)) || [[ -z $runs ]]; then
            found=1
            cp build/fuzz/findings/"$name"/* "tests/fuzz/regressions/$name/" 2>/dev/null || true
            echo "  see build/fuzz/$name.log; the inputs are now in tests/fuzz/regressions/$name/" >&2
        fi
    done
    return $found
}
