#!/usr/bin/env bash
# The browser program in one command: installs what is missing, builds the model, view and
# session with Debian's Emscripten and leaves the two forms in the build folder: site/
# (index.html, zellaro.js, zellaro.wasm) for a web server, and zellaro.html, which holds
# everything and plays from the local disk.
# Usage: scripts/web.sh [BUILD_DIR]          build (default build-web)
#        scripts/web.sh serve [BUILD_DIR]    build, then serve site/ on http://127.0.0.1:8000/
#        scripts/web.sh test [BUILD_DIR]     build, then the suites under node and the browser tests
#        scripts/web.sh bench [BUILD_DIR]    build, then sizes, start-up and drawing times
#        scripts/web.sh tidy [BUILD_DIR]     clang-tidy on web/ and tests/web/ as Emscripten compiles them
#   ZELLARO_WERROR=ON  turns warnings into errors, as CI does; WEB_PORT=N serves on another port
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
action=build
case ${1:-} in
  serve | test | bench | tidy) action=$1; shift ;;
esac
build=${1:-$root/build-web}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=$(nproc)
((jobs > 6)) && jobs=6

bash "$root/scripts/deps.sh" emscripten cmake ninja-build
case $action in
  serve) bash "$root/scripts/deps.sh" python3 ;;
  tidy) bash "$root/scripts/deps.sh" googletest clang-tidy ;;
  test | bench)
    bash "$root/scripts/deps.sh" googletest chromium fonts-dejavu-core nodejs
    # Debian's nodejs comes without npm; other builds of node bring their own.
    command -v npm >/dev/null || bash "$root/scripts/deps.sh" npm
    ;;
esac
# Emscripten's optimiser needs Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

step_start=$SECONDS
step() {
  echo "-- $1 ($((SECONDS - step_start)) s so far)"
}

# GoogleTest from Debian's sources, built once per build folder with em++.
gtest=$build/googletest
if [[ $action =~ ^(test|tidy)$ && ! -f $gtest/lib/cmake/GTest/GTestConfig.cmake ]]; then
  step "GoogleTest for WebAssembly"
  emcmake cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
  cmake --build "$build/googletest-build" --parallel "$jobs" >/dev/null
  cmake --install "$build/googletest-build" >/dev/null
fi

step "configure and build"
options=(-DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG"
  "-DZELLARO_WERROR=${ZELLARO_WERROR:-OFF}" -DZELLARO_BUILD_TESTS=OFF)
targets=(zellaro_web)
if [[ $action =~ ^(test|tidy)$ ]]; then
  # The suites run under node; they list their cases when run, not while building.
  options+=(-DZELLARO_BUILD_TESTS=ON -DGTest_DIR="$gtest/lib/cmake/GTest"
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST)
  targets+=(model_tests view_tests session_tests canvas_surface_tests)
fi
emcmake cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
# clang-tidy needs only the compile commands.
if [[ $action != tidy ]]; then
  cmake --build "$build" --parallel "$jobs" --target "${targets[@]}" >"$build/build.log" 2>&1 ||
    { grep -E "error|warning" "$build/build.log" | cut -c1-300 | head -40; exit 1; }
  for f in site/index.html site/zellaro.js site/zellaro.wasm zellaro.html; do
    echo "$f: $(stat -c %s "$build/$f") bytes"
  done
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
    failed=()
    # Node 18 and later load the wasm with fetch() when it exists, which cannot read a file.
    for suite in model view session; do
      step "${suite}_tests under node"
      if node --no-experimental-fetch "$build/tests/$suite/${suite}_tests.js" --gtest_brief=1 \
        >"$build/${suite}_tests.log" 2>&1; then
        grep -E '^\[  (PASSED|SKIPPED) +\]' "$build/${suite}_tests.log" || true
      else
        cat "$build/${suite}_tests.log"
        failed+=("${suite}_tests")
      fi
    done
    node_modules
    step "browser tests"
    node "$root/tests/web/browser.js" "$build" || failed+=(browser)
    step "done"
    if ((${#failed[@]} > 0)); then
      echo "FAILED: ${failed[*]}"
      exit 1
    fi
    ;;
  bench)
    node_modules
    node "$root/tests/web/measure.js" "$build"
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
