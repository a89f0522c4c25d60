# PENDING(tools): run the asset pipeline in place of this copy
add_custom_target(assets
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/assets
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/tests/assets ${PROJECT_BINARY_DIR}/assets/tests)
