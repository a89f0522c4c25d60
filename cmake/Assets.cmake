# Debian's own interpreter, because that is where its python3-* packages go.
set(WENDRA_PYTHON /usr/bin/python3 CACHE FILEPATH "The interpreter that runs the asset pipeline")

# Always run: the pipeline finds out for itself what has changed.
add_custom_target(assets
    COMMAND ${WENDRA_PYTHON} ${PROJECT_SOURCE_DIR}/tools/build_assets.py ${PROJECT_BINARY_DIR}/assets
            --edition ${WENDRA_EDITION} --version ${PROJECT_VERSION}
    COMMENT "Building assets")
