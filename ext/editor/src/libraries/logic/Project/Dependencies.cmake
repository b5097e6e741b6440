# Upgrade steps take QtXml documents; the preset-type step recolours title SVG texts.
target_link_libraries(editor_logic PUBLIC Qt5::Xml PRIVATE gfxsvg)

# The upgrade tests compare recoloured SVG texts with what the SVG item itself makes of them, and
# read their old project files from the test data folder.
set(KW_UPGRADE_TEST_DATA "${CMAKE_CURRENT_LIST_DIR}/../tests/data/upgrade")
function(kw_upgrade_test_links)
    if(TARGET editor_logic_tests)
        target_link_libraries(editor_logic_tests PRIVATE gfxsvg)
        target_compile_definitions(editor_logic_tests PRIVATE KW_UPGRADE_TEST_DATA="${KW_UPGRADE_TEST_DATA}")
    endif()
endfunction()
cmake_language(DEFER CALL kw_upgrade_test_links)
