# GCC 12 destroys an aggregate temporary inside co_await twice, and routines are everywhere.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "This project needs clang 19 or later; found ${CMAKE_CXX_COMPILER_ID} "
                        "${CMAKE_CXX_COMPILER_VERSION}. Use ./play, ./test or a CMake preset.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_FLAGS_DEBUG "-O0 -gline-tables-only -D_GLIBCXX_ASSERTIONS")
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

add_compile_options(
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
    -Wno-missing-designated-field-initializers
    -Wno-deprecated-declarations # libstdc++ 12 trips it inside std::stable_sort
    -ffp-contract=off            # the adaptations' thresholds depend on exact single precision
    "SHELL:-Xclang -fno-pch-timestamp")
add_link_options(-fuse-ld=mold)

set(WENDRA_SANITIZERS "" CACHE STRING "Value for -fsanitize=, or empty")
if(WENDRA_SANITIZERS)
    add_compile_options(-fsanitize=${WENDRA_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${WENDRA_SANITIZERS})
endif()
