# The project's own target helpers. Every source is named in its folder's CMakeLists.txt; a
# target states the targets it uses, so the linker keeps the rings apart.

# orvane_library(NAME SOURCES file... [USES target...])
# A static library of one concern. Its headers are included from the top of the tree
# ("platform/registry/CRegistryKey.h"); USES are linked publicly, as its headers need them.
function(orvane_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()

# The programs a test or benchmark runs reach it as ORVANE_<TARGET>_PATH (ORVANE_HOTSYNC_PATH)
# and are built before it; it depends on no other program.
function(orvane_pass_programs target)
    foreach(program ${ARGN})
        string(TOUPPER ${program} upper)
        target_compile_definitions(${target} PRIVATE
                                   ORVANE_${upper}_PATH="$<TARGET_FILE:${program}>")
        add_dependencies(${target} ${program})
    endforeach()
endfunction()

# orvane_test(NAME SOURCES file... [LIBRARIES target...] [RUNS program...])
# The GoogleTest program NAME_tests, its tests registered with ctest.
function(orvane_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;RUNS")
    add_executable(${name}_tests ${arg_SOURCES})
    target_link_libraries(${name}_tests PRIVATE ovtestsupport GTest::gtest_main ${arg_LIBRARIES})
    orvane_pass_programs(${name}_tests ${arg_RUNS})
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "ORVANE_NONINTERACTIVE=1")
endfunction()

# orvane_benchmark(NAME SOURCES file... [LIBRARIES target...] [RUNS program...])
# A Google Benchmark program; built with the project, never run as a test.
function(orvane_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;RUNS")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} benchmark::benchmark
                                          benchmark::benchmark_main)
    orvane_pass_programs(${name} ${arg_RUNS})
endfunction()

# orvane_fuzz_target(NAME SOURCES file... [LIBRARIES target...])
# A libFuzzer target; tools/fuzz runs it over fuzz/corpus/NAME.
function(orvane_fuzz_target name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
endfunction()

# Puts a conduit module's registration (its .conduit file) beside the built module, where the
# HotSync Manager looks for it.
function(orvane_conduit_registration target file)
    file(GENERATE OUTPUT $<TARGET_FILE_DIR:${target}>/${target}.conduit INPUT ${file})
endfunction()
