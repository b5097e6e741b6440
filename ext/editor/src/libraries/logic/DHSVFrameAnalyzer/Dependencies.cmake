# Scene statistics come from the media layer's frame analyzer.
target_link_libraries(editor_logic PUBLIC frameanalyze)
