find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
include(GoogleTest)

add_library(test_libraries INTERFACE)
target_include_directories(test_libraries INTERFACE tests)
target_link_libraries(test_libraries INTERFACE common_libraries GTest::gtest GTest::gmock PkgConfig::HTTPLIB)

# tests/support/ needs only the engine; its sub-folders may use the game.
file(GLOB support_sources CONFIGURE_DEPENDS tests/support/*.cpp)
list(FILTER support_sources EXCLUDE REGEX "Main\\.cpp$")
add_library(test_support STATIC EXCLUDE_FROM_ALL ${support_sources})
find_package(X11 REQUIRED)
# To close a window in the virtual display as a person would.
target_link_libraries(test_support PUBLIC test_libraries X11::X11)
target_precompile_headers(test_support PRIVATE cmake/Precompiled.h <gtest/gtest.h> <gmock/gmock.h>)

add_library(test_main OBJECT EXCLUDE_FROM_ALL tests/support/TestMain.cpp)
target_link_libraries(test_main PUBLIC test_libraries)

file(GLOB_RECURSE game_support_sources CONFIGURE_DEPENDS tests/support/*.cpp)
list(FILTER game_support_sources EXCLUDE REGEX "(/support/[^/]+|Main\\.cpp)$")
if(game_support_sources)
    add_library(game_support STATIC EXCLUDE_FROM_ALL ${game_support_sources})
    target_link_libraries(game_support PUBLIC test_support)
    target_precompile_headers(game_support REUSE_FROM test_support)
    set(game_support game_support)
endif()

# Links a test or benchmark program: those of the engine do without the game.
function(link_program target folder)
    target_link_libraries(${target} PRIVATE engine test_support)
    if(NOT folder MATCHES "^engine")
        target_link_libraries(${target} PRIVATE game ${game_support})
    endif()
    add_dependencies(${target} assets)
endfunction()

add_executable(stand_in_servers EXCLUDE_FROM_ALL tests/support/servers/StandInServersMain.cpp)
link_program(stand_in_servers servers)

# One program for each folder of tests: tests/core gives core_tests, tests/engine/text gives engine_text_tests.
add_custom_target(tests)
add_dependencies(tests stand_in_servers)
file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} tests/*.cpp)
list(FILTER test_sources EXCLUDE REGEX "^tests/(support|fuzz)/")
foreach(source IN LISTS test_sources)
    string(REGEX MATCH "^tests/(engine/[^/]+|ingame/games|[^/]+)/" unused ${source})
    string(REPLACE "/" "_" folder ${CMAKE_MATCH_1})
    if(NOT TARGET ${folder}_tests)
        add_executable(${folder}_tests EXCLUDE_FROM_ALL)
        link_program(${folder}_tests ${folder})
        target_link_libraries(${folder}_tests PRIVATE test_main)
        target_precompile_headers(${folder}_tests REUSE_FROM test_support)
        gtest_discover_tests(${folder}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                             PROPERTIES TIMEOUT 900 LABELS ${folder})
        add_dependencies(tests ${folder}_tests)
    endif()
    target_sources(${folder}_tests PRIVATE ${source})
endforeach()
add_dependencies(app_tests wendra)

# One program for each reader of outside bytes: tests/fuzz/Pictures.cpp gives fuzz_Pictures. The fuzz preset links it
# with libFuzzer; elsewhere it replays its seeds and the inputs saved under tests/fuzz/regressions/, as a test.
option(WENDRA_FUZZ "Link the fuzz targets with libFuzzer" OFF)
add_custom_target(fuzzers)
file(GLOB fuzz_sources CONFIGURE_DEPENDS tests/fuzz/*.cpp)
list(FILTER fuzz_sources EXCLUDE REGEX "/FuzzMain\\.cpp$")
foreach(source IN LISTS fuzz_sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(fuzz_${name} EXCLUDE_FROM_ALL ${source} tests/fuzz/FuzzMain.cpp)
    link_program(fuzz_${name} fuzz)
    target_compile_definitions(fuzz_${name} PRIVATE WENDRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_dependencies(fuzzers fuzz_${name})
    if(WENDRA_FUZZ)
        target_compile_definitions(fuzz_${name} PRIVATE WENDRA_FUZZ)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    else()
        add_test(NAME Fuzz.${name} COMMAND fuzz_${name} ${PROJECT_SOURCE_DIR}/tests/fuzz/regressions/${name})
        set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
        add_dependencies(tests fuzz_${name})
    endif()
endforeach()

# The edge filter must make the same picture however it is compiled, and the tests above build it as the engine's
# other code: so its tests run again with it and them built unoptimised and as for release, where a fault that hangs
# on what the compiler makes of it (a lambda left uninlined in its wider form, arithmetic that overflows) shows.
foreach(level 0 2)
    add_executable(edge_filter_O${level}_tests EXCLUDE_FROM_ALL
        src/engine/render/gpu/EdgeFilter.cpp src/engine/render/gpu/EdgeTiles.cpp src/engine/base/Geometry.cpp
        src/engine/base/Math.cpp tests/engine/render/EdgeFilterTest.cpp tests/engine/render/EdgeTilesTest.cpp)
    target_compile_options(edge_filter_O${level}_tests PRIVATE -O${level})
    target_link_libraries(edge_filter_O${level}_tests PRIVATE test_libraries GTest::gtest_main)
    gtest_discover_tests(edge_filter_O${level}_tests TEST_PREFIX O${level}. DISCOVERY_MODE PRE_TEST
                         NO_PRETTY_VALUES PROPERTIES TIMEOUT 900 LABELS engine_render)
    add_dependencies(tests edge_filter_O${level}_tests)
endforeach()

# One program for each file, since a process holds one world: benchmarks/engine/Scenes.cpp gives bench_Scenes.
add_custom_target(benchmarks)
file(GLOB_RECURSE benchmark_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/benchmarks benchmarks/*.cpp)
foreach(source IN LISTS benchmark_sources)
    get_filename_component(name ${source} NAME_WE)
    add_executable(bench_${name} EXCLUDE_FROM_ALL benchmarks/${source} tests/support/BenchmarkMain.cpp)
    link_program(bench_${name} ${source})
    target_link_libraries(bench_${name} PRIVATE benchmark::benchmark)
    add_dependencies(benchmarks bench_${name})
endforeach()
