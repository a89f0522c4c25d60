find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(COMMON REQUIRED IMPORTED_TARGET fmt openssl zlib libzip pugixml)
add_library(common_libraries INTERFACE)
target_include_directories(common_libraries INTERFACE src)
target_compile_definitions(common_libraries INTERFACE GLM_FORCE_LEFT_HANDED GLM_FORCE_CTOR_INIT)
target_link_libraries(common_libraries INTERFACE PkgConfig::COMMON Threads::Threads)

# Only the engine sees these.
pkg_check_modules(ENGINE REQUIRED IMPORTED_TARGET
    sdl2 glesv2 freetype2 harfbuzz icu-uc icu-i18n openal sndfile bullet libcurl yaml-cpp stb libpng)
add_library(engine_libraries INTERFACE)
# Recast and Detour come without pkg-config files.
target_link_libraries(engine_libraries INTERFACE PkgConfig::ENGINE box2d Recast Detour DetourCrowd)
