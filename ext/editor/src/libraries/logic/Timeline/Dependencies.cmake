# The track-level assignment reuses the editor utilities' header-only leveler.
target_include_directories(editor_logic PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../util)
