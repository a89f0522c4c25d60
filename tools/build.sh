# Shared by ./play and ./test, which source it from the project's root.

# Installs the Debian packages that are listed and missing.
install_packages() {
    local wanted installed missing sudo=()
    wanted=$(grep -vE '^\s*(#|$)' tools/packages.txt | sort -u)
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: install the equivalents of tools/packages.txt yourself." >&2
        return
    fi
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort -u)
    mapfile -t missing < <(comm -23 <(echo "$wanted") <(echo "$installed"))
    # Any npm can fetch the picture package, and Debian's conflicts with a Node.js from elsewhere.
    command -v npm >/dev/null || missing+=(npm ca-certificates)
    ((${#missing[@]})) || return 0

    echo "Installing: ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET "TARGET..." [CMAKE OPTION...]; configures again only when the options have changed.
build() {
    local preset=$1 targets=$2
    shift 2
    local stamp=build/$preset/options.txt
    if [[ ! -f $stamp || $(<"$stamp") != "$*" ]]; then
        cmake --preset "$preset" --log-level=WARNING "$@" >/dev/null
        echo "$*" >"$stamp"
    fi
    # shellcheck disable=SC2086
    cmake --build "build/$preset" --target $targets
}

usage_error() {
    echo "$1" >&2
    exit 2
}
