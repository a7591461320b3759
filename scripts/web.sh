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
#        scripts/web.sh tidy [BUILD_DIR]     clang-tidy on web/ and tests/web/ as Emscripten compiles them
#   ZELLARO_WERROR=ON  turns warnings into errors, as CI does; WEB_PORT=N serves on another port
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
take_arguments 2 "$@"
action=build
case ${1:-} in
  serve | test | bench | tidy) action=$1; shift ;;
esac
(($# <= 1)) || refuse_call "no action $1 (serve, test, bench or tidy)"
build=${1:-$root/build-web}
(($# == 0)) || say_folder "build folder" "$build"
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=$(build_jobs)

bash "$root/scripts/deps.sh" emscripten cmake ninja-build
case $action in
  serve) bash "$root/scripts/deps.sh" python3 ;;
  tidy) bash "$root/scripts/deps.sh" googletest clang-tidy ;;
  test | bench)
    bash "$root/scripts/deps.sh" googletest chromium firefox-esr fonts-dejavu-core nodejs
    # Debian's nodejs comes without npm; other builds of node bring their own.
    command -v npm >/dev/null || bash "$root/scripts/deps.sh" npm
    # Orca with Chromium, on an X server and an accessibility bus of its own.
    if [[ $action == test ]]; then
      bash "$root/scripts/deps.sh" orca at-spi2-core dbus xvfb xdotool x11-utils python3
    fi
    ;;
esac
# Emscripten's optimiser needs Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [[ $action =~ ^(test|tidy)$ ]]; then
  cross_googletest "$build" emcmake cmake -Dgtest_disable_pthreads=ON
fi
configure=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG"
  "-DZELLARO_WERROR=${ZELLARO_WERROR:-OFF}" -DZELLARO_BUILD_TESTS=OFF)
targets=(zellaro_web)
if [[ $action =~ ^(test|tidy)$ ]]; then
  # The suites run under node; they list their cases when run, not while building.
  configure+=(-DZELLARO_BUILD_TESTS=ON -DGTest_DIR="$gtest/lib/cmake/GTest"
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST)
  targets+=(model_tests view_tests session_tests canvas_surface_tests zellaro_test_web)
fi
# clang-tidy needs only the compile commands.
[[ $action == tidy ]] && targets=()
cross_build "$build"
if [[ $action != tidy ]]; then
  # The two forms' sizes, shown here and stated in the documents, and the site's files.
  gzipped() { gzip -9n <"$1" | wc -c; }
  sizes=$(
    echo "| file | bytes | gzipped |"
    echo "|---|---|---|"
    loaded=0 loaded_gz=0
    for f in index.html zellaro.js zellaro.wasm sw.js manifest.webmanifest; do
      bytes=$(stat -c %s "$build/site/$f")
      gz=$(gzipped "$build/site/$f")
      echo "| \`site/$f\` | $bytes | $gz |"
      if [[ $f =~ ^(index\.html|zellaro\.js|zellaro\.wasm)$ ]]; then
        loaded=$((loaded + bytes))
        loaded_gz=$((loaded_gz + gz))
      fi
    done
    echo "| what the page loads to play (the first three) | $loaded | $loaded_gz |"
    echo "| \`zellaro.html\`, the one-file form | $(stat -c %s "$build/zellaro.html") | $(gzipped "$build/zellaro.html") |"
  )
  echo "$sizes"
  site_files=$(cd "$build/site" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
  site_files=${site_files% }
  {
    echo "$sizes"
    echo
    echo "- files of site/: $site_files"
    echo "- how many: $(wc -w <<<"$site_files")"
  } | record_figures web-files "ZELLARO_FIGURES=1 bash scripts/web.sh"
  check_stated web-files "files of site/" "$site_files" || { echo "FAIL: site/ holds other files than the documents state"; exit 1; }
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
  bench)
    node_modules
    node "$root/tests/web/measure.js" "$build"
    record_figures web-speed "ZELLARO_FIGURES=1 bash scripts/web.sh bench" <"$build/figures/speed.md"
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
