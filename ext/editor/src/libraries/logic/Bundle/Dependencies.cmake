# The bundle tests craft zip files of their own (unsafe names, links, damaged data), and compare the
# descriptors' plain path answers with the query engine's own.
function(kw_bundle_test_links)
    if(TARGET editor_logic_tests)
        target_link_libraries(editor_logic_tests PRIVATE QuaZip::QuaZip Qt5::XmlPatterns)
    endif()
endfunction()
cmake_language(DEFER CALL kw_bundle_test_links)
