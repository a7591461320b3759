#!/usr/bin/env bash
# The browser program in one command: installs what is missing, builds the model, view and
# session with Debian's Emscripten and leaves the two forms in the build folder: site/
# (index.html, zellaro.js, zellaro.wasm) for a web server, and zellaro.html, which holds
# everything and plays from the local disk.
# Usage: scripts/web.sh [BUILD_DIR]          build (default build-web)
#        scripts/web.sh serve [BUILD_DIR]    build, then serve site/ on http://127.0.0.1:8000/
#        scripts/web.sh test [BUILD_DIR]     build, then the suites under node, the browser tests
#                                            and Orca on the page in Chromium
#        scripts/web.sh bench [BUILD_DIR]    build, then sizes, start-up and drawing times
#        scripts/web.sh phases [BUILD_DIR]   build, then where a first board's time goes, from a trace
#        scripts/web.sh soak [BUILD_DIR]     build, then RANDOM_SCRIPTS random scripts (default 1000,
#                                            seed RANDOM_SEED) in SOAK_BROWSER (chromium or firefox),
#                                            SOAK_TABS tabs at once; the first RANDOM_CUTS (10) that
#                                            fail are printed cut down
#        scripts/web.sh tidy [BUILD_DIR]     clang-tidy on web/ and tests/web/ as Emscripten compiles them
#        scripts/web.sh weigh [BUILD_DIR]    build, then where the wasm's bytes go: its largest
#                                            functions, and its code by source
#   ZELLARO_WERROR=ON  turns warnings into errors, as CI does; WEB_PORT=N serves on another port
#   ZELLARO_BUILD_ONLY=1 stops after the build: what the action would build, and nothing run
#                      (scripts/test.sh builds ahead that way)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 2 "$@"
action=build
case ${1:-} in
  serve | test | bench | phases | soak | tidy | weigh) action=$1; shift ;;
