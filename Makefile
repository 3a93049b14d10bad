# The two commands of the README.
JOBS ?= $(shell nproc)

.PHONY: play test

play:
	@scripts/setup-deps
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQZ_TESTS=OFF -DQZ_BENCH=OFF >/dev/null
	@cmake --build build/release -j $(JOBS) --target QZPlayer
	@scripts/play

test:
	@scripts/setup-deps
	@cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQZ_SANITIZE=ON -DQZ_BENCH=OFF >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS)
