# The bundle tests craft zip files of their own (unsafe names, links, damaged data).
function(kw_bundle_test_links)
    if(TARGET editor_logic_tests)
        target_link_libraries(editor_logic_tests PRIVATE QuaZip::QuaZip)
    endif()
endfunction()
cmake_language(DEFER CALL kw_bundle_test_links)
