# Beat detection drives the onset analyzer of the beat library.
target_link_libraries(editor_logic PRIVATE beatfinder)
