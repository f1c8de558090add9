# Sourced by the build scripts: the configure lines of the three builds, and stage timing.
#
# The builds: build/ (gcc, RelWithDebInfo: the program, the control libraries, every test and
# benchmark), build-asan/ (clang, ASan+UBSan, the plain C++ layers: their tests and, instrumented
# for libFuzzer, the fuzz targets) and build-tsan/ (clang, ThreadSanitizer, the link tests only).
# With ZB_CI set (.ci/run sets it), the builds carry line tables only as debug information.

# zb_configure full|sanitizer|tsan
# The test programs' own sources are compiled without optimisation in CI and in the sanitizer
# builds (what they test keeps the build's); CI, which starts without a compiler cache,
# precompiles the common headers of the libraries and the test programs (cmake/pch), compiles
# each test program's sources eight to a unit, and runs each test program as one test.
zb_configure() {
  local ci=OFF
  [ -n "${ZB_CI:-}" ] && ci=ON
  case "$1" in
    full)
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_LINE_DEBUG_INFO="$ci" \
        -DZB_UNOPTIMISED_TESTS="$ci" -DZB_PCH="$ci" -DZB_TEST_PER_PROGRAM="$ci" -DZB_UNITY_TESTS="$ci" ;;
    sanitizer)
      # Assertions stay on (Debug); the layers at -O1, which the sanitizers are made for, keep
      # the fuzz targets fast enough.
      CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DZB_LINE_DEBUG_INFO=ON \
        -DZB_UNOPTIMISED_TESTS=ON -DZB_PCH="$ci" -DZB_TEST_PER_PROGRAM="$ci" -DZB_UNITY_TESTS="$ci" \
        -DZB_BUILD_UI=OFF -DZB_SANITIZE=ON -DZB_FUZZ=ON -DZB_BUILD_BENCH=OFF ;;
    tsan)
      CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZB_LINE_DEBUG_INFO=ON -DZB_UNOPTIMISED_TESTS=ON -DZB_PCH="$ci" \
        -DZB_TEST_PER_PROGRAM="$ci" -DZB_UNITY_TESTS="$ci" -DZB_BUILD_UI=OFF -DZB_TSAN=ON -DZB_BUILD_BENCH=OFF ;;
    *) echo "zb_configure: unknown build $1" >&2; return 2 ;;
  esac
}

# stage NAME COMMAND...: runs COMMAND. When ZB_STAGE_TIMES names a file, appends a line
# "NAME<tab>wall seconds<tab>CPU seconds" (user+system of everything COMMAND ran).
stage() {
  local name=$1
  shift
  if [ -z "${ZB_STAGE_TIMES:-}" ]; then
    "$@"
    return
  fi
  local t0 c0 rc=0
  t0=$(date +%s.%N)
  zb_children_cpu
  c0=$zb_cpu
  "$@" || rc=$?
  zb_children_cpu
  awk -v n="$name" -v t0="$t0" -v t1="$(date +%s.%N)" -v c0="$c0" -v c1="$zb_cpu" \
    'BEGIN { printf "%s\t%.1f\t%.1f\n", n, t1 - t0, c1 - c0 }' >>"$ZB_STAGE_TIMES"
  return $rc
}

# Sets zb_cpu to the user+system seconds of this shell's finished children (the second line of
# `times`; run in this shell, not in a command substitution, whose children are its own).
zb_children_cpu() {
  times >"$ZB_STAGE_TIMES.cpu"
  zb_cpu=$(awk 'NR == 2 { n = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); n += p[1] * 60 + p[2] }
                          printf "%.2f\n", n }' "$ZB_STAGE_TIMES.cpu")
  rm -f "$ZB_STAGE_TIMES.cpu"
}
