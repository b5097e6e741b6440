# The project state keeps its history in the editor's undo stack and names files after the settings.
# Qt 5 keeps its undo commands in the widgets module: linked privately, so that users of the model
# library do not carry widgets.
target_link_libraries(editor_logic PUBLIC editor_settings PRIVATE editor_util Qt5::Widgets)

# A process that saves a project, for the test that kills it halfway.
if(BUILD_TESTING)
    add_executable(state_save_kill_helper ${CMAKE_CURRENT_LIST_DIR}/../tests/helpers/StateSaveKillHelper.cpp)
    target_link_libraries(state_save_kill_helper PRIVATE editor_logic glog::glog)
    function(kw_state_save_test_helper)
        if(TARGET editor_logic_tests)
            add_dependencies(editor_logic_tests state_save_kill_helper)
            target_compile_definitions(editor_logic_tests
                PRIVATE KW_STATE_SAVE_KILL_HELPER="$<TARGET_FILE:state_save_kill_helper>")
        endif()
    endfunction()
    cmake_language(DEFER CALL kw_state_save_test_helper)
endif()