esac
(($# <= 1)) || refuse_call "no action $1 (serve, test, bench, phases, soak, tidy or weigh)"
build=${1:-$root/build-web}
(($# == 0)) || say_folder "build folder" "$build"
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=$(build_jobs)
# How far a file's size may be from what docs/figures.md states before the stage fails: every
# build of the same commit is byte for byte the same, so this is only the room a small change
# gets before its figures must be written again.
size_tolerance=2

# docs/figures.md's web-files table against this build: each file's bytes and gzipped bytes within
# size_tolerance percent of the stated ones.
check_stated_sizes() {
  local stated status=0 name want want_gz
  stated=$(awk '$0 == "<!-- web-files -->" { inside = 1; next } $0 == "<!-- /web-files -->" { inside = 0 }
    inside && /^\| `/ { split($0, cell, "|"); gsub(/[ `]/, "", cell[2]); if (cell[2] ~ /,/) sub(/,.*/, "", cell[2]);
      print cell[2], cell[3] + 0, cell[4] + 0 }' "$figures_file")
  while read -r name want want_gz; do
    [[ -n ${bytes[$name]:-} ]] || continue
    if ! awk -v a="${bytes[$name]}" -v b="$want" -v c="${gz[$name]}" -v d="$want_gz" -v t="$size_tolerance" \
      'BEGIN { exit !((a - b) ^ 2 <= (b * t / 100) ^ 2 && (c - d) ^ 2 <= (d * t / 100) ^ 2) }'; then
      echo "docs/figures.md states $name at $want bytes, $want_gz gzipped; this build has ${bytes[$name]}, ${gz[$name]}" >&2
      status=1
    fi
  done <<<"$stated"
  ((status == 0)) || echo "(ZELLARO_FIGURES=1 and the same command write the measured figures there)" >&2
  return $status
}

# web/budget.txt's budgets against this build: the first visit's files together, and the one-file
# form; over a budget, the stage fails and names each file that grew since the budget was set.
check_budget() {
  local status=0 name set_at limit total
  while read -r name limit; do
    if [[ $name == first-visit ]]; then total=$visit_gz; else total=${gz[$name]}; fi
    ((total > limit)) || continue
    echo "FAIL: $name is $total bytes gzipped, $((total - limit)) over its budget of $limit (web/budget.txt)"
    while read -r file set_at; do
      [[ $name == first-visit && $file == site/* || $file == "$name" ]] || continue
      if ((${gz[$file]:-0} > set_at)); then
        echo "  $file grew by $((${gz[$file]} - set_at)) bytes gzipped (${gz[$file]}, was $set_at)"
      fi
    done < <(awk '$1 == "measured" { print $2, $3 }' "$budget_file")
    status=1
  done < <(awk '$1 == "budget" { print $2, $3 }' "$budget_file")
  return $status
}

bash "$root/scripts/deps.sh" emscripten cmake ninja-build terser
case $action in
  serve) bash "$root/scripts/deps.sh" python3 ;;
  tidy) bash "$root/scripts/deps.sh" googletest clang-tidy ;;
  test | bench | phases | soak)
    bash "$root/scripts/deps.sh" googletest chromium firefox-esr fonts-dejavu-core nodejs
    # Debian's nodejs comes without npm; other builds of node bring their own.
    command -v npm >/dev/null || bash "$root/scripts/deps.sh" npm
    # Orca with Chromium, on an X server and an accessibility bus of its own.
    if [[ $action == test ]]; then
      bash "$root/scripts/deps.sh" orca at-spi2-core dbus xvfb xdotool x11-utils python3
    fi
    ;;
esac
# Emscripten's optimiser and terser need Debian's acorn and commander, which a node from elsewhere
# does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [[ $action =~ ^(test|bench|phases|soak|tidy)$ ]]; then
  cross_googletest "$build" emcmake cmake -Dgtest_disable_pthreads=ON
fi
configure=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG"
  "-DZELLARO_WERROR=${ZELLARO_WERROR:-OFF}" -DZELLARO_BUILD_TESTS=OFF)
targets=(zellaro_web)
if [[ $action =~ ^(test|bench|phases|soak|tidy)$ ]]; then
  # The suites run under node; they list their cases when run, not while building.
  configure+=(-DZELLARO_BUILD_TESTS=ON -DGTest_DIR="$gtest/lib/cmake/GTest"
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST)
  # The drawing's figure fills a board from its solution, which only the tests' page can read.
  targets+=(zellaro_test_web)
  [[ $action =~ ^(bench|phases|soak)$ ]] || targets+=(model_tests view_tests session_tests canvas_surface_tests)
fi
# clang-tidy needs only the compile commands.
[[ $action == tidy ]] && targets=()
cross_build "$build"
[[ ${ZELLARO_BUILD_ONLY:-0} == 1 ]] && exit 0
if [[ $action != tidy ]]; then
  # Every file of site/ and the one-file form, raw and gzipped at level 9 as a host would send
  # them, and each file's share of a first visit: the files the page fetches before its first
  # board, which web/budget.txt lists with its budgets. Shown here and stated in the documents.
  gzipped() { gzip -9n <"$1" | wc -c; }
  budget_file=$root/web/budget.txt
  mapfile -t first_visit < <(awk '$1 == "measured" && $2 ~ /^site\// { sub(/^site\//, "", $2); print $2 }' "$budget_file")
  site_files=$(cd "$build/site" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
  site_files=${site_files% }
  declare -A bytes gz
  for f in $site_files; do
    bytes[site/$f]=$(stat -c %s "$build/site/$f")
    gz[site/$f]=$(gzipped "$build/site/$f")
  done
  bytes[zellaro.html]=$(stat -c %s "$build/zellaro.html")
  gz[zellaro.html]=$(gzipped "$build/zellaro.html")
  visit=0 visit_gz=0
  for f in "${first_visit[@]}"; do
    visit=$((visit + ${bytes[site/$f]:-0}))
    visit_gz=$((visit_gz + ${gz[site/$f]:-0}))
  done
  sizes=$(
    echo "| file | bytes | gzipped | share of a first visit |"
    echo "|---|---|---|---|"
    for f in "${first_visit[@]}"; do
      printf '| `site/%s` | %d | %d | %s %% |\n' "$f" "${bytes[site/$f]}" "${gz[site/$f]}" \
        "$(awk -v part="${gz[site/$f]}" -v all="$visit_gz" 'BEGIN { printf "%.1f", 100 * part / all }')"
    done
    echo "| what a first visit loads, the ${#first_visit[@]} files above | $visit | $visit_gz | 100 % |"
    for f in $site_files; do
      [[ " ${first_visit[*]} " == *" $f "* ]] || echo "| \`site/$f\` | ${bytes[site/$f]} | ${gz[site/$f]} | later, or never |"
    done
    echo "| \`zellaro.html\`, the one-file form | ${bytes[zellaro.html]} | ${gz[zellaro.html]} | |"
  )
  echo "$sizes"
  {
    echo "$sizes"
    echo
    echo "- files of site/: $site_files"
    echo "- how many: $(wc -w <<<"$site_files")"
    echo "- sizes checked within: $size_tolerance %"
  } | record_figures web-files "ZELLARO_FIGURES=1 bash scripts/web.sh"
  check_stated web-files "files of site/" "$site_files" || { echo "FAIL: site/ holds other files than the documents state"; exit 1; }
  check_budget || exit 1
  check_stated_sizes || { echo "FAIL: the files' sizes differ from what docs/figures.md states"; exit 1; }
fi

# The test and figure scripts drive headless Chromium with puppeteer-core from the lock file,
# installed into the build folder, with no browser download.
node_modules() {
  local dir=$build/node
  if ! cmp -s "$root/tests/web/package-lock.json" "$dir/package-lock.json" || [[ ! -d $dir/node_modules ]]; then
    step "npm ci"
    mkdir -p "$dir"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$dir/"
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  fi
  export ZELLARO_NODE_MODULES=$dir/node_modules
}

case $action in
  weigh)
    # The served program linked again with its functions' names, which the shipped one leaves out.
    # Link-time optimisation moves code between functions, so a call the page makes (zl_*) may
    # hold some of the session's; those count as a source of their own.
    mkdir -p "$build/weigh"
    link=$(awk '/^build site\/zellaro\.js:/ { inside = 1; next } inside && /^build / { exit }
      inside && /^  (FLAGS|LINK_FLAGS|LINK_LIBRARIES) = / { sub(/^  [A-Z_]+ = /, ""); printf "%s ", $0 }' "$build/build.ninja")
    objects=$(awk '/^build site\/zellaro\.js:/ { for (i = 4; i <= NF && $i != "|"; ++i) print $i; exit }' "$build/build.ninja")
    # shellcheck disable=SC2086 # the words of the build's own command line
    (cd "$build" && em++ $link --profiling-funcs $objects -o weigh/zellaro.js)
    wasm-objdump -x -j Code "$build/weigh/zellaro.wasm" | sed -nE 's/.*size=([0-9]+) <(.*)>.*/\1\t\2/p' |
      c++filt | sort -rn >"$build/weigh/functions.txt"
    echo "-- the 25 largest of $(wc -l <"$build/weigh/functions.txt") functions, in bytes (all: $build/weigh/functions.txt)"
    head -n 25 "$build/weigh/functions.txt" | cut -c1-150
    while read -r section size; do
      echo "-- the ${section,,} section: $((size)) bytes"
    done < <(wasm-objdump -h "$build/weigh/zellaro.wasm" | sed -nE 's/^ *(Code|Data) .*size=(0x[0-9a-f]+).*/\1 \2/p')
    echo "-- the code by source"
    awk -F'\t' '{ name = $2; from = "the C library and the allocator"
        if (name ~ /^zl_/) from = "web/Page.cpp, the calls the page makes"
        else if (name ~ /zellaro::web::/) from = "web/surface/"
        else if (name ~ /^zellaro::session::/) from = "session/"
        else if (name ~ /^zellaro::view::/) from = "view/"
        else if (name ~ /^zellaro::/) from = "model/"
        else if (name ~ /std::|^operator (new|delete)/) from = "the C++ library (std::)"
        size[from] += $1; count[from] += 1; all += $1 }
      END { for (from in size) printf "%6d bytes %5.1f %%  %3d functions  %s\n", size[from], 100 * size[from] / all, count[from], from
            printf "%6d bytes in all\n", all }' "$build/weigh/functions.txt" | sort -rn
    ;;
  serve)
    port=${WEB_PORT:-8000}
    echo "Zellaro at http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
    ;;
  test)
    # Node 18 and later load the wasm with fetch() when it exists, which cannot read a file.
    for suite in model view session; do
      run_suite "${suite}_tests under node" "$build/${suite}_tests.log" \
        node --no-experimental-fetch "$build/tests/$suite/${suite}_tests.js"
    done
    node_modules
    rm -rf "$build/figures"
    # Before the other browser work, as quiet as the stage gets; a figure, not a test: it fails
    # only when the page does not start.
    step "the first board, as a visitor's browser starts it"
    node "$root/tests/web/measure.js" "$build" start || failed+=(start)
    step "browser tests"
    ZELLARO_TEXTS=$build/texts node "$root/tests/web/browser.js" "$build" || failed+=(browser)
    step "screen reader, in Chromium"
    ZELLARO_TEXTS=$build/texts bash "$root/tests/web/orca.sh" "$build/site" "$build/orca" || failed+=(orca)
    step "Lighthouse, mobile and desktop"
    node "$root/tests/web/lighthouse.js" "$build" || failed+=(lighthouse)
    for name in layouts lighthouse; do
      [[ -f $build/figures/$name.md ]] && record_figures "web-$name" "ZELLARO_FIGURES=1 bash scripts/web.sh test" <"$build/figures/$name.md"
    done
    report_failed "Web stage"
    ;;
  soak)
    node_modules
    RANDOM_SCRIPTS=${RANDOM_SCRIPTS:-1000} ZELLARO_TEXTS=$build/texts node "$root/tests/web/browser.js" "$build" soak
    ;;
  bench)
    node_modules
    node "$root/tests/web/measure.js" "$build"
    record_figures web-speed "ZELLARO_FIGURES=1 bash scripts/web.sh bench" <"$build/figures/speed.md"
    ;;
  phases)
    node_modules
    node "$root/tests/web/measure.js" "$build" phases
    ;;
  tidy)
    # The compile commands name em++, which adds Emscripten's target and headers by itself.
    sysroot=/usr/share/emscripten/cache/sysroot
    extra=(--target=wasm32-unknown-emscripten "--sysroot=$sysroot" -isystem "$sysroot/include/compat"
      -D__EMSCRIPTEN__ -DEMSCRIPTEN -D_LIBCPP_ABI_VERSION=2)
    tidy=clang-tidy-14
    command -v "$tidy" >/dev/null || tidy=clang-tidy
    mapfile -t files < <(cd "$root" && ls web/*.cpp web/surface/*.cpp tests/web/*.cpp)
    if (cd "$root" && printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" "$tidy" -p "$build" --quiet \
      --warnings-as-errors='*' "${extra[@]/#/--extra-arg=}" --header-filter="^$root/(web|tests/web)/") \
      >"$build/tidy.log" 2>&1; then
      echo "clang-tidy: no findings"
    else
      grep -vE 'warnings? generated' "$build/tidy.log" | head -n 200
      exit 1
    fi
    ;;
esac
