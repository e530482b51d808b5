#!/usr/bin/env bash
# Installs what is missing, builds the product, its tests and benchmarks, installs the factory waves
# into the machine-wide folder and runs the whole test suite through CTest, plug-ins in hosts
# included. Extra arguments go to ctest (for example -R State).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/tools/install-deps.sh"
configure_and_build -DOSTREL_BUILD_TESTS=ON -DOSTREL_BUILD_BENCHMARKS=ON -DOSTREL_WERROR=ON

# The plug-in host tests load the plug-ins as hosts do, and plug-ins read the machine-wide folder.
install_factory_waves

# The plug-in and app tests start JACK servers of their own. A server that was killed rather than
# stopped leaves its entry in JACK's shared registry, and after eight such entries no server starts
# ("Too many servers already active"). While no JACK server runs, that registry describes nothing
# alive: start from a fresh one.
if command -v pgrep >/dev/null 2>&1 && ! pgrep -x 'jackd|jackdbus' >/dev/null 2>&1; then
  rm -rf /dev/shm/jack-shm-registry /dev/shm/jack-[0-9]* /dev/shm/jack_sem.* /dev/shm/jack_db-* 2>/dev/null || true
fi

say "running the test suite"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" "$@"
