# Voice-over recording: audio inputs of the audio-device library, their recording clock, calls handed
# to the GUI thread; the count-down pad is a resource of the library.
target_link_libraries(editor_logic PUBLIC libVorlixAudIO timekit PRIVATE libVQtUtil)
target_sources(editor_logic PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Capture.qrc)
