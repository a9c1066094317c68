# The README's commands. Everything the build needs is installed by `make deps`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD_DIR ?= build/release
TEST_BUILD_DIR ?= build/test
PACKAGES := $(shell grep -v '^\s*\#' deps/debian-packages.txt | grep -v '^\s*$$')
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
CMAKE_COMMON := -G Ninja $(shell command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
WERROR := $(if $(CI),ON,OFF)

.PHONY: deps build run test test-build clean demo-reset install uninstall

deps:
	@missing=$$(dpkg-query -W -f='$${db:Status-Status} $${Package}\n' $(PACKAGES) 2>/dev/null | awk '$$1=="installed"{print $$2}' | sort | comm -13 - <(printf '%s\n' $(PACKAGES) | sort)); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing >/dev/null; \
	else echo "All Debian packages are installed."; fi

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVANE_WERROR=$(WERROR) -DZELVANE_BUILD_TESTS=OFF

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Installs the program, its library, the desktop entry and the icon under PREFIX (sudo for
# a prefix the user cannot write); `make uninstall PREFIX=…` removes what it installed.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

uninstall:
	@test -f $(BUILD_DIR)/install_manifest.txt || { echo "Nothing was installed from $(BUILD_DIR)."; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD_DIR)/install_manifest.txt
	rm -f $(BUILD_DIR)/install_manifest.txt

# Starts the app; without a display it runs under a virtual X server.
run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  $(RUN_APP); \
	else echo "No display: running under xvfb-run."; xvfb-run -a -s '-screen 0 1920x1080x24' $(RUN_APP); fi

$(TEST_BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_BUILD_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DZELVANE_SANITIZE=ON -DZELVANE_WERROR=$(WERROR) -DZELVANE_BUILD_TESTS=ON

test-build: deps $(TEST_BUILD_DIR)/build.ninja
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)

# Tests run with the sanitizers, so a lifetime fault in asynchronous code fails them. The
# end-to-end tests spend much of their time waiting for replies and time-outs, so twice as many
# tests as build jobs run at once, but no more than the memory holds: under the sanitizers a
# test takes up to about 2 GB with what it starts (a fault table runs the application twice
# beside the demo backend), and a machine out of memory kills tests at random.
MEMORY_GB := $(shell awk '/^MemTotal:/ { print int($$2 / 1048576) }' /proc/meminfo)
TEST_JOBS ?= $(shell jobs=$$(( $(JOBS) * 2 )); fit=$$(( $(MEMORY_GB) / 2 )); [ $$fit -ge 2 ] || fit=2; \
                     echo $$(( jobs < fit ? jobs : fit )))
test: test-build
	cd $(TEST_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS) --timeout 300

clean:
	rm -rf build

# --- demo backend -----------------------------------------------------------------------
# Without ZELVANE_BACKEND_URL, `make run` starts the demo backend (tools/demo_backend) with its
# data in DEMO_HOME, points the app at it for that run and stops it when the app exits. With
# the variable set, the app goes to that backend and nothing else starts.
DEMO_HOME ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/zelvane-demo
ifeq ($(strip $(ZELVANE_BACKEND_URL)),)
RUN_APP = tools/demo_backend/run_with_demo_backend.sh $(BUILD_DIR)/tools/demo_backend/zelvane-demo-backend "$(DEMO_HOME)" $(BUILD_DIR)/runner/Zelvane
else
RUN_APP = $(BUILD_DIR)/runner/Zelvane
endif

# Forgets the demo's data: the next `make run` starts with a freshly seeded backend.
demo-reset:
	rm -rf "$(DEMO_HOME)/data"
	@echo "The demo backend starts afresh at the next make run."

